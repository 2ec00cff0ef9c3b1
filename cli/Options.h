// SPDX-License-Identifier: MIT
// pell's command line: a few long options, -h, and TEXTs.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "pell/UPell.h"
#include "platform/Types.h"

enum class Action { Run, Help, Version, UsageError, BadMaxPeriod };

// "--max-period N" or "--max-period=N": the longest period that a run
// solves, 1 ... 2147483647; without it the window's MaxTerms - 1.
inline constexpr std::string_view kMaxPeriodOption = "--max-period";
inline constexpr std::string_view kMaxPeriodOptionWithValue = "--max-period=";

// "--any-d": D up to 2^63 - 1 instead of the window's 32 bits.
inline constexpr std::string_view kAnyDOption = "--any-d";
// "--no-progress": no progress line on a terminal.
inline constexpr std::string_view kNoProgressOption = "--no-progress";

// Views of the program's arguments, which live as long as it runs: reading
// the command line needs no memory, so that even a pell that finds none
// knows its TEXTs, and says for each that memory ran out.
struct Options {
  Action action = Action::Run;
  bool json = false;
  bool anyD = false;
  // A long run shows how far it is on standard error, when that is a terminal.
  bool progress = true;
  Integer maxPeriod = MaxTerms - 1;
  // The arguments after the program's name.
  std::span<const char* const> arguments;
  // Where "--" ends the options among them; their count where it does not.
  std::size_t endOfOptions = 0;
  // For Action::UsageError: the argument that is no option of pell. For
  // Action::BadMaxPeriod: the value given to --max-period, if any.
  std::string_view rejectedArgument;
  bool maxPeriodGiven = false;

  // Calls run on each TEXT in order, while it returns true, and on the
  // window's default when there is none; "-" stands for the lines of
  // standard input. False when run returned false.
  template <typename Run>
  bool ForEachText(Run&& run) const;
};

// "--help", "-h", "--version", an unknown "--xyz" and a --max-period without
// a whole number from 1 to 2147483647 decide at once, in the order given;
// "--" ends the options; every other argument, also "-5", "-$1", " 61" and
// "", is a TEXT. Without a TEXT the run is on the window's default.
Options ParseOptions(int argc, const char* const* argv);

// The default TEXT when the command line names none.
std::string_view DefaultText();

template <typename Run>
bool Options::ForEachText(Run&& run) const {
  bool any = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Before "--" only --json, --any-d and --max-period are options here:
    // the others ended the parse.
    const std::string_view argument = arguments[i];
    if (i == endOfOptions) continue;
    if (i < endOfOptions) {
      if (argument == "--json" || argument == kAnyDOption || argument == kNoProgressOption ||
          argument.starts_with(kMaxPeriodOptionWithValue)) {
        continue;
      }
      if (argument == kMaxPeriodOption) {
        ++i;  // and its value
        continue;
      }
    }
    any = true;
    if (!run(argument)) return false;
  }
  return any || run(DefaultText());
}
