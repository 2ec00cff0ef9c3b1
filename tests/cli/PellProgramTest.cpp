// SPDX-License-Identifier: MIT
// The pell program as a process, one table: its lines, its messages on
// standard error and its exit status, for its options, for batches of TEXTs
// and lines of standard input, for the period note, for failed writes and
// reads, for exhausted memory, and for input text shown on a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Listings.h"
#include "PellProcess.h"
#include "TableRows.h"
#include "platform/Strings.h"
#include "run/CalculationRun.h"

namespace {

using pell_process::Call;
using pell_process::ErrorSink;
using pell_process::Sink;
using pell_process::Source;
using pell_process::Text;

constexpr char kUsage[] =
    "Aufruf: pell [--json] [--any-d] [--max-period N] [--no-progress] [--solutions K]\n"
    "            [--norm N] [--] [TEXT]...\n"
    "       pell -h | --help | --version\n"
    "Berechnet für die Zahl D in jedem TEXT den Kettenbruch von Wurzel(D) und die\n"
    "kleinste Lösung der Pellschen Gleichung x² - D·y² = 1 und gibt die Zeilen der\n"
    "Liste aus, zwischen zwei Berechnungen eine Leerzeile. Ohne TEXT: 1018879.\n"
    "Fehler: Meldung auf der Standardfehlerausgabe.\n"
    "\n"
    "  -            liest die TEXTe von der Standardeingabe, einen je Zeile\n"
    "  --json       ein JSON-Objekt je Berechnung, eines je Zeile\n"
    "  --any-d      nimmt D bis 9223372036854775807 (2^63 - 1) statt 32 Bit; über\n"
    "               32 Bit hinaus nur dezimal, hexadezimal bleibt 32 Bit\n"
    "  --max-period N\n"
    "               löst Perioden bis zu N Gliedern (1 bis 2147483647; ohne die\n"
    "               Option 7499 wie das Fenster), längere ergeben \"keine Lösung\"\n"
    "  --no-progress\n"
    "               zeigt auf einem Terminal nicht an, wie weit eine lange\n"
    "               Berechnung ist\n"
    "  --solutions K\n"
    "               listet die ersten K Lösungen (1 bis 1000000) von der kleinsten\n"
    "               an, mit --norm K Lösungen jeder Klasse\n"
    "  --norm N     löst x² - D·y² = N (N ganz, nicht 0, |N| bis 2147483647): die\n"
    "               kleinste Lösung jeder Klasse, nach y und x geordnet; für ein\n"
    "               Quadrat D alle Lösungen mit y >= 0; N = 1 wie ohne die Option\n"
    "  --           beendet die Optionen: alles danach ist TEXT\n"
    "  -h, --help   gibt diese Hilfe aus\n"
    "  --version    gibt Namen und Version aus\n"
    "\n"
    "Beispiele:\n"
    "  pell --solutions 3 61        die drei kleinsten Lösungen für D = 61\n"
    "  pell --norm -3 7             die Klassen von x² - 7·y² = -3\n"
    "  seq 2 99 | pell --norm 2 -   x² - D·y² = 2 für D = 2 bis 99\n"
    "\n"
    "Rückgabewert: 0, wenn jede Berechnung gelaufen ist; 1, wenn eine mit einer\n"
    "Fehlermeldung endete oder Schreiben oder Lesen fehlschlug; 2 bei falschem Aufruf.\n";

const std::string kRun61 = Text(listings::kRun61);
const std::string kRun2 = Text(listings::kRun2);
const std::string kRun3 = Text(listings::kRun3);
const std::string kRun4 = Text(listings::kRun4);
// What a negative D lists before its square root fails.
const std::string kRunMinus5 = Text({"D = -5", "", "Kettenbruch Wurzel(D) = "});
const std::string kJson61 =
    "{\"text\":\"61\",\"D\":61,\"terms\":[7,1,4,3,1,2,2,1,3,4,1,14],\"period\":11,"
    "\"x\":\"1766319049\",\"y\":\"226153980\",\"minus_one\":{\"x\":\"29718\",\"y\":\"3805\"}}\n";

// Input that holds, before the row's own, a line of 100 MB: the digit 7
// over and over, which no Integer takes. In a row's expected standard error
// kHugeLine stands for that line.
constexpr std::size_t kHugeLineBytes = 100'000'000;
constexpr char kHugeLine[] = "<100 MB line>";

// As `ulimit -v 300000` sets it: some 290 MiB of address space.
constexpr std::size_t kTightLimitKiB = 300000;

// The lines that the window lists for text: the run's own code, in this process.
std::string WindowListing(const std::string& text) {
  TStringList lines;
  TTextWindow window(text, lines);
  RunCalculation(window);
  return Text(lines.Lines());
}

struct ProgramCase {
  std::string name{};
  Call call{};
  // The input begins with the line of 100 MB (then call.input follows).
  bool hugeLineFirst = false;
  int exitCode = 0;
  std::string out{};  // compared when the output goes to a file
  std::string err{};
  // When set, the expected output is the window's listing of this text instead of out.
  std::string listingOf{};
};

void PrintTo(const ProgramCase& row, std::ostream* os) {
  *os << row.name << ": pell";
  for (const std::string& argument : row.call.arguments) *os << " '" << argument << "'";
}

const std::string kFullDevice =
    "pell: Schreiben fehlgeschlagen: Auf dem Gerät ist kein Speicherplatz mehr verfügbar\n";

// The usage error of a --max-period value that is no whole number from 1 to 2147483647.
std::string BadMaxPeriod(const std::string& value) {
  return "pell: ungültiger Wert '" + value +
         "' für --max-period: erwartet wird eine ganze Zahl von 1 bis 2147483647\n" + kUsage;
}

// The usage error of a bad --solutions or --norm value.
std::string BadValue(const std::string& option, const std::string& value) {
  const std::string expected = option == "--norm"
                                   ? "eine ganze Zahl ungleich 0 von -2147483647 bis 2147483647"
                                   : "eine ganze Zahl von 1 bis 1000000";
  return "pell: ungültiger Wert '" + value + "' für " + option + ": erwartet wird " + expected +
         "\n" + kUsage;
}

// The header and the expansion of D = 7, before what is solved.
const std::string kHeader7 =
    Text({"D = 7", "", "Kettenbruch Wurzel(D) = ", "[2, 1; 1; 1; 4; ]", "Periodenlänge = 4", ""});

std::vector<ProgramCase> ProgramCases() {
  const std::string unknownOption = std::string("pell: unbekannte Option '--jsn'\n") + kUsage;
  // 61 has period 11: one term less than that is too few.
  const std::string run61WithoutSolution =
      Text({"D = 61", "", "Kettenbruch Wurzel(D) = ", "[7, 1; 4; 3; 1; 2; 2; 1; 3; 4; 1; 14; ]",
            "Periodenlänge = 11", "", "keine Lösung"});
  return {
      // Options and what is a TEXT.
      {.name = "Help", .call = {.arguments = {"--help"}}, .out = kUsage},
      {.name = "HelpShort", .call = {.arguments = {"-h"}}, .out = kUsage},
      {.name = "HelpAfterText", .call = {.arguments = {"61", "-h"}}, .out = kUsage},
      {.name = "Version",
       .call = {.arguments = {"--version"}},
       .out = "pell (Pellsche Gleichung) " PELL_VERSION "\n"},
      {.name = "UnknownOption",
       .call = {.arguments = {"--jsn"}},
       .exitCode = 2,
       .err = unknownOption},
      {.name = "UnknownOptionAfterText",
       .call = {.arguments = {"61", "--jsn"}},
       .exitCode = 2,
       .err = unknownOption},
      {.name = "EndOfOptionsMakesHelpAText",
       .call = {.arguments = {"--", "-h"}},
       .exitCode = 1,
       .err = "'-h' ist kein gültiger Integerwert.\n"},
      {.name = "EndOfOptionsMakesLongOptionAText",
       .call = {.arguments = {"--", "--version"}},
       .exitCode = 1,
       .err = "'--version' ist kein gültiger Integerwert.\n"},
      {.name = "NegativeTextIsNoOption",
       .call = {.arguments = {"-5"}},
       .exitCode = 1,
       .out = kRunMinus5,
       .err = "Ungültige Gleitkommaoperation.\n"},
      {.name = "NegativeHexTextIsNoOption",
       .call = {.arguments = {"-$1"}},
       .exitCode = 1,
       .out = Text({"D = -$1", "", "Kettenbruch Wurzel(D) = "}),
       .err = "Ungültige Gleitkommaoperation.\n"},
      {.name = "LeadingSpaceStays",
       .call = {.arguments = {" 61"}},
       .out = "D =  61" + kRun61.substr(6)},
      {.name = "EmptyText",
       .call = {.arguments = {""}},
       .exitCode = 1,
       .err = "'' ist kein gültiger Integerwert.\n"},
      {.name = "Rejected",
       .call = {.arguments = {"abc"}},
       .exitCode = 1,
       .err = "'abc' ist kein gültiger Integerwert.\n"},
      {.name = "DefaultText", .listingOf = "1018879"},

      // Several TEXTs: one empty line between listings; a text rejected
      // before its header lists nothing.
      {.name = "TextsWithOneRejected",
       .call = {.arguments = {"61", "abc", "4"}},
       .exitCode = 1,
       .out = kRun61 + "\n" + kRun4,
       .err = "'abc' ist kein gültiger Integerwert.\n"},
      {.name = "TextsEndingInNegative",
       .call = {.arguments = {"4", "-5"}},
       .exitCode = 1,
       .out = kRun4 + "\n" + kRunMinus5,
       .err = "Ungültige Gleitkommaoperation.\n"},
      {.name = "TextsWithJson",
       .call = {.arguments = {"--json", "4", "abc"}},
       .exitCode = 1,
       .out = "{\"text\":\"4\",\"D\":4,\"terms\":[2],\"period\":0,\"reason\":\"square\"}\n"
              "{\"text\":\"abc\",\"error\":\"'abc' ist kein gültiger Integerwert.\"}\n"},

      // Standard input: the line break is removed and nothing else.
      {.name = "StandardInput",
       .call = {.arguments = {"-"}, .input = "4\n\n61\r\n2"},
       .exitCode = 1,
       .out = kRun4 + "\n" + kRun2,
       .err = "'' ist kein gültiger Integerwert.\n'61\r' ist kein gültiger Integerwert.\n"},
      {.name = "StandardInputAmongTexts",
       .call = {.arguments = {"2", "-", "3"}, .input = "4\n"},
       .out = kRun2 + "\n" + kRun4 + "\n" + kRun3},
      {.name = "EmptyStandardInput", .call = {.arguments = {"-"}}},

      // The period note: "keine Lösung" because the solver stops, not because
      // there is no solution. The lines stay the window's.
      {.name = "NoteForPeriod13004",
       .call = {.arguments = {"2147483647"}},
       .err = "pell: D = 2147483647: Die Periode hat 13004 Glieder, mehr als die 7499, die der "
              "Löser verarbeitet; die Lösung wurde nicht berechnet.\n",
       .listingOf = "2147483647"},
      {.name = "NoteForPeriod7514",
       .call = {.arguments = {"6938779"}},
       .err = "pell: D = 6938779: Die Periode hat 7514 Glieder, mehr als die 7499, die der "
              "Löser verarbeitet; die Lösung wurde nicht berechnet.\n",
       .listingOf = "6938779"},
      // One term beyond the solver's longest period: only the expansion finds it.
      {.name = "NoteForPeriod7500",
       .call = {.arguments = {"1851742496"}},
       .err = "pell: D = 1851742496: Die Periode hat 7500 Glieder, mehr als die 7499, die der "
              "Löser verarbeitet; die Lösung wurde nicht berechnet.\n",
       .listingOf = "1851742496"},
      {.name = "NoNoteForPeriod7499", .call = {.arguments = {"8942509"}}, .listingOf = "8942509"},

      // --max-period: the longest period solved. A period within it lists
      // what the window lists; a longer one "keine Lösung" with the note
      // naming the limit.
      {.name = "MaxPeriodAtThePeriod",
       .call = {.arguments = {"--max-period", "11", "61"}},
       .out = kRun61},
      {.name = "MaxPeriodWithEquals",
       .call = {.arguments = {"--max-period=20000", "61"}},
       .out = kRun61},
      {.name = "MaxPeriodAfterText",
       .call = {.arguments = {"61", "--max-period", "10"}},
       .out = run61WithoutSolution,
       .err = "pell: D = 61: Die Periode hat 11 Glieder, mehr als die 10, die der Löser "
              "verarbeitet; die Lösung wurde nicht berechnet.\n"},
      {.name = "MaxPeriodBelowThePeriodJson",
       .call = {.arguments = {"--max-period=10", "--json", "61"}},
       .out = "{\"text\":\"61\",\"D\":61,\"terms\":[7,1,4,3,1,2,2,1,3,4,1,14],\"period\":11,"
              "\"reason\":\"period_too_long\"}\n"},
      {.name = "MaxPeriodAfterEndOfOptionsIsAText",
       .call = {.arguments = {"--", "--max-period=5"}},
       .exitCode = 1,
       .err = "'--max-period=5' ist kein gültiger Integerwert.\n"},
      // --any-d: D up to 2^63 - 1. Without it a D beyond 32 bits is the
      // window's error; with it the window's texts keep their values, and
      // a decimal beyond 63 bits is an error naming the range, after which
      // the batch goes on. 3037000499² + 1 is the largest D = a² + 1, with
      // x = 2a² + 1, y = 2a and the solution a, 1 of -1.
      {.name = "BeyondThirtyTwoBitsWithoutAnyD",
       .call = {.arguments = {"2147483648"}},
       .exitCode = 1,
       .err = "'2147483648' ist kein gültiger Integerwert.\n"},
      {.name = "AnyDAtTheTop",
       .call = {.arguments = {"--any-d", "9223372030926249002"}},
       .out = "D = 9223372030926249002\n\nKettenbruch Wurzel(D) = \n[3037000499, 6074000998; ]\n"
              "Periodenlänge = 1\n\nKleinste Lösung der Pellschen Gleichung\n x = \n"
              "  1844674406 1852498003   \n y = \n  6074000998    \n"},
      {.name = "AnyDAtTheTopJson",
       .call = {.arguments = {"--json", "--any-d", "9223372030926249002"}},
       .out = "{\"text\":\"9223372030926249002\",\"D\":9223372030926249002,\"terms\":[3037000499,"
              "6074000998],\"period\":1,\"x\":\"18446744061852498003\",\"y\":\"6074000998\","
              "\"minus_one\":{\"x\":\"3037000499\",\"y\":\"1\"}}\n"},
      {.name = "AnyDKeepsTheWindowsTexts",
       .call = {.arguments = {"--any-d", "$3D"}},
       .listingOf = "$3D"},
      {.name = "AnyDKeepsTheWindowsHexadecimalPattern",
       .call = {.arguments = {"--any-d", "$FFFFFFFF"}},
       .exitCode = 1,
       .out = "D = $FFFFFFFF\n\nKettenbruch Wurzel(D) = \n",
       .err = "Ungültige Gleitkommaoperation.\n"},
      {.name = "AnyDBeyondSixtyThreeBitsInABatch",
       .call = {.arguments = {"--any-d", "9223372036854775808", "61"}},
       .exitCode = 1,
       .out = kRun61,
       .err = "'9223372036854775808' liegt außerhalb des Bereichs von -9223372036854775807 bis "
              "9223372036854775807.\n"},
      {.name = "AnyDAfterEndOfOptionsIsAText",
       .call = {.arguments = {"--", "--any-d", "61"}},
       .exitCode = 1,
       .out = kRun61,
       .err = "'--any-d' ist kein gültiger Integerwert.\n"},
      {.name = "AnyDWithMaxPeriodBelowThePeriod",
       .call = {.arguments = {"--max-period", "1", "--any-d", "9223372030926249000"}},
       .out = "D = 9223372030926249000\n\nKettenbruch Wurzel(D) = \n[3037000498, 1; 6074000996; ]\n"
              "Periodenlänge = 2\n\nkeine Lösung\n",
       .err = "pell: D = 9223372030926249000: Die Periode hat 2 Glieder, mehr als die 1, die der "
              "Löser verarbeitet; die Lösung wurde nicht berechnet.\n"},
      {.name = "AnyDWithMaxPeriodAtThePeriod",
       .call = {.arguments = {"--any-d", "--max-period=2", "9223372030926249000"}},
       .out = "D = 9223372030926249000\n\nKettenbruch Wurzel(D) = \n[3037000498, 1; 6074000996; ]\n"
              "Periodenlänge = 2\n\nKleinste Lösung der Pellschen Gleichung\n x = \n"
              "  3037000499    \n y = \n  1    \n"},
      {.name = "MaxPeriodZero",
       .call = {.arguments = {"--max-period", "0", "61"}},
       .exitCode = 2,
       .err = BadMaxPeriod("0")},
      {.name = "MaxPeriodNegative",
       .call = {.arguments = {"--max-period", "-1", "61"}},
       .exitCode = 2,
       .err = BadMaxPeriod("-1")},
      {.name = "MaxPeriodNoNumber",
       .call = {.arguments = {"--max-period=abc"}},
       .exitCode = 2,
       .err = BadMaxPeriod("abc")},
      {.name = "MaxPeriodExponent",
       .call = {.arguments = {"--max-period", "1e5"}},
       .exitCode = 2,
       .err = BadMaxPeriod("1e5")},
      {.name = "MaxPeriodPlusSign",
       .call = {.arguments = {"--max-period", "+5"}},
       .exitCode = 2,
       .err = BadMaxPeriod("+5")},
      {.name = "MaxPeriodEmpty",
       .call = {.arguments = {"--max-period="}},
       .exitCode = 2,
       .err = BadMaxPeriod("")},
      {.name = "MaxPeriodBeyond32Bits",
       .call = {.arguments = {"--max-period", "2147483648"}},
       .exitCode = 2,
       .err = BadMaxPeriod("2147483648")},
      {.name = "MaxPeriodLargest",
       .call = {.arguments = {"--max-period", "2147483647", "61"}},
       .out = kRun61},
      {.name = "MaxPeriodWithoutValue",
       .call = {.arguments = {"61", "--max-period"}},
       .exitCode = 2,
       .err = std::string("pell: --max-period fehlt der Wert: erwartet wird eine ganze Zahl von 1 "
                          "bis 2147483647\n") +
              kUsage},
      // --solutions and --norm: bad values are usage errors, as for --max-period.
      {.name = "NormZero",
       .call = {.arguments = {"--norm", "0", "61"}},
       .exitCode = 2,
       .err = BadValue("--norm", "0")},
      {.name = "NormNoNumber",
       .call = {.arguments = {"--norm=x2"}},
       .exitCode = 2,
       .err = BadValue("--norm", "x2")},
      {.name = "NormPlusSign",
       .call = {.arguments = {"--norm", "+2"}},
       .exitCode = 2,
       .err = BadValue("--norm", "+2")},
      {.name = "NormBelowRange",
       .call = {.arguments = {"--norm", "-2147483648"}},
       .exitCode = 2,
       .err = BadValue("--norm", "-2147483648")},
      {.name = "NormWithoutValue",
       .call = {.arguments = {"61", "--norm"}},
       .exitCode = 2,
       .err = std::string("pell: --norm fehlt der Wert: erwartet wird eine ganze Zahl ungleich 0 "
                          "von -2147483647 bis 2147483647\n") +
              kUsage},
      {.name = "SolutionsZero",
       .call = {.arguments = {"--solutions", "0"}},
       .exitCode = 2,
       .err = BadValue("--solutions", "0")},
      {.name = "SolutionsAboveAMillion",
       .call = {.arguments = {"--solutions=1000001"}},
       .exitCode = 2,
       .err = BadValue("--solutions", "1000001")},
      {.name = "SolutionsNegative",
       .call = {.arguments = {"--solutions", "-3"}},
       .exitCode = 2,
       .err = BadValue("--solutions", "-3")},
      // The lines: a heading per solution, x and y in digit lines; a
      // negative x under " x = -" with the digits of |x|.
      {.name = "SolutionsOneIsThePlainListing",
       .call = {.arguments = {"--solutions", "1", "61"}},
       .out = kRun61},
      {.name = "NormOneIsThePlainListing",
       .call = {.arguments = {"--norm=1", "61"}},
       .out = kRun61},
      {.name = "SolutionsThree",
       .call = {.arguments = {"--solutions", "3", "7"}},
       .out = kHeader7 +
              Text({"Kleinste Lösung der Pellschen Gleichung", " x = ", "  8    ",
                    " y = ", "  3    ", "2. Lösung der Pellschen Gleichung", " x = ", "  127    ",
                    " y = ", "  48    ", "3. Lösung der Pellschen Gleichung", " x = ", "  2024    ",
                    " y = ", "  765    "})},
      {.name = "NormClasses",
       .call = {.arguments = {"--norm", "-3", "7"}},
       .out =
           kHeader7 + Text({"Kleinste Lösung der Klasse 1 von x² - D·y² = -3", " x = -", "  2    ",
                            " y = ", "  1    ", "Kleinste Lösung der Klasse 2 von x² - D·y² = -3",
                            " x = ", "  2    ", " y = ", "  1    "})},
      {.name = "SolutionsOfEachClass",
       .call = {.arguments = {"--solutions", "2", "--norm", "2", "7"}},
       .out = kHeader7 + Text({"Kleinste Lösung der Klasse 1 von x² - D·y² = 2", " x = ", "  3    ",
                               " y = ", "  1    ", "2. Lösung der Klasse 1 von x² - D·y² = 2",
                               " x = ", "  45    ", " y = ", "  17    "})},
      {.name = "NormWithoutClass",
       .call = {.arguments = {"--norm", "3", "7"}},
       .out = kHeader7 + Text({"keine Lösung"})},
      {.name = "NormOfASquare",
       .call = {.arguments = {"--solutions", "5", "--norm", "7", "9"}},
       .out = Text({"D = 9", "", "Kettenbruch Wurzel(D) = ", "[3, ]", "Periodenlänge = 0", "",
                    "Kleinste Lösung der Klasse 1 von x² - D·y² = 7", " x = -", "  4    ",
                    " y = ", "  1    ", "Kleinste Lösung der Klasse 2 von x² - D·y² = 7",
                    " x = ", "  4    ", " y = ", "  1    "})},
      {.name = "NormBeyondTheLongestPeriod",
       .call = {.arguments = {"--max-period", "10", "--norm", "15", "61"}},
       .out = run61WithoutSolution,
       .err = "pell: D = 61: Die Periode hat 11 Glieder, mehr als die 10, die der Löser "
              "verarbeitet; die Lösung wurde nicht berechnet.\n"},
      {.name = "NormOfEachInputLine",
       .call = {.arguments = {"--norm", "-3", "-"}, .input = "7\n5\n"},
       .out =
           kHeader7 +
           Text({"Kleinste Lösung der Klasse 1 von x² - D·y² = -3", " x = -", "  2    ",
                 " y = ", "  1    ", "Kleinste Lösung der Klasse 2 von x² - D·y² = -3",
                 " x = ", "  2    ", " y = ", "  1    ", "", "D = 5", "",
                 "Kettenbruch Wurzel(D) = ", "[2, 4; ]", "Periodenlänge = 1", "", "keine Lösung"})},
      // JSON: "norm" where --norm is given, "solutions" in the listing's
      // order, "class" where both options are; x and y of the line only
      // where the Pell equation's pair is listed.
      {.name = "NormJson",
       .call = {.arguments = {"--json", "--norm", "15", "61"}},
       .out = "{\"text\":\"61\",\"D\":61,\"terms\":[7,1,4,3,1,2,2,1,3,4,1,14],\"period\":11,"
              "\"norm\":15,\"solutions\":[{\"x\":\"-86\",\"y\":\"11\"},{\"x\":\"86\",\"y\":"
              "\"11\"},{\"x\":\"-7162\",\"y\":\"917\"},{\"x\":\"7162\",\"y\":\"917\"}]}\n"},
      {.name = "SolutionsJson",
       .call = {.arguments = {"--json", "--solutions", "2", "7"}},
       .out = "{\"text\":\"7\",\"D\":7,\"terms\":[2,1,1,1,4],\"period\":4,\"x\":\"8\",\"y\":"
              "\"3\",\"solutions\":[{\"x\":\"8\",\"y\":\"3\"},{\"x\":\"127\",\"y\":\"48\"}]}\n"},
      {.name = "SolutionsOfEachClassJson",
       .call = {.arguments = {"--json", "--solutions=2", "--norm=-3", "7"}},
       .out = "{\"text\":\"7\",\"D\":7,\"terms\":[2,1,1,1,4],\"period\":4,\"norm\":-3,"
              "\"solutions\":[{\"class\":1,\"x\":\"-2\",\"y\":\"1\"},{\"class\":1,\"x\":"
              "\"5\",\"y\":\"2\"},{\"class\":2,\"x\":\"2\",\"y\":\"1\"},{\"class\":2,"
              "\"x\":\"37\",\"y\":\"14\"}]}\n"},
      {.name = "NormOneJson",
       .call = {.arguments = {"--json", "--norm", "1", "61"}},
       .out = "{\"text\":\"61\",\"D\":61,\"terms\":[7,1,4,3,1,2,2,1,3,4,1,14],\"period\":11,"
              "\"norm\":1,\"x\":\"1766319049\",\"y\":\"226153980\",\"minus_one\":{\"x\":"
              "\"29718\",\"y\":\"3805\"},\"solutions\":[{\"x\":\"1766319049\",\"y\":"
              "\"226153980\"}]}\n"},
      {.name = "NormWithoutClassJson",
       .call = {.arguments = {"--json", "--norm", "3", "7"}},
       .out = "{\"text\":\"7\",\"D\":7,\"terms\":[2,1,1,1,4],\"period\":4,\"norm\":3,"
              "\"reason\":\"no_class\"}\n"},
      // With --any-d beyond 32 bits: D = a² + 30030, 30030 | 2a, whose
      // class of (a, 1) holds a·x1 + D·y1 next, x1 = 2a²/30030 + 1 and
      // y1 = 2a/30030.
      {.name = "SolutionsOfEachClassBeyond32Bits",
       .call = {.arguments = {"--any-d", "--json", "--solutions", "2", "--norm", "-30030",
                              "9018009000000030030"}},
       .out = "{\"text\":\"9018009000000030030\",\"D\":9018009000000030030,\"terms\":[3003000000,"
              "200000,6006000000],\"period\":2,\"norm\":-30030,\"solutions\":[{\"class\":1,\"x\":"
              "\"3003000000\",\"y\":\"1\"},{\"class\":1,\"x\":\"3607203600000009009000000\",\"y\":"
              "\"1201200000000001\"}]}\n"},
      {.name = "NoNoteForSquare", .call = {.arguments = {"4"}}, .out = kRun4},
      {.name = "NoNoteForSolved", .call = {.arguments = {"61"}}, .out = kRun61},

      // Failed writes: the reason in German, exit status 1, and the batch ends
      // at the first one (no message of the later rejected text).
      {.name = "FullDevice",
       .call = {.arguments = {"61", "abc"}, .sink = Sink::kFullDevice},
       .exitCode = 1,
       .err = kFullDevice},
      {.name = "ClosedOutput",
       .call = {.arguments = {"61"}, .sink = Sink::kClosed},
       .exitCode = 1,
       .err = "pell: Schreiben fehlgeschlagen: Die Ausgabe ist nicht geöffnet (ungültiger "
              "Dateideskriptor)\n"},
      {.name = "BrokenPipe",
       .call = {.arguments = {"61"}, .sink = Sink::kBrokenPipe},
       .exitCode = 1,
       .err = "pell: Schreiben fehlgeschlagen: Der Empfänger hat die Pipe geschlossen\n"},
      {.name = "VersionToFullDevice",
       .call = {.arguments = {"--version"}, .sink = Sink::kFullDevice},
       .exitCode = 1,
       .err = kFullDevice},
      {.name = "JsonToFullDevice",
       .call = {.arguments = {"--json", "61"}, .sink = Sink::kFullDevice},
       .exitCode = 1,
       .err = kFullDevice},
      // A failed write stops the lines of standard input too: "abc" is not run.
      {.name = "FullDeviceWhileReadingInput",
       .call = {.arguments = {"-"}, .input = "61\nabc\n", .sink = Sink::kFullDevice},
       .exitCode = 1,
       .err = kFullDevice},

      // Failed reads: the reason in German, naming the input, exit status 1;
      // what ran before stays written, and nothing runs after.
      {.name = "ClosedInput",
       .call = {.arguments = {"61", "-", "13"}, .source = Source::kClosed},
       .exitCode = 1,
       .out = kRun61,
       .err = "pell: Lesen fehlgeschlagen: Die Eingabe ist nicht geöffnet (ungültiger "
              "Dateideskriptor)\n"},
      {.name = "DirectoryAsInput",
       .call = {.arguments = {"-"}, .source = Source::kPath, .inputPath = "/"},
       .exitCode = 1,
       .err = "pell: Lesen fehlgeschlagen: Das ist ein Verzeichnis, keine Datei\n"},
      {.name = "NonBlockingInput",
       .call = {.arguments = {"-"}, .source = Source::kNonBlockingPipe},
       .exitCode = 1,
       .err = "pell: Lesen fehlgeschlagen: Die Datei ist nicht blockierend geöffnet und gerade "
              "nicht bereit\n"},
      {.name = "UnixSocketAsInput",
       .call = {.arguments = {"-"}, .source = Source::kUnixSocket},
       .exitCode = 1,
       .err = "pell: Lesen fehlgeschlagen: Die Datei lässt sich so nicht lesen oder beschreiben "
              "(ungültiges Argument)\n"},
      // An error without a German text: its number and the C library's text.
      {.name = "InternetSocketAsInput",
       .call = {.arguments = {"-"}, .source = Source::kInternetSocket},
       .exitCode = 1,
       .err = "pell: Lesen fehlgeschlagen: Systemfehler 107 (Transport endpoint is not "
              "connected)\n"},
      // A line without end does not fit into memory: a failed read, not the
      // end of the input.
      {.name = "EndlessLineUnderLimit",
       .call = {.arguments = {"--json", "61", "-", "13"},
                .source = Source::kPath,
                .inputPath = "/dev/zero",
                .addressSpaceKiB = kTightLimitKiB},
       .exitCode = 1,
       .out = kJson61,
       .err = "pell: Lesen fehlgeschlagen: Zu wenig Arbeitsspeicher\n"},

      // A line of 100 MB is read and rejected like any other text, with the
      // message that carries it; under a tight limit its run ends with the
      // box's text for exhausted memory instead. Either way the next line runs.
      {.name = "HugeLine",
       .call = {.arguments = {"-"}, .input = "61\n"},
       .hugeLineFirst = true,
       .exitCode = 1,
       .out = kRun61,
       .err = std::string("'") + kHugeLine + "' ist kein gültiger Integerwert.\n"},
      {.name = "HugeLineUnderLimit",
       .call = {.arguments = {"-"}, .input = "61\n", .addressSpaceKiB = kTightLimitKiB},
       .hugeLineFirst = true,
       .exitCode = 1,
       .out = kRun61,
       .err = "Zu wenig Arbeitsspeicher.\n"},
      // The JSON object of that line holds it twice and does not fit: its
      // line has the text and the error, written without memory, so that
      // the lines keep step with the texts.
      {.name = "HugeLineJsonUnderLimit",
       .call = {.arguments = {"--json", "-"}, .input = "61\n", .addressSpaceKiB = kTightLimitKiB},
       .hugeLineFirst = true,
       .exitCode = 1,
       .out = std::string(R"({"text":")") + kHugeLine +
              R"(","error":"Zu wenig Arbeitsspeicher."})" + "\n" + kJson61},
      // Memory exhausted for good, from the first allocation on, malloc's
      // included: no exception can be thrown, and still every text, those
      // of standard input too, has its line or its message.
      {.name = "NoMemoryAtAllJson",
       .call = {.arguments = {"--json", "61",
                              "a\xc2\x9b\"\\\x01"
                              "b",
                              "-"},
                .input = "abc\n",
                .environment = pell_process::EveryAllocationFailing()},
       .exitCode = 1,
       .out = "{\"text\":\"61\",\"error\":\"Zu wenig Arbeitsspeicher.\"}\n"
              "{\"text\":\"a\\u009b\\\"\\\\\\u0001b\",\"error\":\"Zu wenig Arbeitsspeicher.\"}\n"
              "{\"text\":\"abc\",\"error\":\"Zu wenig Arbeitsspeicher.\"}\n"},
      {.name = "NoMemoryAtAllListing",
       .call = {.arguments = {"61", "abc", "-"},
                .input = "13\n",
                .environment = pell_process::EveryAllocationFailing()},
       .exitCode = 1,
       .err = "Zu wenig Arbeitsspeicher.\nZu wenig Arbeitsspeicher.\nZu wenig Arbeitsspeicher.\n"},
      {.name = "NoMemoryAtAllOnTerminal",
       .call = {.arguments = {"61", "abc"},
                .errorSink = ErrorSink::kTerminal,
                .environment = pell_process::EveryAllocationFailing()},
       .exitCode = 1,
       .err = "Zu wenig Arbeitsspeicher.\nZu wenig Arbeitsspeicher.\n"},
      // A small run maps little address space: with the program and its
      // libraries some 20 MB are enough.
      {.name = "SmallRunUnderLimit",
       .call = {.arguments = {"2"}, .addressSpaceKiB = 20000},
       .out = kRun2},

      // The C1 controls in JSON: escaped, the same JSON value, in every
      // string; the lowest and the highest, beside U+00A0, which stays, and
      // bytes that are no UTF-8, which become U+FFFD.
      {.name = "C1ControlInJson",
       .call = {.arguments = {"--json", "-"},
                .input = "a\xc2\x9b"
                         "b\n"},
       .exitCode = 1,
       .out = "{\"text\":\"a\\u009bb\",\"error\":\"'a\\u009bb' ist kein gültiger "
              "Integerwert.\"}\n"},
      {.name = "C1EdgesInJson",
       .call = {.arguments = {"--json", "\xc2\x80\xc2\x9f\xc2\xa0\xc2\xc2\x9b\x9b"}},
       .exitCode = 1,
       .out = "{\"text\":\"\\u0080\\u009f\xc2\xa0\xef\xbf\xbd\\u009b\xef\xbf\xbd\",\"error\":\"'"
              "\\u0080\\u009f\xc2\xa0\xef\xbf\xbd\\u009b\xef\xbf\xbd' ist kein gültiger "
              "Integerwert.\"}\n"},

      // On a terminal the control characters of an input text are escaped;
      // printable text and UTF-8 stay. Into a file the bytes stay exact.
      {.name = "EscapeSequencesOnTerminal",
       .call = {.arguments = {"-"},
                .input = "61\x1b[2J\x1b]0;pwned\a\n",
                .errorSink = ErrorSink::kTerminal},
       .exitCode = 1,
       .err = "'61\\x1b[2J\\x1b]0;pwned\\a' ist kein gültiger Integerwert.\n"},
      {.name = "EscapeSequencesIntoFile",
       .call = {.arguments = {"-"}, .input = "61\x1b[2J\x1b]0;pwned\a\n"},
       .exitCode = 1,
       .err = "'61\x1b[2J\x1b]0;pwned\a' ist kein gültiger Integerwert.\n"},
      {.name = "ControlCharactersOnTerminal",
       .call = {.arguments = {"\t6\r1\n\b\x7f"}, .errorSink = ErrorSink::kTerminal},
       .exitCode = 1,
       .err = "'\\t6\\r1\\n\\b\\x7f' ist kein gültiger Integerwert.\n"},
      // U+009B, a single-byte CSI to some terminals, and bytes that are no
      // UTF-8 are escaped byte by byte; "ä" and "€" stay.
      {.name = "NonAsciiOnTerminal",
       .call = {.arguments = {"ä\xc2\x9b€\xff\xc3"}, .errorSink = ErrorSink::kTerminal},
       .exitCode = 1,
       .err = "'ä\\xc2\\x9b€\\xff\\xc3' ist kein gültiger Integerwert.\n"},
      // Byte by byte too: an overlong form, a surrogate, a code point beyond
      // U+10FFFF and a byte that begins no sequence; "😀" stays.
      {.name = "InvalidUtf8OnTerminal",
       .call = {.arguments = {"\v\f\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf5\x80\x80\x80😀"},
                .errorSink = ErrorSink::kTerminal},
       .exitCode = 1,
       .err = "'\\v\\f\\xe0\\x80\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xf5\\x80\\x80\\x80😀' "
              "ist kein gültiger Integerwert.\n"},
      // Where the checks end: "°" (C2 B0) is no C1 control and U+40000 (F1 80
      // 80 80) is valid, so both stay; a sequence broken at its third byte is
      // escaped up to the byte that breaks it.
      {.name = "Utf8EdgesOnTerminal",
       .call = {.arguments = {"°\xf1\x80\x80\x80\xe2\x82"
                              "A"},
                .errorSink = ErrorSink::kTerminal},
       .exitCode = 1,
       .err = "'°\xf1\x80\x80\x80\\xe2\\x82A' ist kein gültiger Integerwert.\n"},
      // A run without a message writes nothing there, not even a line break.
      {.name = "SolvedOnTerminal",
       .call = {.arguments = {"61"}, .errorSink = ErrorSink::kTerminal},
       .out = kRun61},
      {.name = "UnknownOptionOnTerminal",
       .call = {.arguments = {"--\x1b]52;c;AAAA\a"}, .errorSink = ErrorSink::kTerminal},
       .exitCode = 2,
       .err = std::string("pell: unbekannte Option '--\\x1b]52;c;AAAA\\a'\n") + kUsage},
      {.name = "NoteOnTerminal",
       .call = {.arguments = {"6938779"}, .errorSink = ErrorSink::kTerminal},
       .err = "pell: D = 6938779: Die Periode hat 7514 Glieder, mehr als die 7499, die der "
              "Löser verarbeitet; die Lösung wurde nicht berechnet.\n",
       .listingOf = "6938779"},
  };
}

