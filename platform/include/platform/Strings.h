// SPDX-License-Identifier: MIT
// The line list of a list box: the only thing the calculation writes to.
#pragma once

#include <string>
#include <vector>

// The two operations of a list box's lines that the calculation needs. Texts
// are UTF-8.
class TStrings {
 public:
  virtual ~TStrings() = default;
  // Removes every line.
  virtual void Clear() = 0;
  // Appends the text as the new last line; the list is never sorted.
  virtual void Add(const std::string& line) = 0;
};

// Lines kept in memory, for the command-line tool and the tests.
class TStringList : public TStrings {
 public:
  void Clear() override;
  void Add(const std::string& line) override;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};
