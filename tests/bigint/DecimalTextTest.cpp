// SPDX-License-Identifier: MIT
// The decimal text of an integer.
#include <limits>
#include <string>

#include "IntegerTestSupport.h"

namespace {

using TIntegerToDecimalStringTest = TKernelVariantTest;

}  // namespace

// Each text is loaded and converted back, so the text must come out exactly as it went in. The
// texts cover zero, signs, inner zeros, a 3001-digit value and 10^2000, whose digits are all zero
// after the leading 1.
TEST_F(TIntegerToDecimalStringTest, WritesEveryDigitMostSignificantFirst) {
  const std::string longValue = PatternDigits(3001, 6);
  const std::string powerOfTen = "1" + std::string(2000, '0');
  const std::string texts[] = {"0",       "7",
                               "-7",      "10",
                               "-10",     "1000",
                               "1018879", "-1000000000000000000000",
                               longValue, "-" + longValue,
                               powerOfTen};
  for (const std::string& text : texts) {
    // Only the first 30 characters are traced, since the long texts run to thousands of digits.
    SCOPED_TRACE(text.substr(0, 30));
    TInteger value;
    Load(value, text);
    EXPECT_EQ(value.ToDecimalString(), text);
    // A second conversion gives the same text; the value stays.
    EXPECT_EQ(value.ToDecimalString(), text);
    // Two conversions must leave the digits unchanged, so conversion works on a copy or restores
    // what it uses.
    EXPECT_TRUE(Holds(value, text));
  }
}

// Int64 min has magnitude 9223372036854775808, one more than max, so it cannot be negated within
// Int64 and is the hardest case for AssignInt64.
TEST_F(TIntegerToDecimalStringTest, WritesInt64ExtremesSetByAssignInt64) {
  TInteger value;
  value.AssignInt64(std::numeric_limits<Int64>::max());
  EXPECT_EQ(value.ToDecimalString(), "9223372036854775807");
  EXPECT_TRUE(Holds(value, "9223372036854775807"));
  value.AssignInt64(std::numeric_limits<Int64>::min());
  EXPECT_EQ(value.ToDecimalString(), "-9223372036854775808");
  EXPECT_TRUE(Holds(value, "-9223372036854775808"));
}

// Zero stored with sign 1 or -1 must print "0", never "-0".
TEST_F(TIntegerToDecimalStringTest, ZeroWithASignIsStillZero) {
  for (Integer sign : {1, -1}) {
    SCOPED_TRACE(sign);
    TInteger value;
    LoadElements(value, sign, {0});
    EXPECT_EQ(value.ToDecimalString(), "0");
    // Apart from an empty array the object is not touched.
    EXPECT_EQ(value.Sign, sign);
    // A single zero element with a sign is left as it is, length 1 included.
    EXPECT_EQ(value.Digits.Length(), 1u);
  }
}

// Unlike a signed zero, an empty digit array is rewritten by the conversion into sign 0 with one
// zero element.
TEST_F(TIntegerToDecimalStringTest, EmptyArrayGivesZeroAndBecomesZero) {
  TInteger value;
  LoadElements(value, -1, {});
  EXPECT_EQ(value.ToDecimalString(), "0");
  EXPECT_TRUE(HoldsElements(value, 0, {0}));
}
