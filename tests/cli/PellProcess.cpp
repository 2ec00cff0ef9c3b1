// SPDX-License-Identifier: MIT
#include "PellProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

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

// Spawns the program with stdin, stdout and stderr as the actions set them.
pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t& actions) {
  std::string program = PELL_PROGRAM;
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  return pid;
}

}  // namespace

Result Run(const std::vector<std::string>& arguments, const std::string& input, Sink sink) {
  const std::string inPath = NewTempFile(input);
  const std::string outPath = NewTempFile();
  const std::string errPath = NewTempFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY, 0);
  int pipeEnds[2] = {-1, -1};
  switch (sink) {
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

  Result result;
  pid_t pid = -1;
  if (sink == Sink::kBrokenPipe) {
    const IgnoredSigpipe ignored;
    pid = Spawn(arguments, actions);
  } else {
    pid = Spawn(arguments, actions);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  for (const std::string& path : {inPath, outPath, errPath}) unlink(path.c_str());
  return result;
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
