// SPDX-License-Identifier: MIT
// Every function of the kernel table of the variant under test (the one of
// the test's name), called directly, against a reference that takes one
// digit at a time: every count from 0 to 300, so that each vector step and
// each tail is met; carry and borrow 0 and 1; the result distinct, aliasing
// a and aliasing b; random digits and runs of 0s and 9s, which carry and
// borrow across whole registers; and sentinels before and after every result
// that must stay as they are. The plain table is held to the same
// reference, so every table gives the digits of the plain one. A failure
// names the table, the function, the count, the carry and the operands.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CarryLookahead.h"
#include "KernelVariantTest.h"
#include "Kernels.h"

namespace {

using kernels::TKernelTable;

constexpr std::size_t kLongestCount = 300;
// Elements after the last one that a function may write; one more before it.
constexpr std::size_t kGuard = 8;
// No digit, no column of a product, no character of a digit.
constexpr Int64 kSentinel = -0x5A5A5A5A5A5A5A5B;
constexpr char kSentinelCharacter = '#';

enum class Pattern { kRandom, kZeros, kNines, kRuns };
constexpr Pattern kPatterns[] = {Pattern::kRandom, Pattern::kZeros, Pattern::kNines,
                                 Pattern::kRuns};

const char* NameOf(Pattern pattern) {
  switch (pattern) {
    case Pattern::kRandom:
      return "random";
    case Pattern::kZeros:
      return "0s";
    case Pattern::kNines:
      return "9s";
    case Pattern::kRuns:
      break;
  }
  return "runs of 0s, 9s and random digits";
}

// The random operands of one test: a fixed sequence, so that a failure
// comes back at the same case.
std::mt19937_64 Operands(std::uint64_t test) {
  return std::mt19937_64(test);
}

// count elements below radix after pattern: for the limbs of a long
// product, the "nines" are radix - 1.
std::vector<Int64> Elements(Pattern pattern, std::size_t count, std::mt19937_64& random,
                            Int64 radix = 10) {
  std::vector<Int64> elements(count);
  std::uniform_int_distribution<Int64> element(0, radix - 1);
  std::uniform_int_distribution<std::size_t> runLength(1, 40);
  Pattern run = Pattern::kRandom;
  std::size_t runLeft = 0;
  for (Int64& value : elements) {
    Pattern now = pattern;
    if (pattern == Pattern::kRuns) {
      if (runLeft == 0) {
        run = kPatterns[random() % 3];
        runLeft = runLength(random);
      }
      --runLeft;
      now = run;
    }
    value = now == Pattern::kZeros ? 0 : now == Pattern::kNines ? radix - 1 : element(random);
  }
  return elements;
}

// An array with a sentinel before its elements and kGuard after them.
class TGuarded {
 public:
  explicit TGuarded(const std::vector<Int64>& elements) : storage_(1, kSentinel) {
    storage_.insert(storage_.end(), elements.begin(), elements.end());
    storage_.insert(storage_.end(), kGuard, kSentinel);
  }
  Int64* Data() { return storage_.data() + 1; }
  std::vector<Int64> Elements() const { return {storage_.begin() + 1, storage_.end() - kGuard}; }
  bool SentinelsKept() const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      const bool guard = i == 0 || i + kGuard >= storage_.size();
      if (guard && storage_[i] != kSentinel) return false;
    }
    return true;
  }

 private:
  std::vector<Int64> storage_;
};

// Most significant first, as the numbers are written.
std::string Text(const std::vector<Int64>& elements) {
  std::string text;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    text += std::to_string(*it);
    if (it + 1 != elements.rend()) text += ' ';
  }
  return text.empty() ? "(none)" : text;
}

// Where the result of a + b or a - b goes.
enum class Into { kDistinct, kA, kB };
constexpr Into kIntos[] = {Into::kDistinct, Into::kA, Into::kB};

const char* NameOf(Into into) {
  switch (into) {
    case Into::kA:
      return "result in a";
    case Into::kB:
      return "result in b";
    case Into::kDistinct:
      break;
  }
  return "result distinct";
}

std::string Case(const TKernelTable& table, const char* function, std::size_t count) {
  return std::string(kernel_variants::Name(table.variant)) + " " + function + ", count " +
         std::to_string(count);
}

