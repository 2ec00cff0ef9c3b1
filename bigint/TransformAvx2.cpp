// SPDX-License-Identifier: MIT
// The number-theoretic transform modulo one prime in AVX2: eight residues
// per register, the same levels as the plain loops (TransformX86_64.cpp).
//
// In the levels whose blocks have eight words or more, each register holds
// eight butterflies of one block, with one twiddle factor. The last three
// levels work on 64 words at a time: eight blocks of eight, transposed so
// that register e holds word e of each block and every butterfly is between
// two registers, each lane with the factor of its own block. The forward
// transform leaves those 64 words transposed, the inverse starts from them
// so: the pointwise products do not care where a residue is. A transform of
// 3·2^k words splits in thirds first, as the plain loops do. Each function
// is compiled for AVX2 alone and is only called through the tables, when the
// processor has it.
#include <immintrin.h>

#include <bit>

#include "Kernels.h"
#include "KernelsX86_64.h"
#include "Transform.h"

#define PELL_AVX2 gnu::target("avx2")

namespace kernels::avx2 {

namespace {

using transform::TPrime;
using transform::TWord;

constexpr std::size_t kLanes = 8;
// Blocks up to this many words (16 KiB) go through their levels at once,
// while they are in the first-level cache.
constexpr std::size_t kCacheBlock = std::size_t{1} << 12;
// The last three levels, on 64 words at a time.
constexpr std::size_t kChunk = kLanes * kLanes;

struct TModulus {
  __m256i p;
  __m256i twoP;
  __m256i inverse;  // p^-1 mod 2^32
};

[[PELL_AVX2]] inline TModulus ModulusOf(const TPrime& prime) {
  return {_mm256_set1_epi32(static_cast<int>(prime.modulus)),
          _mm256_set1_epi32(static_cast<int>(2 * prime.modulus)),
          _mm256_set1_epi32(static_cast<int>(prime.inverse))};
}

[[PELL_AVX2]] inline __m256i Load(const TWord* words) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
}

[[PELL_AVX2]] inline void Store(TWord* words, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), value);
}

// The loops take the modulus by value: their stores may alias any memory
// whose address is known, and a copy of their own stays in registers.
//
// a·b·R^-1 mod p in (0, 2p) in every lane where a·b < R·p; bOdd holds b's odd
// lanes in the even ones. With m = a·b·p^-1 mod R, a·b - m·p is a multiple
// of R whose low words cancel exactly, so its high word is the difference of
// the high words of a·b and m·p, in (-p, p).
[[PELL_AVX2]] inline __m256i MultiplyModulo(__m256i a, __m256i b, __m256i bOdd,
                                            const TModulus& modulus) {
  const __m256i productEven = _mm256_mul_epu32(a, b);
  const __m256i productOdd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), bOdd);
  const __m256i multipleEven =
      _mm256_mul_epu32(_mm256_mul_epu32(productEven, modulus.inverse), modulus.p);
  const __m256i multipleOdd =
      _mm256_mul_epu32(_mm256_mul_epu32(productOdd, modulus.inverse), modulus.p);
  const __m256i high = _mm256_blend_epi32(_mm256_srli_epi64(productEven, 32), productOdd, 0xAA);
  const __m256i multipleHigh =
      _mm256_blend_epi32(_mm256_srli_epi64(multipleEven, 32), multipleOdd, 0xAA);
  return _mm256_add_epi32(_mm256_sub_epi32(high, multipleHigh), modulus.p);
}

// x in [0, 4p) folded into [0, 2p): x - 2p wraps above x where x < 2p.
[[PELL_AVX2]] inline __m256i Fold(__m256i x, const TModulus& modulus) {
  return _mm256_min_epu32(x, _mm256_sub_epi32(x, modulus.twoP));
}

// (u, v) -> (u + w·v, u - w·v), w's odd lanes in wOdd's even ones.
[[PELL_AVX2]] inline void ForwardButterfly(__m256i& u, __m256i& v, __m256i w, __m256i wOdd,
                                           const TModulus& modulus) {
  const __m256i product = MultiplyModulo(v, w, wOdd, modulus);
  v = Fold(_mm256_add_epi32(_mm256_sub_epi32(u, product), modulus.twoP), modulus);
  u = Fold(_mm256_add_epi32(u, product), modulus);
}

