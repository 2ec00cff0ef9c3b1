// SPDX-License-Identifier: MIT
// The pell program as a process: what it writes to each stream and its exit status.
#pragma once

#include <string>
#include <vector>

namespace pell_process {

// Where the program's standard output goes.
enum class Sink {
  kFile,        // a file of its own, read back afterwards
  kFullDevice,  // /dev/full: every write fails with ENOSPC
  kClosed,      // no standard output at all: EBADF
  kBrokenPipe,  // a pipe whose reader is gone, with SIGPIPE ignored: EPIPE
};

struct Result {
  // The exit status, or -1 when the program did not exit by itself.
  int exitCode = -1;
  // The signal that ended it, or 0.
  int signal = 0;
  std::string out;
  std::string err;
};

// Runs PELL_PROGRAM with the arguments and input as its standard input.
Result Run(const std::vector<std::string>& arguments, const std::string& input = "",
           Sink sink = Sink::kFile);

// The text of lines, each followed by a line break.
std::string Text(const std::vector<std::string>& lines);

}  // namespace pell_process