// A new file for a row that begins with the line of 100 MB: that line, then after.
std::string WriteHugeLineFile(const std::string& after) {
  std::string path = ::testing::TempDir() + "pell_huge_line_" + std::to_string(getpid());
  std::ofstream file(path, std::ios::binary);
  file << std::string(kHugeLineBytes, '7') << '\n' << after;
  return path;
}

std::string WithHugeLine(std::string text) {
  const std::size_t at = text.find(kHugeLine);
  if (at != std::string::npos) {
    text.replace(at, std::string_view(kHugeLine).size(), std::string(kHugeLineBytes, '7'));
  }
  return text;
}

// Equal texts. When they differ, a long one is shown by its ends and length.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto shown = [](const std::string& text) {
    if (text.size() <= 2000) return ::testing::PrintToString(text);
    return ::testing::PrintToString(text.substr(0, 200)) + " ... " +
           ::testing::PrintToString(text.substr(text.size() - 200)) + " (" +
           std::to_string(text.size()) + " bytes)";
  };
  return ::testing::AssertionFailure()
         << "actual   " << shown(actual) << "\nexpected " << shown(expected);
}

class PellProgramTableTest : public ::testing::TestWithParam<ProgramCase> {};

// AddressSanitizer reserves terabytes of shadow memory: under a limit on the
// address space no program of that build starts.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitsWork = false;
#else
constexpr bool kLimitsWork = true;
#endif

