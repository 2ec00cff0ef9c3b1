// SPDX-License-Identifier: MIT
// Creating, setting, normalizing, negating and copying integers.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "IntegerTestSupport.h"

namespace {

// The bounds of Int64. The magnitude of kInt64Min is one more than kInt64Max, so the two rows that
// use them differ in the lowest digit only.
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();

// One row per 64-bit value: the sign it must get (-1, 0 or 1) and its magnitude, one decimal digit
// per element, least significant first.
struct AssignRow {
  const char* name;
  Int64 value;
  Integer sign;
  std::vector<Int64> elements;
};

const std::vector<AssignRow>& AssignRows() {
  // For example, 123 is laid out as {3, 2, 1} and 10 as {0, 1}. Zero is the single element {0}
  // with sign 0, never an empty array.
  static const std::vector<AssignRow> rows = {
      {"0", 0, 0, {0}},
      {"1", 1, 1, {1}},
      {"9", 9, 1, {9}},
      {"-9", -9, -1, {9}},
      {"10", 10, 1, {0, 1}},
      {"-10", -10, -1, {0, 1}},
      {"123", 123, 1, {3, 2, 1}},
      {"1018879", 1018879, 1, {9, 7, 8, 8, 1, 0, 1}},
      {"-4294967296", -4294967296, -1, {6, 9, 2, 7, 6, 9, 4, 9, 2, 4}},
      {"INT64_MAX", kInt64Max, 1, {7, 0, 8, 5, 7, 7, 4, 5, 8, 6, 3, 0, 2, 7, 3, 3, 2, 2, 9}},
      {"INT64_MIN", kInt64Min, -1, {8, 0, 8, 5, 7, 7, 4, 5, 8, 6, 3, 0, 2, 7, 3, 3, 2, 2, 9}},
  };
  return rows;
}

std::string Negative(const std::string& magnitude) {
  return std::string("-").append(magnitude);
}

// The previous values an object may hold when it is set: zero and 40 elements.
void LoadPrevious(TInteger& target, int which) {
  // 0 selects a zero; any other value selects a long negative value. Setting a short value over
  // the long one must drop its extra elements and its negative sign.
  if (which == 0) {
    target.SetZero();
  } else {
    Load(target, Negative(PatternDigits(40, 1)));
  }
}

using TIntegerCreateTest = TKernelVariantTest;
using TIntegerAssignTest = TKernelVariantTest;
using TIntegerSetZeroTest = TKernelVariantTest;
using TIntegerNormalizeTest = TKernelVariantTest;
using TIntegerNegateTest = TKernelVariantTest;
using TIntegerIsZeroTest = TKernelVariantTest;

}  // namespace

// A default-constructed object is already normalized: one zero element, sign 0, radix 10, one
// digit per element.
TEST_F(TIntegerCreateTest, StartsAsNormalizedZero) {
  TInteger value;
  EXPECT_TRUE(HoldsElements(value, 0, {0}));
  EXPECT_EQ(value.Radix, 10);
  EXPECT_TRUE(value.IsZero());
  EXPECT_EQ(value.DigitsPerElement(), 1);
  EXPECT_EQ(DefaultRadix, 10);
  EXPECT_EQ(DefaultDigitsPerElement, 1);
}

// Both ways of setting a 64-bit value, over zero and over a long value.
TEST_F(TIntegerAssignTest, LaysOutDigitsLeastSignificantFirst) {
  // The lambdas capture nothing, so they convert to plain function pointers and both setters fit
  // in one table.
  struct Assignment {
    const char* name;
    void (*assign)(TInteger& target, Int64 value);
  };
  const Assignment assignments[] = {
      {"AssignInt64", [](TInteger& target, Int64 value) { target.AssignInt64(value); }},
      {"AssignSmall", [](TInteger& target, Int64 value) { target.AssignSmall(value); }},
  };
  for (const Assignment& assignment : assignments) {
    for (const AssignRow& row : AssignRows()) {
      // Every row is set over both earlier states, so a value must come out the same whether the
      // storage has to grow or shrink.
      for (int previous = 0; previous < 2; ++previous) {
        SCOPED_TRACE(std::string(assignment.name) + "(" + row.name + ")" +
                     (previous ? " over 40 elements" : " over zero"));
        TInteger value;
        LoadPrevious(value, previous);
        assignment.assign(value, row.value);
        EXPECT_TRUE(HoldsElements(value, row.sign, row.elements));
      }
    }
  }
}

TEST_F(TIntegerSetZeroTest, ClearsLongNegativeValue) {
  TInteger value;
  Load(value, Negative(PatternDigits(40, 2)));
  value.SetZero();
  EXPECT_TRUE(HoldsElements(value, 0, {0}));
}

