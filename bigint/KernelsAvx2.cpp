// SPDX-License-Identifier: MIT
// The element loops in AVX2: four elements per register, four registers (16
// columns) per step of the additions, subtractions and one-digit products,
// whose carries take one lookahead over 16 bits (CarryLookahead.h). The bits come
// from movemask and go back to lanes through a table. Each function is
// compiled for AVX2 alone and is only called through the table, when the
// processor has it.
#include <immintrin.h>

#include "Carry.h"
#include "CarryLookahead.h"
#include "Kernels.h"
#include "KernelsX86_64.h"

#define PELL_AVX2 gnu::target("avx2")

namespace kernels {

namespace {

constexpr std::size_t kLanes = 4;

// For each four bits, the four lanes: all ones where the bit is set.
struct TLaneMasks {
  alignas(32) Int64 lanes[16][kLanes];
};
constexpr TLaneMasks kLaneMasks = [] {
  TLaneMasks masks{};
  for (unsigned bits = 0; bits < 16; ++bits) {
    for (unsigned lane = 0; lane < kLanes; ++lane) {
      masks.lanes[bits][lane] = (bits >> lane & 1u) != 0 ? -1 : 0;
    }
  }
  return masks;
}();

[[PELL_AVX2]] inline __m256i Load(const Int64* elements) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(elements));
}

[[PELL_AVX2]] inline void Store(Int64* elements, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(elements), value);
}

// Bit i for lane i where the lane is all ones.
[[PELL_AVX2]] inline std::uint64_t Bits(__m256i lanes) {
  return static_cast<std::uint64_t>(
      static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(lanes))));
}

// The four bits of group as lanes.
[[PELL_AVX2]] inline __m256i Lanes(std::uint64_t bits, unsigned group) {
  return _mm256_load_si256(
      reinterpret_cast<const __m256i*>(kLaneMasks.lanes[(bits >> (kLanes * group)) & 15u]));
}

// Column sums s (0 ... 18 with the carries still to come) of groups
// registers: adds the carries and writes the digits.
template <unsigned groups>
[[PELL_AVX2]] inline void ResolveSums(Int64* out, const __m256i (&s)[groups],
                                      std::uint64_t& carry) {
  const __m256i nine = _mm256_set1_epi64x(9);
  const __m256i ten = _mm256_set1_epi64x(10);
  std::uint64_t g = 0;
  std::uint64_t p = 0;
  for (unsigned k = 0; k < groups; ++k) {
    g |= Bits(_mm256_cmpgt_epi64(s[k], nine)) << (kLanes * k);
    p |= Bits(_mm256_cmpeq_epi64(s[k], nine)) << (kLanes * k);
  }
  const TCarries carries = Lookahead(g, p, groups * kLanes, carry);
  for (unsigned k = 0; k < groups; ++k) {
    // A lane of all ones is -1: subtracting it adds the carry.
    const __m256i digit = _mm256_sub_epi64(s[k], Lanes(carries.in, k));
    Store(out + kLanes * k,
          _mm256_sub_epi64(digit, _mm256_and_si256(Lanes(carries.wraps, k), ten)));
  }
}

[[PELL_AVX2]] std::uint64_t AddDigits(Int64* sum, const Int64* a, const Int64* b, std::size_t count,
                                      std::uint64_t carry) {
  std::size_t i = 0;
  for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
    __m256i s[4];
    for (unsigned k = 0; k < 4; ++k) {
      s[k] = _mm256_add_epi64(Load(a + i + kLanes * k), Load(b + i + kLanes * k));
    }
    ResolveSums(sum + i, s, carry);
  }
  return plain::AddDigits(sum + i, a + i, b + i, count - i, carry);
}

[[PELL_AVX2]] std::uint64_t SubtractDigits(Int64* difference, const Int64* a, const Int64* b,
                                           std::size_t count, std::uint64_t borrow) {
  // The same lookahead for borrows: a column below 0 takes one from above, a
  // column of 0 passes one on.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ten = _mm256_set1_epi64x(10);
  std::size_t i = 0;
  for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
    __m256i d[4];
    std::uint64_t g = 0;
    std::uint64_t p = 0;
    for (unsigned k = 0; k < 4; ++k) {
      d[k] = _mm256_sub_epi64(Load(a + i + kLanes * k), Load(b + i + kLanes * k));
      g |= Bits(_mm256_cmpgt_epi64(zero, d[k])) << (kLanes * k);
      p |= Bits(_mm256_cmpeq_epi64(d[k], zero)) << (kLanes * k);
    }
    const TCarries borrows = Lookahead(g, p, 4 * kLanes, borrow);
    for (unsigned k = 0; k < 4; ++k) {
      const __m256i digit = _mm256_add_epi64(d[k], Lanes(borrows.in, k));
      Store(difference + i + kLanes * k,
            _mm256_add_epi64(digit, _mm256_and_si256(Lanes(borrows.wraps, k), ten)));
    }
  }
  return plain::SubtractDigits(difference + i, a + i, b + i, count - i, borrow);
}