// The digits of a ± b ± carry over count elements and the carry beyond them.
struct TDigitsAndCarry {
  std::vector<Int64> digits;
  std::uint64_t carry;
};

TDigitsAndCarry ReferenceSum(const std::vector<Int64>& a, const std::vector<Int64>& b,
                             std::uint64_t carry, bool subtract) {
  TDigitsAndCarry result{std::vector<Int64>(a.size()), carry};
  const auto in = static_cast<Int64>(carry);
  Int64 owed = in;
  for (std::size_t i = 0; i < a.size(); ++i) {
    Int64 column = subtract ? a[i] - b[i] - owed : a[i] + b[i] + owed;
    owed = subtract ? (column < 0 ? 1 : 0) : (column > 9 ? 1 : 0);
    column += subtract ? 10 * owed : -10 * owed;
    result.digits[i] = column;
  }
  result.carry = static_cast<std::uint64_t>(owed);
  return result;
}

using AddOrSubtract = std::uint64_t (*)(Int64*, const Int64*, const Int64*, std::size_t,
                                        std::uint64_t);

// The operands of one case of a ± b ± carry.
struct TSumCase {
  Pattern aPattern;
  Pattern bPattern;
  std::vector<Int64> a;
  std::vector<Int64> b;
  std::uint64_t carry;
};

// One case with the result in each place; false after a failure.
bool ExpectSum(const TKernelTable& table, const char* function, AddOrSubtract apply,
               const TSumCase& sum, const TDigitsAndCarry& expected) {
  const std::size_t count = sum.a.size();
  for (const Into into : kIntos) {
    // Built only for a failure: the operands are long.
    const auto what = [&] {
      return Case(table, function, count) + ", carry " + std::to_string(sum.carry) + ", " +
             NameOf(into) + ", a " + NameOf(sum.aPattern) + " " + Text(sum.a) + ", b " +
             NameOf(sum.bPattern) + " " + Text(sum.b);
    };
    TGuarded left(sum.a);
    TGuarded right(sum.b);
    TGuarded distinct(std::vector<Int64>(count, kSentinel));
    TGuarded& result = into == Into::kA ? left : into == Into::kB ? right : distinct;
    const std::uint64_t carryOut =
        apply(result.Data(), left.Data(), right.Data(), count, sum.carry);
    EXPECT_EQ(result.Elements(), expected.digits) << what();
    EXPECT_EQ(carryOut, expected.carry) << what();
    EXPECT_TRUE(left.SentinelsKept() && right.SentinelsKept() && distinct.SentinelsKept())
        << what() << ": an element outside the count written";
    EXPECT_TRUE(into == Into::kA || left.Elements() == sum.a) << what() << ": a changed";
    EXPECT_TRUE(into == Into::kB || right.Elements() == sum.b) << what() << ": b changed";
    if (::testing::Test::HasFailure()) return false;
  }
  return true;
}

// a ± b ± carry for every count, carry, pair of patterns and aliasing.
void ExpectSums(const TKernelTable& table, const char* function, AddOrSubtract apply,
                bool subtract) {
  std::mt19937_64 random = Operands(subtract ? 1 : 0);
  for (std::size_t count = 0; count <= kLongestCount; ++count) {
    for (const Pattern aPattern : kPatterns) {
      for (const Pattern bPattern : kPatterns) {
        TSumCase sum{aPattern, bPattern, Elements(aPattern, count, random),
                     Elements(bPattern, count, random), 0};
        for (const std::uint64_t carry : {0u, 1u}) {
          sum.carry = carry;
          const TDigitsAndCarry expected = ReferenceSum(sum.a, sum.b, carry, subtract);
          if (!ExpectSum(table, function, apply, sum, expected)) return;
        }
      }
    }
  }
}

// The digits of multiplicand times multiplier, digit by digit.
std::vector<Int64> ReferenceProduct(const std::vector<Int64>& multiplicand,
                                    const std::vector<Int64>& multiplier) {
  std::vector<Int64> product(multiplicand.size() + multiplier.size());
  for (std::size_t i = 0; i < multiplier.size(); ++i) {
    Int64 carry = 0;
    for (std::size_t j = 0; j < multiplicand.size(); ++j) {
      const Int64 column = product[i + j] + multiplier[i] * multiplicand[j] + carry;
      product[i + j] = column % 10;
      carry = column / 10;
    }
    product[i + multiplicand.size()] = carry;
  }
  return product;
}

