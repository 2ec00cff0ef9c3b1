// SPDX-License-Identifier: MIT
// The element loops in AVX-512: eight elements per register, and for the
// additions and the one-digit products 64 columns at a time as the bytes of
// one register, whose carries take one lookahead over 64 bits
// (CarryLookahead.h). The subtraction, and the last columns of those (fewer
// than 64), go through masked registers of eight elements, one lookahead of
// eight bits per register. Each function is compiled for AVX-512 alone and
// is only called through the table, when the processor has it.
#include <immintrin.h>

#include <algorithm>

#include "CarryLookahead.h"
#include "Kernels.h"
#include "KernelsX86_64.h"

#define PELL_AVX512 gnu::target("avx512f,avx512bw,avx512dq,avx512vl")

// GCC 12's AVX-512 intrinsics start their results from a self-initialized
// "undefined" register, which its uninitialized-value warnings report once
// inlined (GCC bug 105593); no value of ours is read uninitialized.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace kernels {

namespace {

constexpr std::size_t kLanes = 8;

[[PELL_AVX512]] inline __mmask8 LaneBits(std::uint64_t bits, unsigned group) {
  return static_cast<__mmask8>(bits >> (kLanes * group));
}

[[PELL_AVX512]] inline __mmask8 FirstLanes(std::size_t lanes) {
  return static_cast<__mmask8>((1u << lanes) - 1);
}

[[PELL_AVX512]] inline __m512i Load(const Int64* elements) {
  return _mm512_loadu_si512(elements);
}

[[PELL_AVX512]] inline void Store(Int64* elements, __m512i value) {
  _mm512_storeu_si512(elements, value);
}

// Sixty-four columns at a time go through byte lanes: eight registers of
// elements narrowed to one of bytes, their 64 carries from one lookahead of
// 64 bits, and widened again.
constexpr unsigned kByteLanes = 64;

// The elements (each below 256) of eight registers, 64 elements from at, as
// the 64 bytes of one. Three rounds of packing, which works within each
// 128-bit lane, leave element 8k + 2l + i (k < 8, l < 4, i < 2) in byte
// 16l + 2k + i; one permutation of 16-bit pairs puts each in byte 8k + 2l + i.
[[PELL_AVX512]] inline __m512i NarrowToBytes(const __m512i (&v)[8]) {
  const __m512i words01 = _mm512_packus_epi32(v[0], v[1]);
  const __m512i words23 = _mm512_packus_epi32(v[2], v[3]);
  const __m512i words45 = _mm512_packus_epi32(v[4], v[5]);
  const __m512i words67 = _mm512_packus_epi32(v[6], v[7]);
  const __m512i pairs = _mm512_packus_epi16(_mm512_packus_epi16(words01, words23),
                                            _mm512_packus_epi16(words45, words67));
  // Pair r = 4k + l comes from pair 8l + k.
  const __m512i order = _mm512_set_epi16(31, 23, 15, 7, 30, 22, 14, 6, 29, 21, 13, 5, 28, 20, 12, 4,
                                         27, 19, 11, 3, 26, 18, 10, 2, 25, 17, 9, 1, 24, 16, 8, 0);
  return _mm512_permutexvar_epi16(order, pairs);
}

[[PELL_AVX512]] inline __m512i LoadBytes(const Int64* at) {
  const __m512i v[8] = {Load(at),      Load(at + 8),  Load(at + 16), Load(at + 24),
                        Load(at + 32), Load(at + 40), Load(at + 48), Load(at + 56)};
  return NarrowToBytes(v);
}

// The 64 bytes of bytes as elements.
[[PELL_AVX512]] inline void StoreBytes(Int64* out, __m512i bytes) {
  alignas(64) std::uint8_t held[kByteLanes];
  _mm512_store_si512(held, bytes);
  for (std::size_t k = 0; k < 8; ++k) {
    Store(out + kLanes * k,
          _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(held + 8 * k))));
  }
}

// Byte sums s (0 ... 18 with the carries still to come) of 64 columns: adds
// the carries and writes the digits.
[[PELL_AVX512]] inline void ResolveByteSums(Int64* out, __m512i s, std::uint64_t& carry) {
  const __m512i nine = _mm512_set1_epi8(9);
  const std::uint64_t g = _mm512_cmpgt_epu8_mask(s, nine);
  const std::uint64_t p = _mm512_cmpeq_epi8_mask(s, nine);
  const TCarries carries = Lookahead64(g, p, carry);
  __m512i digits = _mm512_mask_add_epi8(s, carries.in, s, _mm512_set1_epi8(1));
  digits = _mm512_mask_sub_epi8(digits, carries.wraps, digits, _mm512_set1_epi8(10));
  StoreBytes(out, digits);
}