// A one-digit multiplier: column j is lo(a[j]) + hi(a[j - 1]) <= 9 + 8, the
// low and high digits of the element products, looked up by shuffling bytes
// (see kDigitProducts).
[[PELL_AVX2]] inline __m256i ProductTable(Int64 m, bool high) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(
      kDigitProducts.tables[static_cast<std::size_t>(m)][high ? 1 : 0])));
}

[[PELL_AVX2]] inline __m256i DigitColumnsAt(__m256i low, __m256i high, const Int64* at) {
  return _mm256_add_epi64(_mm256_shuffle_epi8(low, Load(at)),
                          _mm256_shuffle_epi8(high, Load(at - 1)));
}

[[PELL_AVX2]] void MultiplyDigit(Int64* product, const Int64* multiplicand, std::size_t count,
                                 Int64 m) {
  const __m256i low = ProductTable(m, false);
  const __m256i high = ProductTable(m, true);
  product[0] = multiplicand[0] * m % 10;
  std::uint64_t lookahead = 0;
  std::size_t j = 1;
  for (; j + 4 * kLanes <= count; j += 4 * kLanes) {
    const __m256i s[4] = {DigitColumnsAt(low, high, multiplicand + j),
                          DigitColumnsAt(low, high, multiplicand + j + kLanes),
                          DigitColumnsAt(low, high, multiplicand + j + 2 * kLanes),
                          DigitColumnsAt(low, high, multiplicand + j + 3 * kLanes)};
    ResolveSums(product + j, s, lookahead);
  }
  // What the columns so far carry into column j, then the rest through the
  // plain carry pass.
  const auto carry = static_cast<std::uint64_t>(multiplicand[j - 1] * m / 10) + lookahead;
  product[count] =
      static_cast<Int64>(carry::Propagate(product + j, count - j, carry, [=](std::size_t k) {
        return static_cast<std::uint64_t>(multiplicand[j + k] * m);
      }));
}

[[PELL_AVX2]] void MultiplyShort(Int64* product, const Int64* multiplicand, std::size_t count,
                                 const Int64* multiplier, std::size_t multiplierCount) {
  if (multiplierCount == 1) {
    MultiplyDigit(product, multiplicand, count, multiplier[0]);
  } else {
    plain::MultiplyInOnePass(product, multiplicand, count, multiplier, multiplierCount);
  }
}

[[PELL_AVX2]] void AccumulateRows(Int64* columns, const Int64* multiplicand, std::size_t count,
                                  const Int64* multiplier, std::size_t rows) {
  // The columns of whole steps of two registers in every row, then the last
  // (fewer than eight) of every row in the plain loops.
  const std::size_t vectorCount = count - count % (2 * kLanes);
  for (std::size_t i = 0; i < rows; ++i) {
    if (multiplier[i] == 0) continue;  // the row adds nothing
    const __m256i factor = _mm256_set1_epi64x(multiplier[i]);
    Int64* row = columns + i;
    for (std::size_t j = 0; j < vectorCount; j += 2 * kLanes) {
      const __m256i low = _mm256_mul_epu32(Load(multiplicand + j), factor);
      const __m256i high = _mm256_mul_epu32(Load(multiplicand + j + kLanes), factor);
      Store(row + j, _mm256_add_epi64(Load(row + j), low));
      Store(row + j + kLanes, _mm256_add_epi64(Load(row + j + kLanes), high));
    }
  }
  plain::AccumulateRows(columns + vectorCount, multiplicand + vectorCount, count - vectorCount,
                        multiplier, rows);
}

[[PELL_AVX2]] void WriteDecimal(char* text, const Int64* digits, std::size_t count) {
  // Sixteen digits at a time: lane l of the four registers gathered into the
  // low four bytes of lane l (digits l, 4 + l, 8 + l, 12 + l), those brought
  // together, and the sixteen bytes put in reverse order.
  const __m256i lowDwords = _mm256_set_epi32(7, 5, 3, 1, 6, 4, 2, 0);
  alignas(16) std::int8_t order[16];
  for (unsigned b = 0; b < 16; ++b) {
    const unsigned k = 15 - b;  // the digit of byte b
    order[b] = static_cast<std::int8_t>(4 * (k % 4) + k / 4);
  }
  const __m128i reverse = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
  const __m128i zeroCharacter = _mm_set1_epi8('0');
  char* const end = text + count;
  std::size_t i = 0;
  for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
    const __m256i packed = _mm256_or_si256(
        _mm256_or_si256(Load(digits + i), _mm256_slli_epi64(Load(digits + i + kLanes), 8)),
        _mm256_or_si256(_mm256_slli_epi64(Load(digits + i + 2 * kLanes), 16),
                        _mm256_slli_epi64(Load(digits + i + 3 * kLanes), 24)));
    const __m128i bytes = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, lowDwords));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - i - 4 * kLanes),
                     _mm_add_epi8(_mm_shuffle_epi8(bytes, reverse), zeroCharacter));
  }
  // The last digits fill the start of the text.
  plain::WriteDecimal(text, digits + i, count - i);
}

}  // namespace

const TKernelTable kAvx2Kernels = {
    TKernelVariant::Avx2,   AddDigits,
    SubtractDigits,         MultiplyShort,
    AccumulateRows,         avx2::ForwardTransform,
    avx2::InverseTransform, avx2::MultiplyPointwise,
    WriteDecimal,
};

}  // namespace kernels
