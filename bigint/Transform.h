// SPDX-License-Identifier: MIT
// The number-theoretic transform's primes and its arithmetic modulo one of
// them (internal to bigint/): what the long products above some thousands
// of digits (TransformMultiply.cpp) and the transform's loops in each kernel
// table (TransformX86_64.cpp, TransformAvx2.cpp) share.
//
// Residues are 32-bit words modulo primes p < 2^30 in Montgomery's form with
// R = 2^32: Reduce(t) = t·R^-1 mod p for t < R·p, in [0, 2p). Values stay
// "lazy", anywhere in [0, 2p), through the whole transform; 4p < 2^32 lets
// a sum or a difference of two of them (plus 2p) fit a word before it is
// folded back below 2p. Twiddle factors are fully reduced (below p), so that
// any word times one stays below R·p.
#pragma once

#include <cstddef>
#include <cstdint>

namespace transform {

// The residues live inside the product's digit array (Int64 elements): the
// type may alias them, so that reading words and writing digits in one pass
// is well defined.
using TWord [[gnu::may_alias]] = std::uint32_t;

// The transforms have 2^k or 3·2^k words, k up to kMaxLog: every prime is 1
// modulo 3·2^kMaxLog.
inline constexpr unsigned kMaxLog = 22;
inline constexpr std::size_t kLongestTransform = std::size_t{3} << kMaxLog;

struct TPrime {
  std::uint32_t modulus;
  std::uint32_t inverse;         // p^-1 mod 2^32
  std::uint32_t negatedInverse;  // -p^-1 mod 2^32
  std::uint32_t rSquared;        // R^2 mod p: Reduce(x·rSquared) is x in Montgomery's form
  // In Montgomery's form and below p: roots[t] has the order 2^t,
  // thirdRoots[t] the order 3·2^t, with thirdRoots[t]^(2^t) = thirdRoots[0];
  // the inverse* are their inverses.
  std::uint32_t roots[kMaxLog + 1];
  std::uint32_t inverseRoots[kMaxLog + 1];
  std::uint32_t thirdRoots[kMaxLog + 1];
  std::uint32_t inverseThirdRoots[kMaxLog + 1];
};

constexpr std::uint32_t PowerModulo(std::uint64_t base, std::uint64_t exponent,
                                    std::uint32_t modulus) {
  std::uint64_t power = 1;
  base %= modulus;
  for (; exponent != 0; exponent >>= 1, base = base * base % modulus) {
    if ((exponent & 1) != 0) power = power * base % modulus;
  }
  return static_cast<std::uint32_t>(power);
}

// The prime's constants. For some g, x = g^((p-1)/(3·2^kMaxLog)) has the
// order 3·2^kMaxLog exactly when neither x^(2^kMaxLog) nor x^(3·2^(kMaxLog-1))
// is 1; x^3 then has the order 2^kMaxLog.
constexpr TPrime MakePrime(std::uint32_t modulus) {
  TPrime prime{};
  prime.modulus = modulus;
  std::uint32_t inverse = 1;  // Newton's iteration doubles the correct low bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - modulus * inverse;
  prime.inverse = inverse;
  prime.negatedInverse = 0u - inverse;
  const std::uint64_t r = (std::uint64_t{1} << 32) % modulus;
  prime.rSquared = static_cast<std::uint32_t>(r * r % modulus);
  const std::uint64_t order = std::uint64_t{3} << kMaxLog;
  std::uint64_t x = 1;
  for (std::uint64_t g = 2;; ++g) {
    x = PowerModulo(g, (modulus - 1) / order, modulus);
    if (PowerModulo(x, order / 3, modulus) != 1 && PowerModulo(x, order / 2, modulus) != 1) break;
  }
  std::uint64_t third = x;
  std::uint64_t root = PowerModulo(x, 3, modulus);
  for (unsigned t = kMaxLog + 1; t-- > 0;) {
    const auto inMontgomeryForm = [&](std::uint64_t value) {
      return static_cast<std::uint32_t>(value * r % modulus);
    };
    prime.roots[t] = inMontgomeryForm(root);
    prime.inverseRoots[t] = inMontgomeryForm(PowerModulo(root, modulus - 2, modulus));
    prime.thirdRoots[t] = inMontgomeryForm(third);
    prime.inverseThirdRoots[t] = inMontgomeryForm(PowerModulo(third, modulus - 2, modulus));
    root = root * root % modulus;
    third = third * third % modulus;
  }
  return prime;
}

// Three primes between 5·10^8 and 2^30, each 1 modulo 3·2^22: limbs of nine
// digits (below 10^9 < 2p) enter the transform as they are.
inline constexpr TPrime kPrimes[] = {MakePrime(754974721), MakePrime(880803841),
                                     MakePrime(943718401)};
inline constexpr std::size_t kPrimeCount = 3;

// t·R^-1 mod p, in [0, 2p), for t < R·p: with m = t·(-p^-1) mod R, t + m·p
// is a multiple of R below 2·R·p.
constexpr std::uint32_t Reduce(std::uint64_t t, const TPrime& prime) {
  const std::uint32_t m = static_cast<std::uint32_t>(t) * prime.negatedInverse;
  return static_cast<std::uint32_t>((t + std::uint64_t{m} * prime.modulus) >> 32);
}

// a·b·R^-1 mod p in [0, 2p): a·b < R·p when b < p, or when both are below 2p.
constexpr std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b, const TPrime& prime) {
  return Reduce(std::uint64_t{a} * b, prime);
}