// The bytes of current moved up by one, the top byte of previous coming in below.
[[PELL_AVX512]] inline __m512i ShiftInByte(__m512i current, __m512i previous) {
  // Each 128-bit lane of below is the lane under it in current (previous's top for the first).
  const __m512i below = _mm512_alignr_epi64(current, previous, 6);
  return _mm512_alignr_epi8(current, below, 15);
}

// The same for the first lanes (at most 8) of one register; the others are 0.
[[PELL_AVX512]] inline void ResolveSumsMasked(Int64* out, __m512i s, std::size_t lanes,
                                              std::uint64_t& carry) {
  const __m512i nine = _mm512_set1_epi64(9);
  const __mmask8 valid = FirstLanes(lanes);
  const std::uint64_t g = _mm512_mask_cmpgt_epi64_mask(valid, s, nine);
  const std::uint64_t p = _mm512_mask_cmpeq_epi64_mask(valid, s, nine);
  const TCarries carries = Lookahead(g, p, static_cast<unsigned>(lanes), carry);
  __m512i digit = _mm512_mask_add_epi64(s, LaneBits(carries.in, 0), s, _mm512_set1_epi64(1));
  digit = _mm512_mask_sub_epi64(digit, LaneBits(carries.wraps, 0), digit, _mm512_set1_epi64(10));
  _mm512_mask_storeu_epi64(out, valid, digit);
}

[[PELL_AVX512]] std::uint64_t AddDigits(Int64* sum, const Int64* a, const Int64* b,
                                        std::size_t count, std::uint64_t carry) {
  std::size_t i = 0;
  for (; i + kByteLanes <= count; i += kByteLanes) {
    __m512i s[8];
    for (unsigned k = 0; k < 8; ++k) {
      s[k] = _mm512_add_epi64(Load(a + i + kLanes * k), Load(b + i + kLanes * k));
    }
    ResolveByteSums(sum + i, NarrowToBytes(s), carry);
  }
  for (; i < count; i += kLanes) {
    const std::size_t lanes = std::min<std::size_t>(kLanes, count - i);
    const __mmask8 valid = FirstLanes(lanes);
    const __m512i s = _mm512_add_epi64(_mm512_maskz_loadu_epi64(valid, a + i),
                                       _mm512_maskz_loadu_epi64(valid, b + i));
    ResolveSumsMasked(sum + i, s, lanes, carry);
  }
  return carry;
}

[[PELL_AVX512]] std::uint64_t SubtractDigits(Int64* difference, const Int64* a, const Int64* b,
                                             std::size_t count, std::uint64_t borrow) {
  // The same lookahead for borrows: a column below 0 takes one from above, a
  // column of 0 passes one on.
  const __m512i zero = _mm512_setzero_si512();
  const __m512i ten = _mm512_set1_epi64(10);
  const __m512i one = _mm512_set1_epi64(1);
  for (std::size_t i = 0; i < count; i += kLanes) {
    const std::size_t lanes = std::min<std::size_t>(kLanes, count - i);
    const __mmask8 valid = FirstLanes(lanes);
    const __m512i d = _mm512_sub_epi64(_mm512_maskz_loadu_epi64(valid, a + i),
                                       _mm512_maskz_loadu_epi64(valid, b + i));
    const std::uint64_t g = _mm512_mask_cmplt_epi64_mask(valid, d, zero);
    const std::uint64_t p = _mm512_mask_cmpeq_epi64_mask(valid, d, zero);
    const TCarries borrows = Lookahead(g, p, static_cast<unsigned>(lanes), borrow);
    __m512i digit = _mm512_mask_sub_epi64(d, LaneBits(borrows.in, 0), d, one);
    digit = _mm512_mask_add_epi64(digit, LaneBits(borrows.wraps, 0), digit, ten);
    _mm512_mask_storeu_epi64(difference + i, valid, digit);
  }
  return borrow;
}

// A one-digit multiplier: column j is lo(a[j]) + hi(a[j - 1]) <= 9 + 8, the
// low and high digits of the element products, looked up in 16-byte tables
// (kDigitProducts) by the low byte of each element; its other bytes are 0
// and look up the product 0.
[[PELL_AVX512]] inline __m512i ProductTable(Int64 m, bool high) {
  return _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(
      kDigitProducts.tables[static_cast<std::size_t>(m)][high ? 1 : 0])));
}

