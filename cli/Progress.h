// SPDX-License-Identifier: MIT
// pell's progress on a terminal: one line on standard error, written over
// and over, for a run that takes more than a second (the expansion, the
// products, the check) and for a batch (the D done and their rate). Never
// on a pipe or a file, and never in the output: the line is erased before
// anything else is written. A run's pieces on other threads report too: one
// of them at a time shows the line, and a report that comes while another
// is shown or the line is erased is left out.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

#include "pell/Progress.h"

class TTerminalProgress final : public TProgress {
 public:
  using TClock = std::chrono::steady_clock;

  // Shows nothing unless enabled: pell enables it when standard error is a
  // terminal and --no-progress was not given.
  explicit TTerminalProgress(bool enabled);
  TTerminalProgress(const TTerminalProgress&) = delete;
  TTerminalProgress& operator=(const TTerminalProgress&) = delete;
  ~TTerminalProgress() override;

  // A run begins: its second counts from now.
  void StartRun();
  void Report(TProgressStage stage, std::size_t done, std::size_t total) override;
  // A run of the batch has ended and its output is written.
  void RunDone();
  // Erases the line, if one is shown, before pell writes anything else.
  void Erase();

 private:
  // Shows text, at most five times a second, once the run or the batch is
  // older than a second.
  void Show(const std::string& text, TClock::time_point since);

  const bool enabled_;
  const TClock::time_point batchStart_;
  TClock::time_point runStart_;
  TClock::time_point lastShown_;
  std::size_t runsDone_ = 0;
  bool shown_ = false;
  // Held while the line is shown or erased, and while the fields above are read.
  std::mutex line_;
};
