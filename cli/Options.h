// SPDX-License-Identifier: MIT
// pell's command line: a few long options, -h, and TEXTs.
#pragma once

#include <string>
#include <vector>

enum class Action { Run, Help, Version, UsageError };

struct Options {
  Action action = Action::Run;
  bool json = false;
  // In order; "-" stands for the lines of standard input.
  std::vector<std::string> texts;
  // For Action::UsageError: the argument that is no option of pell.
  std::string unknownOption;
};

// "--help", "-h", "--version" and an unknown "--xyz" decide at once, in the
// order given; "--" ends the options; every other argument, also "-5", "-$1",
// " 61" and "", is a TEXT. Without a TEXT the run is on the window's default.
Options ParseOptions(int argc, const char* const* argv);
