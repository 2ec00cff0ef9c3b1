// SPDX-License-Identifier: MIT
// TPeriodProduct, pell's solver, against TPell's convergents, and for the
// periods beyond TPell's limit against values found with PARI/GP.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Parallelism.h"
#include "PellTestSupport.h"
#include "TableRows.h"
#include "pell/ContinuedFraction.h"
#include "pell/ProductTree.h"
#include "pell/UPell.h"
#include "pell/UnitVariables.h"

namespace {

bool IsSquare(Int64 d) {
  auto root = static_cast<Int64>(std::sqrt(static_cast<double>(d)));
  while (root * root > d) --root;
  while ((root + 1) * (root + 1) <= d) ++root;
  return root * root == d;
}

// Both solvers on one D: the period, x and y, and the convergent p(r-1)/q(r-1)
// that TPell keeps (for an odd period the solution of x² - D·y² = -1).
::testing::AssertionResult SolversAgree(Int64 d) {
  const TUnitVariables unitVariables;
  TPell pell;
  const Integer period = pell.Solve(d);
  const std::string pellX = SolutionX->ToDecimalString();
  const std::string pellY = SolutionY->ToDecimalString();
  TPeriodProduct product;
  TPeriodSolution solution = product.Solve(d, MaxTerms - 1);
  const Integer productPeriod = solution.period;
  if (productPeriod != period) {
    return ::testing::AssertionFailure()
           << "D=" << d << ": period " << productPeriod << ", TPell " << period;
  }
  if (period < 1) return ::testing::AssertionSuccess();
  const std::string x = solution.x.ToDecimalString();
  const std::string y = solution.y.ToDecimalString();
  if (x != pellX || y != pellY) {
    return ::testing::AssertionFailure()
           << "D=" << d << ": x=" << x << " y=" << y << ", TPell x=" << pellX << " y=" << pellY;
  }
  // An even period's convergent is the solution, handed on.
  if (period % 2 == 0) return ::testing::AssertionSuccess();
  TInteger p;
  TInteger q;
  const auto r = static_cast<std::size_t>(period);
  product.Convergent(r, p, q);
  if (p.ToDecimalString() != pell.Numerators[r - 1]->ToDecimalString() ||
      q.ToDecimalString() != pell.Denominators[r - 1]->ToDecimalString()) {
    return ::testing::AssertionFailure()
           << "D=" << d << ": p(r-1)=" << p.ToDecimalString() << " q(r-1)=" << q.ToDecimalString()
           << ", TPell " << pell.Numerators[r - 1]->ToDecimalString() << ", "
           << pell.Denominators[r - 1]->ToDecimalString();
  }
  return ::testing::AssertionSuccess();
}

TEST(TPeriodProductTest, AgreesWithTPellUpTo30000) {
  int failures = 0;
  for (Int64 d = 2; d <= 30000 && failures < 10; ++d) {
    if (IsSquare(d)) continue;
    const ::testing::AssertionResult agree = SolversAgree(d);
    if (!agree) {
      ++failures;
      ADD_FAILURE() << agree.message();
    }
  }
}

TEST(TPeriodProductTest, AgreesWithTPellOnASampleUpTo2147483647) {
  // The seed is printed so that a failing sample can be drawn again.
  const std::uint32_t seed = 20261217;
  // NOLINTNEXTLINE(cert-msc51-cpp): the same sample in every run, on purpose
  std::mt19937 draw(seed);
  std::uniform_int_distribution<Int64> ds(2, 2147483647);
  int failures = 0;
  for (int i = 0; i < 60 && failures < 5; ++i) {
    const Int64 d = ds(draw);
    if (IsSquare(d)) continue;
    const ::testing::AssertionResult agree = SolversAgree(d);
    if (!agree) {
      ++failures;
      ADD_FAILURE() << "seed " << seed << ": " << agree.message();
    }
  }
}

struct AgreementCase {
  const char* name;
  Int64 d;
  friend void PrintTo(const AgreementCase& row, std::ostream* os) { *os << row.name; }
};

class TPeriodProductAgreementTableTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(TPeriodProductAgreementTableTest, AgreesWithTPell) {
  EXPECT_TRUE(SolversAgree(GetParam().d));
}

INSTANTIATE_TEST_SUITE_P(
    Periods, TPeriodProductAgreementTableTest,
    ::testing::Values(AgreementCase{"Period1", 2}, AgreementCase{"Period2", 3},
                      AgreementCase{"OddPeriod5", 13}, AgreementCase{"EvenPeriod4", 7},
                      AgreementCase{"OddPeriod11", 61}, AgreementCase{"Default1018879", 1018879},
                      AgreementCase{"Period7498", 8722099}, AgreementCase{"Period7499", 8942509},
                      AgreementCase{"Period7500", 8142124},
                      AgreementCase{"LargestSquarePlusOne", 2147395601},
                      AgreementCase{"LargestSquareMinusOne", 2147395599},
                      // a(1) comes out as 2a - 1 and a(2) as 0: no palindrome.
                      AgreementCase{"SecondTermZero1717356482", 1717356482},
                      AgreementCase{"SecondTermZero2146561562", 2146561562}),
    RowName());

// Every length of the terms of 1018879 (period 2672), through several levels
// of the tree and leaves of every fill, against the convergents TPell keeps.
TEST(TPeriodProductTest, GivesTheConvergentsThatTPellKeeps) {
  const TUnitVariables unitVariables;
  TPell pell;
  ASSERT_EQ(pell.Solve(1018879), 2672);
  TInteger p;
  TInteger q;
  for (std::size_t n = 1; n <= 2672; n += 37) {
    ConvergentOfTerms(std::span<const Integer>(pell.Terms).first(n), p, q);
    ASSERT_EQ(p.ToDecimalString(), pell.Numerators[n - 1]->ToDecimalString()) << "n=" << n;
    ASSERT_EQ(q.ToDecimalString(), pell.Denominators[n - 1]->ToDecimalString()) << "n=" << n;
  }
}

// The solution of -1 that pell lists for the true period 1 of a D = a² + 1
// whose a(1) the first stage takes as 2a - 1: p(0)/q(0) = a/1 of the terms
// a, 2a - 1, 0, 1, 2a.
TEST(TPeriodProductTest, GivesTheConvergentOfAnyLengthOfTheTerms) {
  TPeriodProduct product;
  ASSERT_EQ(product.Solve(1717356482, MaxTerms - 1).period, 4);
  TInteger p;
  TInteger q;
  product.Convergent(1, p, q);
  EXPECT_EQ(p.ToDecimalString(), "41441");
  EXPECT_EQ(q.ToDecimalString(), "1");
  product.Convergent(3, p, q);  // p(2)/q(2) = p(0)/q(0), since a(2) = 0
  EXPECT_EQ(p.ToDecimalString(), "41441");
  EXPECT_EQ(q.ToDecimalString(), "1");
}

TEST(TPeriodProductTest, StopsAtTheLongestPeriodItIsGiven) {
  TPeriodProduct product;
  EXPECT_EQ(product.Solve(61, 10).period, -1);
  TPeriodSolution solution = product.Solve(61, 11);
  EXPECT_EQ(solution.period, 11);
  EXPECT_EQ(solution.x.ToDecimalString(), "1766319049");
  EXPECT_EQ(solution.y.ToDecimalString(), "226153980");
  EXPECT_EQ(product.Solve(6938779, MaxTerms - 1).period, -1);
  EXPECT_EQ(product.Solve(0, 100).period, -1);
  EXPECT_EQ(product.Solve(2147483648, 100).period, -1);
}

// The limit is the longest period solved: the period r of every D up to
// 3000, as the run lists it, is solved at N = r and not at N = r - 1.
TEST(TPeriodProductTest, SolvesExactlyThePeriodsUpToItsLimitUpTo3000) {
  TPeriodProduct product;
  int failures = 0;
  for (Integer d = 2; d <= 3000 && failures < 10; ++d) {
    if (IsSquare(d)) continue;
    const auto r = static_cast<Integer>(ContinuedFractionTerms(d).size() - 1);
    const Integer atR = product.Solve(d, r).period;
    const Integer belowR = r > 1 ? product.Solve(d, r - 1).period : -1;
    if (atR != r || belowR != -1) {
      ++failures;
      ADD_FAILURE() << "D=" << d << ", period " << r << ": at N = r " << atR << ", at N = r - 1 "
                    << belowR;
    }
  }
}

// 41441² + 1 has period 1; the expansion comes to it through four terms, of
// which three stand for one, so N = 1 solves it.
TEST(TPeriodProductTest, SolvesTheSquarePlusOneWithTheSecondTermZeroAtLimitOne) {
  TPeriodProduct product;
  TPeriodSolution solution = product.Solve(1717356482, 1);
  EXPECT_EQ(solution.period, 4);
  EXPECT_EQ(solution.x.ToDecimalString(), "3434712963");
  EXPECT_EQ(solution.y.ToDecimalString(), "82882");
}

// Periods beyond TPell's limit. The period, the digit counts and the first
// and last ten digits of x and y come from PARI/GP (the period from the
// partial quotients, x and y from quadunit); GMP checks x² - D·y² = 1.
struct LongPeriodCase {
  const char* name;
  Int64 d;
  Integer period;
  std::size_t xDigits;
  std::size_t yDigits;
  const char* xFirst;
  const char* xLast;
  const char* yFirst;
  const char* yLast;
  friend void PrintTo(const LongPeriodCase& row, std::ostream* os) { *os << row.name; }
};

class TPeriodProductLongPeriodTableTest : public ::testing::TestWithParam<LongPeriodCase> {};

TEST_P(TPeriodProductLongPeriodTableTest, FindsTheSolutionOfAPeriodBeyond7499) {
  const LongPeriodCase& c = GetParam();
  TPeriodProduct product;
  TPeriodSolution solution = product.Solve(c.d, 100000);
  ASSERT_EQ(solution.period, c.period);
  const std::string x = solution.x.ToDecimalString();
  const std::string y = solution.y.ToDecimalString();
  ASSERT_EQ(x.size(), c.xDigits);
  ASSERT_EQ(y.size(), c.yDigits);
  EXPECT_EQ(x.substr(0, 10), c.xFirst);
  EXPECT_EQ(x.substr(x.size() - 10), c.xLast);
  EXPECT_EQ(y.substr(0, 10), c.yFirst);
  EXPECT_EQ(y.substr(y.size() - 10), c.yLast);
  EXPECT_TRUE(SatisfiesPell(x, y, c.d));
}

INSTANTIATE_TEST_SUITE_P(
    Periods, TPeriodProductLongPeriodTableTest,
    ::testing::Values(LongPeriodCase{"Period7500", 8142124, 7500, 3848, 3844, "1267283561",
                                     "3997361799", "4441247187", "6134592810"},
                      LongPeriodCase{"Period7514", 6938779, 7514, 3819, 3815, "1039594910",
                                     "2731829530", "3946595505", "5050870341"},
                      LongPeriodCase{"Period13004", 2147483647, 13004, 6726, 6721, "1890773709",
                                     "0964482048", "4080135840", "7971820543"},
                      LongPeriodCase{"Period20144", 409962431, 20144, 10393, 10389, "7599066223",
                                     "7799430960", "3753083262", "1095828127"},
                      LongPeriodCase{"Period48598", 1022584509, 48598, 25048, 25044, "4326166374",
                                     "0586805001", "1352862356", "9656892300"},
                      LongPeriodCase{"OddPeriod51287", 1564925261, 51287, 52753, 52749,
                                     "4485232643", "8094941449", "1133804493", "7517945940"}),
    RowName());

struct ParallelCase {
  const char* name;
  Int64 d;
  Integer period;
  friend void PrintTo(const ParallelCase& row, std::ostream* os) { *os << row.name; }
};

class TPeriodProductParallelTableTest : public ::testing::TestWithParam<ParallelCase> {};

// Periods whose halves of the tree, final products and check are long
// enough to go side by side: the same limbs on one thread as on eight, and
// GMP finds x² - D·y² = 1.
TEST_P(TPeriodProductParallelTableTest, GivesTheSameSolutionOnOneThreadAsOnMany) {
  const ParallelCase& c = GetParam();
  TPeriodLimbs alone;
  {
    const TParallelism one(1);
    alone = TPeriodProduct().SolveInLimbs(c.d, INT32_MAX);
  }
  TPeriodLimbs beside;
  {
    const TParallelism eight(8);
    beside = TPeriodProduct().SolveInLimbs(c.d, INT32_MAX);
  }
  ASSERT_EQ(alone.period, c.period);
  EXPECT_EQ(beside.period, c.period);
  EXPECT_TRUE(alone.x == beside.x);
  EXPECT_TRUE(alone.y == beside.y);
  EXPECT_GE(alone.x.size(), 4 * kParallelProductLimbs);
  EXPECT_TRUE(SatisfiesPell(LimbsToDecimalString(beside.x), LimbsToDecimalString(beside.y), c.d));
}

// Periods and parities by pell --any-d; x of 274,428 and 308,694 digits.
INSTANTIATE_TEST_SUITE_P(
    , TPeriodProductParallelTableTest,
    ::testing::Values(ParallelCase{"EvenD1000000000039", 1000000000039, 532572},
                      ParallelCase{"OddD1000000000049", 1000000000049, 300509}),
    RowName());

}  // namespace
