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
