// SPDX-License-Identifier: MIT
// The exact expansion of √D up to 2^63 - 1 and the product of its half
// period, against the window's listing and a reference written with GMP.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PellTestSupport.h"
#include "TableRows.h"
#include "bigint/UBigInteger.h"
#include "pell/ContinuedFraction.h"
#include "pell/ExactExpansion.h"
#include "pell/ProductTree.h"

namespace {

// Beyond every period expanded here (43,700,392 of 2^63 - 1 is the longest),
// so that an expansion that never meets its middle ends all the same.
constexpr std::size_t kNoLimit = 50000000;
// The largest root in Int64: 3037000499² <= 2^63 - 1 < 3037000500².
constexpr Int64 kTopRoot = 3037000499;

bool IsSquare(Int64 d) {
  const Int64 root = IntegerSquareRoot(d);
  return root * root == d;
}

// a(0) ... a(r) from the half period.
std::vector<Int64> AllTerms(const THalfPeriod& half) {
  std::vector<Int64> terms;
  for (std::size_t i = 0; i <= half.period; ++i) terms.push_back(half.Term(i));
  return terms;
}

std::vector<Int64> Widened(const std::vector<Integer>& terms) {
  return {terms.begin(), terms.end()};
}

struct RootCase {
  const char* name;
  Int64 n;
  Int64 root;
  friend void PrintTo(const RootCase& row, std::ostream* os) { *os << row.name; }
};

class IntegerSquareRootTableTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(IntegerSquareRootTableTest, IsTheFloorOfTheRoot) {
  EXPECT_EQ(IntegerSquareRoot(GetParam().n), GetParam().root);
}

INSTANTIATE_TEST_SUITE_P(
    , IntegerSquareRootTableTest,
    ::testing::Values(RootCase{"N0", 0, 0}, RootCase{"N1", 1, 1}, RootCase{"N3", 3, 1},
                      RootCase{"N4", 4, 2},
                      // 2^52 + 2^27 + ... : doubles round these roots up.
                      RootCase{"N4503599761588224Minus1", 4503599761588223, 67108864},
                      RootCase{"N999999999999999999", 999999999999999999, 999999999},
                      RootCase{"N1000000000000000000", 1000000000000000000, 1000000000},
                      RootCase{"TopRootSquaredMinus1", kTopRoot* kTopRoot - 1, kTopRoot - 1},
                      RootCase{"TopRootSquared", kTopRoot* kTopRoot, kTopRoot},
                      RootCase{"MaxInt64", INT64_MAX, kTopRoot}),
    RowName());

// Every term through the period, the middle found where the period says.
TEST(TExactExpansionTest, AgreesWithTheListingUpTo30000) {
  int failures = 0;
  for (Int64 d = 2; d <= 30000 && failures < 5; ++d) {
    if (IsSquare(d)) continue;
    const std::vector<Int64> listed = Widened(ContinuedFractionTerms(static_cast<Integer>(d)));
    const THalfPeriod half = ExpandHalfPeriod(d, kNoLimit);
    if (AllTerms(half) != listed) {
      ++failures;
      ADD_FAILURE() << "D=" << d << ": period " << half.period << ", listed " << listed.size() - 1;
    }
  }
}

// Stepped on past the middle, the expansion gives the same terms; the middle
// is the first quotient that knows the period.
TEST(TExactExpansionTest, StepsThroughThePeriodOnASampleUpTo2147483647) {
  for (Int64 d = 2; d <= INT32_MAX; d += 9999991) {
    if (IsSquare(d)) continue;
    const std::vector<Integer> listed = ContinuedFractionTerms(static_cast<Integer>(d));
    const std::size_t period = listed.size() - 1;
    TExactExpansion expansion(d);
    for (std::size_t i = 0; i <= period; ++i) {
      ASSERT_EQ(expansion.Term(), listed[i]) << "D=" << d << " i=" << i;
      if (i <= period / 2) {
        const bool middle = i == period / 2;
        ASSERT_EQ(expansion.PeriodAtMiddle(), middle ? period : 0) << "D=" << d << " i=" << i;
      }
      expansion.Step();
    }
  }
}

// The longest period allowed is exact: period r is found at r, not at r - 1.
TEST(TExactExpansionTest, FindsExactlyThePeriodsUpToTheLongestAllowed) {
  for (Int64 d = 2; d <= 3000; ++d) {
    if (IsSquare(d)) continue;
    const std::size_t period = ContinuedFractionTerms(static_cast<Integer>(d)).size() - 1;
    EXPECT_EQ(ExpandHalfPeriod(d, period).period, period) << "D=" << d;
    EXPECT_EQ(ExpandHalfPeriod(d, period - 1).period, 0u) << "D=" << d;
  }
}

struct TopCase {
  const char* name;
  Int64 d;
  std::vector<Int64> terms;
  friend void PrintTo(const TopCase& row, std::ostream* os) { *os << row.name; }
};

class TExactExpansionTopTableTest : public ::testing::TestWithParam<TopCase> {};

// a² + k and a² ± a for the largest root a in Int64: the expansions of
// √(a² + 1) = [a; 2a], √(a² - 2) = [a - 1; 1, a - 2, 1, 2a - 2] and the rest
// follow from their first complete quotients.
TEST_P(TExactExpansionTopTableTest, ExpandsTheKnownPeriod) {
  EXPECT_EQ(AllTerms(ExpandHalfPeriod(GetParam().d, kNoLimit)), GetParam().terms);
}

constexpr Int64 a = kTopRoot;
INSTANTIATE_TEST_SUITE_P(
    , TExactExpansionTopTableTest,
    ::testing::Values(TopCase{"TopSquareMinus2", a* a - 2, {a - 1, 1, a - 2, 1, 2 * a - 2}},
                      TopCase{"TopSquareMinus1", a* a - 1, {a - 1, 1, 2 * a - 2}},
                      TopCase{"TopSquarePlus1", a* a + 1, {a, 2 * a}},
                      TopCase{"TopSquarePlus2", a* a + 2, {a, a, 2 * a}},
                      TopCase{"TopSquareMinusRoot", a* a - a, {a - 1, 2, 2 * a - 2}},
                      TopCase{"TopSquarePlusRoot", a* a + a, {a, 2, 2 * a}}),
    RowName());

struct TopSolutionCase {
  const char* name;
  Int64 d;
  const char* x;
  const char* y;
  friend void PrintTo(const TopSolutionCase& row, std::ostream* os) { *os << row.name; }
};

class TPeriodProductTopTableTest : public ::testing::TestWithParam<TopSolutionCase> {};

// The solutions that the same quotients give: a² + 1 has x = 2a² + 1, y = 2a
// (an odd period, squared), a² - 1 has x = a, y = 1; each checked in
// x² - D·y² = 1 when the table was made.
TEST_P(TPeriodProductTopTableTest, SolvesTheKnownPair) {
  TPeriodProduct product;
  TPeriodSolution solution = product.Solve(GetParam().d, INT32_MAX);
  ASSERT_GE(solution.period, 1);
  EXPECT_EQ(solution.x.ToDecimalString(), GetParam().x);
  EXPECT_EQ(solution.y.ToDecimalString(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    , TPeriodProductTopTableTest,
    ::testing::Values(TopSolutionCase{"TopSquareMinus2", 9223372030926248999, "9223372030926249000",
                                      "3037000499"},
                      TopSolutionCase{"TopSquareMinus1", 9223372030926249000, "3037000499", "1"},
                      TopSolutionCase{"TopSquarePlus1", 9223372030926249002, "18446744061852498003",
                                      "6074000998"},
                      TopSolutionCase{"TopSquarePlus2", 9223372030926249003, "9223372030926249002",
                                      "3037000499"},
                      TopSolutionCase{"TopSquareMinusRoot", 9223372027889248502, "6074000997", "2"},
                      TopSolutionCase{"TopSquarePlusRoot", 9223372033963249500, "6074000999", "2"}),
    RowName());

TEST(TExactExpansionTest, FindsThePeriodOfMaxInt64) {
  EXPECT_EQ(ExpandHalfPeriod(INT64_MAX, kNoLimit).period, 43700392u);
}

TEST(TExactExpansionTest, StopsAtOnceForMaxInt64WithAShortLongestPeriod) {
  const THalfPeriod half = ExpandHalfPeriod(INT64_MAX, 10);
  EXPECT_EQ(half.period, 0u);
  EXPECT_LE(half.half.size(), 5u);
}

struct SampleCase {
  const char* name;
  Int64 d;
  friend void PrintTo(const SampleCase& row, std::ostream* os) { *os << row.name; }
};

class ConvergentOfHalfPeriodSampleTableTest : public ::testing::TestWithParam<SampleCase> {};

// The period from the half, and p(r-1), q(r-1) from its product: for an even
// period the solution of x² - D·y² = 1, for an odd one that of -1.
TEST_P(ConvergentOfHalfPeriodSampleTableTest, AgreesWithTheReference) {
  const Int64 d = GetParam().d;
  const OracleExpansion expected = OracleExpansionOf(d);
  const THalfPeriod half = ExpandHalfPeriod(d, kNoLimit);
  ASSERT_EQ(static_cast<Int64>(half.period), expected.period);
  TInteger p;
  TInteger q;
  ConvergentOfHalfPeriod(half, p, q);
  const OracleSolution& pair = half.period % 2 == 0 ? expected.plusOne : expected.minusOne;
  EXPECT_EQ(p.ToDecimalString(), pair.x);
  EXPECT_EQ(q.ToDecimalString(), pair.y);
  TPeriodProduct product;
  TPeriodSolution solution = product.Solve(d, INT32_MAX);
  EXPECT_EQ(solution.period, expected.period);
  EXPECT_EQ(solution.x.ToDecimalString(), expected.plusOne.x);
  EXPECT_EQ(solution.y.ToDecimalString(), expected.plusOne.y);
}

// Drawn at random from each decade between 2^31 and 10^13 among the D of
// periods up to 6000, odd and even; the reference is quadratic in the period.
INSTANTIATE_TEST_SUITE_P(
    , ConvergentOfHalfPeriodSampleTableTest,
    ::testing::Values(
        SampleCase{"D2992330205", 2992330205}, SampleCase{"D5369312402", 5369312402},
        SampleCase{"D3214758649", 3214758649}, SampleCase{"D7833302072", 7833302072},
        SampleCase{"D2795375927", 2795375927}, SampleCase{"D46398317234", 46398317234},
        SampleCase{"D20561199290", 20561199290}, SampleCase{"D30412553669", 30412553669},
        SampleCase{"D15484317072", 15484317072}, SampleCase{"D12412609344", 12412609344},
        SampleCase{"D108610478633", 108610478633}, SampleCase{"D788401101317", 788401101317},
        SampleCase{"D714018725930", 714018725930}, SampleCase{"D125285552493", 125285552493},
        SampleCase{"D199711802462", 199711802462}, SampleCase{"D1293177053594", 1293177053594},
        SampleCase{"D1543109561930", 1543109561930}, SampleCase{"D2856757466186", 2856757466186},
        SampleCase{"D6140074172765", 6140074172765}, SampleCase{"D2174602807266", 2174602807266}),
    RowName());

}  // namespace
