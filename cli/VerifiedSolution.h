// SPDX-License-Identifier: MIT
// The solver's results as numbers for the JSON output, each pair verified
// exactly before it is given out.
#pragma once

#include <optional>
#include <string>

#include "platform/Types.h"

struct DecimalPair {
  std::string x;
  std::string y;
};

struct VerifiedSolution {
  // What TPell::Solve returned: its period length, or -1.
  Integer solverResult = -1;
  // The fundamental solution of x² - D·y² = 1, when it satisfies the equation.
  std::optional<DecimalPair> plusOne;
  // The smallest solution of x² - D·y² = -1, for an odd period, when it
  // satisfies the equation.
  std::optional<DecimalPair> minusOne;
};

// Solves for D > 1 that is not a perfect square, with the period length that
// the run listed for it.
VerifiedSolution SolveVerified(Int64 d, Integer period);
