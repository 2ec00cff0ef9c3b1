// SPDX-License-Identifier: MIT
// pell stopped by SIGINT, SIGTERM or SIGHUP: it ends with the signal after
// the line it is writing, never inside it, into a pipe whose reader stops
// reading, a terminal and a file; a second signal ends it at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TableRows.h"

namespace {

// D = 1018879 gives a JSON line of some 17 KB, longer than the pipe holds.
const std::vector<std::string> kBatch = {PELL_PROGRAM, "--json",  "1018879", "1018879",
                                         "1018879",    "1018879", "1018879", "1018879"};

// Starts the program with its standard output into output and its standard
// input from input, or /dev/null; the three signals do what they do by
// default, also where the test was started with one of them ignored.
pid_t Start(const std::vector<std::string>& arguments, int output, int input = -1) {
  const pid_t child = fork();
  if (child == 0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
      static_cast<void>(std::signal(signal, SIG_DFL));
    dup2(output, STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    dup2(input >= 0 ? input : null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Whether the process is blocked in a write to its standard output, as the
// kernel tells its owner: the number of write(2) and its first argument.
std::optional<bool> BlockedInWrite(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/syscall");
  std::string call;
  std::string descriptor;
  if (!(file >> call)) return std::nullopt;
  file >> descriptor;
  return call == "1" && descriptor == "0x1";
}

// Waits until the process writes into a sink that takes nothing more. False
// where the kernel does not tell, or the process ended first.
bool WaitUntilBlocked(pid_t process) {
  for (;;) {
    const std::optional<bool> blocked = BlockedInWrite(process);
    if (!blocked) return false;
    if (*blocked) return true;
    int status = 0;
    if (waitpid(process, &status, WNOHANG) == process) return false;
    usleep(1000);
  }
}

std::string ReadAll(int descriptor) {
  std::string text;
  char block[65536];
  for (;;) {
    const ssize_t count = read(descriptor, block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return text;  // a terminal says EIO once its writer has gone
    text.append(block, static_cast<std::size_t>(count));
  }
}

// The signal that ended the process, or 0 when it exited by itself.
int EndingSignal(pid_t process) {
  int status = 0;
  waitpid(process, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// One line of the batch, as a whole run writes it.
std::string FirstLine() {
  int ends[2];
  if (pipe(ends) != 0) return "";
  const pid_t child = Start({PELL_PROGRAM, "--json", "1018879"}, ends[1]);
  close(ends[1]);
  std::string line = ReadAll(ends[0]);
  close(ends[0]);
  EndingSignal(child);
  return line;
}

// Every line whole, each the batch's line.
::testing::AssertionResult WholeLines(const std::string& out, const std::string& line) {
  if (out.empty()) return ::testing::AssertionFailure() << "nothing written";
  if (out.size() % line.size() != 0 || out.back() != '\n') {
    return ::testing::AssertionFailure()
           << out.size() << " bytes, last byte " << static_cast<int>(out.back()) << ", lines of "
           << line.size();
  }
  for (std::size_t at = 0; at < out.size(); at += line.size()) {
    if (out.compare(at, line.size(), line) != 0) {
      return ::testing::AssertionFailure() << "line at " << at << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

struct SignalCase {
  const char* name;
  int signal;
  friend void PrintTo(const SignalCase& row, std::ostream* os) { *os << row.name; }
};

class PellSignalTableTest : public ::testing::TestWithParam<SignalCase> {};

// The pipe holds 4 KiB, so pell waits inside its first line; the signal
// comes there, and the reader, who takes the rest only then, gets that line
// whole and nothing after it.
TEST_P(PellSignalTableTest, EndsAfterTheLineInAPipeWhoseReaderStopped) {
  const std::string line = FirstLine();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
  ASSERT_LT(fcntl(ends[1], F_GETPIPE_SZ), static_cast<int>(line.size()));
  const pid_t child = Start(kBatch, ends[1]);
  close(ends[1]);
  if (!WaitUntilBlocked(child)) {
    kill(child, SIGKILL);
    EndingSignal(child);
    close(ends[0]);
    GTEST_SKIP() << "the kernel does not say where the process waits";
  }
  kill(child, GetParam().signal);
  const std::string out = ReadAll(ends[0]);
  close(ends[0]);
  EXPECT_EQ(EndingSignal(child), GetParam().signal);
  EXPECT_EQ(out, line);
}

// A terminal that nobody reads: pell waits within a line, where it is
// stopped; what it wrote ends with the line's break.
TEST_P(PellSignalTableTest, EndsAfterTheLineOnATerminalNobodyReads) {
  const std::string line = FirstLine();
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  termios settings{};
  tcgetattr(terminal, &settings);
  cfmakeraw(&settings);  // every byte as written, no CR before LF
  tcsetattr(terminal, TCSANOW, &settings);
  std::vector<std::string> batch = kBatch;
  for (int more = 0; more < 40; ++more) batch.emplace_back("1018879");
  const pid_t child = Start(batch, terminal);
  close(terminal);
  if (!WaitUntilBlocked(child)) {
    kill(child, SIGKILL);
    EndingSignal(child);
    close(controller);
    GTEST_SKIP() << "the kernel does not say where the process waits";
  }
  kill(child, GetParam().signal);
  const std::string out = ReadAll(controller);
  close(controller);
  EXPECT_EQ(EndingSignal(child), GetParam().signal);
  EXPECT_TRUE(WholeLines(out, line));
}

INSTANTIATE_TEST_SUITE_P(, PellSignalTableTest,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP}),
                         RowName());

// The listing too: its lines of one run are written in one block, and pell
// stopped while it waits inside it ends after the line it is in, the lines
// before it whole.
TEST(PellSignalTest, EndsAfterTheLineOfAListingInAPipeWhoseReaderStopped) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
  const pid_t child = Start({PELL_PROGRAM, "1018879", "1018879"}, ends[1]);
  close(ends[1]);
  if (!WaitUntilBlocked(child)) {
    kill(child, SIGKILL);
    EndingSignal(child);
    close(ends[0]);
    GTEST_SKIP() << "the kernel does not say where the process waits";
  }
  kill(child, SIGTERM);
  const std::string out = ReadAll(ends[0]);
  close(ends[0]);
  EXPECT_EQ(EndingSignal(child), SIGTERM);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n') << out.size() << " bytes";
  EXPECT_TRUE(out.starts_with("D = 1018879\n\nKettenbruch Wurzel(D) = \n[1009, "));
}

// A reader that never takes the rest of the line: the second signal ends
// pell where it waits.
TEST(PellSignalTest, EndsAtOnceAtASecondSignal) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_GT(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
  const pid_t child = Start(kBatch, ends[1]);
  close(ends[1]);
  if (!WaitUntilBlocked(child)) {
    kill(child, SIGKILL);
    EndingSignal(child);
    close(ends[0]);
    GTEST_SKIP() << "the kernel does not say where the process waits";
  }
  // Two different signals, so that neither merges into the other.
  kill(child, SIGTERM);
  kill(child, SIGINT);
  const int signal = EndingSignal(child);
  EXPECT_TRUE(signal == SIGTERM || signal == SIGINT) << signal;
  close(ends[0]);
}

// Into a file every write is whole; pell stopped amid an endless batch, of
// the lines that yes(1) gives it, leaves its last line whole.
TEST(PellSignalTest, EndsAfterTheLineIntoAFile) {
  const std::string line = FirstLine();
  char path[] = "/tmp/pell-signal-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  int lines[2];
  ASSERT_EQ(pipe(lines), 0);
  const pid_t texts = Start({"/usr/bin/yes", "1018879"}, lines[1]);
  close(lines[1]);
  const pid_t child = Start({PELL_PROGRAM, "--json", "-"}, file, lines[0]);
  close(lines[0]);
  struct stat written {};
  while (fstat(file, &written) == 0 && written.st_size < 3 * static_cast<off_t>(line.size())) {
    usleep(1000);
  }
  kill(child, SIGTERM);
  EXPECT_EQ(EndingSignal(child), SIGTERM);
  kill(texts, SIGKILL);
  EndingSignal(texts);
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  close(file);
  unlink(path);
  EXPECT_TRUE(WholeLines(out.str(), line));
}

// The CPU time of a process that ends, and the signal that ended it, or 0.
struct Ending {
  int signal = 0;
  double cpuSeconds = 0;
};
Ending Reap(pid_t process) {
  int status = 0;
  rusage usage{};
  wait4(process, &status, 0, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return {WIFSIGNALED(status) ? WTERMSIG(status) : 0,
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// A long run beyond 32 bits lists its terms while it multiplies, block by
// block: a signal once the listing has begun ends it amid its products,
// after a whole line, long before the run is done. The whole run takes
// seconds of CPU; stopped there it has used a fraction of them, and not
// listed its solution.
TEST(PellLongRunTest, EndsAtASignalWhileItCalculates) {
  const std::vector<std::string> run = {PELL_PROGRAM, "--any-d", "--max-period=2147483647",
                                        "100000000000031"};
  const int null = open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  const Ending whole = Reap(Start(run, null));
  close(null);
  char path[] = "/tmp/pell-signal-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  const pid_t child = Start(run, file);
  struct stat written {};
  while (fstat(file, &written) == 0 && written.st_size == 0) usleep(1000);
  kill(child, SIGINT);
  const Ending stopped = Reap(child);
  EXPECT_EQ(stopped.signal, SIGINT);
  EXPECT_LT(stopped.cpuSeconds, whole.cpuSeconds / 2)
      << "the whole run took " << whole.cpuSeconds << " s of CPU";
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  close(file);
  unlink(path);
  ASSERT_FALSE(out.str().empty());
  EXPECT_EQ(out.str().back(), '\n');
  EXPECT_TRUE(
      out.str().starts_with("D = 100000000000031\n\nKettenbruch Wurzel(D) = \n[10000000, "));
  EXPECT_EQ(out.str().find("Kleinste"), std::string::npos);
}

}  // namespace