// Every multiplier that multiplyShort takes at this count: each single
// digit, and 2 ... 10 digits of every pattern.
std::vector<std::vector<Int64>> ShortMultipliers(std::mt19937_64& random) {
  std::vector<std::vector<Int64>> multipliers;
  for (Int64 digit = 0; digit < 10; ++digit) multipliers.push_back({digit});
  for (std::size_t digits = 2; digits <= kernels::kShortMultiplierDigits; ++digits) {
    for (const Pattern pattern : kPatterns)
      multipliers.push_back(Elements(pattern, digits, random));
  }
  return multipliers;
}

// The columns of a long product as accumulateRows leaves them.
std::vector<Int64> ReferenceRows(std::vector<Int64> columns, const std::vector<Int64>& multiplicand,
                                 const std::vector<Int64>& multiplier) {
  for (std::size_t i = 0; i < multiplier.size(); ++i) {
    for (std::size_t j = 0; j < multiplicand.size(); ++j) {
      columns[i + j] += multiplier[i] * multiplicand[j];
    }
  }
  return columns;
}

// The carries into width columns and beyond them, one column at a time.
struct TRipple {
  kernels::TCarries carries;
  std::uint64_t carry;
};
TRipple Ripple(std::uint64_t g, std::uint64_t p, unsigned width, std::uint64_t carry) {
  TRipple ripple{{0, 0}, carry};
  for (unsigned i = 0; i < width; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (ripple.carry != 0) ripple.carries.in |= bit;
    const bool generates = (g & bit) != 0;
    const bool wraps = generates || ((p & bit) != 0 && ripple.carry != 0);
    if (wraps) ripple.carries.wraps |= bit;
    ripple.carry = wraps ? 1 : 0;
  }
  return ripple;
}

using TKernelTableTest = TKernelVariantTest;
using TCarryLookaheadTest = TKernelVariantTest;

}  // namespace

TEST_F(TKernelTableTest, AddDigitsMatchesTheReference) {
  const TKernelTable& table = kernels::Active();
  ExpectSums(table, "addDigits", table.addDigits, false);
}

TEST_F(TKernelTableTest, SubtractDigitsMatchesTheReference) {
  const TKernelTable& table = kernels::Active();
  ExpectSums(table, "subtractDigits", table.subtractDigits, true);
}

TEST_F(TKernelTableTest, MultiplyShortMatchesTheReference) {
  const TKernelTable& table = kernels::Active();
  std::mt19937_64 random = Operands(2);
  for (std::size_t count = 1; count <= kLongestCount; ++count) {
    for (const Pattern pattern : kPatterns) {
      const std::vector<Int64> multiplicand = Elements(pattern, count, random);
      for (const std::vector<Int64>& multiplier : ShortMultipliers(random)) {
        // Built only for a failure: the operands are long.
        const auto what = [&] {
          return Case(table, "multiplyShort", count) + ", multiplicand " + NameOf(pattern) + " " +
                 Text(multiplicand) + ", multiplier " + Text(multiplier);
        };
        TGuarded left(multiplicand);
        TGuarded right(multiplier);
        TGuarded product(std::vector<Int64>(count + multiplier.size(), kSentinel));
        table.multiplyShort(product.Data(), left.Data(), count, right.Data(), multiplier.size());
        EXPECT_EQ(product.Elements(), ReferenceProduct(multiplicand, multiplier)) << what();
        EXPECT_TRUE(product.SentinelsKept())
            << what() << ": an element outside the product written";
        EXPECT_EQ(left.Elements(), multiplicand) << what() << ": the multiplicand changed";
        if (HasFailure()) return;
      }
    }
  }
}

// Limbs of four digits, and for "nines" multiplicand elements just below
// 2^32, the most that accumulateRows takes, where a signed product would go
// negative.
constexpr Int64 kLimbRadix = 10000;
std::vector<Int64> RowOperand(Pattern pattern, std::size_t count, std::mt19937_64& random) {
  std::vector<Int64> elements = Elements(pattern, count, random, kLimbRadix);
  if (pattern == Pattern::kNines) {
    for (Int64& element : elements) element = (Int64{1} << 32) - 1 - element;
  }
  return elements;
}

