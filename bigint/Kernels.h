// SPDX-License-Identifier: MIT
// The element loops of TInteger, one table of them per instruction set
// (internal to bigint/). Dispatch picks the widest table that the processor
// runs; every table gives exactly the same digits.
//
// Every array holds one decimal digit per element, least significant first,
// unless a function says otherwise (the columns of a product).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigint/KernelVariants.h"
#include "platform/Types.h"

namespace kernels {

// The most digits a multiplier of multiplyShort may have: below 10^10, it
// makes every column of one pass below 2^37 (MultiplyInOnePass).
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
  // j < count: the rows of a long product, in limbs of four digits, carried
  // afterwards. Every element of the operands is below 2^32 and every column
  // stays below 2^63; columns overlaps neither operand.
  void (*accumulateRows)(Int64* columns, const Int64* multiplicand, std::size_t count,
                         const Int64* multiplier, std::size_t rows);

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

// multiplyShort in one pass of machine arithmetic: the multiplier as a
// number m < 10^10, every column element·m, carried in groups of four. The
// plain table's, and the wider tables' for multipliers of several digits,
// where lanes gain nothing over it (some 14 % of the solver's products).
void MultiplyInOnePass(Int64* product, const Int64* multiplicand, std::size_t count,
                       const Int64* multiplier, std::size_t multiplierCount);

// Plain x86-64, the one every processor of the architecture runs.
extern const TKernelTable kX86_64Kernels;
extern const TKernelTable kAvx2Kernels;
extern const TKernelTable kAvx512Kernels;

// The table in use: the widest the processor runs, unless
// kernel_variants::Use chose another.
const TKernelTable& Active();

}  // namespace kernels
