// SPDX-License-Identifier: MIT
// The pell program as a process, one table: its lines, its messages on
// standard error and its exit status, for its options, for batches of TEXTs
// and lines of standard input, for the period note, and for failed writes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Listings.h"
#include "PellProcess.h"
#include "TableRows.h"
#include "app/CalculationRun.h"
#include "platform/Strings.h"

namespace {

using pell_process::Sink;
using pell_process::Text;

constexpr char kUsage[] =
    "Aufruf: pell [--json] [--] [TEXT]...\n"
    "       pell -h | --help | --version\n"
    "Berechnet für die Zahl D in jedem TEXT den Kettenbruch von Wurzel(D) und die\n"
    "kleinste Lösung der Pellschen Gleichung x² - D·y² = 1 und gibt die Zeilen der\n"
    "Liste aus, zwischen zwei Berechnungen eine Leerzeile. Ohne TEXT: 1018879.\n"
    "Fehler: Meldung auf der Standardfehlerausgabe.\n"
    "\n"
    "  -            liest die TEXTe von der Standardeingabe, einen je Zeile\n"
    "  --json       ein JSON-Objekt je Berechnung, eines je Zeile\n"
    "  --           beendet die Optionen: alles danach ist TEXT\n"
    "  -h, --help   gibt diese Hilfe aus\n"
    "  --version    gibt Namen und Version aus\n"
    "\n"
    "Rückgabewert: 0, wenn jede Berechnung gelaufen ist; 1, wenn eine mit einer\n"
    "Fehlermeldung endete oder Schreiben oder Lesen fehlschlug; 2 bei falschem Aufruf.\n";

const std::string kRun61 = Text(listings::kRun61);
const std::string kRun4 = Text(
    {"D = 4", "", "Kettenbruch Wurzel(D) = ", "[2, ]", "Periodenlänge = 0", "", "keine Lösung"});
const std::string kRun2 =
    Text({"D = 2", "", "Kettenbruch Wurzel(D) = ", "[1, 2; ]", "Periodenlänge = 1", "",
          "Kleinste Lösung der Pellschen Gleichung", " x = ", "  3    ", " y = ", "  2    "});
const std::string kRun3 =
    Text({"D = 3", "", "Kettenbruch Wurzel(D) = ", "[1, 1; 2; ]", "Periodenlänge = 2", "",
          "Kleinste Lösung der Pellschen Gleichung", " x = ", "  2    ", " y = ", "  1    "});
// What a negative D lists before its square root fails.
const std::string kRunMinus5 = Text({"D = -5", "", "Kettenbruch Wurzel(D) = "});

// The lines that the window lists for text: the run's own code, in this process.
std::string WindowListing(const std::string& text) {
  TStringList lines;
  TTextWindow window(text, lines);
  RunCalculation(window);
  return Text(lines.Lines());
}

struct ProgramCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string input;  // standard input
  Sink sink = Sink::kFile;
  int exitCode = 0;
  std::string out;  // compared when the output goes to a file
  std::string err;
  // When set, the expected output is the window's listing of this text instead of out.
  std::string listingOf;
};

void PrintTo(const ProgramCase& row, std::ostream* os) {
  *os << row.name << ": pell";
  for (const std::string& argument : row.arguments) *os << " '" << argument << "'";
}

