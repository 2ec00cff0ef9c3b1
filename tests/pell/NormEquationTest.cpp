// SPDX-License-Identifier: MIT
// The classes of x² - D·y² = N against an exhaustive search up to Nagell's
// bounds, large D and N against GMP, and the members of a class against the
// product in ℤ[√D] done with GMP.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PellTestSupport.h"
#include "TableRows.h"
#include "pell/NormEquation.h"
#include "pell/ProductTree.h"
#include "pell/UPell.h"

namespace {

__extension__ using Int128 = __int128;

struct TUnit {
  std::string x;
  std::string y;
};

// x1 and y1 of D (not a square) from pell's solver, and beyond its range
// from the convergents in GMP.
TUnit UnitOf(Int64 d) {
  if (d > INT32_MAX) {
    const OracleSolution oracle = OracleFundamentalSolution(d);
    return {oracle.x, oracle.y};
  }
  TPeriodProduct product;
  TPeriodSolution solution = product.Solve(d, MaxTerms - 1);
  EXPECT_GT(solution.period, 0) << "D=" << d;
  return {solution.x.ToDecimalString(), solution.y.ToDecimalString()};
}

// The text of TInteger values made from decimal text: AssignInt64 in steps.
void AssignDecimal(TInteger& value, const std::string& text) {
  value.SetZero();
  const bool negative = text.front() == '-';
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    value.MultiplyInt64(10);
    value.AddInt64(text[i] - '0');
  }
  if (negative) value.Negate();
}

using TPairTexts = std::vector<std::pair<std::string, std::string>>;

TPairTexts Texts(std::vector<TSolutionPair>& pairs) {
  TPairTexts texts;
  for (TSolutionPair& pair : pairs)
    texts.emplace_back(pair.x.ToDecimalString(), pair.y.ToDecimalString());
  return texts;
}

std::string ToText(Int128 value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  std::string digits;
  for (Int128 rest = negative ? -value : value; rest > 0; rest /= 10) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
  }
  return negative ? "-" + digits : digits;
}

struct TSmallPair {
  Int128 x;
  Int128 y;
};

