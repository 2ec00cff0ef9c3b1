// SPDX-License-Identifier: MIT
// pell's two output streams, written a block at a time.
#pragma once

#include <string_view>

// Writes the whole block to standard output with write(2), without a buffer
// of its own: one system call for a run, so that a long batch streams, and a
// failure is seen at once with its cause. Returns 0 or the errno of the failure.
int WriteStandardOutput(std::string_view block);

// Writes the block to standard error. A failure there has nowhere to be told.
void WriteStandardError(std::string_view block);

// Writes a message to standard error: one line, ended by its line break,
// that may carry an input text. Into a pipe or a file it goes byte for byte;
// on a terminal every control character before the final line break is
// written escaped, so that no input can move the cursor, set the title or
// reach the clipboard.
void WriteMessage(std::string_view line);
