// SPDX-License-Identifier: MIT
// Building integers from decimal text and checking them, for the tests of TInteger.
//
// Every test checks every object that an operation changed with Holds or
// HoldsElements, which first check the normalized form: at least one element,
// every element in 0 ... 9, a nonzero top element unless it is the only one,
// and Sign 0 exactly for zero, the single element 0.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "KernelVariantTest.h"
#include "bigint/UBigInteger.h"

// The normalized form described above, Radix 10 included.
::testing::AssertionResult IsNormalized(const TInteger& value);

// Normalized, with exactly this decimal value ("-40", "0", ...).
::testing::AssertionResult Holds(const TInteger& value, std::string_view decimal);

// Normalized, with exactly this Sign and these elements, least significant first.
::testing::AssertionResult HoldsElements(const TInteger& value, Integer sign,
                                         const std::vector<Int64>& elements);

// Sets target to a decimal value ("-123", leading zeros allowed) by writing the
// fields directly, so that no operation under test builds the operands.
void Load(TInteger& target, std::string_view decimal);

// Sets the fields as given, normalized or not.
void LoadElements(TInteger& target, Integer sign, const std::vector<Int64>& elements);

// The decimal text of a normalized value, written from the elements without
// ToDecimalString.
std::string DecimalOf(const TInteger& value);

// Sign and elements as text, for failure messages: "+1 (9, 7, 8)".
std::string Describe(const TInteger& value);

// A row of a table of one operation: left.operation(right) leaves result in left.
struct BinaryRow {
  std::string left;
  std::string right;
  std::string result;
};

// The same for an operation with a 64-bit operand.
struct Int64Row {
  std::string left;
  Int64 value;
  std::string result;
};

using BinaryOperation = void (TInteger::*)(const TInteger& other);
using Int64Operation = void (TInteger::*)(Int64 value);

// Loads both operands of the row, runs left.operation(right) and expects the
// result in left and right unchanged. A failure shows the row as
// "left symbol right" in decimal.
void ExpectRow(BinaryOperation operation, std::string_view symbol, const BinaryRow& row);

// Loads left, runs left.operation(value) and expects the result.
void ExpectRow(Int64Operation operation, std::string_view symbol, const Int64Row& row);

// A decimal numeral of count digits, first digit nonzero, drawn from a fixed pattern.
std::string PatternDigits(std::size_t count, unsigned salt);
