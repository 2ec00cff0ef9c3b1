// SPDX-License-Identifier: MIT
// The pell program as a process: what it writes to each stream and its exit status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pell_process {

// Where the program's standard input comes from.
enum class Source {
  kText,             // a file holding the call's input text
  kPath,             // the file, folder or device at the call's inputPath
  kClosed,           // no standard input at all: EBADF
  kNonBlockingPipe,  // an empty pipe, open at both ends, set non-blocking: EAGAIN
  kUnixSocket,       // a local stream socket that was never connected: EINVAL
  kInternetSocket,   // a TCP socket that was never connected: ENOTCONN
};

// Where the program's standard output goes.
enum class Sink {
  kFile,        // a file of its own, read back afterwards
  kFullDevice,  // /dev/full: every write fails with ENOSPC
  kClosed,      // no standard output at all: EBADF
  kBrokenPipe,  // a pipe whose reader is gone, with SIGPIPE ignored: EPIPE
};

// Where the program's standard error goes.
enum class ErrorSink {
  kFile,      // a file of its own
  kTerminal,  // a pseudo-terminal of the test's own, passing bytes unchanged;
              // it holds a few KiB until the program has ended
};

struct Call {
  std::vector<std::string> arguments{};
  std::string input{};  // for Source::kText
  Source source = Source::kText;
  std::string inputPath{};  // for Source::kPath
  Sink sink = Sink::kFile;
  ErrorSink errorSink = ErrorSink::kFile;
  // A limit on the program's address space, as `ulimit -v` sets it; 0 for none.
  std::size_t addressSpaceKiB = 0;
  // Variables ("NAME=value") set for the program beside the test's own.
  std::vector<std::string> environment{};
};

struct Result {
  // The exit status, or -1 when the program did not exit by itself.
  int exitCode = -1;
  // The signal that ended it, or 0.
  int signal = 0;
  std::string out;
  std::string err;
};

Result Run(const Call& call);

// The environment of a call in which every allocation fails, from the first
// on: malloc, calloc, realloc, operator new and mmap, through the library
// that the sweeps preload.
inline std::vector<std::string> EveryAllocationFailing() {
  return {std::string("LD_PRELOAD=") + FAILING_ALLOCATION_LIBRARY, "PELL_FAIL_ALLOCATION=1",
          "PELL_FAIL_ONWARD=1"};
}

// Runs PELL_PROGRAM with the arguments and input as its standard input.
Result Run(const std::vector<std::string>& arguments, const std::string& input = "");

// The text of lines, each followed by a line break.
std::string Text(const std::vector<std::string>& lines);

}  // namespace pell_process
