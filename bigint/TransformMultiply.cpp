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
//
// Products of limbs (TSharedTransforms) take their scratch apart: a slot of
// one transform's words per operand (or per sum, where there are more) and
// prime, 12 bytes per word and slot; the twiddle factors mostly stay from
// one product to the next (FactorsOf).
#include "TransformMultiply.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "bigint/UBigInteger.h"
#include "platform/Parallel.h"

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

TFactors WriteFactors(TWord* words, std::size_t part, const TPrime& prime, bool inverse) {
  WriteRoots(words, part / 2, prime, inverse);
  TWord* const levelTwo = words + part / 2;
  TWord* const levelOne = levelTwo + part / 4;
  constexpr std::size_t kLanes = 8;
  for (std::size_t g = 0; g < part / (kLanes * kLanes); ++g) {
    for (std::size_t b = 0; b < kLanes; ++b) {
      for (std::size_t h = 0; h < 2; ++h) {
        levelTwo[2 * kLanes * g + kLanes * h + b] = words[16 * g + 2 * b + h];
      }
      for (std::size_t q = 0; q < 4; ++q) {
        levelOne[4 * kLanes * g + kLanes * q + b] = words[32 * g + 4 * b + q];
      }
    }
  }
  return {words, levelTwo, levelOne};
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
// A product of n and m limbs, n + m - 1 <= kLongestTransform, has
// coefficients of at most min(n, m) <= (kLongestTransform + 1)/2 products of
// two limbs, and a sum of two such products at most kLongestTransform + 1:
// below the three primes' product, so that the remainders give every
// coefficient exactly.
constexpr Wide kLargestCoefficient =
    (Wide{kLongestTransform} + 1) * (kLimbRadix - 1) * (kLimbRadix - 1);
static_assert(kLargestCoefficient < Wide{kP0} * kP1 * kP2);
// The carry out of a coefficient is then below kLargestCoefficient/10^9 + 1
// < 2^54; with it, the low part x01 + kP01Low·x2 + carry (below p0·p1 +
// 10^9·p2 + 2^54) fits 64 bits.
static_assert(kLargestCoefficient / kLimbRadix + 1 < (Wide{1} << 54));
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
// limbs[c] for c < limbCount. limbs may be r0s: each residue is read before
// its limb is written.
void CarryCoefficients(TWord* limbs, const TWord* r0s, const TWord* r1s, const TWord* r2s,
                       std::size_t coefficients, std::size_t limbCount) {
  std::uint64_t carry = 0;
  for (std::size_t c = 0; c < coefficients; ++c) {
    const std::uint64_t r0 = Fold(r0s[c], kP0);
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

// The part of a transform of length words: the length, or its third.
std::size_t PartOf(std::size_t length) {
  return InThirds(length) ? length / 3 : length;
}

// a := the cyclic convolution of a and b (a alone for a square) modulo
// prime, length words each, b left transformed; the factors are written
// into roots, RootWords(length) words.
void Convolve(const kernels::TKernelTable& loops, TWord* a, TWord* b, std::size_t length,
              const TPrime& prime, TWord* roots) {
  const std::size_t part = PartOf(length);
  const TFactors forward = WriteFactors(roots, part, prime, false);
  const TFactors inverse = WriteFactors(roots + FactorWords(part), part, prime, true);
  loops.forwardTransform(a, length, prime, forward);
  if (b != a) loops.forwardTransform(b, length, prime, forward);
  const bool square = b == a;
  TWord* const slots[] = {a, b};
  const TPointwiseSum product = {0, 1, {0, 0}, {static_cast<std::uint8_t>(square ? 0 : 1), 0}};
  loops.multiplyPointwise(slots, square ? 1 : 2, &product, 1, length, prime);
  loops.inverseTransform(a, length, prime, inverse);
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
    Convolve(loops, residue, other, length, kPrimes[k], roots);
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
  CarryCoefficients(words, words, residues[1], residues[2], coefficients, limbCount);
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

std::size_t CoefficientsOf(std::span<const TOperand> operands, const TProductSum& sum) {
  std::size_t coefficients = 0;
  for (std::size_t t = 0; t < sum.terms; ++t) {
    coefficients =
        std::max(coefficients, operands[sum.left[t]].count + operands[sum.right[t]].count - 1);
  }
  return coefficients;
}

// work(k) for every k < count: side by side with parallel, else in order.
template <typename TWork>
void ForEach(std::size_t count, bool parallel, const TWork& work) {
  if (!parallel) {
    for (std::size_t k = 0; k < count; ++k) work(k);
    return;
  }
  std::vector<std::function<void()>> pieces;
  pieces.reserve(count);
  for (std::size_t k = 0; k < count; ++k) pieces.emplace_back([&work, k] { work(k); });
  parallel::InParallel(pieces);
}

// The factors of one prime and direction for every part up to part words.
struct TFactorTable {
  std::size_t part = 0;
  std::unique_ptr<std::uint32_t[]> words;
  TFactors factors{};
};

// Up to this part the factors stay from one product to the next: a table
// per prime and direction that grows to the longest part met, 6 of
// FactorWords(2^17) words, 3.9 MB, at most. A longer part's factors are
// written for its product alone, whose transforms take 30 times their words.
constexpr std::size_t kLongestCachedPart = std::size_t{1} << 17;

std::shared_ptr<const TFactorTable> MakeFactorTable(std::size_t part, std::size_t prime,
                                                    bool inverse) {
  auto table = std::make_shared<TFactorTable>();
  table->part = part;
  table->words = std::make_unique_for_overwrite<std::uint32_t[]>(FactorWords(part));
  table->factors = WriteFactors(table->words.get(), part, kPrimes[prime], inverse);
  return table;
}

// A table for part words or more. A product holds its tables while it
// works, so that one that another thread replaces stays until it is done.
std::shared_ptr<const TFactorTable> FactorsOf(std::size_t part, std::size_t prime, bool inverse) {
  if (part > kLongestCachedPart) return MakeFactorTable(part, prime, inverse);
  static std::mutex mutex;
  static std::shared_ptr<const TFactorTable> tables[kPrimeCount][2];
  const std::lock_guard<std::mutex> lock(mutex);
  std::shared_ptr<const TFactorTable>& table = tables[prime][inverse ? 1 : 0];
  if (table == nullptr || table->part < part) table = MakeFactorTable(part, prime, inverse);
  return table;
}

}  // namespace

bool FitsSharedTransforms(std::span<const TOperand> operands, std::span<const TProductSum> sums,
                          std::size_t longest) {
  if (operands.size() > kMostSlots || sums.size() > kMostSlots) return false;
  return std::all_of(sums.begin(), sums.end(), [&](const TProductSum& sum) {
    return CoefficientsOf(operands, sum) <= longest;
  });
}

TSharedTransforms::TSharedTransforms(const kernels::TKernelTable& loops,
                                     std::span<const TOperand> operands,
                                     std::span<const TProductSum> sums)
    : slots_(std::max(operands.size(), sums.size())), sums_(sums.size()) {
  assert(FitsSharedTransforms(operands, sums) && !sums.empty());
  std::size_t longest = 0;
  for (std::size_t j = 0; j < sums_; ++j) {
    coefficients_[j] = CoefficientsOf(operands, sums[j]);
    // A product of limbs of n and m limbs has at most n + m of them, and a
    // sum of two such one more.
    limbs_[j] = coefficients_[j] + sums[j].terms;
    longest = std::max(longest, coefficients_[j]);
  }
  length_ = LengthFor(longest);
  // The vector loops leave a part below 64 words to the plain ones: a
  // transform of 3·2^k words below 192 costs more than the next power of two.
  if (InThirds(length_) && length_ < 192) length_ = length_ / 3 * 4;
  parallel_ = length_ >= kParallelLength && parallel::Parallelism() > 1;
  words_ = std::make_unique_for_overwrite<std::uint32_t[]>(kPrimeCount * slots_ * length_);
  const std::size_t part = PartOf(length_);
  std::shared_ptr<const TFactorTable> forward[kPrimeCount];
  std::shared_ptr<const TFactorTable> inverse[kPrimeCount];
  for (std::size_t k = 0; k < kPrimeCount; ++k) {
    forward[k] = FactorsOf(part, k, false);
    inverse[k] = FactorsOf(part, k, true);
  }
  // Every operand modulo every prime: its limbs (below 10^9 < 2p), zeros
  // above them, transformed.
  const std::size_t count = operands.size();
  ForEach(kPrimeCount * count, parallel_, [&](std::size_t piece) {
    const std::size_t k = piece / count;
    const TOperand& operand = operands[piece % count];
    TWord* const slot = Slot(k, piece % count);
    std::copy(operand.limbs, operand.limbs + operand.count, slot);
    std::fill(slot + operand.count, slot + length_, TWord{0});
    loops.forwardTransform(slot, length_, kPrimes[k], forward[k]->factors);
  });
  // Sum j into slot j, word by word.
  TPointwiseSum pointwise[kMostSlots];
  for (std::size_t j = 0; j < sums_; ++j) {
    const TProductSum& sum = sums[j];
    pointwise[j] = {
        static_cast<std::uint8_t>(j),
        static_cast<std::uint8_t>(sum.terms),
        {static_cast<std::uint8_t>(sum.left[0]), static_cast<std::uint8_t>(sum.left[1])},
        {static_cast<std::uint8_t>(sum.right[0]), static_cast<std::uint8_t>(sum.right[1])}};
  }
  ForEach(kPrimeCount, parallel_, [&](std::size_t k) {
    TWord* slots[kMostSlots];
    for (std::size_t s = 0; s < slots_; ++s) slots[s] = Slot(k, s);
    loops.multiplyPointwise(slots, count, pointwise, sums_, length_, kPrimes[k]);
  });
  ForEach(kPrimeCount * sums_, parallel_, [&](std::size_t piece) {
    const std::size_t k = piece / sums_;
    loops.inverseTransform(Slot(k, piece % sums_), length_, kPrimes[k], inverse[k]->factors);
  });
}

TWord* TSharedTransforms::Slot(std::size_t prime, std::size_t slot) const {
  return words_.get() + (prime * slots_ + slot) * length_;
}

void TSharedTransforms::Carry(std::uint32_t* const* results) const {
  ForEach(sums_, parallel_, [&](std::size_t j) {
    CarryCoefficients(results[j], Slot(0, j), Slot(1, j), Slot(2, j), coefficients_[j], limbs_[j]);
  });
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
