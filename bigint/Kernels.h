// SPDX-License-Identifier: MIT
// The element loops of TInteger, one table of them per instruction set
// (internal to bigint/). Dispatch (KernelDispatch.cpp) picks the widest table
// that the processor runs; every table gives exactly the same digits. The
// plain loops are in KernelsX86_64.cpp, the vector ones in KernelsAvx2.cpp
// and KernelsAvx512.cpp.
//
// Every array holds one decimal digit per element, least significant first,
// unless a function says otherwise (the columns of a product).
//
// A new variant:
// - its enumerator in TKernelVariant (bigint/KernelVariants.h), plainest
//   first; in KernelDispatch.cpp its place in kernel_variants::All, its
//   Name, its check in Supported and its table in TableOf;
// - KernelsName.cpp with its table, declared below, every function compiled
//   for the instruction set alone (gnu::target), what its registers do not
//   cover left to the plain loops (KernelsX86_64.h); the file in
//   bigint/CMakeLists.txt;
// - its name in the variants of tests/bigint/CMakeLists.txt, so that every
//   test of the integers, the table test (KernelTableTest.cpp) among them,
//   runs on it. The benchmarks take every variant from kernel_variants::All.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Transform.h"
#include "bigint/KernelVariants.h"
#include "platform/Types.h"

namespace kernels {

// The most digits a multiplier of multiplyShort may have: below 10^10, it
// makes every column of one pass below 2^37 (plain::MultiplyInOnePass in KernelsX86_64.h).
inline constexpr std::size_t kShortMultiplierDigits = 10;

struct TKernelTable {
  TKernelVariant variant;

  // sum[i] for i < count: the digits of a + b + carry (carry 0 or 1) over
  // count elements; returns the carry beyond them. sum may be a or b.
  std::uint64_t (*addDigits)(Int64* sum, const Int64* a, const Int64* b, std::size_t count,
                             std::uint64_t carry);

  // difference[i] for i < count: the digits of a - b - borrow (borrow 0 or
  // 1) over count elements; returns the borrow taken beyond them.
  // difference may be a or b.
  std::uint64_t (*subtractDigits)(Int64* difference, const Int64* a, const Int64* b,
                                  std::size_t count, std::uint64_t borrow);

  // product[0 ... count + multiplierCount - 1]: the digits of multiplicand
  // (count >= 1 digits) times multiplier (1 ... kShortMultiplierDigits
  // digits). product overlaps neither operand.
  void (*multiplyShort)(Int64* product, const Int64* multiplicand, std::size_t count,
                        const Int64* multiplier, std::size_t multiplierCount);

  // columns[i + j] += multiplier[i] · multiplicand[j] for every i < rows and
  // j < count: the rows of a long product, in limbs of four to eight digits,
  // carried afterwards. Every element of the operands is below 2^32 and every
  // column stays below 2^63; columns overlaps neither operand.
  void (*accumulateRows)(Int64* columns, const Int64* multiplicand, std::size_t count,
                         const Int64* multiplier, std::size_t rows);

  // The number-theoretic transform of a modulo prime in place, length words
  // (2^k or 3·2^k, at least 8 or 12), every word below 2·prime.modulus before and
  // after; factors are transform::WriteFactors' for the part of the length
  // (the length, or its third), those of the forward transform. The words
  // come out in an order of the variant's own, which multiplyPointwise does
  // not care about and inverseTransform undoes.
  void (*forwardTransform)(transform::TWord* a, std::size_t length, const transform::TPrime& prime,
                           const transform::TFactors& factors);
  // forwardTransform undone, but for the factor length, which
  // multiplyPointwise divides out beforehand; factors those of the inverse.
  void (*inverseTransform)(transform::TWord* a, std::size_t length, const transform::TPrime& prime,
                           const transform::TFactors& factors);
  // For each word i < length: every sum's target slot := its terms'
  // slots[left]·slots[right] summed and divided by length, modulo prime,
  // every word below 2·prime.modulus before and after. All of a word's
  // sums are read before any is written, so a target may be any slot, an
  // operand of its own or another sum's included. At most
  // transform::kMostSlots slots; the slots do not overlap.
  void (*multiplyPointwise)(transform::TWord* const* slots, std::size_t slotCount,
                            const transform::TPointwiseSum* sums, std::size_t sumCount,
                            std::size_t length, const transform::TPrime& prime);

  // text[0 ... count - 1]: the characters of count digits, most significant
  // first (text[count - 1] is '0' + digits[0]).
  void (*writeDecimal)(char* text, const Int64* digits, std::size_t count);
};

// For each one-digit multiplier m, the low and the high digit of a·m for
// a = 0 ... 9 (and 0 for a = 10 ... 15): byte tables that a vector shuffle
// looks up.
struct TDigitProducts {
  alignas(16) std::uint8_t tables[10][2][16];
};
inline constexpr TDigitProducts kDigitProducts = [] {
  TDigitProducts products{};
  for (unsigned m = 0; m < 10; ++m) {
    for (unsigned a = 0; a < 10; ++a) {
      products.tables[m][0][a] = static_cast<std::uint8_t>(a * m % 10);
      products.tables[m][1][a] = static_cast<std::uint8_t>(a * m / 10);
    }
  }
  return products;
}();

// Plain x86-64, the one every processor of the architecture runs.
extern const TKernelTable kX86_64Kernels;
// AVX2: four elements per 256-bit register.
extern const TKernelTable kAvx2Kernels;
// AVX-512 (F, BW, DQ, VL): eight elements, or 64 bytes, per 512-bit register.
extern const TKernelTable kAvx512Kernels;

namespace avx2 {
// TKernelTable's transform loops in AVX2 (TransformAvx2.cpp), which the
// AVX-512 table takes too: every processor with AVX-512 has AVX2.
void ForwardTransform(transform::TWord* a, std::size_t length, const transform::TPrime& prime,
                      const transform::TFactors& factors);
void InverseTransform(transform::TWord* a, std::size_t length, const transform::TPrime& prime,
                      const transform::TFactors& factors);
void MultiplyPointwise(transform::TWord* const* slots, std::size_t slotCount,
                       const transform::TPointwiseSum* sums, std::size_t sumCount,
                       std::size_t length, const transform::TPrime& prime);
}  // namespace avx2

// The table in use: the widest the processor runs, unless
// kernel_variants::Use chose another.
const TKernelTable& Active();

}  // namespace kernels
