// SPDX-License-Identifier: MIT
// pell [--json] [--] [TEXT]...: one calculation per TEXT, as the window's
// button runs it, with the list lines on standard output (or one JSON object
// per run), and the box's text of a failed run on standard error.
#include <malloc.h>

#include <string>

#include "Batch.h"
#include "JsonRunner.h"
#include "ListingRunner.h"
#include "Options.h"
#include "Output.h"
#include "SystemErrors.h"
#include "Texts.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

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
  std::string message = cli_texts::kUnknownOptionBefore;
  message += option;
  message += cli_texts::kUnknownOptionAfter;
  WriteMessage(message);
  WriteStandardError(cli_texts::kUsage);
  return kUsageError;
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
  if (options.json) {
    TJsonRunner runner;
    return RunBatch(options.texts, runner);
  }
  TListingRunner runner;
  return RunBatch(options.texts, runner);
}
