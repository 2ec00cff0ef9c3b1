// SPDX-License-Identifier: MIT
// Carries (or borrows) across the columns of a vector of digit sums (or
// differences), as the vector kernels resolve them (internal to bigint/).
//
// Once every column is at most 18 (two digits and nothing else), a column
// passes a carry on when it is 10 or more ("generates") and when it is 9
// and a carry comes in ("propagates"); a borrow likewise, below 0 and at 0.
// With one bit per column in g and p (never both for one column), the
// carries into the columns are ((g << 1 | carry in) + p) ^ p: the addition
// runs a carry through each stretch of propagating columns, just as the
// digits would, as in a carry-lookahead adder. So the carries of up to 64
// columns take one 64-bit addition, not a step per digit.
#pragma once

#include <cassert>
#include <cstdint>

namespace kernels {

// in: the carry into each column (bit i for column i). wraps: the columns
// that reach 10 with their carry: those that generate, and those that
// propagate and receive one.
struct TCarries {
  std::uint64_t in;
  std::uint64_t wraps;
};

// The carries of width columns, fewer than 64: the carry beyond the last is
// bit width of the addition, which a shift by 64 could not take (Lookahead64
// takes all 64). carry is the carry into the first column and becomes the
// carry beyond the last. The vector kernels pass 1 ... 16 columns, those of
// the registers of one step.
inline TCarries Lookahead(std::uint64_t g, std::uint64_t p, unsigned width, std::uint64_t& carry) {
  assert(width < 64);
  const std::uint64_t t = ((g << 1) | carry) + p;
  carry = t >> width;
  const std::uint64_t in = (t ^ p) & ((std::uint64_t{1} << width) - 1);
  return {in, g | (p & in)};
}

// The carries of 64 columns, the byte lanes of an AVX-512 register: the
// carry beyond the last is that of the 64-bit addition, or one that the top
// column generates (which the shift of g moves out).
inline TCarries Lookahead64(std::uint64_t g, std::uint64_t p, std::uint64_t& carry) {
  const std::uint64_t shifted = (g << 1) | carry;
  std::uint64_t t = 0;
  const bool overflow = __builtin_add_overflow(shifted, p, &t);
  carry = (g >> 63) | (overflow ? 1u : 0u);
  const std::uint64_t in = t ^ p;
  return {in, g | (p & in)};
}

}  // namespace kernels
