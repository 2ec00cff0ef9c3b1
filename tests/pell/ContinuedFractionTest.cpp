// SPDX-License-Identifier: MIT
// HasSolution: which D the run passes to the solver, for every Int64.
#include <gtest/gtest.h>

#include <cstdint>

#include "TableRows.h"
#include "pell/ContinuedFraction.h"

namespace {

struct DecisionCase {
  const char* name;
  Int64 d;
  Boolean solvable;
  friend void PrintTo(const DecisionCase& row, std::ostream* os) { *os << row.name; }
};

class HasSolutionTableTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(HasSolutionTableTest, PassesNonSquaresAboveOne) {
  EXPECT_EQ(HasSolution(GetParam().d), GetParam().solvable);
}

INSTANTIATE_TEST_SUITE_P(
    , HasSolutionTableTest,
    ::testing::Values(DecisionCase{"DMinInt64", INT64_MIN, false},
                      DecisionCase{"DMinus5", -5, false}, DecisionCase{"D0", 0, false},
                      DecisionCase{"D1", 1, false}, DecisionCase{"D2", 2, true},
                      DecisionCase{"D4", 4, false}, DecisionCase{"D61", 61, true},
                      // 46340², the largest square a run can pass, and its neighbours.
                      DecisionCase{"D2147395599", 2147395599, true},
                      DecisionCase{"D2147395600", 2147395600, false},
                      DecisionCase{"D2147395601", 2147395601, true},
                      // 3037000499², the largest square in Int64; the root of
                      // INT64_MAX rounds to 3037000500, whose square is beyond Int64.
                      DecisionCase{"D3037000499Squared", 9223372030926249001, false},
                      DecisionCase{"D3037000499SquaredPlus1", 9223372030926249002, true},
                      DecisionCase{"DMaxInt64", INT64_MAX, true}),
    RowName());

}  // namespace
