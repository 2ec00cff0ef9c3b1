// SPDX-License-Identifier: MIT
// Carries (or borrows) across the columns of a vector of digit sums (or
// differences), as the vector kernels resolve them: a column either
// generates one of its own, passes on one that comes in, or absorbs it. One
// addition over the bit masks of the generating and the passing columns
// gives the carry into every column at once, as in a carry-lookahead adder.
#pragma once

#include <cstdint>

namespace kernels {

// The carry into each of width columns (bit i for column i) from the columns
// that generate (g) and propagate (p) one, and carry, the carry into the
// first, which becomes the carry beyond the last. wraps gets the columns that
// reach 10 with their carry: those that generate, and those that propagate
// and receive one.
struct TCarries {
  std::uint64_t in;
  std::uint64_t wraps;
};

inline TCarries Lookahead(std::uint64_t g, std::uint64_t p, unsigned width, std::uint64_t& carry) {
  const std::uint64_t t = ((g << 1) | carry) + p;
  carry = t >> width;
  const std::uint64_t in = (t ^ p) & ((std::uint64_t{1} << width) - 1);
  return {in, g | (p & in)};
}

}  // namespace kernels
