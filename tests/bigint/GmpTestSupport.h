// SPDX-License-Identifier: MIT
// Long products against GMP's, for the tests of TInteger.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "bigint/UBigInteger.h"

// A product of long operands against GMP's, without printing them: a
// failure names the lengths and the first digit from the top that differs.
::testing::AssertionResult LongProductAgrees(TInteger& result, const mpz_class& expected);

// The same for decimal text, most significant digit first.
::testing::AssertionResult LongTextAgrees(std::string_view actual, const mpz_class& expected);

// count digits, the first nonzero: random ones, or all nines, whose products
// carry across every column.
std::string LongOperand(std::size_t count, bool nines, std::mt19937_64& engine);
