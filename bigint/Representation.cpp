// SPDX-License-Identifier: MIT
// Creating, normalizing, negating and assigning integers.
#include <cstdint>
#include <utility>

#include "DigitMemory.h"
#include "Magnitude.h"
#include "bigint/UBigInteger.h"

TInteger::TInteger() : Radix(DefaultRadix) {
  SetZero();
}

TInteger::TInteger(TInteger&& other) noexcept
    : Sign(other.Sign), Digits(std::move(other.Digits)), Radix(other.Radix) {
  // The moved-from array is empty and inline: one element fits without memory.
  other.Digits.SetLength(1);
  other.Digits[0] = 0;
  other.Sign = 0;
}

namespace {

std::size_t ElementsFor(std::size_t bytes) {
  return (bytes + sizeof(Int64) - 1) / sizeof(Int64);
}

}  // namespace

// Freed by the sized operator delete below, the usual one for a class.
void* TInteger::operator new(std::size_t bytes) {  // NOLINT(misc-new-delete-overloads)
  static_assert(alignof(TInteger) <= alignof(Int64));
  return digit_memory::Allocate(ElementsFor(bytes));
}

void TInteger::operator delete(void* object, std::size_t bytes) noexcept {
  digit_memory::Release(static_cast<Int64*>(object), ElementsFor(bytes));
}

void TInteger::SetZero() {
  Digits.SetLength(1);
  Sign = 0;
  Digits[0] = 0;
}

Boolean TInteger::IsZero() const {
  return Digits[Digits.Length() - 1] == 0;
}

void TInteger::Normalize() {
  if (Digits.Length() == 0) {
    SetZero();
    return;
  }
  std::size_t top = Digits.Length() - 1;
  while (top > 0 && Digits[top] == 0) --top;
  if (top < Digits.Length() - 1) Digits.SetLength(top + 1);
  if (top == 0 && Digits[0] == 0) Sign = 0;
}

void TInteger::Negate() {
  Sign = -Sign;
}

Integer TInteger::DigitsPerElement() const {
  // Every object has the default radix; there is no other case.
  return DefaultDigitsPerElement;
}

void TInteger::Assign(const TInteger& source) {
  // Both objects have the same Radix, so only elements and Sign are copied.
  Digits.CopyFrom(source.Digits.Data(), source.Digits.Length());
  Sign = source.Sign;
  Normalize();
}

// AssignInt64 and AssignSmall hand a value on to each other only when it is
// the other's case, which the other never hands back: one call deep at most.
void TInteger::AssignInt64(Int64 value) {  // NOLINT(misc-no-recursion)
  std::uint64_t magnitude = Magnitude(value);
  if (magnitude < static_cast<std::uint64_t>(Radix)) {
    AssignSmall(value);
    return;
  }
  // The 19 digits of the largest magnitude fit in 20 elements.
  Digits.SetLength(20);
  std::size_t count = 0;
  do {
    Digits[count++] = static_cast<Int64>(magnitude % static_cast<std::uint64_t>(Radix));
    magnitude /= static_cast<std::uint64_t>(Radix);
  } while (magnitude != 0);
  Sign = value < 0 ? -1 : 1;
  Digits.SetLength(count);
  Normalize();
}

void TInteger::AssignSmall(Int64 value) {  // NOLINT(misc-no-recursion): see AssignInt64
  const std::uint64_t magnitude = Magnitude(value);
  if (magnitude >= static_cast<std::uint64_t>(Radix)) {
    AssignInt64(value);
    return;
  }
  if (value == 0) {
    SetZero();
    return;
  }
  Sign = value < 0 ? -1 : 1;
  Digits.SetLength(1);
  Digits[0] = static_cast<Int64>(magnitude);
}