[[PELL_AVX512]] inline __m512i DigitColumns(__m512i low, __m512i high, __m512i digits,
                                            __m512i digitsBelow) {
  return _mm512_add_epi64(_mm512_shuffle_epi8(low, digits), _mm512_shuffle_epi8(high, digitsBelow));
}

[[PELL_AVX512]] void MultiplyDigit(Int64* product, const Int64* multiplicand, std::size_t count,
                                   Int64 m) {
  const __m512i low = ProductTable(m, false);
  const __m512i high = ProductTable(m, true);
  std::uint64_t carry = 0;
  std::size_t j = 0;
  // Byte lanes: the high digits move up by one column within the register.
  __m512i previousHigh = _mm512_setzero_si512();
  for (; j + kByteLanes <= count; j += kByteLanes) {
    const __m512i digits = LoadBytes(multiplicand + j);
    const __m512i highs = _mm512_shuffle_epi8(high, digits);
    ResolveByteSums(
        product + j,
        _mm512_add_epi8(_mm512_shuffle_epi8(low, digits), ShiftInByte(highs, previousHigh)), carry);
    previousHigh = highs;
  }
  // Element lanes: the high digits come from a second load, one element lower.
  if (j == 0) {
    product[0] = multiplicand[0] * m % 10;
    j = 1;
  }
  for (; j < count; j += kLanes) {
    const std::size_t lanes = std::min<std::size_t>(kLanes, count - j);
    const __mmask8 valid = FirstLanes(lanes);
    const __m512i s = DigitColumns(low, high, _mm512_maskz_loadu_epi64(valid, multiplicand + j),
                                   _mm512_maskz_loadu_epi64(valid, multiplicand + j - 1));
    ResolveSumsMasked(product + j, s, lanes, carry);
  }
  product[count] = multiplicand[count - 1] * m / 10 + static_cast<Int64>(carry);
}

[[PELL_AVX512]] void MultiplyShort(Int64* product, const Int64* multiplicand, std::size_t count,
                                   const Int64* multiplier, std::size_t multiplierCount) {
  if (multiplierCount == 1) {
    MultiplyDigit(product, multiplicand, count, multiplier[0]);
  } else {
    plain::MultiplyInOnePass(product, multiplicand, count, multiplier, multiplierCount);
  }
}

[[PELL_AVX512]] void AccumulateRows(Int64* columns, const Int64* multiplicand, std::size_t count,
                                    const Int64* multiplier, std::size_t rows) {
  for (std::size_t i = 0; i < rows; ++i) {
    if (multiplier[i] == 0) continue;  // the row adds nothing
    const __m512i factor = _mm512_set1_epi64(multiplier[i]);
    Int64* row = columns + i;
    std::size_t j = 0;
    for (; j + 2 * kLanes <= count; j += 2 * kLanes) {
      const __m512i low = _mm512_mul_epu32(Load(multiplicand + j), factor);
      const __m512i high = _mm512_mul_epu32(Load(multiplicand + j + kLanes), factor);
      Store(row + j, _mm512_add_epi64(Load(row + j), low));
      Store(row + j + kLanes, _mm512_add_epi64(Load(row + j + kLanes), high));
    }
    for (; j < count; j += kLanes) {
      const __mmask8 valid = FirstLanes(std::min<std::size_t>(kLanes, count - j));
      const __m512i products =
          _mm512_mul_epu32(_mm512_maskz_loadu_epi64(valid, multiplicand + j), factor);
      _mm512_mask_storeu_epi64(
          row + j, valid, _mm512_add_epi64(_mm512_maskz_loadu_epi64(valid, row + j), products));
    }
  }
}

[[PELL_AVX512]] void WriteDecimal(char* text, const Int64* digits, std::size_t count) {
  // Sixteen digits narrowed to bytes, reversed, as characters.
  const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i zeroCharacter = _mm_set1_epi8('0');
  char* const end = text + count;
  std::size_t i = 0;
  for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
    const __m128i bytes = _mm_unpacklo_epi64(_mm512_cvtepi64_epi8(Load(digits + i)),
                                             _mm512_cvtepi64_epi8(Load(digits + i + kLanes)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - i - 2 * kLanes),
                     _mm_add_epi8(_mm_shuffle_epi8(bytes, reverse), zeroCharacter));
  }
  // The last digits fill the start of the text.
  plain::WriteDecimal(text, digits + i, count - i);
}

}  // namespace

const TKernelTable kAvx512Kernels = {
    TKernelVariant::Avx512, AddDigits,
    SubtractDigits,         MultiplyShort,
    AccumulateRows,         avx2::ForwardTransform,
    avx2::InverseTransform, avx2::MultiplyPointwise,
    WriteDecimal,
};

}  // namespace kernels
