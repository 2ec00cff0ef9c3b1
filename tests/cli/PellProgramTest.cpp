// SPDX-License-Identifier: MIT
// The pell program as a process: its standard output, standard error and exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Listings.h"

extern char** environ;

namespace {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A new empty file of its own, so that tests running side by side never share one.
std::string NewTempFile() {
  std::string path = ::testing::TempDir() + "pell_output_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    ADD_FAILURE() << "cannot create " << path;
    return path;
  }
  close(fd);
  return path;
}

// Runs the program with the arguments, its output and error output going to files.
ProcessResult RunPell(const std::vector<std::string>& arguments) {
  const std::string outPath = NewTempFile();
  const std::string errPath = NewTempFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
  std::string program = PELL_PROGRAM;
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  ProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return result;
}

// The lines of a text in which every line ends with a newline.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without a newline";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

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

TEST(PellProgramTest, PrintsRunFor61) {
  const ProcessResult result = RunPell({"61"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(LinesOf(result.out), listings::kRun61);
  EXPECT_EQ(result.err, "");
}

TEST(PellProgramTest, RunsDefault1018879WithoutArgument) {
  const ProcessResult result = RunPell({});
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = LinesOf(result.out);
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines[0], "D = 1018879");
  EXPECT_EQ(lines[139], "Periodenlänge = 2672");
  EXPECT_EQ(lines[199], "  1202111069 39391   ");
  EXPECT_EQ(result.err, "");
}

struct FailingCase {
  const char* name;
  const char* argument;
  const char* out;
  const char* err;
};

class PellProgramFailsTest : public ::testing::TestWithParam<FailingCase> {};

// The lines up to the failure on standard output, the error box's text on
// standard error, exit code 1.
TEST_P(PellProgramFailsTest, ReportsError) {
  const ProcessResult result = RunPell({GetParam().argument});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PellProgramFailsTest,
    ::testing::Values(FailingCase{"abc", "abc", "", "'abc' ist kein gültiger Integerwert.\n"},
                      FailingCase{"Empty", "", "", "'' ist kein gültiger Integerwert.\n"},
                      FailingCase{"Minus5", "-5", "D = -5\n\nKettenbruch Wurzel(D) = \n",
                                  "Ungültige Gleitkommaoperation.\n"}),
    [](const ::testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

TEST(PellProgramTest, PrintsUsageOnRequest) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const ProcessResult result = RunPell({option});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kUsage);
    EXPECT_EQ(result.err, "");
  }
}

TEST(PellProgramTest, RejectsUnknownOption) {
  const ProcessResult result = RunPell({"--xyz", "61"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("pell: unbekannte Option '--xyz'\n") + kUsage);
}

}  // namespace
