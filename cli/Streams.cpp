// SPDX-License-Identifier: MIT
#include "Streams.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <new>

#include "Texts.h"
#include "platform/TerminalText.h"

namespace {

// Writes until the block is out: a pipe or a terminal may take it in parts,
// and a signal may interrupt a write before it has written anything.
int WriteAll(int descriptor, std::string_view block) {
  while (!block.empty()) {
    const ssize_t written = write(descriptor, block.data(), block.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    block.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

enum class Stream { kInput, kOutput };

// The German reason for an errno value, naming the stream where that
// matters, or nullptr.
const char* GermanReason(int errnum, Stream stream) {
  if (errnum == EBADF) {
    return stream == Stream::kInput ? cli_texts::kInputNotOpen : cli_texts::kOutputNotOpen;
  }
  for (const cli_texts::GermanReason& reason : cli_texts::kReasons) {
    if (reason.errnum == errnum) return reason.text;
  }
  return nullptr;
}

// The pattern with each "{}" filled in turn, written in parts, so that
// telling of a failure, exhausted memory among them, needs no memory.
void WriteFilled(std::string_view pattern, std::initializer_list<std::string_view> fillings) {
  for (const std::string_view filling : fillings) {
    const std::size_t gap = pattern.find("{}");
    WriteStandardError(pattern.substr(0, gap));
    WriteStandardError(filling);
    pattern.remove_prefix(gap + 2);
  }
  WriteStandardError(pattern);
}

void ReportFailure(std::string_view report, int errnum, Stream stream) {
  if (const char* reason = GermanReason(errnum, stream)) {
    WriteFilled(report, {reason});
    return;
  }
  // Any other error: its number and the C library's text.
  std::array<char, 16> digits{};
  const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), errnum).ptr;
  const std::string_view number(digits.data(), static_cast<std::size_t>(end - digits.data()));
  const std::string_view other(cli_texts::kOtherError);
  const std::size_t gap = report.find("{}");
  WriteStandardError(report.substr(0, gap));
  const char* const text = std::strerror(errnum);
  WriteFilled(other, {number, text != nullptr ? text : ""});
  WriteStandardError(report.substr(gap + 2));
}

void ReportReadFailure(int errnum) {
  ReportFailure(cli_texts::kReadFailed, errnum, Stream::kInput);
}

}  // namespace

namespace {

// A signal that ends pell, come while standard output held part of a line,
// or 0. Set by the handler, read by the writer.
volatile std::sig_atomic_t pendingSignal = 0;
// 1 while what standard output got so far ends inside a line, or a write to
// it is under way.
volatile std::sig_atomic_t lineOpen = 0;
// Whether the last byte written to standard output ended a line; nothing
// written yet counts as a line's end.
bool atLineEnd = true;

// Ends pell as the signal does by default, with its status (128 + the
// signal's number in a shell). In the handler the signal is blocked until
// the handler returns, and comes then; elsewhere at once.
void EndBySignal(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  // Returns only in the handler, where the signal comes once it returns.
  static_cast<void>(raise(signal));
}

// A signal ends pell at once, unless a line is being written: then the
// writer ends it after the line's break. A second signal while it waits, for
// a reader that does not take the line, ends it at once.
void EndBetweenLines(int signal) {
  if (lineOpen == 0 || pendingSignal != 0) {
    EndBySignal(signal);
    return;
  }
  pendingSignal = signal;
}

}  // namespace

void EndSignalsBetweenLines() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // A signal ignored by whoever started pell (nohup, a background job)
    // stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = EndBetweenLines;
    sigemptyset(&handler.sa_mask);
    // No SA_RESTART: a write that waits for a reader returns at the signal,
    // so that the writer learns of it.
    handler.sa_flags = 0;
    sigaction(signal, &handler, nullptr);
  }
}

int WriteStandardOutput(std::string_view block) {
  lineOpen = 1;
  int error = 0;
  while (!block.empty()) {
    if (pendingSignal != 0) {
      if (atLineEnd) EndBySignal(pendingSignal);
      // Only the rest of the line that is open.
      const std::size_t lineBreak = block.find('\n');
      if (lineBreak != std::string_view::npos) block = block.substr(0, lineBreak + 1);
    }
    const ssize_t written = write(STDOUT_FILENO, block.data(), block.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (written == 0) continue;
    atLineEnd = block[static_cast<std::size_t>(written) - 1] == '\n';
    block.remove_prefix(static_cast<std::size_t>(written));
  }
  if (atLineEnd) lineOpen = 0;
  // After the line's break, or where the line cannot be finished.
  if (pendingSignal != 0 && (atLineEnd || error != 0)) EndBySignal(pendingSignal);
  return error;
}

void WriteStandardError(std::string_view block) {
  WriteAll(STDERR_FILENO, block);
}

void WriteMessage(std::string_view line) {
  static const bool terminal = isatty(STDERR_FILENO) == 1;
  if (terminal) {
    WriteQuotedLine(STDERR_FILENO, line);
  } else {
    WriteStandardError(line);
  }
}

void ReportWriteFailure(int errnum) {
  ReportFailure(cli_texts::kWriteFailed, errnum, Stream::kOutput);
}

bool ForEachInputLine(TLineRun& run) {
  // read(2) in blocks, not getline: getline's exhausted memory looks like the
  // end of the input unless errno is checked, and a block of our own lets a
  // line that does not fit end as a failed read. One string for every line,
  // so that a long batch reads in flat memory. It grows by doubling: a line
  // takes at most twice its length, three times while the string moves.
  std::array<char, std::size_t{64} * 1024> block;
  std::string line;
  // A second "-" reads nothing: the input has ended, also on a terminal.
  static bool ended = false;
  while (!ended) {
    const ssize_t count = read(STDIN_FILENO, block.data(), block.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      ReportReadFailure(errno);
      return false;
    }
    // A last line without a line break is a line; an empty rest is the end.
    if (count == 0) {
      ended = true;
      return line.empty() || run(line);
    }
    std::string_view rest(block.data(), static_cast<std::size_t>(count));
    for (std::size_t end = rest.find('\n');; end = rest.find('\n')) {
      try {
        line.append(rest.substr(0, end));
      } catch (const std::bad_alloc&) {
        line = std::string();
        ReportReadFailure(ENOMEM);
        return false;
      }
      if (end == std::string_view::npos) break;
      if (!run(line)) return false;
      line.clear();
      rest.remove_prefix(end + 1);
    }
  }
  return true;
}
