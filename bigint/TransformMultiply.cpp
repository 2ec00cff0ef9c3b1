// SPDX-License-Identifier: MIT
// Long products through the number-theoretic transform.
//
// The operands are read as polynomials in x = 10^9 whose coefficients are
// limbs of nine digits. Their product's coefficients are each a sum of at
// most 3·2^22 products of two limbs, below 3·2^22·(10^9 - 1)^2 < 2^84: the
// cyclic convolution of the limbs modulo three primes of some 2^30, one
// transform of 2^k or 3·2^k words per prime, gives every coefficient exactly
// by the Chinese remainder theorem, since their product exceeds 2^88. The
// coefficients are then carried in limbs, once, and the limbs written as
// digits.
//
// Scratch: none. The transform runs inside the product's own array, which
// holds 8·(aCount + bCount + 1) bytes. The shortest length of the two forms
// that holds the coefficients is less than 1.5 times their number, so below
// (aCount + bCount + 7)/6 words; the transform takes 4 bytes a word for
// each of three residue arrays (one per prime), two more for the second
// operand's limbs and their copy, and transform::RootWords of twiddle
// factors: 32 bytes per word in all, at most some 5.4 bytes per digit of the
// product, well inside its array (checked by assert). A product of 3·10^6 by
// 3·10^6 digits thus needs no memory beyond its own 48 MB.
#include "TransformMultiply.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "bigint/UBigInteger.h"

