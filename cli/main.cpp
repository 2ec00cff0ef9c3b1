// SPDX-License-Identifier: MIT
// pell [TEXT]: one calculation on TEXT, as the window's button runs it, with
// the list lines on standard output. Reads nothing else.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/CalculationRun.h"
#include "app/WindowTexts.h"
#include "platform/Strings.h"

namespace {

constexpr char kUsage[] =
    "Aufruf: pell [TEXT]\n"
    "Berechnet den Kettenbruch von Wurzel(D) und die kleinste Lösung der\n"
    "Pellschen Gleichung x² - D·y² = 1 für die Zahl D im TEXT (Vorgabe 1018879)\n"
    "und gibt die Zeilen der Liste aus. Fehler: Meldung auf der Standardfehlerausgabe,\n"
    "Rückgabewert 1.\n";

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
  TStringList lines;
  TTextWindow window(argc == 2 ? argv[1] : window_texts::kDefaultInput, lines);
  const std::optional<std::string> error = RunCalculationShowingError(window);
  Print(lines);
  if (error) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
  }
  return 0;
}
