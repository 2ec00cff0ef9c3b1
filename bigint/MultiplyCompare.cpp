// SPDX-License-Identifier: MIT
// Multiplication and comparison.
#include <algorithm>
#include <cstdint>

#include "Kernels.h"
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

// A long product goes through limbs of four digits, 16 times fewer products
// of elements than digit by digit.
constexpr Int64 kLimbRadix = 10000;
constexpr std::size_t kLimbDigits = 4;

std::size_t LimbsFor(std::size_t digits) {
  return (digits + kLimbDigits - 1) / kLimbDigits;
}

// The limbs of count digits, least significant first.
void ToLimbs(Int64* limbs, const Int64* digits, std::size_t count) {
  const std::size_t full = count / kLimbDigits;
  for (std::size_t k = 0; k < full; ++k) {
    const Int64* group = digits + kLimbDigits * k;
    limbs[k] = group[0] + 10 * group[1] + 100 * group[2] + 1000 * group[3];
  }
  if (count > kLimbDigits * full) {
    Int64 limb = 0;
    for (std::size_t i = count; i-- > kLimbDigits * full;) limb = limb * 10 + digits[i];
    limbs[full] = limb;
  }
}

// product[0 ... length]: the digits of a times b (length = aCount + bCount,
// the top element 0). The limbs and their columns are worked out in product
// itself: 2·(aLimbs + bLimbs) <= length + 1 elements for operands of more
// than two digits in all.
void MultiplyLong(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                  std::size_t aCount, const Int64* b, std::size_t bCount) {
  const std::size_t length = aCount + bCount;
  const std::size_t aLimbs = LimbsFor(aCount);
  const std::size_t bLimbs = LimbsFor(bCount);
  const std::size_t columns = aLimbs + bLimbs;
  Int64* const column = product;
  Int64* const aLimb = product + columns;
  Int64* const bLimb = aLimb + aLimbs;
  ToLimbs(aLimb, a, aCount);
  ToLimbs(bLimb, b, bCount);
  std::fill(column, column + columns, Int64{0});
  // Carrying is deferred: a column sum grows by less than 10^8 per row, so
  // it stays below 2^63 for fewer than 9.2e10 rows - more than any array in
  // memory. Every column is therefore carried once, in the final pass.
  loops.accumulateRows(column, bLimb, bLimbs, aLimb, aLimbs);
  // The final carry pass, in limbs; the product has no more than columns
  // limbs, so the carry ends at 0.
  std::uint64_t carry = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    const std::uint64_t value = static_cast<std::uint64_t>(column[c]) + carry;
    carry = value / kLimbRadix;
    column[c] = static_cast<Int64>(value - carry * kLimbRadix);
  }
  // Each limb into its four digits, from the top down: limb c is read before
  // any digit is written at or below it, since the digits go to 4c and above.
  for (std::size_t c = columns; c-- > 0;) {
    Int64 limb = column[c];
    for (std::size_t i = 0; i < kLimbDigits; ++i) {
      const std::size_t at = kLimbDigits * c + i;
      if (at < length) product[at] = limb % 10;
      limb /= 10;
    }
  }
  product[length] = 0;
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
    // The rows run over self and the columns over other.
    work = TDigits::Unset(selfLength + otherLength + 1);
    MultiplyLong(loops, work.Data(), Digits.Data(), selfLength, other.Digits.Data(), otherLength);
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
