// SPDX-License-Identifier: MIT
// Helpers of the Pell tests: an independent solver written with GMP, and the
// reading of ShowSolution's digit lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Types.h"

// The fundamental solution of x² - D·y² = 1 as decimal text, found with GMP
// as the first convergent of √D that satisfies the equation. D must be
// positive and not a square.
struct OracleSolution {
  std::string x;
  std::string y;
};
OracleSolution OracleFundamentalSolution(Int64 d);

// The same for D up to 10^13 with the expansion in GMP integers: the period
// length r of √D, from the first a(i) = 2·a(0); the smallest solution of
// x² - D·y² = 1; and that of x² - D·y² = -1, empty texts where the period is
// even and there is none.
struct OracleExpansion {
  Int64 period = 0;
  OracleSolution plusOne;
  OracleSolution minusOne;
};
OracleExpansion OracleExpansionOf(Int64 d);

// x² - D·y² = 1 for x and y given as decimal text, checked with GMP.
bool SatisfiesPell(const std::string& x, const std::string& y, Int64 d);

// ShowSolution's lines cut at the labels: the digit lines of x and of y.
struct SolutionLines {
  std::vector<std::string> x;
  std::vector<std::string> y;
};
// Fails unless lines are the heading, " x = ", x's lines, " y = ", y's lines.
::testing::AssertionResult SplitSolution(const std::vector<std::string>& lines,
                                         SolutionLines& parts);

// The digits that a sequence of digit lines holds, in order.
std::string DigitsOf(const std::vector<std::string>& digitLines);

// The digit line layout: every line is "  " and five groups of ten separated
// by single spaces; a group past the digits is empty and keeps its separator,
// so k digits make k + 6 characters; every line but the last holds 50 digits.
::testing::AssertionResult HasDigitLineLayout(const std::vector<std::string>& digitLines);
