// SPDX-License-Identifier: MIT
// pell [--json] [--] [TEXT]...: one calculation per TEXT, as the window's
// button runs it, with the list lines on standard output (or one JSON object
// per run), and the box's text of a failed run on standard error.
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
  message += cli_texts::kUsage;
  WriteStandardError(message);
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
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
