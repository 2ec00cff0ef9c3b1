// SPDX-License-Identifier: MIT
// Multiplication and comparison.
#include <cstdint>

#include "Carry.h"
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
  // self (squaring in place). The rows run over self and the columns over
  // other: in the solver self is a short partial quotient, other a long convergent.
  const std::size_t selfLength = Digits.Length();
  const std::size_t otherLength = other.Digits.Length();
  const Integer productSign = Sign * other.Sign;
  // The work value has one element more than the longest possible product.
  TDigits work;
  const Int64* multiplier = Digits.Data();
  const Int64* multiplicand = other.Digits.Data();

  if (selfLength == 1) {
    // A single row: its columns are carried as they are formed, and every
    // element is written, so none needs zeroing first.
    work = TDigits::Unset(otherLength + 2);
    Int64* column = work.Data();
    const auto factor = static_cast<std::uint64_t>(multiplier[0]);
    column[otherLength] =
        static_cast<Int64>(carry::Propagate(column, otherLength, 0, [=](std::size_t j) {
          return static_cast<std::uint64_t>(multiplicand[j]) * factor;
        }));
    column[otherLength + 1] = 0;
  } else {
    work = TDigits::Zeros(selfLength + otherLength + 1);
    Int64* column = work.Data();
    // Carrying is deferred: a column sum grows by at most 81 per row, so it
    // stays below 2^48, where it would have to be reduced, for fewer than
    // 3.4e12 rows - more than any array in memory. Every column is therefore
    // carried once, in the final pass.
    for (std::size_t i = 0; i < selfLength; ++i) {
      const Int64 factor = multiplier[i];
      if (factor == 0) continue;  // the row adds nothing
      Int64* row = column + i;
      for (std::size_t j = 0; j < otherLength; ++j) row[j] += multiplicand[j] * factor;
    }
    // Final carry pass; the top element takes the last carry (0 for normalized operands).
    const std::size_t top = work.Length() - 1;
    column[top] = static_cast<Int64>(carry::Propagate(
        column, top, 0, [=](std::size_t i) { return static_cast<std::uint64_t>(column[i]); }));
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
  // One pass over self's own elements: with m < 2^32 every column
  // element·m is below 2^48, and the carry left after the last element is
  // below m, which has at most 10 decimal digits.
  Int64* digits = Digits.Data();
  const std::size_t length = Digits.Length();
  std::uint64_t carry = carry::Propagate(digits, length, 0, [=](std::size_t i) {
    return static_cast<std::uint64_t>(digits[i]) * magnitude;
  });
  if (carry != 0) {
    Digits.SetLength(length + 11 / DigitsPerElement() + 1);
    for (std::size_t i = length; carry > 0; ++i) {
      Digits[i] = static_cast<Int64>(carry % DefaultRadix);
      carry /= DefaultRadix;
    }
  }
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