std::vector<ProgramCase> ProgramCases() {
  const std::string unknownOption = std::string("pell: unbekannte Option '--jsn'\n") + kUsage;
  return {
      // Options and what is a TEXT.
      {"Help", {"--help"}, "", Sink::kFile, 0, kUsage, ""},
      {"HelpShort", {"-h"}, "", Sink::kFile, 0, kUsage, ""},
      {"HelpAfterText", {"61", "-h"}, "", Sink::kFile, 0, kUsage, ""},
      {"Version",
       {"--version"},
       "",
       Sink::kFile,
       0,
       "pell (Pellsche Gleichung) " PELL_VERSION "\n",
       ""},
      {"UnknownOption", {"--jsn"}, "", Sink::kFile, 2, "", unknownOption},
      {"UnknownOptionAfterText", {"61", "--jsn"}, "", Sink::kFile, 2, "", unknownOption},
      {"EndOfOptionsMakesHelpAText",
       {"--", "-h"},
       "",
       Sink::kFile,
       1,
       "",
       "'-h' ist kein gültiger Integerwert.\n"},
      {"EndOfOptionsMakesLongOptionAText",
       {"--", "--version"},
       "",
       Sink::kFile,
       1,
       "",
       "'--version' ist kein gültiger Integerwert.\n"},
      {"NegativeTextIsNoOption",
       {"-5"},
       "",
       Sink::kFile,
       1,
       kRunMinus5,
       "Ungültige Gleitkommaoperation.\n"},
      {"NegativeHexTextIsNoOption",
       {"-$1"},
       "",
       Sink::kFile,
       1,
       Text({"D = -$1", "", "Kettenbruch Wurzel(D) = "}),
       "Ungültige Gleitkommaoperation.\n"},
      {"LeadingSpaceStays", {" 61"}, "", Sink::kFile, 0, "D =  61" + kRun61.substr(6), ""},
      {"EmptyText", {""}, "", Sink::kFile, 1, "", "'' ist kein gültiger Integerwert.\n"},
      {"Rejected", {"abc"}, "", Sink::kFile, 1, "", "'abc' ist kein gültiger Integerwert.\n"},
      {"DefaultText", {}, "", Sink::kFile, 0, "", "", "1018879"},

      // Several TEXTs: one empty line between listings; a text rejected
      // before its header lists nothing.
      {"TextsWithOneRejected",
       {"61", "abc", "4"},
       "",
       Sink::kFile,
       1,
       kRun61 + "\n" + kRun4,
       "'abc' ist kein gültiger Integerwert.\n"},
      {"TextsEndingInNegative",
       {"4", "-5"},
       "",
       Sink::kFile,
       1,
       kRun4 + "\n" + kRunMinus5,
       "Ungültige Gleitkommaoperation.\n"},
      {"TextsWithJson",
       {"--json", "4", "abc"},
       "",
       Sink::kFile,
       1,
       "{\"text\":\"4\",\"D\":4,\"terms\":[2],\"period\":0,\"reason\":\"square\"}\n"
       "{\"text\":\"abc\",\"error\":\"'abc' ist kein gültiger Integerwert.\"}\n",
       ""},

      // Standard input: the line break is removed and nothing else.
      {"StandardInput",
       {"-"},
       "4\n\n61\r\n2",
       Sink::kFile,
       1,
       kRun4 + "\n" + kRun2,
       "'' ist kein gültiger Integerwert.\n'61\r' ist kein gültiger Integerwert.\n"},
      {"StandardInputAmongTexts",
       {"2", "-", "3"},
       "4\n",
       Sink::kFile,
       0,
       kRun2 + "\n" + kRun4 + "\n" + kRun3,
       ""},
      {"EmptyStandardInput", {"-"}, "", Sink::kFile, 0, "", ""},

      // The period note: "keine Lösung" because the solver stops, not because
      // there is no solution. The lines stay the window's.
      {"NoteForPeriod13004",
       {"2147483647"},
       "",
       Sink::kFile,
       0,
       "",
       "pell: D = 2147483647: Die Periode hat 13004 Glieder, mehr als die 7499, die der Löser "
       "verarbeitet; die Lösung wurde nicht berechnet.\n",
       "2147483647"},
      {"NoteForPeriod7514",
       {"6938779"},
       "",
       Sink::kFile,
       0,
       "",
       "pell: D = 6938779: Die Periode hat 7514 Glieder, mehr als die 7499, die der Löser "
       "verarbeitet; die Lösung wurde nicht berechnet.\n",
       "6938779"},
      {"NoNoteForSquare", {"4"}, "", Sink::kFile, 0, kRun4, ""},
      {"NoNoteForSolved", {"61"}, "", Sink::kFile, 0, kRun61, ""},

      // Failed writes: the reason in German, exit status 1, and the batch ends
      // at the first one (no message of the later rejected text).
      {"FullDevice",
       {"61", "abc"},
       "",
       Sink::kFullDevice,
       1,
       "",
       "pell: Schreiben fehlgeschlagen: Auf dem Gerät ist kein Speicherplatz mehr verfügbar\n"},
      {"ClosedOutput",
       {"61"},
       "",
       Sink::kClosed,
       1,
       "",
       "pell: Schreiben fehlgeschlagen: Die Ausgabe ist nicht geöffnet (ungültiger "
       "Dateideskriptor)\n"},
      {"BrokenPipe",
       {"61"},
       "",
       Sink::kBrokenPipe,
       1,
       "",
       "pell: Schreiben fehlgeschlagen: Der Empfänger hat die Pipe geschlossen\n"},
      {"VersionToFullDevice",
       {"--version"},
       "",
       Sink::kFullDevice,
       1,
       "",
       "pell: Schreiben fehlgeschlagen: Auf dem Gerät ist kein Speicherplatz mehr verfügbar\n"},
      {"JsonToFullDevice",
       {"--json", "61"},
       "",
       Sink::kFullDevice,
       1,
       "",
       "pell: Schreiben fehlgeschlagen: Auf dem Gerät ist kein Speicherplatz mehr verfügbar\n"},
  };
}

class PellProgramTableTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(PellProgramTableTest, WritesAndExits) {
  const ProgramCase& row = GetParam();
  const pell_process::Result result = pell_process::Run(row.arguments, row.input, row.sink);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, row.exitCode);
  if (row.sink == Sink::kFile) {
    EXPECT_EQ(result.out, row.listingOf.empty() ? row.out : WindowListing(row.listingOf));
  }
  EXPECT_EQ(result.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(, PellProgramTableTest, ::testing::ValuesIn(ProgramCases()), RowName());

}  // namespace
