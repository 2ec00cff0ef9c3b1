// SPDX-License-Identifier: MIT
#include "IntegerTestSupport.h"

#include <cstdint>

namespace {

// Failure messages show at most this many elements of a raw object.
constexpr std::size_t kDescribedElements = 80;

}  // namespace

::testing::AssertionResult IsNormalized(const TInteger& value) {
  // Checks the radix first, then that there is at least one element, then each element's range,
  // the top element and the sign, in that order. The first rule broken is the one reported, so
  // elements (0, 0) fail as "top element 0" before the sign is looked at.
  const std::size_t length = value.Digits.Length();
  if (value.Radix != 10) return ::testing::AssertionFailure() << "Radix " << value.Radix;
  if (length == 0) return ::testing::AssertionFailure() << "no elements, Sign " << value.Sign;
  for (std::size_t i = 0; i < length; ++i) {
    if (value.Digits[i] < 0 || value.Digits[i] > 9) {
      return ::testing::AssertionFailure()
             << "element " << i << " is " << value.Digits[i] << ": " << Describe(value);
    }
  }
  // A single element 0 passes here, since that is how zero is written.
  if (length > 1 && value.Digits[length - 1] == 0) {
    return ::testing::AssertionFailure() << "top element 0: " << Describe(value);
  }
  const bool zero = length == 1 && value.Digits[0] == 0;
  // Zero must have Sign 0, and any other value must have Sign exactly 1 or -1. So zero with Sign 1
  // fails, and so does 5 with Sign 2.
  if (zero ? value.Sign != 0 : (value.Sign != 1 && value.Sign != -1)) {
    return ::testing::AssertionFailure() << "Sign " << value.Sign << ": " << Describe(value);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Holds(const TInteger& value, std::string_view decimal) {
  ::testing::AssertionResult normalized = IsNormalized(value);
  // The normalization failure is returned as it is, so DecimalOf never sees an element outside 0
  // ... 9, which it would turn into a non-digit character.
  if (!normalized) return normalized;
  const std::string actual = DecimalOf(value);
  if (actual != decimal) {
    return ::testing::AssertionFailure() << "holds " << actual << ", expected " << decimal;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HoldsElements(const TInteger& value, Integer sign,
                                         const std::vector<Int64>& elements) {
  ::testing::AssertionResult normalized = IsNormalized(value);
  if (!normalized) return normalized;
  // The lengths are compared before the loop, so the loop never reads past the end of either
  // array.
  bool same = value.Sign == sign && value.Digits.Length() == elements.size();
  for (std::size_t i = 0; same && i < elements.size(); ++i) same = value.Digits[i] == elements[i];
  if (!same) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "holds " << Describe(value) << ", expected " << (sign > 0 ? "+" : "") << sign
            << " (";
    for (std::size_t i = 0; i < elements.size(); ++i) failure << (i > 0 ? ", " : "") << elements[i];
    return failure << ")";
  }
  return ::testing::AssertionSuccess();
}

// Example: "-007" loses the minus, then its leading zeros, leaving "7", which gives Digits {7} and
// Sign -1. "-0" ends as "0" with Sign 0.
void Load(TInteger& target, std::string_view decimal) {
  Integer sign = 1;
  if (!decimal.empty() && decimal.front() == '-') {
    sign = -1;
    decimal.remove_prefix(1);
  }
  while (decimal.size() > 1 && decimal.front() == '0') decimal.remove_prefix(1);
  target.Digits.SetLength(decimal.size());
  for (std::size_t i = 0; i < decimal.size(); ++i) {
    // The characters are read from the end, so the least significant digit comes first: "123"
    // gives elements 3, 2, 1.
    target.Digits[i] = decimal[decimal.size() - 1 - i] - '0';
  }
  target.Sign = decimal == "0" ? 0 : sign;
}

// Nothing is checked or normalized here, so a test can hand an operation an input that is not
// normalized.
void LoadElements(TInteger& target, Integer sign, const std::vector<Int64>& elements) {
  target.Digits.SetLength(elements.size());
  std::size_t i = 0;
  for (Int64 element : elements) target.Digits[i++] = element;
  target.Sign = sign;
}

std::string DecimalOf(const TInteger& value) {
  std::string text = value.Sign < 0 ? "-" : "";
  // The test `i-- > 0` visits Length-1 down to 0 without the unsigned index wrapping below zero.
  for (std::size_t i = value.Digits.Length(); i-- > 0;) {
    text += static_cast<char>('0' + value.Digits[i]);
  }
  return text;
}

std::string Describe(const TInteger& value) {
  std::string text = value.Sign > 0 ? "+" : "";
  text += std::to_string(value.Sign) + " (";
  const std::size_t length = value.Digits.Length();
  for (std::size_t i = 0; i < length && i < kDescribedElements; ++i) {
    text += (i > 0 ? ", " : "") + std::to_string(value.Digits[i]);
  }
  // Past 80 elements, the message gives the total count in place of the rest.
  if (length > kDescribedElements) text += ", ... " + std::to_string(length) + " elements";
  return text + ")";
}

void ExpectRow(BinaryOperation operation, std::string_view symbol, const BinaryRow& row) {
  SCOPED_TRACE(row.left + " " + std::string(symbol) + " " + row.right);
  TInteger self;
  TInteger operand;
  Load(self, row.left);
  Load(operand, row.right);
  (self.*operation)(operand);
  EXPECT_TRUE(Holds(self, row.result));
  EXPECT_TRUE(Holds(operand, row.right));
}

void ExpectRow(Int64Operation operation, std::string_view symbol, const Int64Row& row) {
  SCOPED_TRACE(row.left + " " + std::string(symbol) + " " + std::to_string(row.value));
  TInteger self;
  Load(self, row.left);
  (self.*operation)(row.value);
  EXPECT_TRUE(Holds(self, row.result));
}

std::string PatternDigits(std::size_t count, unsigned salt) {
  // A linear congruential sequence: the same digits on every run.
  std::uint32_t state = 2463534242u + salt;
  std::string digits(count, '0');
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    digits[i] = static_cast<char>('0' + (state >> 24) % 10);
  }
  // The first digit is forced nonzero so that the numeral has exactly count significant digits,
  // and Load strips nothing from it.
  if (count > 0 && digits[0] == '0') digits[0] = '7';
  return digits;
}
