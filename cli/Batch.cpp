// SPDX-License-Identifier: MIT
#include "Batch.h"

#include "InputLines.h"
#include "Output.h"
#include "SystemErrors.h"

namespace {

constexpr char kStandardInput[] = "-";

class TBatch {
 public:
  explicit TBatch(TRunner& runner) : runner_(runner) {}

  // False when writing failed: the batch ends there.
  bool Run(const std::string& text) {
    runner_.Run(text, report_);
    if (const int error = WriteStandardOutput(report_.out)) {
      ReportWriteFailure(error);
      return false;
    }
    WriteMessage(report_.err);
    if (report_.failed) anyFailed_ = true;
    return true;
  }

  // False when writing or reading failed.
  bool RunStandardInput() {
    while (const auto line = input_.Next()) {
      text_.assign(*line);
      if (!Run(text_)) return false;
    }
    if (input_.Error() != 0) {
      ReportReadFailure(input_.Error());
      return false;
    }
    return true;
  }

  bool AnyFailed() const { return anyFailed_; }

 private:
  TRunner& runner_;
  RunReport report_;
  TInputLines input_;
  std::string text_;
  bool anyFailed_ = false;
};

}  // namespace

int RunBatch(const std::vector<std::string>& texts, TRunner& runner) {
  TBatch batch(runner);
  for (const std::string& text : texts) {
    const bool completed = text == kStandardInput ? batch.RunStandardInput() : batch.Run(text);
    if (!completed) return 1;
  }
  return batch.AnyFailed() ? 1 : 0;
}