// The fundamental solutions of the classes among the solutions given: two
// are in one class exactly when x·x' - D·y·y' and x·y' - x'·y are both
// divisible by N. Each class's member of least y, then x > 0; the classes in
// ascending order of y, then x.
TPairTexts ClassesOf(std::vector<TSmallPair> solutions, Int64 d, Int64 n) {
  std::ranges::sort(solutions, [](const TSmallPair& a, const TSmallPair& b) {
    return a.y != b.y ? a.y < b.y : a.x > 0 && b.x <= 0;
  });
  std::vector<TSmallPair> fundamentals;
  for (const TSmallPair& s : solutions) {
    const bool known = std::ranges::any_of(fundamentals, [&](const TSmallPair& f) {
      return (s.x * f.x - d * s.y * f.y) % n == 0 && (s.x * f.y - f.x * s.y) % n == 0;
    });
    if (!known) fundamentals.push_back(s);
  }
  std::ranges::sort(fundamentals, [](const TSmallPair& a, const TSmallPair& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  TPairTexts texts;
  for (const TSmallPair& f : fundamentals) texts.emplace_back(ToText(f.x), ToText(f.y));
  return texts;
}

constexpr Int64 kLargestSweptNorm = 200;

// Every solution of x² - D·y² = N for 0 < |N| <= 200 with 0 <= y <= bound,
// both signs of x (x >= 0 where y = 0), by N. y·√D is followed step by step:
// x0 = ⌊y·√D⌋ grows by ⌊√D⌋ or one more, and e = D·y² - x0² stays below
// 2·x0 + 1, so beyond the first few y only x0 and x0 + 1 can be solutions.
// ⌊y·√D⌋ and D·y² - ⌊y·√D⌋² for y = 0, 1, 2, ...
class TRootWalk {
 public:
  explicit TRootWalk(Int64 d)
      : d_(d), root_(static_cast<Int64>(std::sqrt(static_cast<double>(d)))) {
    while (root_ * root_ > d) --root_;
    while ((root_ + 1) * (root_ + 1) <= d) ++root_;
  }
  // From y - 1 to y.
  void Step(Int64 y) {
    excess_ += d_ * (2 * y - 1) - root_ * (2 * x0_ + root_);
    x0_ += root_;
    if (excess_ > 2 * x0_) {
      excess_ -= 2 * x0_ + 1;
      ++x0_;
    }
  }
  Int64 X0() const { return x0_; }
  Int64 Excess() const { return excess_; }

 private:
  Int64 d_;
  Int64 root_;
  Int64 x0_ = 0;
  Int64 excess_ = 0;
};

std::map<Int64, std::vector<TSmallPair>> SolutionsUpTo(Int64 d, Int64 bound) {
  std::map<Int64, std::vector<TSmallPair>> byNorm;
  const auto add = [&](Int128 x, Int128 y) {
    const Int128 norm = x * x - d * y * y;
    if (norm == 0 || norm > kLargestSweptNorm || norm < -kLargestSweptNorm) return;
    byNorm[static_cast<Int64>(norm)].push_back({x, y});
    if (y > 0 && x > 0) byNorm[static_cast<Int64>(norm)].push_back({-x, y});
  };
  TRootWalk walk(d);
  for (Int64 y = 0; y <= bound; ++y) {
    if (y > 0) walk.Step(y);
    const Int64 x0 = walk.X0();
    if (x0 <= kLargestSweptNorm) {
      // Near the start every x whose square lies within 200 of D·y².
      for (Int64 x = std::max<Int64>(0, x0 - kLargestSweptNorm); x <= x0 + kLargestSweptNorm; ++x) {
        add(x, y);
      }
      continue;
    }
    if (walk.Excess() <= kLargestSweptNorm) add(x0, y);
    if (2 * x0 + 1 - walk.Excess() <= kLargestSweptNorm) add(x0 + 1, y);
  }
  return byNorm;
}

// Nagell's bounds on y of a class's fundamental solution: y1·√(N/(2(x1+1)))
// for N > 0 and y1·√(|N|/(2(x1-1))) for N < 0; the larger for |N| = 200.
Int64 NagellBound(const TUnit& unit) {
  const long double x1 = std::stold(unit.x);
  const long double y1 = std::stold(unit.y);
  return static_cast<Int64>(y1 * std::sqrt(kLargestSweptNorm / (2 * (x1 - 1)))) + 1;
}

bool IsSquare(Int64 d) {
  const auto root = static_cast<Int64>(std::llround(std::sqrt(static_cast<double>(d))));
  return root * root == d;
}

// The classes of every N with 0 < |N| <= 200 for a D that is not a square.
void ExpectClassesAsSearched(Int64 d) {
  const TUnit unit = UnitOf(d);
  TInteger unitX;
  TInteger unitY;
  AssignDecimal(unitX, unit.x);
  AssignDecimal(unitY, unit.y);
  const std::map<Int64, std::vector<TSmallPair>> solutions = SolutionsUpTo(d, NagellBound(unit));
  std::vector<TSolutionPair> classes;
  for (Int64 n = -kLargestSweptNorm; n <= kLargestSweptNorm; ++n) {
    if (n == 0) continue;
    const auto found = solutions.find(n);
    const TPairTexts expected =
        found == solutions.end() ? TPairTexts{} : ClassesOf(found->second, d, n);
    ASSERT_EQ(NormClasses(d, n, unitX, unitY, MaxTerms, classes), TNormSearch::Complete)
        << "D=" << d << " N=" << n;
    ASSERT_EQ(Texts(classes), expected) << "D=" << d << " N=" << n;
  }
}

TEST(NormClassesTest, EqualsTheExhaustiveSearchForEveryDUpTo200) {
  for (Int64 d = 2; d <= 200; ++d) {
    if (d == 181) continue;  // its own test: its bound is a thousand times the others'
    if (!IsSquare(d)) ExpectClassesAsSearched(d);
  }
}

TEST(NormClassesTest, EqualsTheExhaustiveSearchForD181) {
  ExpectClassesAsSearched(181);
}

TEST(SquareNormSolutionsTest, EqualsTheExhaustiveSearchForEverySquareUpTo196) {
  for (Int64 root = 1; root * root <= 200; ++root) {
    for (Int64 n = -kLargestSweptNorm; n <= kLargestSweptNorm; ++n) {
      if (n == 0) continue;
      // (x - root·y)·(x + root·y) = N bounds |x| and y by |N|.
      TPairTexts expected;
      for (Int64 y = 0; y <= kLargestSweptNorm; ++y) {
        const Int64 square = n + root * root * y * y;
        const auto x = static_cast<Int64>(std::llround(std::sqrt(static_cast<double>(square))));
        if (square < 0 || x * x != square) continue;
        if (x > 0 && y > 0) expected.emplace_back(std::to_string(-x), std::to_string(y));
        if (x > 0 || y > 0) expected.emplace_back(std::to_string(x), std::to_string(y));
      }
      std::vector<TSolutionPair> solutions = SquareNormSolutions(root, n);
      ASSERT_EQ(Texts(solutions), expected) << "D=" << root * root << " N=" << n;
    }
  }
}

mpz_class Mpz(const TInteger& value) {
  TInteger copy;
  copy.Assign(value);
  return mpz_class(copy.ToDecimalString());
}

// x + y·√D in GMP.
struct TBigPair {
  mpz_class x;
  mpz_class y;
};

TBigPair Times(const TBigPair& a, const TBigPair& b, Int64 d) {
  const mpz_class dz(std::to_string(d));
  return {a.x * b.x + dz * a.y * b.y, a.x * b.y + a.y * b.x};
}

// The class's fundamental solution is its member of least y >= 0: its
// neighbours ±α·ε and ±α·ε⁻¹ have a larger |y|, or the same one with a
// negative x.
::testing::AssertionResult IsFundamentalInClass(const TBigPair& alpha, const TBigPair& unit,
                                                Int64 d) {
  const TBigPair inverse{unit.x, -unit.y};
  for (const TBigPair& neighbour : {Times(alpha, unit, d), Times(alpha, inverse, d)}) {
    const int byY = cmp(abs(neighbour.y), alpha.y);
    const mpz_class x = neighbour.y < 0 ? mpz_class(-neighbour.x) : neighbour.x;
    if (byY < 0 || (byY == 0 && x > alpha.x)) {
      return ::testing::AssertionFailure()
             << "x=" << alpha.x << " y=" << alpha.y << " has "
             << "the smaller neighbour x=" << x << " y=" << abs(neighbour.y);
    }
  }
  if (alpha.y < 0 || (alpha.y == 0 && alpha.x < 0)) {
    return ::testing::AssertionFailure() << "x=" << alpha.x << " y=" << alpha.y;
  }
  return ::testing::AssertionSuccess();
}

struct TLargeRow {
  const char* name;
  Int64 d;
  // x, y of a solution whose class must be among those found: N = x² - D·y².
  Int64 x;
  Int64 y;
  Int64 other;  // an N that may have no class
};

void PrintTo(const TLargeRow& row, std::ostream* out) {
  *out << row.name;
}

class NormClassesLargeTableTest : public ::testing::TestWithParam<TLargeRow> {};

// Each class satisfies the equation and is the smallest of its own; no two
// are in one class; and the class of a solution built as x² - D·y² is found.
TEST_P(NormClassesLargeTableTest, FindsTheSmallestOfEveryClassAsGmpChecksIt) {
  const TLargeRow& row = GetParam();
  const TUnit unitText = UnitOf(row.d);
  TInteger unitX;
  TInteger unitY;
  AssignDecimal(unitX, unitText.x);
  AssignDecimal(unitY, unitText.y);
  const TBigPair unit{mpz_class(unitText.x), mpz_class(unitText.y)};
  const mpz_class dz(std::to_string(row.d));
  const Int128 built =
      static_cast<Int128>(row.x) * row.x - static_cast<Int128>(row.d) * row.y * row.y;
  for (const Int64 n : {static_cast<Int64>(built), row.other, -row.other}) {
    std::vector<TSolutionPair> classes;
    ASSERT_EQ(NormClasses(row.d, n, unitX, unitY, MaxTerms, classes), TNormSearch::Complete);
    std::vector<TBigPair> found;
    for (const TSolutionPair& pair : classes) {
      const TBigPair alpha{Mpz(pair.x), Mpz(pair.y)};
      EXPECT_EQ(alpha.x * alpha.x - dz * alpha.y * alpha.y, n)
          << "x=" << alpha.x << " y=" << alpha.y;
      EXPECT_TRUE(IsFundamentalInClass(alpha, unit, row.d)) << "N=" << n;
      found.push_back(alpha);
    }
    const auto associated = [&](const TBigPair& a, const TBigPair& b) {
      return mpz_class(a.x * b.x - dz * a.y * b.y) % n == 0 &&
             mpz_class(a.x * b.y - b.x * a.y) % n == 0;
    };
    for (std::size_t i = 0; i < found.size(); ++i) {
      for (std::size_t j = i + 1; j < found.size(); ++j) {
        EXPECT_FALSE(associated(found[i], found[j])) << "N=" << n << ": classes " << i << ", " << j;
      }
    }
    if (n == static_cast<Int64>(built)) {
      const TBigPair given{mpz_class(std::to_string(row.x)), mpz_class(std::to_string(row.y))};
      EXPECT_TRUE(
          std::ranges::any_of(found, [&](const TBigPair& f) { return associated(f, given); }))
          << "N=" << n << ": no class holds x=" << row.x << " y=" << row.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LargeD, NormClassesLargeTableTest,
                         ::testing::Values(TLargeRow{"D1018879", 1018879, 1010, 1, 9699690},
                                           TLargeRow{"D2147483646", 2147483646, 46341, 1,
                                                     2147483647},
                                           TLargeRow{"D2147395601", 2147395601, 46345, 1, 1155},
                                           TLargeRow{"D1717356482", 1717356482, 41450, 1, 30030},
                                           TLargeRow{"D991Composite", 991, 3400, 107, 720720},
                                           TLargeRow{"D8942509", 8942509, 2991, 1, 4199},
                                           TLargeRow{"D4611686014132420609", 4611686014132420611,
                                                     2147483648, 1, 510510}),
                         RowName());

struct TMembersRow {
  const char* name;
  Int64 d;
  // The first member, a solution of x² - D·y² = N; (1, 0) for the unit's powers.
  Int64 x;
  Int64 y;
};

void PrintTo(const TMembersRow& row, std::ostream* out) {
  *out << row.name;
}

class TClassMembersTableTest : public ::testing::TestWithParam<TMembersRow> {};

// The first fifty members equal α·εᵏ multiplied out in GMP, and each
// satisfies the equation by the check modulo primes.
TEST_P(TClassMembersTableTest, EqualsTheProductsInGmpForFiftyMembers) {
  const TMembersRow& row = GetParam();
  const TUnit unitText = UnitOf(row.d);
  TInteger unitX;
  TInteger unitY;
  AssignDecimal(unitX, unitText.x);
  AssignDecimal(unitY, unitText.y);
  TSolutionPair first;
  first.x.AssignInt64(row.x);
  first.y.AssignInt64(row.y);
  const Int64 n = row.x * row.x - row.d * row.y * row.y;
  TClassMembers members(row.d, first, unitX, unitY);
  const TBigPair unit{mpz_class(unitText.x), mpz_class(unitText.y)};
  TBigPair expected{mpz_class(std::to_string(row.x)), mpz_class(std::to_string(row.y))};
  for (int k = 0; k <= 50; ++k) {
    const TSolutionPair& member = members.Next();
    ASSERT_EQ(Mpz(member.x), expected.x) << "k=" << k;
    ASSERT_EQ(Mpz(member.y), expected.y) << "k=" << k;
    ASSERT_TRUE(SatisfiesNormModuloPrimes(member.x, member.y, row.d, n)) << "k=" << k;
    expected = Times(expected, unit, row.d);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, TClassMembersTableTest,
    ::testing::Values(TMembersRow{"D13OddPeriod", 13, 1, 0}, TMembersRow{"D61OddPeriod", 61, 1, 0},
                      TMembersRow{"D7EvenPeriod", 7, 1, 0},
                      TMembersRow{"D991EvenPeriod", 991, 1, 0},
                      TMembersRow{"D1717356482SecondTermZero", 1717356482, 1, 0},
                      TMembersRow{"D2146561562SecondTermZero", 2146561562, 1, 0},
                      TMembersRow{"D7NormMinus3", 7, -2, 1},
                      TMembersRow{"D1018879Norm131", 1018879, 1010, 1}),
    RowName());

TEST(SatisfiesNormModuloPrimesTest, FailsAPairWithOneWrongDigit) {
  // 1766319049² - 61·226153980² = 1.
  TInteger x;
  TInteger y;
  x.AssignInt64(1766319049);
  y.AssignInt64(226153980);
  EXPECT_TRUE(SatisfiesNormModuloPrimes(x, y, 61, 1));
  EXPECT_FALSE(SatisfiesNormModuloPrimes(x, y, 61, -1));
  x.AddInt64(10);
  EXPECT_FALSE(SatisfiesNormModuloPrimes(x, y, 61, 1));
}

}  // namespace
