// SPDX-License-Identifier: MIT
// Text that reaches a terminal: the UTF-8 sequences it is made of, and the
// one quoting of every byte a terminal could take as a command, which both
// programs use for what they write to a terminal.
#pragma once

#include <cstddef>
#include <string_view>

// The sequence at the start of a non-empty text: a valid UTF-8 sequence
// (an ASCII byte among them) and its length, or the longest start of one
// that is valid so far, at least its first byte. Overlong forms, surrogates
// and code points beyond U+10FFFF are not valid.
struct TUtf8Sequence {
  std::size_t length = 0;
  bool valid = false;
};
TUtf8Sequence Utf8SequenceAt(std::string_view text) noexcept;

// Where quoted text goes: a sink of blocks, each borrowed for the call.
class TQuotedSink {
 public:
  virtual void Put(std::string_view bytes) = 0;

 protected:
  ~TQuotedSink() = default;
};

// Writes the text with every byte that a terminal could take as a command
// written out C style: "\t", "\r", "\n" and the like by name, every other
// control character, DEL, the C1 controls U+0080 ... U+009F and every byte
// that is not part of valid UTF-8 as "\x" and two hexadecimal digits
// ("\x1b", "\x7f", "\xc2\x9b", "\xff"), so that no text can move the cursor,
// set the title or reach the clipboard. Allocates nothing.
void PutQuotedForTerminal(TQuotedSink& sink, std::string_view text);

// A message line (ended by its line break, which stays as it is) quoted
// for a terminal and written to the descriptor with write(2). Allocates
// nothing; a failed write has nowhere to be told.
void WriteQuotedLine(int descriptor, std::string_view line) noexcept;

// The line quoted where the descriptor is a terminal, byte for byte into a
// pipe or a file.
void WriteMessageLine(int descriptor, std::string_view line) noexcept;
