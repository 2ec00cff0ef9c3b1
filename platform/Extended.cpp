// SPDX-License-Identifier: MIT
#include "platform/Extended.h"

#include <cmath>

#include "platform/Exceptions.h"

namespace {

// 2^63 is exact in Extended; every value in [-2^63, 2^63) has an Int64 form.
constexpr Extended kTwoTo63 = 9223372036854775808.0L;

void RequireInt64Range(Extended x) {
  if (!(x >= -kTwoTo63 && x < kTwoTo63)) throw EInvalidOp();
}

}  // namespace

Extended ExtSqrt(Extended x) {
  if (std::isnan(x) || x < 0) throw EInvalidOp();
  return std::sqrt(x);
}

Extended ExtDivide(Extended dividend, Extended divisor) {
  if (divisor == 0) {
    if (dividend == 0 || std::isnan(dividend)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return dividend / divisor;
}

Extended ExtLog10(Extended x) {
  if (std::isnan(x) || x < 0) throw EInvalidOp();
  if (x == 0) throw EZeroDivide();
  return std::log10(x);
}

Int64 ExtTrunc(Extended x) {
  const Extended truncated = std::trunc(x);
  RequireInt64Range(truncated);
  return static_cast<Int64>(truncated);
}

Int64 ExtRound(Extended x) {
  // nearbyint rounds in the current mode, which is never changed from
  // round-to-nearest-even.
  const Extended rounded = std::nearbyint(x);
  RequireInt64Range(rounded);
  return static_cast<Int64>(rounded);
}
