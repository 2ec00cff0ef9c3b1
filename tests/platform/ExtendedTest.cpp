// SPDX-License-Identifier: MIT
// Extended: the 64-bit significand, the exceptions of ExtSqrt, ExtDivide and
// ExtLog10, and ExtTrunc and ExtRound up to the ends of Int64.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/Exceptions.h"
#include "platform/Extended.h"

namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kTwoTo62 = 4611686018427387904.0L;
constexpr Extended kTwoTo63 = 9223372036854775808.0L;
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();

// The run-time library's exception that a call raises, or "nothing".
template <class Call>
std::string RaisedBy(Call call) {
  try {
    call();
  } catch (const EInvalidOp&) {
    return "EInvalidOp";
  } catch (const EZeroDivide&) {
    return "EZeroDivide";
  }
  return "nothing";
}

struct ArgumentCase {
  const char* name;
  Extended x;
  const char* raised;
};

TEST(ExtSqrtTest, RaisesInvalidOpBelowZeroAndForNaN) {
  const ArgumentCase table[] = {
      {"-1", -1, "EInvalidOp"},
      {"smallest negative", -std::numeric_limits<Extended>::denorm_min(), "EInvalidOp"},
      {"-infinity", -kInfinity, "EInvalidOp"},
      {"NaN", kNaN, "EInvalidOp"},
      // -0 is not below zero: its root is -0.
      {"-0", -0.0L, "nothing"},
      {"0", 0, "nothing"},
      {"infinity", kInfinity, "nothing"},
  };
  for (const ArgumentCase& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedBy([&row] { ExtSqrt(row.x); }), row.raised);
  }
  // The root of a square is exact, up to the largest square the run accepts.
  EXPECT_EQ(ExtSqrt(2147395600.0L), 46340.0L);
}

TEST(ExtLog10Test, RaisesZeroDivideAtZeroAndInvalidOpBelowIt) {
  const ArgumentCase table[] = {
      {"0", 0, "EZeroDivide"},
      {"-0", -0.0L, "EZeroDivide"},
      {"-1", -1, "EInvalidOp"},
      {"-infinity", -kInfinity, "EInvalidOp"},
      {"NaN", kNaN, "EInvalidOp"},
      {"1", 1, "nothing"},
      {"infinity", kInfinity, "nothing"},
  };
  for (const ArgumentCase& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedBy([&row] { ExtLog10(row.x); }), row.raised);
  }
  EXPECT_EQ(ExtLog10(10), 1.0L);
}

struct DivisionCase {
  const char* name;
  Extended dividend;
  Extended divisor;
  const char* raised;
};

TEST(ExtDivideTest, RaisesZeroDivideForZeroDivisorAndInvalidOpForZeroByZero) {
  const DivisionCase table[] = {
      {"1/0", 1, 0, "EZeroDivide"},
      {"-1/0", -1, 0, "EZeroDivide"},
      {"1/-0", 1, -0.0L, "EZeroDivide"},
      {"smallest/0", std::numeric_limits<Extended>::denorm_min(), 0, "EZeroDivide"},
      {"0/0", 0, 0, "EInvalidOp"},
      {"-0/0", -0.0L, 0, "EInvalidOp"},
      {"0/-0", 0, -0.0L, "EInvalidOp"},
      {"NaN/0", kNaN, 0, "EInvalidOp"},
      {"0/1", 0, 1, "nothing"},
  };
  for (const DivisionCase& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedBy([&row] { ExtDivide(row.dividend, row.divisor); }), row.raised);
  }
  EXPECT_EQ(ExtDivide(1, 4), 0.25L);
}

struct IntegerCase {
  const char* name;
  Extended x;
  Int64 value;
};

// Outside [-2^63, 2^63) no Int64 holds the result. Between 2^63 and 2^64 the
// Extended values are 2 apart, so -2^63 - 2 is the next one below -2^63.
const ArgumentCase kOutsideInt64[] = {
    {"2^63", kTwoTo63, "EInvalidOp"},        {"-2^63 - 2", -kTwoTo63 - 2, "EInvalidOp"},
    {"2^64", 2 * kTwoTo63, "EInvalidOp"},    {"infinity", kInfinity, "EInvalidOp"},
    {"-infinity", -kInfinity, "EInvalidOp"}, {"NaN", kNaN, "EInvalidOp"},
};

TEST(ExtTruncTest, TruncatesTowardZeroOverWholeInt64) {
  const IntegerCase table[] = {
      {"2.9", 2.9L, 2},
      {"-2.9", -2.9L, -2},
      {"-0.5", -0.5L, 0},
      {"2^62 - 0.25", kTwoTo62 - 0.25L, 4611686018427387903},
      {"2^63 - 1", kTwoTo63 - 1, kInt64Max},
      {"-2^63", -kTwoTo63, kInt64Min},
  };
  for (const IntegerCase& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExtTrunc(row.x), row.value);
  }
  for (const ArgumentCase& row : kOutsideInt64) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedBy([&row] { ExtTrunc(row.x); }), row.raised);
  }
}

TEST(ExtRoundTest, RoundsTiesToEvenOverWholeInt64) {
  const IntegerCase table[] = {
      {"0.5", 0.5L, 0},
      {"1.5", 1.5L, 2},
      {"2.5", 2.5L, 2},
      {"3.5", 3.5L, 4},
      {"-0.5", -0.5L, 0},
      {"-1.5", -1.5L, -2},
      {"-2.5", -2.5L, -2},
      {"2.4999", 2.4999L, 2},
      {"-2.5001", -2.5001L, -3},
      // Ties among values that need all 64 bits of the significand.
      {"2^62 - 0.5", kTwoTo62 - 0.5L, 4611686018427387904},
      {"2^62 - 1.5", kTwoTo62 - 1.5L, 4611686018427387902},
      {"2^63 - 1", kTwoTo63 - 1, kInt64Max},
      {"-2^63", -kTwoTo63, kInt64Min},
  };
  for (const IntegerCase& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ExtRound(row.x), row.value);
  }
  for (const ArgumentCase& row : kOutsideInt64) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedBy([&row] { ExtRound(row.x); }), row.raised);
  }
}

// The static assertions see the type; this sees the arithmetic as it runs,
// which x87 precision control set to 53 bits would shorten. volatile keeps
// the compiler from folding the sums.
TEST(ExtendedTest, CalculatesWithSixtyFourBitSignificand) {
  volatile Extended one = 1;
  volatile Extended twoTo63 = kTwoTo63;
  EXPECT_EQ(twoTo63 + one - twoTo63, 1.0L);
  EXPECT_NE(one + 0x1p-63L, 1.0L);
  // 1 + 2^-64 is the tie between 1 and 1 + 2^-63 and rounds to the even one.
  EXPECT_EQ(one + 0x1p-64L, 1.0L);
  volatile std::uint64_t largest = UINT64_MAX;
  EXPECT_EQ(static_cast<std::uint64_t>(static_cast<Extended>(largest)), UINT64_MAX);
}

}  // namespace
