// SPDX-License-Identifier: MIT
#include "Batch.h"

#include <exception>
#include <new>

#include "InputLines.h"
#include "Output.h"
#include "SystemErrors.h"
#include "platform/Exceptions.h"

namespace {

constexpr char kStandardInput[] = "-";

// The box's text for exhausted memory with its line break, made before any
// run so that telling it needs no memory.
std::string OutOfMemoryLine() {
  std::string line = ExceptionDisplayText(std::make_exception_ptr(std::bad_alloc()));
  line += '\n';
  return line;
}

class TBatch {
 public:
  explicit TBatch(TRunner& runner) : runner_(runner) {}

  // False when writing failed: the batch ends there.
  bool Run(const std::string& text) {
    try {
      runner_.Run(text, report_);
    } catch (const std::bad_alloc&) {
      // The run's own failures end in its report; this is memory that ran
      // out for its text, its message or its JSON. Nothing of it is written,
      // and the batch goes on as after any failed run. The text carries no
      // input, so it goes out as it stands, without a copy.
      WriteStandardError(outOfMemory_);
      anyFailed_ = true;
      return true;
    }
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
    while (const std::string* line = input_.Next()) {
      if (!Run(*line)) return false;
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
  const std::string outOfMemory_ = OutOfMemoryLine();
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
