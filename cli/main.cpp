// SPDX-License-Identifier: MIT
// pell [TEXT]: one calculation on TEXT, as the window's button runs it, with
// the list lines on standard output. Reads nothing else.
#include <cstring>
#include <optional>
#include <string>

#include "Output.h"
#include "SystemErrors.h"
#include "Texts.h"
#include "app/CalculationRun.h"
#include "app/WindowTexts.h"
#include "platform/Strings.h"

namespace {

// The usage on standard output.
int Print(const char* text) {
  if (const int error = WriteStandardOutput(text)) {
    ReportWriteFailure(error);
    return 1;
  }
  return 0;
}

std::string Text(const TStringList& lines) {
  std::string text;
  for (const std::string& line : lines.Lines()) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    WriteStandardError(cli_texts::kUsage);
    return 2;
  }
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    return Print(cli_texts::kUsage);
  }
  TStringList lines;
  TTextWindow window(argc == 2 ? argv[1] : window_texts::kDefaultInput, lines);
  const std::optional<std::string> error = RunCalculationShowingError(window);
  if (const int writeError = WriteStandardOutput(Text(lines))) {
    ReportWriteFailure(writeError);
    return 1;
  }
  if (error) {
    WriteStandardError(*error + "\n");
    return 1;
  }
  return 0;
}
