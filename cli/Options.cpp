// SPDX-License-Identifier: MIT
// A loop of its own rather than getopt_long: getopt would take "-5" and "-$1"
// for short options, and pell's only short option is "-h". A TEXT may begin
// with "-"; only what begins with "--" can be a long option.
#include "Options.h"

#include <string_view>

#include "app/WindowTexts.h"

namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kLongPrefix = "--";

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!optionsEnded) {
      if (argument == kEndOfOptions) {
        optionsEnded = true;
        continue;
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
        continue;
      }
      if (argument.starts_with(kLongPrefix)) {
        options.action = Action::UsageError;
        options.unknownOption = argument;
        return options;
      }
    }
    options.texts.emplace_back(argument);
  }
  if (options.texts.empty()) options.texts.emplace_back(window_texts::kDefaultInput);
  return options;
}
