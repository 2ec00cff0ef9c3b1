// SPDX-License-Identifier: MIT
// Every non-square D from 2 to 20000 through ShowSolution, against the GMP solver.
#include <gtest/gtest.h>

#include <string>

#include "PellTestSupport.h"
#include "pell/UPell.h"

namespace {

constexpr Int64 kLastD = 20000;

// The listed x and y are the smallest solution, found independently as the
// first convergent of √D that satisfies x² - D·y² = 1, and every digit line
// keeps the layout.
TEST(ShowSolutionTest, ListsSmallestSolutionUpTo20000) {
  Int64 root = 1;
  int failures = 0;
  for (Int64 d = 2; d <= kLastD && failures < 10; ++d) {
    if ((root + 1) * (root + 1) == d) ++root;
    if (root * root == d) continue;
    TStringList items;
    ShowSolution(items, d);
    SolutionLines parts;
    const ::testing::AssertionResult split = SplitSolution(items.Lines(), parts);
    const OracleSolution expected = OracleFundamentalSolution(d);
    const bool passed = split && DigitsOf(parts.x) == expected.x &&
                        DigitsOf(parts.y) == expected.y && HasDigitLineLayout(parts.x) &&
                        HasDigitLineLayout(parts.y);
    if (!passed) {
      ++failures;
      ADD_FAILURE() << "D=" << d << ": " << split.message() << "\n expected x=" << expected.x
                    << " y=" << expected.y << "\n listed x=" << DigitsOf(parts.x)
                    << " y=" << DigitsOf(parts.y)
                    << "\n x layout: " << HasDigitLineLayout(parts.x).message()
                    << "\n y layout: " << HasDigitLineLayout(parts.y).message();
    }
  }
}

}  // namespace
