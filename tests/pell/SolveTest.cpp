// SPDX-License-Identifier: MIT
// TPell::Solve: the period, the convergent arrays and x, y in SolutionX and SolutionY.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PellTestSupport.h"
#include "TableRows.h"
#include "pell/UPell.h"
#include "pell/UnitVariables.h"
#include "platform/Exceptions.h"

namespace {

// Solve writes into SolutionX and SolutionY, which must exist before it runs.
class TPellSolveTest : public ::testing::Test {
 protected:
  static std::string X() { return SolutionX->ToDecimalString(); }
  static std::string Y() { return SolutionY->ToDecimalString(); }
  // k, the index of the convergent that is the solution.
  std::size_t K() const { return pell.Numerators.size() - 1; }

  const TUnitVariables unitVariables;
  TPell pell;
};

struct SolveCase {
  const char* name;
  Int64 d;
  Integer result;
  std::size_t k;
  const char* x;
  const char* y;
  friend void PrintTo(const SolveCase& row, std::ostream* os) { *os << row.name; }
};

class TPellSolveTableTest : public TPellSolveTest,
                            public ::testing::WithParamInterface<SolveCase> {};

TEST_P(TPellSolveTableTest, FindsFundamentalSolution) {
  const SolveCase& c = GetParam();
  EXPECT_EQ(pell.Solve(c.d), c.result);
  EXPECT_EQ(pell.Period, c.result);
  EXPECT_EQ(pell.D, c.d);
  EXPECT_EQ(pell.Terms.size(), 7500u);
  ASSERT_FALSE(pell.Numerators.empty());
  EXPECT_EQ(K(), c.k);
  EXPECT_EQ(pell.Denominators.size(), c.k + 1);
  EXPECT_EQ(X(), c.x);
  EXPECT_EQ(Y(), c.y);
  // The solution is the last convergent, and the arrays keep it.
  EXPECT_EQ(pell.Numerators.back()->ToDecimalString(), c.x);
  EXPECT_EQ(pell.Denominators.back()->ToDecimalString(), c.y);
}

INSTANTIATE_TEST_SUITE_P(
    , TPellSolveTableTest,
    ::testing::Values(SolveCase{"D2", 2, 1, 1, "3", "2"}, SolveCase{"D3", 3, 2, 1, "2", "1"},
                      SolveCase{"D5", 5, 1, 1, "9", "4"}, SolveCase{"D7", 7, 4, 3, "8", "3"},
                      SolveCase{"D13", 13, 5, 9, "649", "180"},
                      SolveCase{"D61", 61, 11, 21, "1766319049", "226153980"},
                      SolveCase{"D109", 109, 15, 29, "158070671986249", "15140424455100"},
                      SolveCase{"D181", 181, 21, 41, "2469645423824185801", "183567298683461940"},
                      SolveCase{"D991", 991, 60, 59, "379516400906811930638014896080",
                                "12055735790331359447442538767"},
                      SolveCase{"D2147395601", 2147395601, 1, 1, "4294791201", "92680"},
                      SolveCase{"D2147395599", 2147395599, 2, 1, "46340", "1"},
                      SolveCase{"D1717356482", 1717356482, 4, 3, "3434712963", "82882"},
                      SolveCase{"D2146561562", 2146561562, 4, 3, "4293123123", "92662"}),
    RowName());

// For these a(0)² + 1 the Extended quotient 1 / (√D - a(0)) lies just below
// 2·a(0), so a(1) = 2·a(0) - 1; the expansion goes on with a(2) = 0, a(3) = 1,
// a(4) = 2·a(0), and since a(2) = 0 repeats p(0), q(0) the solution stays right.
TEST_F(TPellSolveTest, TakesExtendedQuotientJustBelowTwiceA0) {
  for (const Int64 d : {Int64{1717356482}, Int64{2146561562}}) {
    SCOPED_TRACE("D=" + std::to_string(d));
    ASSERT_EQ(pell.Solve(d), 4);
    const Integer a0 = pell.Terms[0];
    EXPECT_EQ(static_cast<Int64>(a0) * a0 + 1, d);
    EXPECT_EQ(pell.Terms[1], 2 * a0 - 1);
    EXPECT_EQ(pell.Terms[2], 0);
    EXPECT_EQ(pell.Terms[3], 1);
    EXPECT_EQ(pell.Terms[4], 2 * a0);
    EXPECT_EQ(pell.Numerators[2]->ToDecimalString(), std::to_string(a0));
    EXPECT_EQ(pell.Denominators[2]->ToDecimalString(), "1");
  }
}

// Every D = a² + 1 that Solve accepts: a = 1 ... 46340, up to 2147395601.
// √(a² + 1) = [a; 2a] has period 1 and x = 2a² + 1, y = 2a. For the exact
// root the quotient 1 / (√(a² + 1) - a) = √(a² + 1) + a lies above 2a by
// about 1 / (2a). Rounded to 64 bits, s between 2^15 and 2^16 is off by up to 2^-49,
// which moves the quotient by up to a² · 2^-47; that passes the margin
// 1 / (2a) only for a³ > 2^46, a > 41285. Beyond it the rounding of each
// √(a² + 1) decides: on the x87, 384 of them, the first at a = 41441 and the
// last at a = 46331, truncate to 2a - 1 and give the result 4 with the same x
// and y. With s rounded to 53 bits the error is 2^11 times larger: 18667 of
// them would, from a = 6567 on.
TEST_F(TPellSolveTest, SolvesEveryASquaredPlusOne) {
  Integer resultsFour = 0;
  Int64 firstFour = 0;
  Int64 lastFour = 0;
  int failures = 0;
  for (Int64 a = 1; a <= 46340 && failures < 10; ++a) {
    const Int64 d = a * a + 1;
    const Integer result = pell.Solve(d);
    if (result == 4) {
      ++resultsFour;
      if (firstFour == 0) firstFour = d;
      lastFour = d;
    }
    if ((result != 1 && result != 4) || SolutionX->CompareInt64(2 * a * a + 1) != 0 ||
        SolutionY->CompareInt64(2 * a) != 0) {
      ++failures;
      ADD_FAILURE() << "D=" << d << ": result " << result << ", x=" << X() << ", y=" << Y();
    }
  }
  EXPECT_EQ(resultsFour, 384);
  EXPECT_EQ(firstFour, 1717356482);  // 41441² + 1
  EXPECT_EQ(lastFour, 2146561562);   // 46331² + 1
}

TEST_F(TPellSolveTest, SolvesDefault1018879) {
  ASSERT_EQ(pell.Solve(1018879), 2672);
  EXPECT_EQ(K(), 2671u);
  EXPECT_EQ(pell.Numerators.size(), 2672u);
  EXPECT_EQ(pell.Denominators.size(), 2672u);
  EXPECT_EQ(std::vector<Integer>(pell.Terms.begin(), pell.Terms.begin() + 6),
            (std::vector<Integer>{1009, 2, 1, 1, 8, 36}));
  EXPECT_EQ(pell.Terms[2672], 2018);
  const std::string x = X();
  const std::string y = Y();
  EXPECT_EQ(x.size(), 1368u);
  EXPECT_EQ(y.size(), 1365u);
  EXPECT_EQ(x.substr(0, 10), "7125777437");
  EXPECT_EQ(x.substr(x.size() - 10), "6436527680");
  EXPECT_EQ(y.substr(0, 10), "7059451325");
  EXPECT_EQ(y.substr(y.size() - 10), "1106939391");
  EXPECT_TRUE(SatisfiesPell(x, y, 1018879));
}

TEST_F(TPellSolveTest, SolvesLargestBelowInt32Max) {
  ASSERT_EQ(pell.Solve(2147483646), 1620);
  EXPECT_EQ(K(), 1619u);
  EXPECT_EQ(X().size(), 852u);
  EXPECT_EQ(Y().size(), 847u);
  EXPECT_TRUE(SatisfiesPell(X(), Y(), 2147483646));
}

// 7499 is the longest period accepted; odd, so the convergents run through
// almost two periods (k = 14997, some 900 MB of digits).
TEST_F(TPellSolveTest, AcceptsLongestPeriod) {
  ASSERT_EQ(pell.Solve(8942509), 7499);
  EXPECT_EQ(K(), 14997u);
  EXPECT_EQ(pell.Terms[7499], 2 * pell.Terms[0]);
  const std::string x = X();
  const std::string y = Y();
  EXPECT_EQ(x.size(), 7649u);
  EXPECT_EQ(x.substr(0, 10), "3890220929");
  EXPECT_EQ(y.size(), 7646u);
  EXPECT_TRUE(SatisfiesPell(x, y, 8942509));
}

TEST_F(TPellSolveTest, AcceptsEvenPeriodBelowLimit) {
  ASSERT_EQ(pell.Solve(8722099), 7498);
  EXPECT_EQ(K(), 7497u);
  EXPECT_EQ(X().size(), 3821u);
  EXPECT_EQ(Y().size(), 3817u);
  EXPECT_TRUE(SatisfiesPell(X(), Y(), 8722099));
}

struct NamedD {
  const char* name;
  Int64 d;
  friend void PrintTo(const NamedD& row, std::ostream* os) { *os << row.name; }
};

class TPellSolveTooLongTableTest : public TPellSolveTest,
                                   public ::testing::WithParamInterface<NamedD> {};

// A period of 7500 or more: -1, also in Period; x, y and the convergents are not touched.
TEST_P(TPellSolveTooLongTableTest, FailsWithoutTouchingSolution) {
  SolutionX->AssignInt64(12345);
  SolutionY->AssignInt64(678);
  EXPECT_EQ(pell.Solve(GetParam().d), -1);
  EXPECT_EQ(pell.Period, -1);
  EXPECT_EQ(pell.D, GetParam().d);
  EXPECT_EQ(pell.Terms.size(), 7500u);
  EXPECT_TRUE(pell.Numerators.empty());
  EXPECT_TRUE(pell.Denominators.empty());
  EXPECT_EQ(X(), "12345");
  EXPECT_EQ(Y(), "678");
}

INSTANTIATE_TEST_SUITE_P(, TPellSolveTooLongTableTest,
                         ::testing::Values(NamedD{"D8142124", 8142124}, NamedD{"D6938779", 6938779},
                                           NamedD{"D2147483647", 2147483647}),
                         RowName());

// 6938779, the smallest D whose period (7514) exceeds the limit: Terms holds
// its first 7500 partial quotients, checked against the expansion done here.
TEST_F(TPellSolveTest, KeepsFirst7500TermsOfTooLongPeriod) {
  ASSERT_EQ(pell.Solve(6938779), -1);
  EXPECT_EQ(std::vector<Integer>(pell.Terms.begin(), pell.Terms.begin() + 6),
            (std::vector<Integer>{2634, 6, 2, 2, 34, 36}));
  const Int64 d = 6938779;
  const Int64 a0 = 2634;
  Int64 p = 0;
  Int64 q = 1;
  Int64 a = a0;
  for (std::size_t i = 1; i < 7500; ++i) {
    p = a * q - p;
    q = (d - p * p) / q;
    a = (a0 + p) / q;
    ASSERT_EQ(pell.Terms[i], a) << "a(" << i << ")";
    ASSERT_NE(a, 2 * a0) << "period end at " << i;
  }
}

// D <= 0 and D above 2147483647 give -1 and store nothing, on a fresh solver
// and on one that has solved before.
class TPellSolveOutOfRangeTableTest : public TPellSolveTest,
                                      public ::testing::WithParamInterface<NamedD> {};

TEST_P(TPellSolveOutOfRangeTableTest, StoresNothing) {
  const Int64 d = GetParam().d;
  EXPECT_EQ(pell.Solve(d), -1);
  EXPECT_EQ(pell.D, 0);
  EXPECT_EQ(pell.Period, 0);
  EXPECT_TRUE(pell.Terms.empty());
  EXPECT_TRUE(pell.Numerators.empty());

  ASSERT_EQ(pell.Solve(61), 11);
  const std::vector<Integer> terms = pell.Terms;
  EXPECT_EQ(pell.Solve(d), -1);
  EXPECT_EQ(pell.D, 61);
  EXPECT_EQ(pell.Period, 11);
  EXPECT_EQ(pell.Terms, terms);
  EXPECT_EQ(pell.Numerators.size(), 22u);
  EXPECT_EQ(X(), "1766319049");
  EXPECT_EQ(Y(), "226153980");
}

INSTANTIATE_TEST_SUITE_P(, TPellSolveOutOfRangeTableTest,
                         ::testing::Values(NamedD{"D0", 0}, NamedD{"DMinus1", -1},
                                           NamedD{"DMinus61", -61},
                                           NamedD{"DMinus2147483648", -2147483648},
                                           NamedD{"DInt64Min", std::numeric_limits<Int64>::min()},
                                           NamedD{"D2147483648", 2147483648},
                                           NamedD{"D2147488281", 2147488281},
                                           NamedD{"D2Pow32Plus61", 4294967296 + 61},
                                           NamedD{"DInt64Max", std::numeric_limits<Int64>::max()}),
                         RowName());

// A perfect square makes √D - a(0) zero: EZeroDivide passes out of Solve
// after D and Terms[0] = √D are stored; Period and the convergents stay.
struct SquareCase {
  const char* name;
  Integer root;
  friend void PrintTo(const SquareCase& row, std::ostream* os) { *os << row.name; }
};

class TPellSolveSquareTableTest : public TPellSolveTest,
                                  public ::testing::WithParamInterface<SquareCase> {};

TEST_P(TPellSolveSquareTableTest, RaisesZeroDivide) {
  ASSERT_EQ(pell.Solve(61), 11);
  const Integer root = GetParam().root;
  const Int64 d = Int64{root} * root;
  try {
    pell.Solve(d);
    FAIL() << "no exception for D=" << d;
  } catch (const EZeroDivide& error) {
    EXPECT_EQ(error.Message(), "Gleitkommadivision durch Null");
  }
  EXPECT_EQ(pell.D, d);
  EXPECT_EQ(pell.Terms.size(), 7500u);
  EXPECT_EQ(pell.Terms[0], root);
  EXPECT_EQ(pell.Period, 11);
  EXPECT_EQ(pell.Numerators.size(), 22u);
  EXPECT_EQ(X(), "1766319049");
  EXPECT_EQ(Y(), "226153980");
}

INSTANTIATE_TEST_SUITE_P(, TPellSolveSquareTableTest,
                         ::testing::Values(SquareCase{"D1", 1}, SquareCase{"D4", 2},
                                           SquareCase{"D9", 3}, SquareCase{"D1018081", 1009},
                                           SquareCase{"D2147395600", 46340}),
                         RowName());

// A second run replaces the convergents of the first and owes nothing to it.
TEST_F(TPellSolveTest, SecondSolveReplacesConvergents) {
  ASSERT_EQ(pell.Solve(1018879), 2672);
  EXPECT_EQ(pell.Solve(2), 1);
  EXPECT_EQ(X(), "3");
  EXPECT_EQ(Y(), "2");
  EXPECT_EQ(pell.Numerators.size(), 2u);
  EXPECT_EQ(pell.Denominators.size(), 2u);
  EXPECT_EQ(pell.Numerators[1]->ToDecimalString(), "3");
  EXPECT_EQ(pell.Denominators[1]->ToDecimalString(), "2");
}

// A failing second run leaves the convergents and x, y of the first.
TEST_F(TPellSolveTest, FailedSecondSolveKeepsFirstSolution) {
  ASSERT_EQ(pell.Solve(61), 11);
  EXPECT_EQ(pell.Solve(2147483647), -1);
  EXPECT_EQ(pell.Period, -1);
  EXPECT_EQ(pell.Numerators.size(), 22u);
  EXPECT_EQ(pell.Denominators.size(), 22u);
  EXPECT_EQ(pell.Numerators[21]->ToDecimalString(), "1766319049");
  EXPECT_EQ(pell.Denominators[21]->ToDecimalString(), "226153980");
  EXPECT_EQ(X(), "1766319049");
  EXPECT_EQ(Y(), "226153980");
}

}  // namespace
