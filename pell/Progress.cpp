// SPDX-License-Identifier: MIT
#include "pell/Progress.h"

namespace {

// The one registered sink, null until SetProgress gives one; SetProgress(nullptr) removes it
// again.
TProgress* currentProgress = nullptr;

}  // namespace

void SetProgress(TProgress* progress) {
  currentProgress = progress;
}

void ReportProgress(TProgressStage stage, std::size_t done, std::size_t total) {
  // With no sink set, a report is dropped, so callers may report at any time.
  if (currentProgress != nullptr) currentProgress->Report(stage, done, total);
}