TEST_P(PellProgramTableTest, WritesAndExits) {
  const ProgramCase& row = GetParam();
  if ((row.call.addressSpaceKiB > 0 || !row.call.environment.empty()) && !kLimitsWork) {
    GTEST_SKIP() << "no limits and no preloaded library under the sanitizer";
  }
  Call call = row.call;
  if (row.hugeLineFirst) {
    call.source = Source::kPath;
    call.inputPath = WriteHugeLineFile(call.input);
  }
  const pell_process::Result result = pell_process::Run(call);
  if (row.hugeLineFirst) unlink(call.inputPath.c_str());
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, row.exitCode);
  if (call.sink == Sink::kFile) {
    EXPECT_TRUE(SameText(
        result.out, row.listingOf.empty() ? WithHugeLine(row.out) : WindowListing(row.listingOf)));
  }
  EXPECT_TRUE(SameText(result.err, WithHugeLine(row.err)));
}

INSTANTIATE_TEST_SUITE_P(, PellProgramTableTest, ::testing::ValuesIn(ProgramCases()), RowName());

// The lines of a run with --solutions, made in the test, each ended by its line break.
std::string SolutionsListing(const char* text, Integer solutions) {
  TPairSource source;
  source.method = TPairSource::TMethod::ProductTree;
  source.request.solutions = solutions;
  source.request.solutionsGiven = true;
  TStringList lines;
  TTextWindow window(text, lines);
  RunCalculationShowingError(window, TMinusOne::Skip, source);
  std::string listing;
  for (const std::string& line : lines.Lines()) listing += line + '\n';
  return listing;
}

