// SPDX-License-Identifier: MIT
#include "PellProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX's, not C++'s
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

// POSIX has the program declare environ; glibc's unistd.h does so too, but
// only for _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace pell_process {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A new file of its own holding text, so that tests running side by side never share one.
std::string NewTempFile(const std::string& text = "") {
  std::string path = ::testing::TempDir() + "pell_process_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    ADD_FAILURE() << "cannot create " << path;
    return path;
  }
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    ADD_FAILURE() << "cannot write " << path;
  }
  close(fd);
  return path;
}

// SIGPIPE ignored for the lifetime of the object. A spawned program inherits
// an ignored signal, so its writes into a pipe without a reader fail with
// EPIPE instead of killing it.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoredSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

// A pseudo-terminal in raw mode, so that what the program writes arrives
// unchanged (no carriage return added before a line break).
class PseudoTerminal {
 public:
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      ADD_FAILURE() << "cannot open a pseudo-terminal";
      return;
    }
    slavePath_ = ptsname(master_);
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode{};
    tcgetattr(slave_, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave_, TCSANOW, &mode);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  const std::string& SlavePath() const { return slavePath_; }

  // Everything written to the terminal, once the program has ended: with
  // no slave left open, a read past the written bytes fails with EIO.
  std::string ReadAll() {
    close(slave_);
    slave_ = -1;
    std::string text;
    char block[4096];
    ssize_t count = 0;
    while ((count = read(master_, block, sizeof block)) > 0)
      text.append(block, static_cast<std::size_t>(count));
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

// The argument vector: the program, or prlimit running it under a limit.
std::vector<std::string> CommandLine(const Call& call) {
  std::vector<std::string> line;
  if (call.addressSpaceKiB > 0) {
    line = {PRLIMIT_PROGRAM, "--as=" + std::to_string(call.addressSpaceKiB * 1024), "--"};
  }
  line.emplace_back(PELL_PROGRAM);
  line.insert(line.end(), call.arguments.begin(), call.arguments.end());
  return line;
}

// The call's variables, then the test's environment: a program reads the
// first of two of the same name.
std::vector<std::string> Environment(const Call& call) {
  std::vector<std::string> variables = call.environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    variables.emplace_back(*variable);
  }
  return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Spawns the command line with stdin, stdout and stderr as the actions set them.
pid_t Spawn(std::vector<std::string> line, std::vector<std::string> environment,
            posix_spawn_file_actions_t& actions) {
  const std::vector<char*> argv = Pointers(line);
  const std::vector<char*> envp = Pointers(environment);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    ADD_FAILURE() << "cannot start " << line[0];
    return -1;
  }
  return pid;
}

// Descriptors that the test holds open while the program runs.
struct HeldDescriptors {
  std::vector<int> fds;
  ~HeldDescriptors() {
    for (int fd : fds) close(fd);
  }
};

// Standard input as the call asks; the closed one is set up last, so that no
// other action's open takes descriptor 0.
void SetInput(const Call& call, const std::string& inPath, posix_spawn_file_actions_t& actions,
              HeldDescriptors& held) {
  switch (call.source) {
    case Source::kText:
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
      break;
    case Source::kPath:
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, call.inputPath.c_str(), O_RDONLY, 0);
      break;
    case Source::kClosed:
      posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
      break;
    case Source::kNonBlockingPipe: {
      // The test keeps the writing end, so the program's read finds no data
      // and no end of input.
      int ends[2] = {-1, -1};
      if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) ADD_FAILURE() << "cannot create a pipe";
      held.fds = {ends[0], ends[1]};
      posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
      break;
    }
    case Source::kUnixSocket:
    case Source::kInternetSocket: {
      const int family = call.source == Source::kUnixSocket ? AF_UNIX : AF_INET;
      const int socketFd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (socketFd < 0) ADD_FAILURE() << "cannot create a socket";
      held.fds = {socketFd};
      posix_spawn_file_actions_adddup2(&actions, socketFd, STDIN_FILENO);
      break;
    }
  }
}

}  // namespace

Result Run(const Call& call) {
  const std::string inPath = NewTempFile(call.input);
  const std::string outPath = NewTempFile();
  const std::string errPath = NewTempFile();
  std::optional<PseudoTerminal> terminal;
  if (call.errorSink == ErrorSink::kTerminal) terminal.emplace();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string& errTarget = terminal ? terminal->SlavePath() : errPath;
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errTarget.c_str(), O_WRONLY, 0);
  int pipeEnds[2] = {-1, -1};
  switch (call.sink) {
    case Sink::kFile:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY, 0);
      break;
    case Sink::kFullDevice:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
      break;
    case Sink::kClosed:
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
      break;
    case Sink::kBrokenPipe:
      // The reading end is closed before the program starts: its first write fails.
      if (pipe2(pipeEnds, O_CLOEXEC) != 0) ADD_FAILURE() << "cannot create a pipe";
      close(pipeEnds[0]);
      posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
      break;
  }
  HeldDescriptors held;
  SetInput(call, inPath, actions, held);

  Result result;
  pid_t pid = -1;
  if (call.sink == Sink::kBrokenPipe) {
    const IgnoredSigpipe ignored;
    pid = Spawn(CommandLine(call), Environment(call), actions);
  } else {
    pid = Spawn(CommandLine(call), Environment(call), actions);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  result.out = ReadFile(outPath);
  result.err = terminal ? terminal->ReadAll() : ReadFile(errPath);
  for (const std::string& path : {inPath, outPath, errPath}) unlink(path.c_str());
  return result;
}

Result Run(const std::vector<std::string>& arguments, const std::string& input) {
  return Run(Call{.arguments = arguments, .input = input});
}

std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace pell_process
