// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/CommandLineTexts.h"
#include "platform/Format.h"
#include "platform/TerminalText.h"

namespace {

constexpr int kHelpOrVersion = 0;
constexpr int kWrongCall = 2;

// The options that every Qt program takes, each followed by its value.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "qwindowicon",
                                                                  "qwindowtitle",
                                                                  "session",
                                                                  "display",
                                                                  "geometry",
                                                                  "name",
                                                                  "title",
                                                                  "visual",
                                                                  "style",
                                                                  "stylesheet"};
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

// Qt takes its options with one dash or two.
std::string_view OptionName(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with('-')) return argument.substr(1);
  return {};
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Only X11 and Wayland need a display; offscreen, vnc and the like do not.
bool NeedsDisplay(std::string_view platform) {
  return platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
}

// The answers on the terminal drop what fputs returns: a failed write has no
// one left to be told of it, and the exit status still says how the program
// ended. The complaint carries the argument, which is quoted on a terminal
// as pell quotes it; the usage is the program's own text.
int WrongCall(std::string_view argument) {
  const std::string complaint =
      Format(argument.starts_with('-') ? command_line_texts::kUnknownOption
                                       : command_line_texts::kUnexpectedArgument,
             {argument});
  WriteMessageLine(STDERR_FILENO, complaint);
  static_cast<void>(std::fputs(command_line_texts::kUsage, stderr));
  return kWrongCall;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  const char* platformVariable = std::getenv("QT_QPA_PLATFORM");
  std::string_view platform = platformVariable != nullptr ? platformVariable : "";
  bool displayGiven = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "-h" || argument == "--help") {
      static_cast<void>(std::fputs(command_line_texts::kUsage, stdout));
      return kHelpOrVersion;
    }
    if (argument == "--version") {
      static_cast<void>(std::fputs(command_line_texts::kVersion, stdout));
      return kHelpOrVersion;
    }
    const std::string_view name = OptionName(argument);
    if (Contains(kQtFlags, name)) continue;
    if (!Contains(kQtOptionsWithValue, name) || index + 1 == argc) return WrongCall(argument);
    const std::string_view value = argv[++index];
    if (name == "platform") platform = value;
    if (name == "display") displayGiven = true;
  }
  if (NeedsDisplay(platform) && !displayGiven) {
    static_cast<void>(std::fputs(command_line_texts::kNoDisplay, stderr));
    return kExitNoDisplay;
  }
  return std::nullopt;
}

TPlatformChoice ChoosePlatforms(int argc, const char* const* argv) {
  // AnswerCommandLine has checked the call: every option has its value.
  for (int index = 1; index + 1 < argc; ++index) {
    const std::string_view name = OptionName(argv[index]);
    if (!Contains(kQtOptionsWithValue, name)) continue;
    if (name == "platform") return {argv[index + 1], true};
    ++index;
  }
  if (const char* named = std::getenv("QT_QPA_PLATFORM"); named != nullptr && *named != '\0') {
    return {named, true};
  }
  std::string platforms;
  if (IsSet("DISPLAY")) platforms = "xcb";
  if (IsSet("WAYLAND_DISPLAY")) platforms += platforms.empty() ? "wayland" : ";wayland";
  return {platforms, false};
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): named as in the header, tested with both
bool WaylandPluginMissing(std::string_view platforms, std::string_view qtFatalMessage) {
  if (platforms.find("wayland") == std::string_view::npos) return false;
  // "Available platform plugins are: eglfs, ..., xcb." Without the list
  // Qt has no platform plugin at all.
  constexpr std::string_view kAvailable = "Available platform plugins are:";
  const std::size_t list = qtFatalMessage.find(kAvailable);
  if (list == std::string_view::npos) return true;
  const std::string_view available = qtFatalMessage.substr(list + kAvailable.size());
  return available.substr(0, available.find('\n')).find("wayland") == std::string_view::npos;
}