// x in [0, 2·bound) folded into [0, bound).
constexpr std::uint32_t Fold(std::uint32_t x, std::uint32_t bound) {
  return x >= bound ? x - bound : x;
}

// R^2/length mod p, below p: the factor of each pointwise product that
// leaves the inverse transform with the convolution itself (see Convolve).
constexpr std::uint32_t ScaleOfLength(std::size_t length, const TPrime& prime) {
  const std::uint64_t inverseLength = PowerModulo(length, prime.modulus - 2, prime.modulus);
  return static_cast<std::uint32_t>(inverseLength * prime.rSquared % prime.modulus);
}

// Whether a transform of length words (2^k or 3·2^k) splits in thirds first.
constexpr bool InThirds(std::size_t length) {
  return (length & (length - 1)) != 0;
}

// The words of twiddle factors that a transform of length words takes, for
// every variant (forward and inverse, with the vector loops' copies).
constexpr std::size_t RootWords(std::size_t length) {
  return 3 * length;
}

// The twiddle factors of one direction of the transforms whose part (the
// length, or a third of it) has part words, for every variant:
// roots[k] for k < part/2 as WriteRoots gives them, which every level of
// the plain loops takes, and the same in the order in which the vector
// loops' last three levels read them, eight lanes at a time: for the 64
// words of chunk g and the lane b of its eighth block, levelTwo[16g + 8h +
// b] = roots[16g + 2b + h] (h < 2) and levelOne[32g + 8q + b] = roots[32g +
// 4b + q] (q < 4). A table for a longer part starts with the same words
// in each of the three, so that one table serves every shorter part.
struct TFactors {
  const TWord* roots;
  const TWord* levelTwo;
  const TWord* levelOne;
};

// The words of a TFactors of part words in one array (WriteFactors).
constexpr std::size_t FactorWords(std::size_t part) {
  return part / 2 + part / 4 + part / 2;
}

// The factors of part words (a power of two, at least 4) at words, which
// holds FactorWords(part); with inverse, those of the inverse transform.
TFactors WriteFactors(TWord* words, std::size_t part, const TPrime& prime, bool inverse);

// The pointwise products of the transforms of several operands, in slots of
// length words each (see TKernelTable::multiplyPointwise): slot target
// becomes, word by word, the sum over the terms of slot left[t] times slot
// right[t], divided by the length, so that the inverse transform leaves the
// sum of the convolutions.
inline constexpr std::size_t kMostSlots = 8;
struct TPointwiseSum {
  std::uint8_t target;
  std::uint8_t terms;  // 1 or 2
  std::uint8_t left[2];
  std::uint8_t right[2];
};

// roots[k] for k < count (a power of two, at most 2^(kMaxLog-1)): the twiddle
// factor of block k in every level of the transform, the same for every
// length. Level by level the transform splits the residue of block k modulo
// x^(2h) - roots[k]^2 into those modulo x^h - roots[k] (block 2k) and
// x^h + roots[k] (block 2k+1), so roots[2k]^2 = roots[k] and roots[2k+1]^2 =
// -roots[k], from roots[0] = 1: every root of the unit circle in
// bit-reversed order. With inverse, their inverses.
void WriteRoots(TWord* roots, std::size_t count, const TPrime& prime, bool inverse);

}  // namespace transform
