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

// A whole number of decimal digits from 1 to 2147483647, nothing else: no
// sign, no space, no exponent.
bool ParseMaxPeriod(std::string_view value, Integer& maxPeriod) {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  std::int64_t number = 0;
  const char* const end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || number < 1 || number > INT32_MAX) return false;
  maxPeriod = static_cast<Integer>(number);
  return true;
}

// The value of "--max-period N" (the next argument, whatever it is) or of
// "--max-period=N" at index i, which moves past N. False for a missing or
// bad value, which options then names.
bool TakeMaxPeriod(Options& options, std::size_t& i) {
  const std::string_view argument = options.arguments[i];
  const bool separate = argument == kMaxPeriodOption;
  options.maxPeriodGiven = !separate || i + 1 < options.arguments.size();
  if (!options.maxPeriodGiven) return false;
  const std::string_view value = separate ? std::string_view(options.arguments[++i])
                                          : argument.substr(kMaxPeriodOptionWithValue.size());
  if (ParseMaxPeriod(value, options.maxPeriod)) return true;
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
    } else if (argument == kMaxPeriodOption || argument.starts_with(kMaxPeriodOptionWithValue)) {
      if (!TakeMaxPeriod(options, i)) {
        options.action = Action::BadMaxPeriod;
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

std::string_view DefaultText() {
  return run_texts::kDefaultInput;
}
