// SPDX-License-Identifier: MIT
#include "Output.h"

#include <unistd.h>

#include <cerrno>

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

}  // namespace

int WriteStandardOutput(std::string_view block) {
  return WriteAll(STDOUT_FILENO, block);
}

void WriteStandardError(std::string_view block) {
  WriteAll(STDERR_FILENO, block);
}
