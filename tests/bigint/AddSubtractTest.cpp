// SPDX-License-Identifier: MIT
// Signed addition and subtraction and their two magnitude steps.
#include <limits>
#include <string>
#include <vector>

#include "IntegerTestSupport.h"

namespace {

// A long operand; its sum with its own negation must cancel to "0".
const std::string kLong = PatternDigits(120, 7);

// left + right = result.
const std::vector<BinaryRow>& SumRows() {
  // Rows cover every sign combination, carries through every digit (999 + 1 = 1000, 95 + 9905 =
  // 10000), cancellation to zero and a zero on either side, mostly in both operand orders; built
  // once and reused as differences below.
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

// Turns a decimal text into its negation by adding or dropping a leading "-": "-5" gives "5",
// "1234" gives "-1234", and "0" stays "0", so no "-0" operand is made.
std::string Negated(const std::string& text) {
  if (text == "0") return text;
  return text.front() == '-' ? text.substr(1) : "-" + text;
}

using TIntegerAddTest = TKernelVariantTest;
using TIntegerSubtractTest = TKernelVariantTest;
using TIntegerAddMagnitudesTest = TKernelVariantTest;
using TIntegerSubtractMagnitudesTest = TKernelVariantTest;
using TIntegerAddInt64Test = TKernelVariantTest;

}  // namespace

TEST_F(TIntegerAddTest, AddsEverySignCombination) {
  for (const BinaryRow& row : SumRows()) ExpectRow(&TInteger::Add, "+", row);
}

TEST_F(TIntegerSubtractTest, SubtractsEverySignCombination) {
  // left - (-right) = left + right, so the sums double as differences.
  std::vector<BinaryRow> rows = {
      {"0", "5", "-5"},  {"-5", "-5", "0"},  {"5", "3", "2"},      {"5", "-3", "8"},
      {"-5", "3", "-8"}, {"-5", "-3", "-2"}, {"3", "5", "-2"},     {"-3", "-5", "2"},
      {"0", "0", "0"},   {"5", "0", "5"},    {"1000", "1", "999"},
  };
  // Each sum row left + right = result becomes left - (-right) = result: {"999", "1", "1000"}
  // yields {"999", "-1", "1000"}.
  for (const BinaryRow& sum : SumRows()) rows.push_back({sum.left, Negated(sum.right), sum.result});
  // ExpectRow also checks that the operand, negated for no moment that shows, keeps its Sign.
  for (const BinaryRow& row : rows) ExpectRow(&TInteger::Subtract, "-", row);
}

// The magnitudes are added and left's sign is kept, whatever right's is: "-5" |+| "1234" gives
// "-1239", "5" |+| "-1234" gives "1239".
TEST_F(TIntegerAddMagnitudesTest, AddsMagnitudesAndKeepsOwnSign) {
  const BinaryRow rows[] = {
      {"999", "1", "1000"},   {"-999", "-1", "-1000"}, {"-5", "1234", "-1239"},
      {"5", "-1234", "1239"}, {"12", "34", "46"},      {"0", "0", "0"},
      {"7", "0", "7"},        {"-7", "0", "-7"},
  };
  for (const BinaryRow& row : rows) ExpectRow(&TInteger::AddMagnitudes, "|+|", row);
}

// The difference of the magnitudes takes the sign of the operand with the larger one: "-1" |-|
// "1000" gives 999, "1" |-| "-1000" gives -999; equal magnitudes give "0".
TEST_F(TIntegerSubtractMagnitudesTest, TakesSignOfTheLargerMagnitude) {
  const BinaryRow rows[] = {
      {"1000", "-1", "999"},   {"-1", "1000", "999"},  {"1", "-1000", "-999"},
      {"-1234", "5", "-1229"}, {"1234", "-1234", "0"}, {"5", "0", "5"},
      {"0", "-5", "-5"},       {"0", "5", "5"},
  };
  for (const BinaryRow& row : rows) ExpectRow(&TInteger::SubtractMagnitudes, "|-|", row);
}

// Rows reach past Int64 both ways (1 + max = 2^63) and need the magnitude of min, 2^63, which
// Int64 cannot hold: "9223372036854775808" + min = 0. The last row crosses 32 bits: 4294967295 +
// (-4294967296) = -1.
TEST_F(TIntegerAddInt64Test, AddsEveryInt64Exactly) {
  constexpr Int64 kMax = std::numeric_limits<Int64>::max();
  constexpr Int64 kMin = std::numeric_limits<Int64>::min();
  const Int64Row rows[] = {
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
  for (const Int64Row& row : rows) ExpectRow(&TInteger::AddInt64, "+", row);
}
