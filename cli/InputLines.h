// SPDX-License-Identifier: MIT
// The TEXTs that "-" reads: the lines of standard input.
#pragma once

#include <array>
#include <cstddef>
#include <string>

class TInputLines {
 public:
  // The next line with its line break removed and nothing else (a carriage
  // return before it stays); a last line without a line break counts too.
  // Null at the end of the input or when reading fails. The text is valid
  // until the next call.
  const std::string* Next();

  // 0, or the errno of the failed read that ended the lines: ENOMEM when the
  // line does not fit into memory.
  int Error() const { return error_; }

 private:
  // Moves what the chunk holds up to the next line break into line_; true
  // once the line is complete.
  bool TakeFromChunk();
  // Refills the chunk; false at the end of the input or on a failed read.
  bool Fill();

  // read(2) in blocks, not getline: getline's exhausted memory looks like the
  // end of the input unless errno is checked, and a block of our own lets
  // a line that does not fit end as a failed read.
  std::array<char, 64 * 1024> chunk_{};
  std::size_t chunkStart_ = 0;
  std::size_t chunkEnd_ = 0;
  // One string for every line, so that a long batch reads in flat memory. It
  // grows by doubling: a line takes at most twice its length, three times
  // while the string moves.
  std::string line_;
  bool ended_ = false;
  int error_ = 0;
};