TEST_F(TIntegerNormalizeTest, DropsHighZerosAndGivesZeroSignZero) {
  struct Row {
    const char* name;
    Integer inputSign;
    std::vector<Int64> input;
    Integer sign;
    std::vector<Int64> elements;
  };
  // An empty input and an all-zero input both become the single element {0} with sign 0. Zeros
  // below the top, as in (0, 5) or (7, 0, 2), are kept.
  const Row rows[] = {
      {"+(3, 0, 0)", 1, {3, 0, 0}, 1, {3}},
      {"-(7, 0, 2, 0)", -1, {7, 0, 2, 0}, -1, {7, 0, 2}},
      {"-(0, 0, 0)", -1, {0, 0, 0}, 0, {0}},
      {"+(0)", 1, {0}, 0, {0}},
      {"+()", 1, {}, 0, {0}},
      {"+(0, 5)", 1, {0, 5}, 1, {0, 5}},
      {"-(4)", -1, {4}, -1, {4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TInteger value;
    LoadElements(value, row.inputSign, row.input);
    value.Normalize();
    EXPECT_TRUE(HoldsElements(value, row.sign, row.elements));
  }
}

TEST_F(TIntegerNormalizeTest, NeverInventsASign) {
  // (5) with Sign 0 is outside the normalized form; Normalize only ever
  // clears a sign, so the object keeps Sign 0.
  TInteger value;
  LoadElements(value, 0, {5, 0});
  value.Normalize();
  EXPECT_EQ(value.Sign, 0);
  ASSERT_EQ(value.Digits.Length(), 1u);
  EXPECT_EQ(value.Digits[0], 5);
}

// -40 is held as {0, 4}, so negating changes the sign and leaves the elements alone. Zero keeps
// sign 0.
TEST_F(TIntegerNegateTest, FlipsSignAndKeepsElements) {
  TInteger value;
  value.AssignInt64(-40);
  value.Negate();
  EXPECT_TRUE(HoldsElements(value, 1, {0, 4}));
  value.Negate();
  EXPECT_TRUE(HoldsElements(value, -1, {0, 4}));

  TInteger zero;
  zero.Negate();
  EXPECT_TRUE(HoldsElements(zero, 0, {0}));
}

// The targets and sources range from zero to 300 digits, so the copy has to grow as well as shrink
// its elements.
TEST_F(TIntegerAssignTest, CopiesValueAndLeavesSource) {
  const std::string longValue = PatternDigits(300, 3);
  const std::string shortValues[] = {"-40", "0", "7", Negative(PatternDigits(25, 4))};
  for (const std::string& target : {std::string("0"), std::string("-40"), longValue}) {
    for (const std::string& source :
         {shortValues[0], shortValues[1], shortValues[2], shortValues[3], longValue}) {
      SCOPED_TRACE(source + " into " + target);
      TInteger copy;
      TInteger original;
      Load(copy, target);
      Load(original, source);
      copy.Assign(original);
      EXPECT_TRUE(Holds(copy, source));
      EXPECT_TRUE(Holds(original, source));
      // The copy has its own elements: changing it leaves the source alone.
      copy.AddInt64(1);
      EXPECT_TRUE(Holds(original, source));
    }
  }
}

// A result handed back by value: short values live inside the object, long
// ones in an array of their own, and the source is left a normalized zero.
TEST_F(TIntegerAssignTest, MovesValueAndLeavesSourceZero) {
  for (const std::string& value : {std::string("-40"), std::string("0"), PatternDigits(20, 3),
                                   Negative(PatternDigits(300, 4))}) {
    SCOPED_TRACE(value);
    TInteger source;
    Load(source, value);
    // The source's element pointer is recorded before the move so the test can check that a long
    // value's array passes to the new object.
    const Int64* elements = source.Digits.Data();
    TInteger moved(std::move(source));
    EXPECT_TRUE(Holds(moved, value));
    EXPECT_TRUE(Holds(source, "0"));  // NOLINT(bugprone-use-after-move): its state is defined
    // A long value keeps its array; the source gets one of its own.
    if (value.size() > 25) {
      EXPECT_EQ(moved.Digits.Data(), elements);
    }
    // The source and the moved object never share storage, so AddInt64 on the source cannot change
    // the moved value.
    EXPECT_NE(source.Digits.Data(), moved.Digits.Data());
    source.AddInt64(5);
    EXPECT_TRUE(Holds(moved, value));
  }
}

// A source with zeros on top, {3, 0, 0}. The copy comes out normalized as {3}, while the source
// keeps its three elements, so Assign does not normalize its source in place.
TEST_F(TIntegerAssignTest, NormalizesTheCopyOfARawSource) {
  TInteger source;
  LoadElements(source, 1, {3, 0, 0});
  TInteger copy;
  copy.Assign(source);
  EXPECT_TRUE(HoldsElements(copy, 1, {3}));
  EXPECT_EQ(source.Digits.Length(), 3u);
}

// Self-assignment, from zero to a 500-digit value, must leave the value unchanged.
TEST_F(TIntegerAssignTest, AssigningItselfChangesNothing) {
  for (const std::string& text : {std::string("0"), std::string("-40"), PatternDigits(500, 5)}) {
    SCOPED_TRACE(text);
    TInteger value;
    Load(value, text);
    value.Assign(value);
    EXPECT_TRUE(Holds(value, text));
  }
}

// Only the top element decides. {0} counts as zero whatever the sign, while {0, 0, 0, 1} is not
// zero even though its low elements are.
TEST_F(TIntegerIsZeroTest, LooksAtTheTopElementOnly) {
  struct Row {
    const char* name;
    Integer sign;
    std::vector<Int64> elements;
    bool zero;
  };
  const Row rows[] = {
      {"0", 0, {0}, true},
      {"zero with Sign +1", 1, {0}, true},
      {"zero with Sign -1", -1, {0}, true},
      {"1", 1, {1}, false},
      {"-1", -1, {1}, false},
      {"10", 1, {0, 1}, false},
      {"-1000", -1, {0, 0, 0, 1}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TInteger value;
    LoadElements(value, row.sign, row.elements);
    EXPECT_EQ(value.IsZero(), row.zero);
  }
}
