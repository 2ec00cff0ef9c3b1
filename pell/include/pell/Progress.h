// SPDX-License-Identifier: MIT
// How far a long run has got, for a caller that shows it: the expansion,
// the products of the tree, the check. Nothing is shown unless a caller
// asks for it, and the window never does.
#pragma once

#include <cstddef>

enum class TProgressStage {
  // done: the partial quotients found so far; total 0, as the period is not known.
  Expansion,
  // done of total: the work of the tree's products, each level counting alike.
  Products,
  // The check x² - D·y² = 1 by squaring: done and total 0.
  Check,
};

class TProgress {
 public:
  virtual ~TProgress() = default;
  // Called often (every million terms, every product of the tree): an
  // implementation decides by the clock when to show something.
  virtual void Report(TProgressStage stage, std::size_t done, std::size_t total) = 0;
};

// The progress that runs report to from now on, or none (nullptr). Runs are
// one at a time; the pieces of one may report from threads of their own.
void SetProgress(TProgress* progress);

// Reports to the progress that was set, if any.
void ReportProgress(TProgressStage stage, std::size_t done, std::size_t total);
