// SPDX-License-Identifier: MIT
#include "Output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "TerminalText.h"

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

bool StandardErrorIsTerminal() {
  static const bool terminal = isatty(STDERR_FILENO) == 1;
  return terminal;
}

}  // namespace

int WriteStandardOutput(std::string_view block) {
  return WriteAll(STDOUT_FILENO, block);
}

void WriteStandardError(std::string_view block) {
  WriteAll(STDERR_FILENO, block);
}

void WriteMessage(std::string_view line) {
  if (!StandardErrorIsTerminal()) {
    WriteStandardError(line);
    return;
  }
  const bool ended = line.ends_with('\n');
  if (ended) line.remove_suffix(1);
  std::string shown = EscapedForTerminal(line);
  if (ended) shown += '\n';
  WriteStandardError(shown);
}
