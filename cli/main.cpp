// SPDX-License-Identifier: MIT
// pell [--json] [--] [TEXT]...: one calculation per TEXT, as the window's
// button runs it, with the list lines on standard output (or one JSON object
// per run), and the box's text of a failed run on standard error.
#include <malloc.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Options.h"
#include "Runs.h"
#include "Streams.h"
#include "Texts.h"
#include "bigint/BatchMemory.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr char kStandardInput[] = "-";

// Every run of a batch builds and frees the solver's working arrays, some
// 150 KB up to a few hundred for the longest periods. glibc gives the top of
// its heap back to the system once more than 128 KiB lie free there, and the
// next run faults the same pages in again: a system call and dozens of page
// faults per run. Above what one run frees, the pages stay for the next one.
constexpr int kKeptHeapBytes = 4 << 20;

// The usage or the version on standard output.
int Print(const char* text) {
  if (const int error = WriteStandardOutput(text)) {
    ReportWriteFailure(error);
    return kFailed;
  }
  return kCompleted;
}

int RejectOption(const std::string& option) {
  WriteMessage(Format(cli_texts::kUnknownOption, {option}));
  WriteStandardError(cli_texts::kUsage);
  return kUsageError;
}

// Runs each text in order, and each line of standard input in place of a
// "-", writing each run's output when the run ends. A run for whose text,
// message or JSON memory runs out writes nothing but the box's "Zu wenig
// Arbeitsspeicher." and the batch goes on. Stops at a failed write or read,
// which is reported. Returns the exit status: 0 when every run completed, 1
// when one ended with an error message or writing or reading failed.
int RunBatch(const std::vector<std::string>& texts, void (*run)(const std::string&, TRunOutput&)) {
  // A later run fills the memory of the runs before it instead of faulting
  // in and clearing fresh pages: the batch holds what its largest run needed.
  digit_memory::KeepRegionsBetweenRuns(true);
  // The box's text for exhausted memory, made before any run so that telling
  // it needs no memory. It carries no input, so it goes out unescaped.
  const std::string outOfMemory =
      ExceptionDisplayText(std::make_exception_ptr(std::bad_alloc())) + '\n';
  TRunOutput output;
  bool anyFailed = false;
  // False when writing failed: the batch ends there.
  const auto runAndWrite = [&](const std::string& text) {
    try {
      run(text, output);
    } catch (const std::bad_alloc&) {
      WriteStandardError(outOfMemory);
      anyFailed = true;
      return true;
    }
    if (const int error = WriteStandardOutput(output.out)) {
      ReportWriteFailure(error);
      return false;
    }
    WriteMessage(output.err);
    anyFailed = anyFailed || output.failed;
    return true;
  };
  for (const std::string& text : texts) {
    const bool completed =
        text == kStandardInput ? ForEachInputLine(runAndWrite) : runAndWrite(text);
    if (!completed) return kFailed;
  }
  return anyFailed ? kFailed : kCompleted;
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
  const Options options = ParseOptions(argc, argv);
  switch (options.action) {
    case Action::Help:
      return Print(cli_texts::kUsage);
    case Action::Version:
      return Print(cli_texts::kVersion);
    case Action::UsageError:
      return RejectOption(options.unknownOption);
    case Action::Run:
      break;
  }
  return RunBatch(options.texts, options.json ? RunJson : RunListing);
}
