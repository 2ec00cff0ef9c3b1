// SPDX-License-Identifier: MIT
// What ShowSolution wrote and found, as values that outlive the call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

// x and y as decimal text.
struct TDecimalPair {
  std::string x;
  std::string y;
  Boolean operator==(const TDecimalPair&) const = default;
};

// A solution listed for --solutions or --norm.
struct TListedSolution {
  // The class, counted from 1 in the order of the listing.
  Integer classNumber = 0;
  TDecimalPair pair;
};

// Which lines ShowSolution appended.
enum class TSolutionLines {
  // The heading, x and y in digit lines.
  Pair,
  // The solutions asked for, each under its heading (for N = 1 the first
  // of them the pair).
  Requested,
  // "keine Lösung": x² - D·y² = N has no solution.
  NoClass,
  // "keine Lösung": a cycle of the search for the classes is longer than
  // the longest allowed.
  CycleTooLong,
  // "keine Lösung": the solver found no period end within its term limit (or D <= 0).
  SolverFailed,
  // "keine Lösung": the pair found, or a solution asked for, does not
  // satisfy its equation.
  CheckFailed,
};

struct TSolutionShown {
  TSolutionLines lines = TSolutionLines::SolverFailed;
  // x and y of x² - D·y² = 1 as listed, when lines is Pair, or Requested
  // for N = 1; empty otherwise.
  TDecimalPair solution;
  // For Requested, when the request keeps texts: every solution listed.
  std::vector<TListedSolution> solutions;
  // The smallest solution of x² - D·y² = -1, when it was asked for, the
  // period is odd and the pair satisfies that equation.
  std::optional<TDecimalPair> minusOne;
};
