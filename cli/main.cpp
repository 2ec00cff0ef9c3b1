// SPDX-License-Identifier: MIT
// pell [TEXT]: one calculation on TEXT, as the window's button runs it, with
// the list lines on standard output. Reads nothing else.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/CalculationRun.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

namespace {

constexpr char kUsage[] =
    "Aufruf: pell [TEXT]\n"
    "Berechnet den Kettenbruch von Wurzel(D) und die kleinste Lösung der\n"
    "Pellschen Gleichung x² - D·y² = 1 für die Zahl D im TEXT (Vorgabe 1018879)\n"
    "und gibt die Zeilen der Liste aus. Fehler: Meldung auf der Standardfehlerausgabe,\n"
    "Rückgabewert 1.\n";

class TCommandLine : public TCalculationWindow {
 public:
  explicit TCommandLine(std::string input) : input_(std::move(input)) {}
  std::string InputText() override { return input_; }
  TStrings& Items() override { return lines_; }
  const TStringList& Lines() const { return lines_; }

 private:
  std::string input_;
  TStringList lines_;
};

void Print(const TStringList& lines) {
  for (const std::string& line : lines.Lines()) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  TCommandLine run(argc == 2 ? argv[1] : window_texts::kDefaultInput);
  try {
    RunCalculation(run);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    Print(run.Lines());
    const std::string text = ExceptionDisplayText(error);
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  }
  Print(run.Lines());
  return 0;
}
