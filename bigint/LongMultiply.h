// SPDX-License-Identifier: MIT
// The product of two long operands (internal to bigint/).
#pragma once

#include <cstddef>

#include "Kernels.h"
#include "platform/Types.h"

namespace long_multiply {

// The thresholds of the product's algorithms, one table of them per variant
// (LongMultiply.cpp), so that the tests run on both sides of each.
//
// multiply and square: the shorter operand's limbs from which a product is
// split instead of worked in rows: the wider the rows, the later a split
// pays. Measured with the long products and squares of
// bench/bigint_benchmark.cpp from 2,000 to 52,000 digits, timed with each
// threshold from 16 to 192 limbs in turn, the best of seven runs each: the
// plain rows gain from a split from some 32 limbs, the vector rows only from
// about 100.
//
// transformMultiply and transformSquare: the shorter operand's digits from
// which the number-theoretic transform (TransformMultiply.cpp) takes the
// product over from the splits. Measured by timing the splits and the
// transform alone on the same operands in turn, balanced products and
// squares from 2,500 to 40,000 digits, the best of at least three runs each:
// from there on the transform is as fast or faster at every length, also
// just past the lengths where it steps to a longer transform. The vector
// transform overtakes the splits at some 5,000 digits (squares 3,500), the
// plain one at some 22,000 (12,000). The AVX-512 table takes the AVX2
// transform and its thresholds, unmeasured on a processor without AVX-512.
struct TSplitThresholds {
  std::size_t multiply;
  std::size_t square;
  std::size_t transformMultiply;
  std::size_t transformSquare;
};

TSplitThresholds ThresholdsOf(TKernelVariant variant);

// product[0 ... aCount + bCount]: the digits of a times b, the top element 0.
// product overlaps neither operand; a and b may be the same array (a square).
// The scratch memory beyond product is a few times the operands' size for
// the splits, none for a transform (but for products too long for one), and
// is held in digit arrays: an allocation failure throws std::bad_alloc
// before anything but product is written.
void MultiplyDigits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                    std::size_t aCount, const Int64* b, std::size_t bCount);

// MultiplyDigits without the transform, at any length: the splits and the
// rows, in the widest limbs for which every split fits. The transform takes
// every product long enough for limbs of five or four digits, so only the
// tests of those widths call this directly.
void MultiplyBySplits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                      std::size_t aCount, const Int64* b, std::size_t bCount);

}  // namespace long_multiply
