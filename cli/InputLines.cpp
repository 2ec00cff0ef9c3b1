// SPDX-License-Identifier: MIT
#include "InputLines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

TInputLines::~TInputLines() {
  std::free(buffer_);
}

std::optional<std::string_view> TInputLines::Next() {
  // getline keeps a line's NUL bytes and tells its length; it grows the buffer with realloc.
  errno = 0;
  const ssize_t length = getline(&buffer_, &capacity_, stdin);
  if (length < 0) {
    if (std::ferror(stdin)) error_ = errno != 0 ? errno : EIO;
    return std::nullopt;
  }
  std::string_view line(buffer_, static_cast<std::size_t>(length));
  if (line.ends_with('\n')) line.remove_suffix(1);
  return line;
}
