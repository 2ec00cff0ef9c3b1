// SPDX-License-Identifier: MIT
// The number-theoretic transform modulo one prime in plain x86-64, one
// butterfly at a time: the plain table's, and the one that the wider tables
// take for transforms too short for their registers.
//
// Forward, the transform splits a residue modulo x^(2h) - w^2 into those
// modulo x^h - w and x^h + w: (u, v) -> (u + w·v, u - w·v), natural order in,
// bit-reversed order out. The inverse undoes each level from the bottom up,
// (u, v) -> (u + v, (u - v)·w^-1), and so leaves 2^logLength times the
// values, which the pointwise products divide out beforehand. Neither
// direction reorders the words: the pointwise products do not care.
#include "KernelsX86_64.h"
#include "Transform.h"

namespace kernels::plain {

namespace {

using transform::Fold;
using transform::MultiplyModulo;
using transform::TPrime;
using transform::TWord;

// Blocks up to this many words (16 KiB) go through their levels at once,
// while they are in the first-level cache; longer ones level by level.
constexpr std::size_t kCacheBlock = std::size_t{1} << 12;

void ForwardButterflies(TWord* a, std::size_t half, std::uint32_t w, const TPrime& prime) {
  const std::uint32_t twoP = 2 * prime.modulus;
  for (std::size_t j = 0; j < half; ++j) {
    const std::uint32_t u = a[j];
    const std::uint32_t v = MultiplyModulo(a[j + half], w, prime);
    a[j] = Fold(u + v, twoP);
    a[j + half] = Fold(u - v + twoP, twoP);
  }
}

void InverseButterflies(TWord* a, std::size_t half, std::uint32_t w, const TPrime& prime) {
  const std::uint32_t twoP = 2 * prime.modulus;
  for (std::size_t j = 0; j < half; ++j) {
    const std::uint32_t u = a[j];
    const std::uint32_t v = a[j + half];
    a[j] = Fold(u + v, twoP);
    a[j + half] = MultiplyModulo(u - v + twoP, w, prime);
  }
}

// The count words of block (at its level) a, depth first once a block fits the
// cache.
// NOLINTNEXTLINE(misc-no-recursion): as deep as the levels above kCacheBlock
void Forward(TWord* a, std::size_t count, std::size_t block, const TWord* roots,
             const TPrime& prime) {
  if (count > kCacheBlock) {
    ForwardButterflies(a, count / 2, roots[block], prime);
    Forward(a, count / 2, 2 * block, roots, prime);
    Forward(a + count / 2, count / 2, 2 * block + 1, roots, prime);
    return;
  }
  for (std::size_t half = count / 2, blocks = 1; half >= 1; half /= 2, blocks *= 2) {
    for (std::size_t b = 0; b < blocks; ++b) {
      ForwardButterflies(a + 2 * half * b, half, roots[block * blocks + b], prime);
    }
  }
}

// NOLINTNEXTLINE(misc-no-recursion): as Forward
void Inverse(TWord* a, std::size_t count, std::size_t block, const TWord* roots,
             const TPrime& prime) {
  if (count > kCacheBlock) {
    Inverse(a, count / 2, 2 * block, roots, prime);
    Inverse(a + count / 2, count / 2, 2 * block + 1, roots, prime);
    InverseButterflies(a, count / 2, roots[block], prime);
    return;
  }
  for (std::size_t half = 1, blocks = count / 2; half < count; half *= 2, blocks /= 2) {
    for (std::size_t b = 0; b < blocks; ++b) {
      InverseButterflies(a + 2 * half * b, half, roots[block * blocks + b], prime);
    }
  }
}

}  // namespace

void Convolve(TWord* a, TWord* b, unsigned logLength, const TPrime& prime, TWord* roots) {
  const std::size_t length = std::size_t{1} << logLength;
  TWord* const inverseRoots = roots + length / 2;
  transform::WriteRoots(roots, length / 2, prime, false);
  transform::WriteRoots(inverseRoots, length / 2, prime, true);
  Forward(a, length, 0, roots, prime);
  if (b != a) Forward(b, length, 0, roots, prime);
  // Each product times R^2/length, in Montgomery's form R/length: the
  // inverse's factor of length and the two reductions' R^-1 each cancel.
  const std::uint32_t scale = transform::ScaleOfLength(logLength, prime);
  for (std::size_t i = 0; i < length; ++i) {
    a[i] = MultiplyModulo(MultiplyModulo(a[i], b[i], prime), scale, prime);
  }
  Inverse(a, length, 0, inverseRoots, prime);
}

}  // namespace kernels::plain
