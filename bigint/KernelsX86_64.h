// SPDX-License-Identifier: MIT
// The plain x86-64 loops by name (internal to bigint/): the functions of
// kX86_64Kernels, which the wider tables also call for what their registers
// do not cover, the last elements of an array or a multiplier of several
// digits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Transform.h"
#include "platform/Types.h"

namespace kernels::plain {

// As TKernelTable's functions of the same names (Kernels.h).
std::uint64_t AddDigits(Int64* sum, const Int64* a, const Int64* b, std::size_t count,
                        std::uint64_t carry);
std::uint64_t SubtractDigits(Int64* difference, const Int64* a, const Int64* b, std::size_t count,
                             std::uint64_t borrow);
void AccumulateRows(Int64* columns, const Int64* multiplicand, std::size_t count,
                    const Int64* multiplier, std::size_t rows);
void WriteDecimal(char* text, const Int64* digits, std::size_t count);

// multiplyShort in one pass of machine arithmetic: the multiplier as a
// number m < 10^10, every column element·m, carried in groups of four. The
// plain table's, and the wider tables' for multipliers of several digits,
// where lanes gain nothing over it (some 14 % of the solver's products).
void MultiplyInOnePass(Int64* product, const Int64* multiplicand, std::size_t count,
                       const Int64* multiplier, std::size_t multiplierCount);

// TKernelTable's transform loops (Kernels.h).
void ForwardTransform(transform::TWord* a, std::size_t length, const transform::TPrime& prime,
                      const transform::TFactors& factors);
void InverseTransform(transform::TWord* a, std::size_t length, const transform::TPrime& prime,
                      const transform::TFactors& factors);
void MultiplyPointwise(transform::TWord* const* slots, std::size_t slotCount,
                       const transform::TPointwiseSum* sums, std::size_t sumCount,
                       std::size_t length, const transform::TPrime& prime);

}  // namespace kernels::plain
