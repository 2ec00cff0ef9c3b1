// SPDX-License-Identifier: MIT
// One calculation of a batch, and what it gives each output stream.
#pragma once

#include <string>
#include <string_view>

struct RunReport {
  // For standard output, valid until the runner's next run, and for standard
  // error; either may be empty.
  std::string_view out;
  std::string err;
  // The run ended with an error message.
  bool failed = false;
};

// Makes one run of a batch at a time. A runner keeps its buffers from run to
// run, so that a batch of any length runs in the memory of its largest run.
class TRunner {
 public:
  virtual ~TRunner() = default;
  // Runs the calculation on text and sets every field of report.
  virtual void Run(const std::string& text, RunReport& report) = 0;
};
