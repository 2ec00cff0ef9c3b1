// SPDX-License-Identifier: MIT
// Runs for scripts: one JSON object per run on one line (JSON Lines).
#pragma once

#include "Runner.h"

class TJsonRunner : public TRunner {
 public:
  // The object of the run: the text, then as far as the run got D, the
  // partial quotients a(0) ... a(r), the period length r, and x and y as
  // decimal texts (and those of x² - D·y² = -1 for an odd r), or the reason
  // for "keine Lösung", or the box's text of a failed run. Bytes of the text
  // that are no UTF-8 come out as U+FFFD, so that every line is valid JSON.
  // Nothing on standard error.
  void Run(const std::string& text, RunReport& report) override;

 private:
  std::string line_;
};
