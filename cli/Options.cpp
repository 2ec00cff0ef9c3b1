// SPDX-License-Identifier: MIT
// A loop of its own rather than getopt_long: getopt would take "-5" and "-$1"
// for short options, and pell's only short option is "-h". A TEXT may begin
// with "-"; only what begins with "--" can be a long option.
#include "Options.h"

#include "app/WindowTexts.h"

namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kLongPrefix = "--";

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  // argc is 0 when a program starts this one without even a name.
  if (argc > 1) options.arguments = std::span(argv + 1, static_cast<std::size_t>(argc - 1));
  options.endOfOptions = options.arguments.size();
  for (std::size_t i = 0; i < options.arguments.size(); ++i) {
    const std::string_view argument = options.arguments[i];
    if (argument == kEndOfOptions) {
      options.endOfOptions = i;
      break;
    }
    if (argument == "-h" || argument == "--help") {
      options.action = Action::Help;
      return options;
    }
    if (argument == "--version") {
      options.action = Action::Version;
      return options;
    }
    if (argument == "--json") {
      options.json = true;
    } else if (argument.starts_with(kLongPrefix)) {
      options.action = Action::UsageError;
      options.unknownOption = argument;
      return options;
    }
  }
  return options;
}

std::string_view DefaultText() {
  return window_texts::kDefaultInput;
}
