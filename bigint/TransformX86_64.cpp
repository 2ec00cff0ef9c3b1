// SPDX-License-Identifier: MIT
// The number-theoretic transform modulo one prime in plain x86-64, one
// butterfly at a time: the plain table's, and the one that the wider tables
// take for transforms too short for their registers.
//
// Forward, the transform splits a residue modulo x^(2h) - w^2 into those
// modulo x^h - w and x^h + w: (u, v) -> (u + w·v, u - w·v), natural order in,
// bit-reversed order out. The inverse undoes each level from the bottom up,
// (u, v) -> (u + v, (u - v)·w^-1), and so leaves length times the
// values, which the pointwise products divide out beforehand. Neither
// direction reorders the words: the pointwise products do not care. A
// transform of 3·2^k words first splits in thirds (ForwardThirds), each
// then transformed as one of 2^k words.
#include <bit>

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

// The split of a residue modulo x^(3m) - 1 into those modulo x^m - c for the
// cube roots of unity c = 1, w, w^2: a0 + c·a1 + c^2·a2 with w^2 = -1 - w,
//
//   b0 = a0 + a1 + a2,  b1 = a0 - a2 + w·(a1 - a2),  b2 = a0 - a1 - w·(a1 - a2),
//
// then b1 and b2 twisted into residues modulo y^m - 1: with x = z·y, z^m = w,
// coefficient j of b1 times z^j, and of b2 times z^2j.
void ForwardThirds(TWord* a, std::size_t m, unsigned log, const TPrime& prime) {
  const std::uint32_t twoP = 2 * prime.modulus;
  const std::uint32_t w = prime.thirdRoots[0];
  const std::uint32_t z = prime.thirdRoots[log];
  const std::uint32_t zSquared = Fold(MultiplyModulo(z, z, prime), prime.modulus);
  std::uint32_t twist = transform::Reduce(prime.rSquared, prime);  // 1
  std::uint32_t twistSquared = twist;
  for (std::size_t j = 0; j < m; ++j) {
    const std::uint32_t a0 = a[j];
    const std::uint32_t a1 = a[j + m];
    const std::uint32_t a2 = a[j + 2 * m];
    const std::uint32_t t = MultiplyModulo(a1 - a2 + twoP, w, prime);
    a[j] = Fold(Fold(a1 + a2, twoP) + a0, twoP);
    const std::uint32_t b1 = Fold(Fold(a0 + twoP - a2, twoP) + t, twoP);
    const std::uint32_t b2 = Fold(Fold(a0 + twoP - a1, twoP) + twoP - t, twoP);
    a[j + m] = MultiplyModulo(b1, twist, prime);
    a[j + 2 * m] = MultiplyModulo(b2, twistSquared, prime);
    twist = MultiplyModulo(twist, z, prime);
    twistSquared = MultiplyModulo(twistSquared, zSquared, prime);
  }
}

// ForwardThirds undone, three times over: the twists by z^-j and z^-2j, and
// a0 = b0 + b1 + b2, a1 = b0 - b1 - w·(b1 - b2), a2 = b0 - b2 + w·(b1 - b2).
void InverseThirds(TWord* a, std::size_t m, unsigned log, const TPrime& prime) {
  const std::uint32_t twoP = 2 * prime.modulus;
  const std::uint32_t w = prime.thirdRoots[0];
  const std::uint32_t z = prime.inverseThirdRoots[log];
  const std::uint32_t zSquared = Fold(MultiplyModulo(z, z, prime), prime.modulus);
  std::uint32_t twist = transform::Reduce(prime.rSquared, prime);  // 1
  std::uint32_t twistSquared = twist;
  for (std::size_t j = 0; j < m; ++j) {
    const std::uint32_t b0 = a[j];
    const std::uint32_t b1 = MultiplyModulo(a[j + m], twist, prime);
    const std::uint32_t b2 = MultiplyModulo(a[j + 2 * m], twistSquared, prime);
    const std::uint32_t u = MultiplyModulo(b1 - b2 + twoP, w, prime);
    a[j] = Fold(Fold(b1 + b2, twoP) + b0, twoP);
    a[j + m] = Fold(Fold(b0 + twoP - b1, twoP) + twoP - u, twoP);
    a[j + 2 * m] = Fold(Fold(b0 + twoP - b2, twoP) + u, twoP);
    twist = MultiplyModulo(twist, z, prime);
    twistSquared = MultiplyModulo(twistSquared, zSquared, prime);
  }
}

}  // namespace

void ForwardTransform(TWord* a, std::size_t length, const TPrime& prime,
                      const transform::TFactors& factors) {
  const bool thirds = transform::InThirds(length);
  const std::size_t parts = thirds ? 3 : 1;
  const std::size_t part = length / parts;
  if (thirds) ForwardThirds(a, part, static_cast<unsigned>(std::countr_zero(part)), prime);
  for (std::size_t k = 0; k < parts; ++k) Forward(a + k * part, part, 0, factors.roots, prime);
}

void InverseTransform(TWord* a, std::size_t length, const TPrime& prime,
                      const transform::TFactors& factors) {
  const bool thirds = transform::InThirds(length);
  const std::size_t parts = thirds ? 3 : 1;
  const std::size_t part = length / parts;
  for (std::size_t k = 0; k < parts; ++k) Inverse(a + k * part, part, 0, factors.roots, prime);
  if (thirds) InverseThirds(a, part, static_cast<unsigned>(std::countr_zero(part)), prime);
}

void MultiplyPointwise(TWord* const* slots, std::size_t slotCount,
                       const transform::TPointwiseSum* sums, std::size_t sumCount,
                       std::size_t length, const TPrime& prime) {
  // Each sum times R^2/length, in Montgomery's form R/length: the inverse's
  // factor of length and the two reductions' R^-1 each cancel. A sum of two
  // products below 2p each is below 4p < R, and times the factor (below p)
  // below R·p, as Reduce needs.
  const std::uint32_t scale = transform::ScaleOfLength(length, prime);
  std::uint32_t words[transform::kMostSlots];
  std::uint32_t results[transform::kMostSlots];
  for (std::size_t i = 0; i < length; ++i) {
    for (std::size_t s = 0; s < slotCount; ++s) words[s] = slots[s][i];
    for (std::size_t j = 0; j < sumCount; ++j) {
      const transform::TPointwiseSum& sum = sums[j];
      std::uint32_t total = MultiplyModulo(words[sum.left[0]], words[sum.right[0]], prime);
      if (sum.terms > 1) total += MultiplyModulo(words[sum.left[1]], words[sum.right[1]], prime);
      results[j] = MultiplyModulo(total, scale, prime);
    }
    for (std::size_t j = 0; j < sumCount; ++j) slots[sums[j].target][i] = results[j];
  }
}

}  // namespace kernels::plain
