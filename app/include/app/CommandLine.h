// SPDX-License-Identifier: MIT
// The window program's answers on the terminal, given before Qt starts: Qt
// needs a display, and without one it aborts before it could answer.
#pragma once

#include <optional>

// The exit status without a display to open the window on.
inline constexpr int kExitNoDisplay = 1;

// Answers --help and --version on standard output, a wrong call and a missing
// display on standard error, and returns the exit status; nothing when the
// window is to open. Leaves Qt's own options to Qt.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);
