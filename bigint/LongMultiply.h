// SPDX-License-Identifier: MIT
// The product of two long operands (internal to bigint/).
#pragma once

#include <cstddef>

#include "Kernels.h"
#include "platform/Types.h"

namespace long_multiply {

// product[0 ... aCount + bCount]: the digits of a times b, the top element 0.
// product overlaps neither operand; a and b may be the same array (a square).
// The scratch memory beyond product is a few times the operands' size and is
// held in digit arrays: an allocation failure throws std::bad_alloc before
// anything but product is written.
void MultiplyDigits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                    std::size_t aCount, const Int64* b, std::size_t bCount);

}  // namespace long_multiply
