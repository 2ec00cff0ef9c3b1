// SPDX-License-Identifier: MIT
// The window program's answers on the terminal, given before Qt starts: Qt
// needs a display, and without one it aborts before it could answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The exit status without a display to open the window on.
inline constexpr int kExitNoDisplay = 1;

// Answers --help and --version on standard output, a wrong call and a missing
// display on standard error, and returns the exit status; nothing when the
// window is to open. Leaves Qt's own options to Qt.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);

// The Qt platforms to try, in order, as QT_QPA_PLATFORM names them: what the
// user named (-platform, else QT_QPA_PLATFORM) stands. Otherwise X11 first
// where there is an X display (on a Wayland session too, through its X11
// compatibility), since only there the window opens centred, its error box
// over it and its title bar from the window manager; then Wayland.
struct TPlatformChoice {
  std::string platforms;
  bool namedByUser;
};
TPlatformChoice ChoosePlatforms(int argc, const char* const* argv);

// Whether Qt could not start because no Wayland platform plugin is there,
// though the platforms asked for Wayland: Qt's fatal message lists the
// platform plugins it has, and none of them is Wayland's.
bool WaylandPluginMissing(std::string_view platforms, std::string_view qtFatalMessage);