// (u, v) -> (u + v, (u - v)·w).
[[PELL_AVX2]] inline void InverseButterfly(__m256i& u, __m256i& v, __m256i w, __m256i wOdd,
                                           const TModulus& modulus) {
  const __m256i difference = _mm256_add_epi32(_mm256_sub_epi32(u, v), modulus.twoP);
  u = Fold(_mm256_add_epi32(u, v), modulus);
  v = MultiplyModulo(difference, w, wOdd, modulus);
}

[[PELL_AVX2]] void ForwardButterflies(TWord* a, std::size_t half, std::uint32_t root,
                                      TModulus modulus) {
  const __m256i w = _mm256_set1_epi32(static_cast<int>(root));
  for (std::size_t j = 0; j < half; j += kLanes) {
    __m256i u = Load(a + j);
    __m256i v = Load(a + j + half);
    ForwardButterfly(u, v, w, w, modulus);
    Store(a + j, u);
    Store(a + j + half, v);
  }
}

[[PELL_AVX2]] void InverseButterflies(TWord* a, std::size_t half, std::uint32_t root,
                                      TModulus modulus) {
  const __m256i w = _mm256_set1_epi32(static_cast<int>(root));
  for (std::size_t j = 0; j < half; j += kLanes) {
    __m256i u = Load(a + j);
    __m256i v = Load(a + j + half);
    InverseButterfly(u, v, w, w, modulus);
    Store(a + j, u);
    Store(a + j + half, v);
  }
}

