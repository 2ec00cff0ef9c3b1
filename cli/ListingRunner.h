// SPDX-License-Identifier: MIT
// Runs as the window makes them: their list lines, the box's text of a failed
// run, and a note where "keine Lösung" only means that the solver stopped.
#pragma once

#include <string>

#include "Runner.h"
#include "platform/Strings.h"

// The list of a run as the text that pell writes: every line followed by a
// line break, after an empty line when the list follows another one. The run
// writes into it directly, so a batch keeps no lines of its own.
class TListingText : public TStrings {
 public:
  // Whether the next list's first line comes after an empty line.
  void SetSeparated(bool separated) { separated_ = separated; }
  void Clear() override { text_.clear(); }
  void Add(const std::string& line) override;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool separated_ = false;
};

class TListingRunner : public TRunner {
 public:
  // The lines of the run, one empty line between its listing and the one
  // before, if any (a run that fails before its header lists nothing); on
  // standard error the box's text, or the period note.
  void Run(const std::string& text, RunReport& report) override;

 private:
  TListingText listing_;
};
