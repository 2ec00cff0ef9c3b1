// SPDX-License-Identifier: MIT
// Signed addition and subtraction and their two magnitude steps.
#include <limits>
#include <string>
#include <vector>

#include "IntegerTestSupport.h"

namespace {

struct BinaryRow {
  std::string left;
  std::string right;
  std::string result;
};

const std::string kLong = PatternDigits(120, 7);

// left + right = result.
const std::vector<BinaryRow>& SumRows() {
  static const std::vector<BinaryRow> rows = {
      {"999", "1", "1000"},
      {"-999", "-1", "-1000"},
      {"12", "34", "46"},
      {"5", "1234", "1239"},
      {"1234", "5", "1239"},
      {"95", "9905", "10000"},
      {"9999999999999999999999", "1", "10000000000000000000000"},
      {"1", "9999999999999999999999", "10000000000000000000000"},
      {"7", "-7", "0"},
      {"-7", "7", "0"},
      {kLong, "-" + kLong, "0"},
      {"0", "0", "0"},
      {"0", "7", "7"},
      {"7", "0", "7"},
      {"0", "-5", "-5"},
      {"-5", "0", "-5"},
      {"1000", "-1", "999"},
      {"-1", "1000", "999"},
      {"1", "-1000", "-999"},
      {"-1000", "1", "-999"},
      {"1000", "-999", "1"},
      {"-1000", "999", "-1"},
      {"10000000000000000000000", "-1", "9999999999999999999999"},
      {"-5", "1234", "1229"},
      {"1234", "-5", "1229"},
      {"100200300", "-100200299", "1"},
      {"100000000000000000001", "-2", "99999999999999999999"},
      {"-50000", "-50000", "-100000"},
  };
  return rows;
}

std::string Negated(const std::string& text) {
  if (text == "0") return text;
  return text.front() == '-' ? text.substr(1) : "-" + text;
}

}  // namespace

TEST(TIntegerAddTest, AddsEverySignCombination) {
  for (const BinaryRow& row : SumRows()) {
    SCOPED_TRACE(row.left.substr(0, 25) + " + " + row.right.substr(0, 25));
    TInteger sum;
    TInteger addend;
    Load(sum, row.left);
    Load(addend, row.right);
    sum.Add(addend);
    EXPECT_TRUE(Holds(sum, row.result));
    EXPECT_TRUE(Holds(addend, row.right));
  }
}

TEST(TIntegerSubtractTest, SubtractsEverySignCombination) {
  // left - (-right) = left + right, so the sums double as differences.
  std::vector<BinaryRow> rows = {
      {"0", "5", "-5"},  {"-5", "-5", "0"},  {"5", "3", "2"},      {"5", "-3", "8"},
      {"-5", "3", "-8"}, {"-5", "-3", "-2"}, {"3", "5", "-2"},     {"-3", "-5", "2"},
      {"0", "0", "0"},   {"5", "0", "5"},    {"1000", "1", "999"},
  };
  for (const BinaryRow& sum : SumRows()) rows.push_back({sum.left, Negated(sum.right), sum.result});
  for (const BinaryRow& row : rows) {
    SCOPED_TRACE(row.left.substr(0, 25) + " - " + row.right.substr(0, 25));
    TInteger difference;
    TInteger subtrahend;
    Load(difference, row.left);
    Load(subtrahend, row.right);
    difference.Subtract(subtrahend);
    EXPECT_TRUE(Holds(difference, row.result));
    // The operand is negated for no moment that shows: it keeps its Sign.
    EXPECT_TRUE(Holds(subtrahend, row.right));
  }
}

TEST(TIntegerAddMagnitudesTest, AddsMagnitudesAndKeepsOwnSign) {
  const BinaryRow rows[] = {
      {"999", "1", "1000"},   {"-999", "-1", "-1000"}, {"-5", "1234", "-1239"},
      {"5", "-1234", "1239"}, {"12", "34", "46"},      {"0", "0", "0"},
      {"7", "0", "7"},        {"-7", "0", "-7"},
  };
  for (const BinaryRow& row : rows) {
    SCOPED_TRACE(row.left + " |+| " + row.right);
    TInteger sum;
    TInteger addend;
    Load(sum, row.left);
    Load(addend, row.right);
    sum.AddMagnitudes(addend);
    EXPECT_TRUE(Holds(sum, row.result));
    EXPECT_TRUE(Holds(addend, row.right));
  }
}

TEST(TIntegerSubtractMagnitudesTest, TakesSignOfTheLargerMagnitude) {
  const BinaryRow rows[] = {
      {"1000", "-1", "999"},   {"-1", "1000", "999"},  {"1", "-1000", "-999"},
      {"-1234", "5", "-1229"}, {"1234", "-1234", "0"}, {"5", "0", "5"},
      {"0", "-5", "-5"},       {"0", "5", "5"},
  };
  for (const BinaryRow& row : rows) {
    SCOPED_TRACE(row.left + " |-| " + row.right);
    TInteger difference;
    TInteger operand;
    Load(difference, row.left);
    Load(operand, row.right);
    difference.SubtractMagnitudes(operand);
    EXPECT_TRUE(Holds(difference, row.result));
    EXPECT_TRUE(Holds(operand, row.right));
  }
}

TEST(TIntegerAddInt64Test, AddsEveryInt64Exactly) {
  struct Row {
    std::string left;
    Int64 value;
    std::string result;
  };
  constexpr Int64 kMax = std::numeric_limits<Int64>::max();
  constexpr Int64 kMin = std::numeric_limits<Int64>::min();
  const Row rows[] = {
      {"1000", 0, "1000"},
      {"0", 0, "0"},
      {"1000", -1, "999"},
      {"0", kMax, "9223372036854775807"},
      {"0", kMin, "-9223372036854775808"},
      {"1", kMax, "9223372036854775808"},
      {"-1", kMin, "-9223372036854775809"},
      {"9223372036854775808", kMin, "0"},
      {"-9223372036854775807", kMax, "0"},
      {"100000000000000000000000000000", kMin, "99999999990776627963145224192"},
      {"-100000000000000000000000000000", kMax, "-99999999990776627963145224193"},
      {"4294967295", -4294967296, "-1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.left + " + " + std::to_string(row.value));
    TInteger sum;
    Load(sum, row.left);
    sum.AddInt64(row.value);
    EXPECT_TRUE(Holds(sum, row.result));
  }
}