TEST_F(TKernelTableTest, AccumulateRowsMatchesTheReference) {
  const TKernelTable& table = kernels::Active();
  std::mt19937_64 random = Operands(3);
  std::uniform_int_distribution<Int64> column(0, Int64{1} << 40);
  for (std::size_t count = 0; count <= kLongestCount; ++count) {
    for (const std::size_t rows : {0u, 1u, 2u, 3u, 5u, 8u, 17u}) {
      for (const Pattern pattern : kPatterns) {
        const bool wide = pattern == Pattern::kNines;
        const std::vector<Int64> multiplicand = RowOperand(pattern, count, random);
        const std::vector<Int64> multiplier = Elements(pattern, rows, random, kLimbRadix);
        std::vector<Int64> columns(count == 0 || rows == 0 ? 0 : count + rows - 1);
        for (Int64& value : columns) value = column(random);
        // Built only for a failure: the operands are long.
        const auto what = [&] {
          return Case(table, "accumulateRows", count) + ", rows " + std::to_string(rows) + ", " +
                 (wide ? "elements below 2^32" : NameOf(pattern)) + ", multiplicand " +
                 Text(multiplicand) + ", multiplier " + Text(multiplier);
        };
        TGuarded left(multiplicand);
        TGuarded right(multiplier);
        TGuarded result(columns);
        table.accumulateRows(result.Data(), left.Data(), count, right.Data(), rows);
        EXPECT_EQ(result.Elements(), ReferenceRows(columns, multiplicand, multiplier)) << what();
        EXPECT_TRUE(result.SentinelsKept()) << what() << ": an element outside the columns written";
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(TKernelTableTest, WriteDecimalMatchesTheReference) {
  const TKernelTable& table = kernels::Active();
  std::mt19937_64 random = Operands(4);
  for (std::size_t count = 0; count <= kLongestCount; ++count) {
    for (const Pattern pattern : kPatterns) {
      const std::vector<Int64> digits = Elements(pattern, count, random);
      SCOPED_TRACE(Case(table, "writeDecimal", count) + ", digits " + NameOf(pattern));
      std::string expected(count, '0');
      for (std::size_t i = 0; i < count; ++i) {
        expected[count - 1 - i] = static_cast<char>('0' + digits[i]);
      }
      const std::string guard(kGuard, kSentinelCharacter);
      std::string text = guard + std::string(count, kSentinelCharacter) + guard;
      table.writeDecimal(text.data() + kGuard, digits.data(), count);
      EXPECT_EQ(text, guard + expected + guard);
      if (HasFailure()) return;
    }
  }
}

TEST_F(TCarryLookaheadTest, MatchesARippleOfCarriesAtEveryWidth) {
  std::mt19937_64 random = Operands(5);
  for (unsigned width = 1; width <= 64; ++width) {
    const std::uint64_t columns = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    // Random columns (none both generates and propagates), every column
    // propagating, and the top one generating.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> cases = {
        {0, columns}, {std::uint64_t{1} << (width - 1), 0}, {0, 0}};
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t g = random() & columns;
      cases.emplace_back(g, random() & columns & ~g);
    }
    for (const auto& [g, p] : cases) {
      for (const std::uint64_t carryIn : {0u, 1u}) {
        SCOPED_TRACE("width " + std::to_string(width) + ", g " + std::to_string(g) + ", p " +
                     std::to_string(p) + ", carry " + std::to_string(carryIn));
        std::uint64_t carry = carryIn;
        const kernels::TCarries carries = width == 64 ? kernels::Lookahead64(g, p, carry)
                                                      : kernels::Lookahead(g, p, width, carry);
        const TRipple expected = Ripple(g, p, width, carryIn);
        EXPECT_EQ(carries.in, expected.carries.in);
        EXPECT_EQ(carries.wraps, expected.carries.wraps);
        EXPECT_EQ(carry, expected.carry);
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(TCarryLookaheadTest, RefusesSixtyFourColumnsItCannotShiftOut) {
#if defined(NDEBUG)
  GTEST_SKIP() << "the bound is checked by assert, which this build leaves out";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::uint64_t carry = 0;
  EXPECT_DEATH(kernels::Lookahead(0, 0, 64, carry), "width < 64");
#endif
}
