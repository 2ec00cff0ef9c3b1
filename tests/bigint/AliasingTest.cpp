// SPDX-License-Identifier: MIT
// Every operation that takes an integer operand, given its own object.
#include <string>
#include <vector>

#include "IntegerTestSupport.h"
#include "OperationTable.h"

namespace {

// A test value with the decimal text of its double and of its square, the results that an
// operation given its own object can produce.
struct Value {
  std::string text;
  std::string doubled;
  std::string squared;
};

// Squares and doubles computed independently (exact integer arithmetic).
const Value kValues[] = {
    {"0", "0", "0"},
    {"7", "14", "49"},
    {"-7", "-14", "49"},
    {"99999", "199998", "9999800001"},
    {"-99999", "-199998", "9999800001"},
    {"5000", "10000", "25000000"},
    {"-987654321987654321", "-1975308643975308642", "975461059740893157555403139789971041"},
    {"10000000000000000000000000", "20000000000000000000000000", "1" + std::string(50, '0')},
};

// Picks the expected text by the operation's own-result kind; for "-7", kDoubled gives "-14",
// kSquared "49", kZero "0" and kUnchanged "-7". The final empty string is reached only for a value
// outside the four listed kinds.
std::string OwnResultOf(const Value& value, OwnResult own) {
  switch (own) {
    case OwnResult::kDoubled:
      return value.doubled;
    case OwnResult::kZero:
      return "0";
    case OwnResult::kSquared:
      return value.squared;
    case OwnResult::kUnchanged:
      return value.text;
  }
  return "";
}

using TIntegerAliasingTest = TKernelVariantTest;

}  // namespace

// Every operation runs with a as both self and operand, so one that overwrites self while still
// reading the operand ends on a wrong value.
TEST_F(TIntegerAliasingTest, EveryOperationAcceptsItsOwnObject) {
  for (const Operation* operation : Operations()) {
    for (const Value& value : kValues) {
      SCOPED_TRACE("a." + std::string(operation->name) + "(a) with a = " + value.text);
      TInteger a;
      Load(a, value.text);
      (a.*operation->apply)(a);
      EXPECT_TRUE(Holds(a, OwnResultOf(value, operation->own)));
    }
  }
}

TEST_F(TIntegerAliasingTest, ComparingWithItselfGivesEqual) {
  for (const Value& value : kValues) {
    SCOPED_TRACE(value.text);
    TInteger a;
    Load(a, value.text);
    // An equal magnitude gives 0, and the next check makes sure the comparison changed nothing.
    EXPECT_EQ(a.CompareMagnitude(a), 0);
    EXPECT_TRUE(Holds(a, value.text));
  }
}
