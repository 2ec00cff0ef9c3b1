// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/CommandLineTexts.h"
#include "platform/Format.h"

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

// The answers on the terminal drop what fputs and fwrite return: a failed
// write has no one left to be told of it, and the exit status still says
// how the program ended.
int WrongCall(std::string_view argument) {
  const std::string complaint =
      Format(argument.starts_with('-') ? command_line_texts::kUnknownOption
                                       : command_line_texts::kUnexpectedArgument,
             {argument});
  static_cast<void>(std::fwrite(complaint.data(), 1, complaint.size(), stderr));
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
