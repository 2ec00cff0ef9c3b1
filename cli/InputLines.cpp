// SPDX-License-Identifier: MIT
#include "InputLines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

const std::string* TInputLines::Next() {
  if (ended_) return nullptr;
  line_.clear();
  try {
    // TakeFromChunk appends to line_ until it meets a line break, and Fill refills the chunk each
    // time it runs dry; a line longer than the chunk spans several fills.
    while (!TakeFromChunk()) {
      if (Fill()) continue;
      ended_ = true;
      // A last line without a line break is a line; an empty rest is the end.
      if (error_ != 0 || line_.empty()) return nullptr;
      return &line_;
    }
  } catch (const std::bad_alloc&) {
    ended_ = true;
    error_ = ENOMEM;
    line_ = std::string();
    return nullptr;
  }
  return &line_;
}

bool TInputLines::TakeFromChunk() {
  const char* start = chunk_.data() + chunkStart_;
  const std::size_t available = chunkEnd_ - chunkStart_;
  const auto* lineBreak = static_cast<const char*>(std::memchr(start, '\n', available));
  // For a chunk "ab\ncd", taken is 2 and chunkStart_ moves 3, past the break, so "cd" begins the
  // next line.
  const std::size_t taken = lineBreak != nullptr ? lineBreak - start : available;
  line_.append(start, taken);
  if (lineBreak == nullptr) {
    chunkStart_ = chunkEnd_;
    return false;
  }
  chunkStart_ += taken + 1;
  return true;
}

bool TInputLines::Fill() {
  // Emptying the chunk first means that after the end of the input or a failed read, a later
  // TakeFromChunk finds no bytes.
  chunkStart_ = 0;
  chunkEnd_ = 0;
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, chunk_.data(), chunk_.size());
    if (count > 0) {
      chunkEnd_ = static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0) return false;
    // A read interrupted by a signal before any byte is tried again, not taken as a failure.
    if (errno == EINTR) continue;
    error_ = errno;
    return false;
  }
}
