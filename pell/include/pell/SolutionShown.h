// SPDX-License-Identifier: MIT
// What ShowSolution wrote and found, as values that outlive the call.
#pragma once

#include <optional>
#include <string>

#include "platform/Types.h"

// x and y as decimal text.
struct TDecimalPair {
  std::string x;
  std::string y;
  Boolean operator==(const TDecimalPair&) const = default;
};

// Which lines ShowSolution appended.
enum class TSolutionLines {
  // The heading, x and y in digit lines.
  Pair,
  // "keine Lösung": the solver found no period end within its term limit (or D <= 0).
  SolverFailed,
  // "keine Lösung": the pair found does not satisfy x² - D·y² = 1.
  CheckFailed,
};

struct TSolutionShown {
  TSolutionLines lines = TSolutionLines::SolverFailed;
  // x and y as listed, when lines is Pair; empty otherwise.
  TDecimalPair solution;
  // The smallest solution of x² - D·y² = -1, when it was asked for, the
  // period is odd and the pair satisfies that equation.
  std::optional<TDecimalPair> minusOne;
};