namespace transform {

void WriteRoots(TWord* roots, std::size_t count, const TPrime& prime, bool inverse) {
  // Level by level, s >= 1: roots[2^s + i] = roots[2^(s-1) + i]·w_(s+2)^-1 and
  // roots[2^s + 2^(s-1) + i] = roots[2^s + i]·w_(s+1) for i < 2^(s-1), where
  // w_t is the root of order 2^t; roots[2^s + i] is w_(s+2) to the power
  // 2·reverse_s(i) + 1, reverse_s reversing i's s bits.
  // The stores may alias prime: what the loop needs of it is copied first.
  const std::uint32_t* up = inverse ? prime.inverseRoots : prime.roots;
  const std::uint32_t* down = inverse ? prime.roots : prime.inverseRoots;
  TPrime modulus{};
  modulus.modulus = prime.modulus;
  modulus.negatedInverse = prime.negatedInverse;
  const std::uint32_t p = prime.modulus;
  roots[0] = Fold(Reduce(prime.rSquared, prime), p);  // 1, as R mod p
  if (count < 2) return;
  roots[1] = up[2];
  unsigned s = 1;
  for (std::size_t level = 2; level < count; level *= 2, ++s) {
    const std::size_t half = level / 2;
    const std::uint32_t stepDown = down[s + 2];
    const std::uint32_t stepUp = up[s + 1];
    for (std::size_t i = 0; i < half; ++i) {
      roots[level + i] = Fold(MultiplyModulo(roots[half + i], stepDown, modulus), p);
      roots[level + half + i] = Fold(MultiplyModulo(roots[level + i], stepUp, modulus), p);
    }
  }
}

namespace {

constexpr unsigned kLimbDigits = 9;
constexpr std::uint64_t kLimbRadix = 1000000000;

constexpr std::uint64_t kP0 = kPrimes[0].modulus;
constexpr std::uint64_t kP1 = kPrimes[1].modulus;
constexpr std::uint64_t kP2 = kPrimes[2].modulus;
static_assert(kP0 < kP1 && kP1 < kP2);
// p0^-1 mod p1 and (p0·p1)^-1 mod p2, for Garner's form of the remainder
// theorem: c = r0 + p0·x1 + p0·p1·x2 with x1 < p1 and x2 < p2.
constexpr std::uint64_t kInverseP0 = PowerModulo(kP0, kP1 - 2, static_cast<std::uint32_t>(kP1));
constexpr std::uint64_t kInverseP01 =
    PowerModulo(kP0 * kP1 % kP2, kP2 - 2, static_cast<std::uint32_t>(kP2));
// p0·p1 = kP01High·10^9 + kP01Low: c div 10^9 without 128-bit division.
constexpr std::uint64_t kP01High = kP0 * kP1 / kLimbRadix;
constexpr std::uint64_t kP01Low = kP0 * kP1 % kLimbRadix;

__extension__ using Wide = unsigned __int128;
// Every coefficient is below the three primes' product, so the remainders
// give it exactly.
static_assert((Wide{1} << kMaxLog) * (kLimbRadix - 1) * (kLimbRadix - 1) < Wide{kP0} * kP1 * kP2);
// The carry out of a coefficient is below 2^23·10^9 < 2^53; with it, the
// low part x01 + kP01Low·x2 + carry (below p0·p1 + 10^9·p2 + 2^53) fits 64 bits.
static_assert(Wide{kP0} * kP1 + Wide{kLimbRadix} * kP2 + (Wide{1} << 54) < (Wide{1} << 64));

// limbs[0 ... length - 1]: the nine-digit limbs of count digits, least
// significant first, then zeros.
void WriteLimbs(TWord* limbs, const Int64* digits, std::size_t count, std::size_t length) {
  const std::size_t full = count / kLimbDigits;
  for (std::size_t k = 0; k < full; ++k) {
    const Int64* group = digits + kLimbDigits * k;
    std::uint32_t limb = 0;
    for (unsigned i = kLimbDigits; i-- > 0;)
      limb = limb * 10 + static_cast<std::uint32_t>(group[i]);
    limbs[k] = limb;
  }
  std::size_t written = full;
  if (count > kLimbDigits * full) {
    std::uint32_t limb = 0;
    for (std::size_t i = count; i-- > kLimbDigits * full;) {
      limb = limb * 10 + static_cast<std::uint32_t>(digits[i]);
    }
    limbs[written++] = limb;
  }
  std::fill(limbs + written, limbs + length, TWord{0});
}

// The coefficients from their residues, carried into limbs of nine digits:
// limbs[c] for c < limbCount, limbs being the first residue array.
void CarryCoefficients(TWord* limbs, const TWord* r1s, const TWord* r2s, std::size_t coefficients,
                       std::size_t limbCount) {
  std::uint64_t carry = 0;
  for (std::size_t c = 0; c < coefficients; ++c) {
    const std::uint64_t r0 = Fold(limbs[c], kP0);
    const std::uint64_t r1 = Fold(r1s[c], kP1);
    const std::uint64_t r2 = Fold(r2s[c], kP2);
    const std::uint64_t x1 = (r1 + kP1 - r0) * kInverseP0 % kP1;  // r0 < p0 < p1
    const std::uint64_t x01 = r0 + kP0 * x1;
    const std::uint64_t x2 = (r2 + kP2 - x01 % kP2) * kInverseP01 % kP2;
    const std::uint64_t low = x01 + kP01Low * x2 + carry;
    carry = kP01High * x2 + low / kLimbRadix;
    limbs[c] = static_cast<std::uint32_t>(low % kLimbRadix);
  }
  // The carry beyond the top coefficient fills the product's last limb.
  for (std::size_t c = coefficients; c < limbCount; ++c) {
    limbs[c] = static_cast<std::uint32_t>(carry % kLimbRadix);
    carry /= kLimbRadix;
  }
  assert(carry == 0);
}

// product[0 ... length] from its limbs at its start: from the top limb down,
// limb c is read before any digit is written over it, since its digits go
// to elements 9c and above, words 18c and above.
void WriteDigits(Int64* product, const TWord* limbs, std::size_t limbCount, std::size_t length) {
  for (std::size_t c = limbCount; c-- > 0;) {
    std::uint32_t limb = limbs[c];
    const std::size_t first = kLimbDigits * c;
    const std::size_t last = std::min(first + kLimbDigits, length);
    for (std::size_t at = first; at < last; ++at) {
      product[at] = static_cast<Int64>(limb % 10);
      limb /= 10;
    }
  }
  product[length] = 0;
}

// The convolution of the limbs in residues[2] and bLimbs (residues[2] alone
// for a square) modulo each prime, into residues[k]. The last prime
// transforms the limbs themselves; the others copies, the operand's in operand.
void ConvolveModuloPrimes(const kernels::TKernelTable& loops, TWord* const* residues, TWord* bLimbs,
                          TWord* operand, TWord* roots, std::size_t length, bool square) {
  for (std::size_t k = 0; k < kPrimeCount; ++k) {
    TWord* const residue = residues[k];
    TWord* other = square ? residue : bLimbs;
    if (k + 1 < kPrimeCount) {
      std::copy(residues[2], residues[2] + length, residue);
      if (!square) {
        std::copy(bLimbs, bLimbs + length, operand);
        other = operand;
      }
    }
    loops.convolve(residue, other, length, kPrimes[k], roots);
  }
}

void MultiplyInOneTransform(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                            std::size_t aCount, const Int64* b, std::size_t bCount,
                            std::size_t length) {
  const bool square = a == b && aCount == bCount;
  const std::size_t productDigits = aCount + bCount;
  const std::size_t coefficients =
      (aCount + kLimbDigits - 1) / kLimbDigits + (bCount + kLimbDigits - 1) / kLimbDigits - 1;
  assert(coefficients <= length);
  // The words of the product's array: the three residue arrays (the last one
  // a's limbs to start with), b's limbs, their copy for a transform, the
  // twiddle factors.
  auto* const words = reinterpret_cast<TWord*>(product);
  assert(5 * length + RootWords(length) <= 2 * (productDigits + 1));
  TWord* const residues[kPrimeCount] = {words, words + length, words + 2 * length};
  TWord* const bLimbs = words + 3 * length;
  TWord* const operand = words + 4 * length;
  TWord* const roots = words + 5 * length;
  WriteLimbs(residues[2], a, aCount, length);
  if (!square) WriteLimbs(bLimbs, b, bCount, length);
  ConvolveModuloPrimes(loops, residues, bLimbs, operand, roots, length, square);
  const std::size_t limbCount = (productDigits + kLimbDigits - 1) / kLimbDigits;
  CarryCoefficients(words, residues[1], residues[2], coefficients, limbCount);
  WriteDigits(product, words, limbCount, productDigits);
}

// The shortest transform, 2^k or 3·2^k words and at least eight, that holds
// count coefficients.
std::size_t LengthFor(std::size_t count) {
  std::size_t power = 8;
  while (power < count) power *= 2;
  if (power >= 16 && power / 4 * 3 >= count) return power / 4 * 3;
  // No prime has roots of unity of the order 2^(kMaxLog+1).
  return power > (std::size_t{1} << kMaxLog) ? power / 2 * 3 : power;
}

// sum += addend[0 ... count - 1], where sum has the digits for the result:
// the carry out of the top digit runs on through the nines above it.
void AddPiece(const kernels::TKernelTable& loops, Int64* sum, const Int64* addend,
              std::size_t count) {
  if (loops.addDigits(sum, sum, addend, count, 0) == 0) return;
  std::size_t at = count;
  for (; sum[at] == 9; ++at) sum[at] = 0;
  ++sum[at];
}

}  // namespace

std::size_t ScratchWordsOfLimbs(std::size_t coefficients) {
  const std::size_t length = LengthFor(coefficients);
  return 5 * length + RootWords(length);
}

void MultiplyLimbs(const kernels::TKernelTable& loops, std::uint32_t* product,
                   const std::uint32_t* a, std::size_t aCount, const std::uint32_t* b,
                   std::size_t bCount, TWord* scratch) {
  const bool square = a == b && aCount == bCount;
  const std::size_t coefficients = aCount + bCount - 1;
  assert(coefficients <= kLongestTransform);
  const std::size_t length = LengthFor(coefficients);
  TWord* const residues[kPrimeCount] = {scratch, scratch + length, scratch + 2 * length};
  TWord* const bLimbs = scratch + 3 * length;
  TWord* const operand = scratch + 4 * length;
  TWord* const roots = scratch + 5 * length;
  std::copy(a, a + aCount, residues[2]);
  std::fill(residues[2] + aCount, residues[2] + length, TWord{0});
  if (!square) {
    std::copy(b, b + bCount, bLimbs);
    std::fill(bLimbs + bCount, bLimbs + length, TWord{0});
  }
  ConvolveModuloPrimes(loops, residues, bLimbs, operand, roots, length, square);
  CarryCoefficients(scratch, residues[1], residues[2], coefficients, coefficients + 1);
  std::copy(scratch, scratch + coefficients + 1, product);
}

// NOLINTNEXTLINE(misc-no-recursion): a piece too long itself is cut once more
void MultiplyDigits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                    std::size_t aCount, const Int64* b, std::size_t bCount, std::size_t longest) {
  assert(aCount + bCount >= kFewestProductDigits);
  if (aCount < bCount) {
    std::swap(a, b);
    std::swap(aCount, bCount);
  }
  const std::size_t aLimbs = (aCount + kLimbDigits - 1) / kLimbDigits;
  const std::size_t bLimbs = (bCount + kLimbDigits - 1) / kLimbDigits;
  if (aLimbs + bLimbs - 1 <= longest) {
    MultiplyInOneTransform(loops, product, a, aCount, b, bCount, LengthFor(aLimbs + bLimbs - 1));
    return;
  }
  // Too long for one transform: a in pieces, each times b, the longest
  // pieces whose products fit when b takes at most half of a transform, and
  // pieces of half a transform otherwise (whose products cut b in turn).
  const std::size_t pieceLimbs = bLimbs <= longest / 2 ? longest + 1 - bLimbs : longest / 2;
  const std::size_t pieceDigits = kLimbDigits * pieceLimbs;
  TDigits piece = TDigits::Unset(pieceDigits + bCount + 1);
  // product[0 ... start + bCount] holds the pieces below start, its top 0.
  std::fill(product, product + bCount + 1, Int64{0});
  for (std::size_t start = 0; start < aCount; start += pieceDigits) {
    const std::size_t count = std::min(pieceDigits, aCount - start);
    MultiplyDigits(loops, piece.Data(), a + start, count, b, bCount, longest);
    std::copy(piece.Data() + bCount, piece.Data() + bCount + count + 1, product + start + bCount);
    AddPiece(loops, product + start, piece.Data(), bCount);
  }
}

}  // namespace transform
