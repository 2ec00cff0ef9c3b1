// SPDX-License-Identifier: MIT
#include "pell/ContinuedFraction.h"

#include "platform/Extended.h"

// In 32-bit integers: for 0 <= D <= 2147483647, P <= a0 <= 46340 and
// t·Q <= a0 + P, so nothing leaves 32 bits. A negative D raises EInvalidOp at
// the square root.
std::vector<Integer> ContinuedFractionTerms(Integer d) {
  // The Extended nearest 0.01 is added before the square root so that the
  // root of a perfect square, a whole number, is not truncated to one below.
  const auto a0 = static_cast<Integer>(ExtTrunc(ExtSqrt(static_cast<Extended>(d) + 0.01L)));
  std::vector<Integer> terms{a0};
  Integer p = a0;
  Integer q = d - a0 * a0;
  Integer term = a0;
  if (q > 0) {
    // The first term equal to 2·a0 closes the period.
    while (term != 2 * a0) {
      term = (a0 + p) / q;
      terms.push_back(term);
      p = term * q - p;
      q = (d - p * p) / q;
    }
  }
  return terms;
}

namespace {

// The largest whole number whose square fits Int64: 3037000499² <= 2^63 - 1.
constexpr Int64 kLargestInt64Root = 3037000499;

}  // namespace

Boolean HasSolution(Int64 d) {
  if (d <= 1) return false;
  const Int64 root = ExtRound(ExtSqrt(static_cast<Extended>(d)));
  // Near 2^63 the root rounds up to 3037000500, whose square is beyond Int64;
  // no square in Int64 has that root, so such a D is no square.
  if (root > kLargestInt64Root) return true;
  return root * root != d;
}
