// SPDX-License-Identifier: MIT
// Every operation that takes an integer operand, given its own object.
#include <functional>
#include <string>
#include <vector>

#include "IntegerTestSupport.h"

namespace {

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

struct Operation {
  const char* name;
  std::function<void(TInteger&)> apply;
  std::function<std::string(const Value&)> expected;
};

}  // namespace

TEST(TIntegerAliasingTest, EveryOperationAcceptsItsOwnObject) {
  const Operation operations[] = {
      {"a.Add(a)", [](TInteger& a) { a.Add(a); }, [](const Value& v) { return v.doubled; }},
      {"a.Subtract(a)", [](TInteger& a) { a.Subtract(a); },
       [](const Value&) { return std::string("0"); }},
      {"a.Multiply(a)", [](TInteger& a) { a.Multiply(a); },
       [](const Value& v) { return v.squared; }},
      {"a.AddMagnitudes(a)", [](TInteger& a) { a.AddMagnitudes(a); },
       [](const Value& v) { return v.doubled; }},
      {"a.SubtractMagnitudes(a)", [](TInteger& a) { a.SubtractMagnitudes(a); },
       [](const Value&) { return std::string("0"); }},
      {"a.Assign(a)", [](TInteger& a) { a.Assign(a); }, [](const Value& v) { return v.text; }},
  };
  for (const Operation& operation : operations) {
    for (const Value& value : kValues) {
      SCOPED_TRACE(std::string(operation.name) + " with a = " + value.text);
      TInteger a;
      Load(a, value.text);
      operation.apply(a);
      EXPECT_TRUE(Holds(a, operation.expected(value)));
    }
  }
}

TEST(TIntegerAliasingTest, ComparingWithItselfGivesEqual) {
  for (const Value& value : kValues) {
    SCOPED_TRACE(value.text);
    TInteger a;
    Load(a, value.text);
    EXPECT_EQ(a.CompareMagnitude(a), 0);
    EXPECT_TRUE(Holds(a, value.text));
  }
}
