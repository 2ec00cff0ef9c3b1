// SPDX-License-Identifier: MIT
// Nonnegative integers in limbs of nine decimal digits, for the long
// products of the product tree: a ninth of the memory of TInteger's one
// digit per element, and the limbs go into the transform as they are.
// Least significant limb first, no zero limb on top: zero has no limbs.
// Turned into a TInteger digit by digit, with no change of radix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bigint/UBigInteger.h"

using TLimbs = std::vector<std::uint32_t>;

inline constexpr std::uint32_t kLimbRadix = 1000000000;

void AssignLimbs(TLimbs& target, std::uint64_t value);
// sum := sum + addend.
void AddLimbs(TLimbs& sum, const TLimbs& addend);
// target := target·factor.
void MultiplyLimbsByWord(TLimbs& target, std::uint64_t factor);
// product := a·b; product may be neither a nor b, a may be b. A product
// longer than one transform of longest words is worked as the products of
// halves of its longer operand (longest is shorter than the longest
// transform only for the tests of those halves).
void MultiplyLimbs(TLimbs& product, const TLimbs& a, const TLimbs& b);
void MultiplyLimbs(TLimbs& product, const TLimbs& a, const TLimbs& b, std::size_t longest);
// The value as a TInteger.
void LimbsToInteger(TInteger& target, const TLimbs& limbs);
// Decimal text: no leading zeros, "0" for zero.
std::string LimbsToDecimalString(const TLimbs& limbs);