// The 8 × 8 words of r transposed: lane b of r[e] becomes lane e of r[b].
[[PELL_AVX2]] inline void Transpose(__m256i (&r)[kLanes]) {
  __m256i pairs[kLanes];
  for (std::size_t i = 0; i < kLanes; i += 2) {
    pairs[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
    pairs[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
  }
  __m256i quads[kLanes];
  for (std::size_t i = 0; i < kLanes; i += 4) {
    quads[i] = _mm256_unpacklo_epi64(pairs[i], pairs[i + 2]);
    quads[i + 1] = _mm256_unpackhi_epi64(pairs[i], pairs[i + 2]);
    quads[i + 2] = _mm256_unpacklo_epi64(pairs[i + 1], pairs[i + 3]);
    quads[i + 3] = _mm256_unpackhi_epi64(pairs[i + 1], pairs[i + 3]);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    r[i] = _mm256_permute2x128_si256(quads[i], quads[i + 4], 0x20);
    r[i + 4] = _mm256_permute2x128_si256(quads[i], quads[i + 4], 0x31);
  }
}

// The factors of the last three levels for chunk g, lane b for its block b:
// at eight words a block, roots[8g + b]; at four, levelTwo[16g + 8h + b]; at
// two, levelOne[32g + 8q + b] (transform::TFactors).
using TLastFactors = transform::TFactors;

// A factor register and its odd lanes in even ones.
struct TFactor {
  __m256i w;
  __m256i wOdd;
};

[[PELL_AVX2]] inline TFactor FactorAt(const TWord* words) {
  const __m256i w = Load(words);
  return {w, _mm256_srli_epi64(w, 32)};
}

[[PELL_AVX2]] void ForwardLastLevels(TWord* a, std::size_t chunks, std::size_t firstChunk,
                                     const TLastFactors& factors, TModulus modulus) {
  for (std::size_t k = 0; k < chunks; ++k) {
    TWord* const words = a + kChunk * k;
    const std::size_t g = firstChunk + k;
    __m256i r[kLanes];
    for (std::size_t b = 0; b < kLanes; ++b) r[b] = Load(words + kLanes * b);
    Transpose(r);
    const TFactor eight = FactorAt(factors.roots + kLanes * g);
    for (std::size_t e = 0; e < 4; ++e)
      ForwardButterfly(r[e], r[e + 4], eight.w, eight.wOdd, modulus);
    for (std::size_t h = 0; h < 2; ++h) {
      const TFactor four = FactorAt(factors.levelTwo + 2 * kLanes * g + kLanes * h);
      for (std::size_t e = 0; e < 2; ++e) {
        ForwardButterfly(r[4 * h + e], r[4 * h + e + 2], four.w, four.wOdd, modulus);
      }
    }
    for (std::size_t q = 0; q < 4; ++q) {
      const TFactor two = FactorAt(factors.levelOne + 4 * kLanes * g + kLanes * q);
      ForwardButterfly(r[2 * q], r[2 * q + 1], two.w, two.wOdd, modulus);
    }
    for (std::size_t e = 0; e < kLanes; ++e) Store(words + kLanes * e, r[e]);
  }
}

[[PELL_AVX2]] void InverseFirstLevels(TWord* a, std::size_t chunks, std::size_t firstChunk,
                                      const TLastFactors& factors, TModulus modulus) {
  for (std::size_t k = 0; k < chunks; ++k) {
    TWord* const words = a + kChunk * k;
    const std::size_t g = firstChunk + k;
    __m256i r[kLanes];
    for (std::size_t e = 0; e < kLanes; ++e) r[e] = Load(words + kLanes * e);
    for (std::size_t q = 0; q < 4; ++q) {
      const TFactor two = FactorAt(factors.levelOne + 4 * kLanes * g + kLanes * q);
      InverseButterfly(r[2 * q], r[2 * q + 1], two.w, two.wOdd, modulus);
    }
    for (std::size_t h = 0; h < 2; ++h) {
      const TFactor four = FactorAt(factors.levelTwo + 2 * kLanes * g + kLanes * h);
      for (std::size_t e = 0; e < 2; ++e) {
        InverseButterfly(r[4 * h + e], r[4 * h + e + 2], four.w, four.wOdd, modulus);
      }
    }
    const TFactor eight = FactorAt(factors.roots + kLanes * g);
    for (std::size_t e = 0; e < 4; ++e)
      InverseButterfly(r[e], r[e + 4], eight.w, eight.wOdd, modulus);
    Transpose(r);
    for (std::size_t b = 0; b < kLanes; ++b) Store(words + kLanes * b, r[b]);
  }
}

// The count words of block (at its level) a, depth first once a block fits
// the cache.
// NOLINTNEXTLINE(misc-no-recursion): as deep as the levels above kCacheBlock
[[PELL_AVX2]] void Forward(TWord* a, std::size_t count, std::size_t block,
                           const TLastFactors& factors, const TModulus& modulus) {
  if (count > kCacheBlock) {
    ForwardButterflies(a, count / 2, factors.roots[block], modulus);
    Forward(a, count / 2, 2 * block, factors, modulus);
    Forward(a + count / 2, count / 2, 2 * block + 1, factors, modulus);
    return;
  }
  std::size_t blocks = 1;
  for (std::size_t half = count / 2; half >= kLanes; half /= 2, blocks *= 2) {
    for (std::size_t b = 0; b < blocks; ++b) {
      ForwardButterflies(a + 2 * half * b, half, factors.roots[block * blocks + b], modulus);
    }
  }
  ForwardLastLevels(a, count / kChunk, block * (count / kChunk), factors, modulus);
}

// NOLINTNEXTLINE(misc-no-recursion): as Forward
[[PELL_AVX2]] void Inverse(TWord* a, std::size_t count, std::size_t block,
                           const TLastFactors& factors, const TModulus& modulus) {
  if (count > kCacheBlock) {
    Inverse(a, count / 2, 2 * block, factors, modulus);
    Inverse(a + count / 2, count / 2, 2 * block + 1, factors, modulus);
    InverseButterflies(a, count / 2, factors.roots[block], modulus);
    return;
  }
  InverseFirstLevels(a, count / kChunk, block * (count / kChunk), factors, modulus);
  std::size_t blocks = count / (2 * kLanes);
  for (std::size_t half = kLanes; half < count; half *= 2, blocks /= 2) {
    for (std::size_t b = 0; b < blocks; ++b) {
      InverseButterflies(a + 2 * half * b, half, factors.roots[block * blocks + b], modulus);
    }
  }
}

// Powers of z in the lanes of a register, as the thirds' twists run through
// them: lane l of the first holds z^(j + l), of the second z^(2(j + l)),
// from j = 0, and Advance moves both on by eight.
struct TTwists {
  __m256i single;
  __m256i twice;
  __m256i singleStep;  // z^8, in every lane
  __m256i twiceStep;   // z^16
};

[[PELL_AVX2]] inline TTwists TwistsOf(std::uint32_t z, const TPrime& prime) {
  alignas(32) std::uint32_t powers[2 * kLanes];
  powers[0] = transform::Fold(transform::Reduce(prime.rSquared, prime), prime.modulus);  // 1
  for (std::size_t l = 1; l < 2 * kLanes; ++l) {
    powers[l] = transform::Fold(transform::MultiplyModulo(powers[l - 1], z, prime), prime.modulus);
  }
  alignas(32) std::uint32_t squares[kLanes];
  for (std::size_t l = 0; l < kLanes; ++l) squares[l] = powers[2 * l];
  const std::uint32_t eighth =
      transform::Fold(transform::MultiplyModulo(powers[kLanes - 1], z, prime), prime.modulus);
  const std::uint32_t sixteenth =
      transform::Fold(transform::MultiplyModulo(eighth, eighth, prime), prime.modulus);
  return {Load(powers), Load(squares), _mm256_set1_epi32(static_cast<int>(eighth)),
          _mm256_set1_epi32(static_cast<int>(sixteenth))};
}

[[PELL_AVX2]] inline void Advance(TTwists& twists, const TModulus& modulus) {
  twists.single = MultiplyModulo(twists.single, twists.singleStep, twists.singleStep, modulus);
  twists.twice = MultiplyModulo(twists.twice, twists.twiceStep, twists.twiceStep, modulus);
}

// As the plain loops' ForwardThirds (TransformX86_64.cpp).
[[PELL_AVX2]] void ForwardThirds(TWord* a, std::size_t m, unsigned log, const TPrime& prime,
                                 TModulus modulus) {
  const __m256i w = _mm256_set1_epi32(static_cast<int>(prime.thirdRoots[0]));
  TTwists twists = TwistsOf(prime.thirdRoots[log], prime);
  for (std::size_t j = 0; j < m; j += kLanes) {
    const __m256i a0 = Load(a + j);
    const __m256i a1 = Load(a + j + m);
    const __m256i a2 = Load(a + j + 2 * m);
    const __m256i t =
        MultiplyModulo(_mm256_add_epi32(_mm256_sub_epi32(a1, a2), modulus.twoP), w, w, modulus);
    Store(a + j, Fold(_mm256_add_epi32(Fold(_mm256_add_epi32(a1, a2), modulus), a0), modulus));
    const __m256i b1 =
        Fold(_mm256_add_epi32(
                 Fold(_mm256_sub_epi32(_mm256_add_epi32(a0, modulus.twoP), a2), modulus), t),
             modulus);
    const __m256i b2 =
        Fold(_mm256_sub_epi32(
                 _mm256_add_epi32(
                     Fold(_mm256_sub_epi32(_mm256_add_epi32(a0, modulus.twoP), a1), modulus),
                     modulus.twoP),
                 t),
             modulus);
    Store(a + j + m,
          MultiplyModulo(b1, twists.single, _mm256_srli_epi64(twists.single, 32), modulus));
    Store(a + j + 2 * m,
          MultiplyModulo(b2, twists.twice, _mm256_srli_epi64(twists.twice, 32), modulus));
    Advance(twists, modulus);
  }
}

// As the plain loops' InverseThirds.
[[PELL_AVX2]] void InverseThirds(TWord* a, std::size_t m, unsigned log, const TPrime& prime,
                                 TModulus modulus) {
  const __m256i w = _mm256_set1_epi32(static_cast<int>(prime.thirdRoots[0]));
  TTwists twists = TwistsOf(prime.inverseThirdRoots[log], prime);
  for (std::size_t j = 0; j < m; j += kLanes) {
    const __m256i b0 = Load(a + j);
    const __m256i b1 = MultiplyModulo(Load(a + j + m), twists.single,
                                      _mm256_srli_epi64(twists.single, 32), modulus);
    const __m256i b2 = MultiplyModulo(Load(a + j + 2 * m), twists.twice,
                                      _mm256_srli_epi64(twists.twice, 32), modulus);
    const __m256i u =
        MultiplyModulo(_mm256_add_epi32(_mm256_sub_epi32(b1, b2), modulus.twoP), w, w, modulus);
    const __m256i b0Plus2p = _mm256_add_epi32(b0, modulus.twoP);
    Store(a + j, Fold(_mm256_add_epi32(Fold(_mm256_add_epi32(b1, b2), modulus), b0), modulus));
    Store(
        a + j + m,
        Fold(_mm256_sub_epi32(
                 _mm256_add_epi32(Fold(_mm256_sub_epi32(b0Plus2p, b1), modulus), modulus.twoP), u),
             modulus));
    Store(a + j + 2 * m,
          Fold(_mm256_add_epi32(Fold(_mm256_sub_epi32(b0Plus2p, b2), modulus), u), modulus));
    Advance(twists, modulus);
  }
}

}  // namespace

[[PELL_AVX2]] void ForwardTransform(TWord* a, std::size_t length, const TPrime& prime,
                                    const transform::TFactors& factors) {
  const bool thirds = transform::InThirds(length);
  const std::size_t parts = thirds ? 3 : 1;
  const std::size_t part = length / parts;
  if (part < kChunk) {
    plain::ForwardTransform(a, length, prime, factors);
    return;
  }
  const TModulus modulus = ModulusOf(prime);
  if (thirds) ForwardThirds(a, part, static_cast<unsigned>(std::countr_zero(part)), prime, modulus);
  for (std::size_t k = 0; k < parts; ++k) Forward(a + k * part, part, 0, factors, modulus);
}

[[PELL_AVX2]] void InverseTransform(TWord* a, std::size_t length, const TPrime& prime,
                                    const transform::TFactors& factors) {
  const bool thirds = transform::InThirds(length);
  const std::size_t parts = thirds ? 3 : 1;
  const std::size_t part = length / parts;
  if (part < kChunk) {
    plain::InverseTransform(a, length, prime, factors);
    return;
  }
  const TModulus modulus = ModulusOf(prime);
  for (std::size_t k = 0; k < parts; ++k) Inverse(a + k * part, part, 0, factors, modulus);
  if (thirds) InverseThirds(a, part, static_cast<unsigned>(std::countr_zero(part)), prime, modulus);
}

// As the plain loops' MultiplyPointwise, eight words at a time; the lengths
// that are no multiple of eight (12, 3·2^2) by the plain loops.
[[PELL_AVX2]] void MultiplyPointwise(TWord* const* slots, std::size_t slotCount,
                                     const transform::TPointwiseSum* sums, std::size_t sumCount,
                                     std::size_t length, const TPrime& prime) {
  if (length % kLanes != 0) {
    plain::MultiplyPointwise(slots, slotCount, sums, sumCount, length, prime);
    return;
  }
  const TModulus modulus = ModulusOf(prime);
  const __m256i scale =
      _mm256_set1_epi32(static_cast<int>(transform::ScaleOfLength(length, prime)));
  __m256i words[transform::kMostSlots];
  __m256i results[transform::kMostSlots];
  for (std::size_t i = 0; i < length; i += kLanes) {
    for (std::size_t s = 0; s < slotCount; ++s) words[s] = Load(slots[s] + i);
    for (std::size_t j = 0; j < sumCount; ++j) {
      const transform::TPointwiseSum& sum = sums[j];
      const __m256i right = words[sum.right[0]];
      __m256i total =
          MultiplyModulo(words[sum.left[0]], right, _mm256_srli_epi64(right, 32), modulus);
      if (sum.terms > 1) {
        const __m256i second = words[sum.right[1]];
        total = _mm256_add_epi32(total, MultiplyModulo(words[sum.left[1]], second,
                                                       _mm256_srli_epi64(second, 32), modulus));
      }
      results[j] = MultiplyModulo(total, scale, scale, modulus);
    }
    for (std::size_t j = 0; j < sumCount; ++j) Store(slots[sums[j].target] + i, results[j]);
  }
}

}  // namespace kernels::avx2