// 120 solutions of 1018879 are some 11 MB of lines, which pell writes while
// it forms them, a block at a time: the same bytes as the run's lines, for
// two runs with the empty line between them once.
TEST(PellStreamTest, WritesALongListingLineForLine) {
  const std::string listing = SolutionsListing("1018879", 120);
  ASSERT_GT(listing.size(), std::size_t{10} << 20);
  const pell_process::Result result =
      pell_process::Run(Call{.arguments = {"--solutions", "120", "1018879", "1018879"}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(SameText(result.out, listing + "\n" + listing));
  EXPECT_EQ(result.err, "");
}

// The JSON of a period of 6,300,568 terms is a line of 13 MB, written from
// the half period that the run keeps, 4 bytes a term: within 60 MB of
// address space, as the listing. As elements of the record, 16 bytes each,
// the terms alone took 100 MB and the run ended with exhausted memory.
TEST(PellStreamTest, WritesTheTermsOfALongPeriodIntoJsonWithoutKeepingThem) {
  if (!kLimitsWork) GTEST_SKIP() << "no limits under the sanitizer";
  const pell_process::Result result = pell_process::Run(
      Call{.arguments = {"--json", "--any-d", "--max-period", "5", "100000000000031"},
           .addressSpaceKiB = 60000});
  EXPECT_EQ(result.exitCode, 0);
  const std::string& line = result.out;
  EXPECT_TRUE(line.starts_with(
      R"({"text":"100000000000031","D":100000000000031,"terms":[10000000,645161,3,2,3,1,)"))
      << line.substr(0, 200);
  EXPECT_TRUE(line.ends_with(R"(,20000000],"period":6300568,"reason":"period_too_long"})"
                             "\n"))
      << line.substr(line.size() - std::min<std::size_t>(line.size(), 200));
  // The commas between the terms and between the five fields.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6300568 + 4);
}

// The solution of x² - D·y² = -1 of an odd period (10000000000037: 493,361
// terms, x of 253,441 digits) is checked and written from the product's
// limbs, as that of +1 is: within 50 MB of address space the line is the
// same as without a limit. Checked in a TInteger's digits it needed some 70.
TEST(PellStreamTest, ChecksTheSolutionOfMinusOneInLimbs) {
  if (!kLimitsWork) GTEST_SKIP() << "no limits under the sanitizer";
  const std::vector<std::string> run = {"--json", "--any-d", "--max-period", "2147483647",
                                        "10000000000037"};
  const pell_process::Result unlimited = pell_process::Run(Call{.arguments = run});
  ASSERT_NE(unlimited.out.find(R"(,"minus_one":{"x":")"), std::string::npos);
  const pell_process::Result limited =
      pell_process::Run(Call{.arguments = run, .addressSpaceKiB = 50000});
  EXPECT_EQ(limited.exitCode, 0);
  EXPECT_TRUE(SameText(limited.out, unlimited.out));
}

// D = 1000000000000037 (period 25,957,849) takes some seconds, its
// products more than one on eight cores: its progress shows on a terminal,
// the products' at least, and is erased at the end; into a file, and with
// --no-progress, standard error stays empty, and the output is the same
// bytes in each case.
TEST(PellLongRunTest, ShowsProgressOnATerminalOnly) {
  const std::vector<std::string> run = {"--any-d", "--max-period=2147483647", "1000000000000037"};
  const pell_process::Result onTerminal =
      pell_process::Run(Call{.arguments = run, .errorSink = ErrorSink::kTerminal});
  EXPECT_EQ(onTerminal.exitCode, 0);
  EXPECT_NE(onTerminal.err.find("\rpell: Produkte: "), std::string::npos) << onTerminal.err;
  // The check in limbs takes a fraction of a second, less than the time
  // between two refreshes of the line, so its stage shows only sometimes.
  EXPECT_TRUE(onTerminal.err.ends_with("\r\x1b[K")) << onTerminal.err;
  const pell_process::Result intoFile = pell_process::Run(Call{.arguments = run});
  EXPECT_EQ(intoFile.err, "");
  EXPECT_TRUE(onTerminal.out == intoFile.out);
  std::vector<std::string> quiet = run;
  quiet.insert(quiet.begin(), "--no-progress");
  const pell_process::Result turnedOff =
      pell_process::Run(Call{.arguments = quiet, .errorSink = ErrorSink::kTerminal});
  EXPECT_EQ(turnedOff.err, "");
  EXPECT_TRUE(turnedOff.out == intoFile.out);
}

}  // namespace
