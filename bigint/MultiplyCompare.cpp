// SPDX-License-Identifier: MIT
// Multiplication and comparison.
#include <cstdint>

#include "Kernels.h"
#include "LongMultiply.h"
#include "Magnitude.h"
#include "bigint/UBigInteger.h"

namespace {

// +1, 0 or -1 as the magnitude held in a is greater than, equal to or less
// than that in b; both are normalized element arrays.
Integer CompareElements(const Int64* a, std::size_t aLength, const Int64* b, std::size_t bLength) {
  if (aLength != bLength) return aLength > bLength ? 1 : -1;
  for (std::size_t i = aLength; i-- > 0;) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

}  // namespace

void TInteger::Multiply(const TInteger& other) {
  // The operands are only read until the product is moved in, so other may be
  // self (squaring in place).
  const std::size_t selfLength = Digits.Length();
  const std::size_t otherLength = other.Digits.Length();
  const Integer productSign = Sign * other.Sign;
  const kernels::TKernelTable& loops = kernels::Active();
  // The work value has one element more than the longest possible product.
  TDigits work;

  // In the solver self is a short partial quotient and other a long convergent.
  const bool selfShorter = selfLength <= otherLength;
  const std::size_t shortLength = selfShorter ? selfLength : otherLength;
  if (shortLength <= kernels::kShortMultiplierDigits) {
    // A short multiplier: one pass over the long operand writes every
    // element, so none needs zeroing first.
    const TDigits& longer = selfShorter ? other.Digits : Digits;
    const TDigits& shorter = selfShorter ? Digits : other.Digits;
    const std::size_t length = longer.Length() + shortLength;
    work = TDigits::Unset(length + 1);
    loops.multiplyShort(work.Data(), longer.Data(), longer.Length(), shorter.Data(), shortLength);
    work[length] = 0;
  } else {
    // Distinct integers never share an array, so self is other exactly when
    // the operands' arrays coincide: a square.
    work = TDigits::Unset(selfLength + otherLength + 1);
    long_multiply::MultiplyDigits(loops, work.Data(), Digits.Data(), selfLength,
                                  other.Digits.Data(), otherLength);
  }

  Digits.Swap(work);
  Sign = productSign;
  Normalize();
}

void TInteger::MultiplyInt64(Int64 value) {
  const std::uint64_t magnitude = Magnitude(value);
  if (magnitude >= (std::uint64_t{1} << 32)) {
    TInteger multiplier;
    multiplier.AssignInt64(value);
    Multiply(multiplier);
    return;
  }
  // The magnitude's (at most 10) digits as a short multiplier.
  Int64 digits[kernels::kShortMultiplierDigits];
  std::size_t count = 0;
  std::uint64_t rest = magnitude;
  do {
    digits[count++] = static_cast<Int64>(rest % DefaultRadix);
    rest /= DefaultRadix;
  } while (rest != 0);
  const std::size_t length = Digits.Length() + count;
  TDigits work = TDigits::Unset(length);
  kernels::Active().multiplyShort(work.Data(), Digits.Data(), Digits.Length(), digits, count);
  Digits.Swap(work);
  if (value < 0) Negate();
  Normalize();
}

Integer TInteger::CompareMagnitude(const TInteger& other) const {
  if (Sign == 0 && other.Sign == 0) return 0;
  return CompareElements(Digits.Data(), Digits.Length(), other.Digits.Data(),
                         other.Digits.Length());
}

Integer TInteger::CompareInt64(Int64 value) const {
  const Integer valueSign = value < 0 ? -1 : (value > 0 ? 1 : 0);
  if (valueSign > Sign) return -1;
  if (valueSign < Sign) return 1;
  if (Sign == 0) return 0;
  // The value's digits in a local array, as AssignInt64 would lay them out.
  Int64 digits[20];
  std::size_t count = 0;
  std::uint64_t magnitude = Magnitude(value);
  do {
    digits[count++] = static_cast<Int64>(magnitude % DefaultRadix);
    magnitude /= DefaultRadix;
  } while (magnitude != 0);
  const Integer order = CompareElements(Digits.Data(), Digits.Length(), digits, count);
  return Sign > 0 ? order : -order;
}
