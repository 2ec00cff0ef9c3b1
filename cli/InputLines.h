// SPDX-License-Identifier: MIT
// The TEXTs that "-" reads: the lines of standard input.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

class TInputLines {
 public:
  TInputLines() = default;
  TInputLines(const TInputLines&) = delete;
  TInputLines& operator=(const TInputLines&) = delete;
  ~TInputLines();

  // The next line with its line break removed and nothing else (a carriage
  // return before it stays); a last line without a line break counts too.
  // Nothing at the end of the input or when reading fails. The text is valid
  // until the next call.
  std::optional<std::string_view> Next();

  // 0, or the errno of the failed read that ended the lines.
  int Error() const { return error_; }

 private:
  // One buffer for every line, so that a long batch reads in flat memory.
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  int error_ = 0;
};
