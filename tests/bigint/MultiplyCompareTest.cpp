// SPDX-License-Identifier: MIT
// Multiplication and comparison.
#include <limits>
#include <string>
#include <vector>

#include "IntegerTestSupport.h"

namespace {

// The bounds of Int64, used in the rows below; the magnitude of the lowest value, 2^63, is one
// more than the highest value.
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();

using TIntegerMultiplyTest = TKernelVariantTest;
using TIntegerMultiplyInt64Test = TKernelVariantTest;
using TIntegerCompareMagnitudeTest = TKernelVariantTest;
using TIntegerCompareInt64Test = TKernelVariantTest;

}  // namespace

TEST_F(TIntegerMultiplyTest, MultipliesSignsAndMagnitudes) {
  // Thirty nines is 10^30 - 1. Its square is 10^60 - 2·10^30 + 1, which is 29 nines, an 8, 29
  // zeros and a 1, so the product carries through every digit.
  const std::string nines(30, '9');
  // Zero on either side gives "0" with no sign, even when the other factor is negative; the sign
  // of each other row is the product of the two signs.
  const BinaryRow rows[] = {
      {"0", "5", "0"},
      {"5", "0", "0"},
      {"0", "0", "0"},
      {"-7", "0", "0"},
      {"0", "-7", "0"},
      {"-3", "-4", "12"},
      {"-3", "4", "-12"},
      {"3", "-4", "-12"},
      {"10", "10", "100"},
      {"99", "99", "9801"},
      {"99999", "99999", "9999800001"},
      {"1", "-123", "-123"},
      {"-1", "-123", "123"},
      {"123456789012345678901234567890", "7", "864197523086419752308641975230"},
      {"7", "123456789012345678901234567890", "864197523086419752308641975230"},
      {"-7", "123456789012345678901234567890", "-864197523086419752308641975230"},
      {nines, nines, "999999999999999999999999999998000000000000000000000000000001"},
      {"100000000000000000000", "100000000000000000000", "1" + std::string(40, '0')},
  };
  for (const BinaryRow& row : rows) ExpectRow(&TInteger::Multiply, "*", row);
}

// 4294967295 and 4294967296 are 2^32 - 1 and 2^32. For example, 123·2^32 = 528280977408, and one
// factor less gives 528280977408 - 123 = 528280977285.
TEST_F(TIntegerMultiplyInt64Test, MultipliesOnBothSidesOfTwoTo32) {
  // -123·kInt64Min is 123·2^63 = 1134474760533137424384, and -1·kInt64Min is 2^63. Neither fits in
  // an Int64, so the operand's magnitude must be taken without negating it in 64 bits.
  const Int64Row rows[] = {
      {"123", 0, "0"},
      {"0", -5, "0"},
      {"0", kInt64Min, "0"},
      {"123", 1, "123"},
      {"123", -1, "-123"},
      {"-123", -1, "123"},
      {"123", 4294967295, "528280977285"},
      {"123", 4294967296, "528280977408"},
      {"123", -4294967295, "-528280977285"},
      {"123", -4294967296, "-528280977408"},
      {"9", 4294967295, "38654705655"},
      {"-123", kInt64Min, "1134474760533137424384"},
      {"123", kInt64Max, "1134474760533137424261"},
      {"-1", kInt64Min, "9223372036854775808"},
      {"1" + std::string(40, '0'), 4294967295, "4294967295" + std::string(40, '0')},
  };
  for (const Int64Row& row : rows) ExpectRow(&TInteger::MultiplyInt64, "*", row);
}

// CompareMagnitude returns -1, 0 or 1 for |left| against |right|, so "-900" is above "123" and "0"
// is below "-5".
TEST_F(TIntegerCompareMagnitudeTest, OrdersMagnitudesIgnoringSign) {
  // Putting "2" and "1" in front of the same text gives two equally long values that differ only
  // in their top digit, so the comparison must reach the most significant element.
  const std::string longValue = PatternDigits(200, 8);
  struct Row {
    std::string left;
    std::string right;
    Integer order;
  };
  const Row rows[] = {
      {"0", "0", 0},
      {"-7", "7", 0},
      {"7", "-7", 0},
      {"100", "99", 1},
      {"99", "100", -1},
      {"123", "124", -1},
      {"124", "123", 1},
      {"0", "-5", -1},
      {"-5", "0", 1},
      {"-900", "123", 1},
      {"321", "-123", 1},
      {longValue, "-" + longValue, 0},
      {"2" + longValue, "1" + longValue, 1},
  };
  for (const Row& row : rows) {
    // Only the first 25 characters go into the trace, which keeps the 200-digit rows readable.
    SCOPED_TRACE(row.left.substr(0, 25) + " <=> " + row.right.substr(0, 25));
    TInteger left;
    TInteger right;
    Load(left, row.left);
    Load(right, row.right);
    EXPECT_EQ(left.CompareMagnitude(right), row.order);
    // Comparing must leave both operands holding their loaded values.
    EXPECT_TRUE(Holds(left, row.left));
    EXPECT_TRUE(Holds(right, row.right));
  }
}

// CompareInt64 orders by signed value, so "-5" against 3 gives -1 even though |-5| > |3|.
TEST_F(TIntegerCompareInt64Test, OrdersSignedValues) {
  struct Row {
    std::string left;
    Int64 value;
    Integer order;
  };
  // 9223372036854775808 is one above kInt64Max and -9223372036854775809 is one below kInt64Min.
  // For these the integer is out of Int64 range by a single unit. "-9223372036854775807" against
  // kInt64Min gives 1, because the lowest Int64 is the smaller of the two.
  const Row rows[] = {
      {"0", 0, 0},
      {"-5", 3, -1},
      {"5", -3, 1},
      {"-5", -3, -1},
      {"-3", -5, 1},
      {"0", -1, 1},
      {"0", 1, -1},
      {"5", 5, 0},
      {"123", 124, -1},
      {"10000000000000000000", kInt64Max, 1},
      {"-10000000000000000000", kInt64Min, -1},
      {"-9223372036854775808", kInt64Min, 0},
      {"9223372036854775807", kInt64Max, 0},
      {"9223372036854775808", kInt64Max, 1},
      {"9223372036854775806", kInt64Max, -1},
      {"-9223372036854775809", kInt64Min, -1},
      {"-9223372036854775807", kInt64Min, 1},
      {"1", kInt64Min, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.left + " <=> " + std::to_string(row.value));
    TInteger left;
    Load(left, row.left);
    EXPECT_EQ(left.CompareInt64(row.value), row.order);
    EXPECT_TRUE(Holds(left, row.left));
  }
}
