// SPDX-License-Identifier: MIT
// The element loops in plain x86-64, one element at a time (or four in one
// carry step): the table that every processor of the architecture runs, and
// the loops that the wider tables finish with.
#include "KernelsX86_64.h"

#include <cstring>

#include "Carry.h"
#include "Kernels.h"

namespace kernels::plain {

std::uint64_t AddDigits(Int64* sum, const Int64* a, const Int64* b, std::size_t count,
                        std::uint64_t carry) {
  // A column is at most 9 + 9 + 1, so the carry is 0 or 1.
  return carry::Propagate<carry::ColumnBound::SumOfTwoDigits>(
      sum, count, carry, [=](std::size_t i) { return static_cast<std::uint64_t>(a[i] + b[i]); });
}

std::uint64_t SubtractDigits(Int64* difference, const Int64* a, const Int64* b, std::size_t count,
                             std::uint64_t borrow) {
  auto owed = static_cast<Int64>(borrow);
  for (std::size_t i = 0; i < count; ++i) {
    const Int64 digit = a[i] - b[i] - owed;
    owed = digit < 0 ? 1 : 0;
    difference[i] = digit + owed * DefaultRadix;
  }
  return static_cast<std::uint64_t>(owed);
}

void AccumulateRows(Int64* columns, const Int64* multiplicand, std::size_t count,
                    const Int64* multiplier, std::size_t rows) {
  for (std::size_t i = 0; i < rows; ++i) {
    const Int64 factor = multiplier[i];
    if (factor == 0) continue;  // the row adds nothing
    Int64* row = columns + i;
    for (std::size_t j = 0; j < count; ++j) row[j] += multiplicand[j] * factor;
  }
}

void WriteDecimal(char* text, const Int64* digits, std::size_t count) {
  char* const end = text + count;
  std::size_t i = 0;
  // Eight characters at a time, in one 64-bit word: digit i + k goes to the
  // byte 7 - k of the eight that end count - i characters into the text.
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      word |= static_cast<std::uint64_t>(digits[i + k]) << (8 * (7 - k));
    }
    word += 0x3030303030303030u;  // '0' in every byte
    std::memcpy(end - i - 8, &word, sizeof word);
  }
  for (; i < count; ++i) *(end - 1 - i) = static_cast<char>('0' + digits[i]);
}

void MultiplyInOnePass(Int64* product, const Int64* multiplicand, std::size_t count,
                       const Int64* multiplier, std::size_t multiplierCount) {
  // One pass with the multiplier as a machine number m < 10^10: every column
  // element·m is below 2^37, and the carry beyond the last one is below m,
  // which fills the multiplierCount elements above.
  std::uint64_t m = 0;
  for (std::size_t i = multiplierCount; i-- > 0;) {
    m = m * DefaultRadix + static_cast<std::uint64_t>(multiplier[i]);
  }
  std::uint64_t carry = carry::Propagate(product, count, 0, [=](std::size_t j) {
    return static_cast<std::uint64_t>(multiplicand[j]) * m;
  });
  for (std::size_t i = 0; i < multiplierCount; ++i) {
    product[count + i] = static_cast<Int64>(carry % DefaultRadix);
    carry /= DefaultRadix;
  }
}

}  // namespace kernels::plain

namespace kernels {

const TKernelTable kX86_64Kernels = {
    TKernelVariant::X86_64,   plain::AddDigits,         plain::SubtractDigits,
    plain::MultiplyInOnePass, plain::AccumulateRows,    plain::ForwardTransform,
    plain::InverseTransform,  plain::MultiplyPointwise, plain::WriteDecimal,
};

}  // namespace kernels
