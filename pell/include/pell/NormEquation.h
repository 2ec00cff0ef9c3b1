// SPDX-License-Identifier: MIT
// The equation x² - D·y² = N: the fundamental solution of each of its
// classes, and the solutions that follow one within its class.
//
// Two solutions are in one class when x' + y'·√D = ±(x + y·√D)·(u + v·√D)
// for a solution (u, v) of u² - D·v² = 1. A class's fundamental solution is
// its member with the least y >= 0, and of two members with that y (x and
// -x) the one with x > 0.
#pragma once

#include <cstddef>
#include <vector>

#include "bigint/UBigInteger.h"
#include "platform/Types.h"

// The largest |N| the classes are found for: 2^31 - 1.
inline constexpr Int64 kLargestNorm = 2147483647;

// x + y·√D. TInteger cannot be copied; a pair moves by exchanging arrays.
struct TSolutionPair {
  TInteger x;
  TInteger y;

  TSolutionPair() = default;
  TSolutionPair(TSolutionPair&& other) noexcept;
  TSolutionPair& operator=(TSolutionPair&& other) noexcept;
  TSolutionPair(const TSolutionPair&) = delete;
  TSolutionPair& operator=(const TSolutionPair&) = delete;
  ~TSolutionPair() = default;
};

// How the search for the classes ended.
enum class TNormSearch {
  // Every class is in the list (which may be empty).
  Complete,
  // A cycle of the expansions the classes are searched in is longer than
  // the longest one allowed: the list is not known to be complete.
  CycleTooLong,
  // A solution found does not satisfy x² - D·y² = N when squared.
  CheckFailed,
};

// The fundamental solutions of the classes of x² - D·y² = N, primitive or
// not, in ascending order of y, then x, each checked by squaring. D >= 2
// is no square (up to 2^63 - 1), 1 <= |N| <= 2^31 - 1, and (unitX, unitY) is
// the fundamental solution of x² - D·y² = 1. longestCycle bounds the
// expansions that are searched, so that no D makes the search endless.
TNormSearch NormClasses(Int64 d, Int64 n, const TInteger& unitX, const TInteger& unitY,
                        std::size_t longestCycle, std::vector<TSolutionPair>& classes);

// ⌊√D⌋ for 0 <= D <= 2^63 - 1, exactly.
Int64 SquareRootOf(Int64 d);

// For D = root², root >= 1, the equation has finitely many solutions: every
// one with y >= 0, and x > 0 where y = 0, in ascending order of y, then x.
// Units are ±1 only there, so each is the fundamental one of its class.
std::vector<TSolutionPair> SquareNormSolutions(Int64 root, Int64 n);

// The members first·εᵏ, k = 0, 1, 2, ... of the class of first, where
// ε = x1 + y1·√D is the fundamental solution of x² - D·y² = 1, one at a time.
// Since ε + ε⁻¹ = 2·x1 and ε·ε⁻¹ = 1, every such sequence obeys
// s(k+1) = 2·x1·s(k) - s(k-1): two products by x1 per member instead of the
// four of a product in ℤ[√D].
class TClassMembers {
 public:
  // first is copied; unitX and unitY must outlive the object.
  TClassMembers(Int64 d, const TSolutionPair& first, const TInteger& unitX, const TInteger& unitY);

  // The next member, first·ε⁰ on the first call.
  const TSolutionPair& Next();

 private:
  Int64 d_;
  const TInteger& unitX_;
  const TInteger& unitY_;
  TInteger twiceUnitX_;
  TSolutionPair previous_;
  TSolutionPair current_;
  std::size_t formed_ = 0;
};

// Whether x² - D·y² = n modulo two primes near 2^61: the check of a member
// too long to square, which a wrong digit fails but with odds of 2^-120.
Boolean SatisfiesNormModuloPrimes(const TInteger& x, const TInteger& y, Int64 d, Int64 n);
