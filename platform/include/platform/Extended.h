// SPDX-License-Identifier: MIT
// The 80-bit extended floating-point type and the few operations of it that
// the system needs. Invalid operations and division by zero raise EInvalidOp
// and EZeroDivide, as the run-time library's unmasked x87 exceptions do; they
// are detected by explicit checks, not by traps.
#pragma once

#include <limits>

#include "platform/Types.h"

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::round_style == std::round_to_nearest);

// Square root, correctly rounded. Negative arguments raise EInvalidOp.
Extended ExtSqrt(Extended x);

// dividend / divisor. A zero divisor raises EZeroDivide, or EInvalidOp for 0 / 0.
Extended ExtDivide(Extended dividend, Extended divisor);

// Decimal logarithm. Zero raises EZeroDivide, a negative argument EInvalidOp.
Extended ExtLog10(Extended x);

// Truncation toward zero to a 64-bit integer; outside Int64 raises EInvalidOp.
Int64 ExtTrunc(Extended x);

// Rounding to the nearest 64-bit integer, ties to even; outside Int64 raises EInvalidOp.
Int64 ExtRound(Extended x);
