// SPDX-License-Identifier: MIT
// pell's command line: a few long options, -h, and TEXTs.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "pell/UPell.h"
#include "platform/Types.h"

enum class Action { Run, Help, Version, UsageError, BadValue };

// An option with a whole number, given as "--name N" or "--name=N".
struct TValuedOption {
  std::string_view name;
  Int64 least;
  Int64 most;
  // Whether 0 lies outside least ... most although between them.
  bool zeroExcluded;
  // What the error of a bad or missing value says is expected.
  std::string_view expected;
};

// The longest period that a run solves; without it the window's MaxTerms - 1.
inline constexpr TValuedOption kMaxPeriodOption{"--max-period", 1, 2147483647, false,
                                                "eine ganze Zahl von 1 bis 2147483647"};
// The first K solutions of x² - D·y² = 1, or K of each class with --norm.
inline constexpr TValuedOption kSolutionsOption{"--solutions", 1, 1000000, false,
                                                "eine ganze Zahl von 1 bis 1000000"};
// The classes of x² - D·y² = N instead of the solution of N = 1.
inline constexpr TValuedOption kNormOption{
    "--norm", -2147483647, 2147483647, true,
    "eine ganze Zahl ungleich 0 von -2147483647 bis 2147483647"};
inline constexpr const TValuedOption* kValuedOptions[] = {&kMaxPeriodOption, &kSolutionsOption,
                                                          &kNormOption};

// The valued option that argument names, with its value inside ("--norm=5")
// or after it ("--norm"), or nullptr.
const TValuedOption* ValuedOptionOf(std::string_view argument, bool& valueInside);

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
  // --solutions K: how many solutions a run lists; 0 without the option.
  Integer solutions = 0;
  // --norm N: the right-hand side; 0 without the option.
  Integer norm = 0;
  // The arguments after the program's name.
  std::span<const char* const> arguments;
  // Where "--" ends the options among them; their count where it does not.
  std::size_t endOfOptions = 0;
  // For Action::UsageError: the argument that is no option of pell. For
  // Action::BadValue: the value given to rejectedOption, if any.
  std::string_view rejectedArgument;
  const TValuedOption* rejectedOption = nullptr;
  bool valueGiven = false;

  // Calls run on each TEXT in order, while it returns true, and on the
  // window's default when there is none; "-" stands for the lines of
  // standard input. False when run returned false.
  template <typename Run>
  bool ForEachText(Run&& run) const;
};

// "--help", "-h", "--version", an unknown "--xyz" and a valued option
// without a whole number in its range decide at once, in the order given;
// "--" ends the options; every other argument, also "-5", "-$1", " 61" and
// "", is a TEXT. Without a TEXT the run is on the window's default.
Options ParseOptions(int argc, const char* const* argv);

// The default TEXT when the command line names none.
std::string_view DefaultText();

template <typename Run>
bool Options::ForEachText(Run&& run) const {
  bool any = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Before "--" only --json, --any-d and the valued options are options
    // here: the others ended the parse.
    const std::string_view argument = arguments[i];
    if (i == endOfOptions) continue;
    if (i < endOfOptions) {
      if (argument == "--json" || argument == kAnyDOption || argument == kNoProgressOption) {
        continue;
      }
      bool valueInside = false;
      if (ValuedOptionOf(argument, valueInside) != nullptr) {
        if (!valueInside) ++i;  // and its value
        continue;
      }
    }
    any = true;
    if (!run(argument)) return false;
  }
  return any || run(DefaultText());
}
