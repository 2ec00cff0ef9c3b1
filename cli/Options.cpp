// SPDX-License-Identifier: MIT
// A loop of its own rather than getopt_long: getopt would take "-5" and "-$1"
// for short options, and pell's only short option is "-h". A TEXT may begin
// with "-"; only what begins with "--" can be a long option.
#include "Options.h"

#include <charconv>
#include <cstdint>

#include "run/DefaultInput.h"

namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kLongPrefix = "--";

// A whole number of decimal digits within the option's range, a "-" before
// it where the range has negative numbers, nothing else: no "+", no space,
// no exponent.
bool ParseValue(std::string_view value, const TValuedOption& option, Int64& number) {
  const std::string_view digits =
      option.least < 0 && value.starts_with('-') ? value.substr(1) : value;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  const char* const end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  return error == std::errc() && stop == end && number >= option.least && number <= option.most &&
         !(option.zeroExcluded && number == 0);
}

Integer* TargetOf(Options& options, const TValuedOption& option) {
  if (&option == &kSolutionsOption) return &options.solutions;
  if (&option == &kNormOption) return &options.norm;
  return &options.maxPeriod;
}

// The value of the option at index i, "--name N" (the next argument, whatever
// it is) or "--name=N", which moves past N. False for a missing or bad
// value, which options then names.
bool TakeValue(Options& options, const TValuedOption& option, bool valueInside, std::size_t& i) {
  const std::string_view argument = options.arguments[i];
  options.valueGiven = valueInside || i + 1 < options.arguments.size();
  options.rejectedOption = &option;
  if (!options.valueGiven) return false;
  const std::string_view value = valueInside ? argument.substr(option.name.size() + 1)
                                             : std::string_view(options.arguments[++i]);
  Int64 number = 0;
  if (ParseValue(value, option, number)) {
    *TargetOf(options, option) = static_cast<Integer>(number);
    options.rejectedOption = nullptr;
    return true;
  }
  options.rejectedArgument = value;
  return false;
}

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  // argc is 0 when a program starts this one without even a name.
  if (argc > 1) options.arguments = std::span(argv + 1, static_cast<std::size_t>(argc - 1));
  options.endOfOptions = options.arguments.size();
  for (std::size_t i = 0; i < options.arguments.size(); ++i) {
    const std::string_view argument = options.arguments[i];
    bool valueInside = false;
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
    } else if (argument == kAnyDOption) {
      options.anyD = true;
    } else if (argument == kNoProgressOption) {
      options.progress = false;
    } else if (const TValuedOption* option = ValuedOptionOf(argument, valueInside)) {
      if (!TakeValue(options, *option, valueInside, i)) {
        options.action = Action::BadValue;
        return options;
      }
    } else if (argument.starts_with(kLongPrefix)) {
      options.action = Action::UsageError;
      options.rejectedArgument = argument;
      return options;
    }
  }
  return options;
}

const TValuedOption* ValuedOptionOf(std::string_view argument, bool& valueInside) {
  for (const TValuedOption* option : kValuedOptions) {
    if (!argument.starts_with(option->name)) continue;
    const std::string_view rest = argument.substr(option->name.size());
    valueInside = rest.starts_with('=');
    if (rest.empty() || valueInside) return option;
  }
  return nullptr;
}

std::string_view DefaultText() {
  return run_texts::kDefaultInput;
}
