// SPDX-License-Identifier: MIT
// Nonnegative integers in limbs of nine decimal digits, for the long
// products of the product tree: a ninth of the memory of TInteger's one
// digit per element, and the limbs go into the transform as they are.
// Least significant limb first, no zero limb on top: zero has no limbs.
// Turned into a TInteger digit by digit, with no change of radix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bigint/UBigInteger.h"

// An allocator whose elements start uninitialised where no value is given
// (resize(n), TLimbs(n)): a product's limbs are all written by the product,
// and filling them with zeros first costs a pass over memory for nothing.
template <typename T>
struct TUninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUninitialisedAllocator<U>;
  };
  TUninitialisedAllocator() = default;
  template <typename U>
  // NOLINTNEXTLINE(google-explicit-constructor): allocators convert implicitly
  TUninitialisedAllocator(const TUninitialisedAllocator<U>& /*other*/) noexcept {}
  template <typename U>
  void construct(U* element) noexcept {
    ::new (static_cast<void*>(element)) U;
  }
  template <typename U, typename... TArguments>
  void construct(U* element, TArguments&&... arguments) {
    ::new (static_cast<void*>(element)) U(std::forward<TArguments>(arguments)...);
  }
};

using TLimbs = std::vector<std::uint32_t, TUninitialisedAllocator<std::uint32_t>>;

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
// A sum of one or two products for SumsOfLimbProducts: terms[1] is
// {nullptr, nullptr} for one.
struct TLimbProduct {
  const TLimbs* left;
  const TLimbs* right;
};
struct TLimbSum {
  TLimbs* sum;
  TLimbProduct terms[2];
};
// Every sum := its products, at once: an operand (a TLimbs object) that
// several products take is transformed once for all of them, and the
// products of a sum are added before it is transformed back and carried.
// A sum may be an operand of its own or of another sum (the operands are
// all read before any sum is written); no two sums are the same object.
// The 2×2 matrix product [[a, b], [c, d]]·[[e, f], [g, h]] is the four sums
// a·e + b·g, a·f + b·h, c·e + d·g, c·f + d·h of eight operands.
void SumsOfLimbProducts(std::span<const TLimbSum> sums);
// The value as a TInteger.
void LimbsToInteger(TInteger& target, const TLimbs& limbs);
// Decimal text: no leading zeros, "0" for zero.
std::string LimbsToDecimalString(const TLimbs& limbs);
