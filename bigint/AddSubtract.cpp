// SPDX-License-Identifier: MIT
// Signed addition and subtraction over two magnitude steps.
#include <algorithm>

#include "Carry.h"
#include "bigint/UBigInteger.h"

void TInteger::Add(const TInteger& other) {
  AddSigned(other, other.Sign);
}

void TInteger::Subtract(const TInteger& other) {
  // self - other is self + (-other); the operand keeps its Sign.
  AddSigned(other, -other.Sign);
}

void TInteger::AddInt64(Int64 value) {
  TInteger operand;
  operand.AssignInt64(value);
  Add(operand);
}

void TInteger::AddMagnitudes(const TInteger& other) {
  AddMagnitudesOf(other);
}

void TInteger::SubtractMagnitudes(const TInteger& other) {
  SubtractMagnitudesOf(other, other.Sign);
}

void TInteger::AddSigned(const TInteger& other, Integer otherSign) {
  // Only the Sign fields decide: with exactly one zero operand the
  // subtraction step runs, and 0 + 0 goes through the addition step.
  if (Sign == otherSign) {
    AddMagnitudesOf(other);
  } else {
    SubtractMagnitudesOf(other, otherSign);
  }
}

void TInteger::AddMagnitudesOf(const TInteger& other) {
  // other may be self: both lengths are read before the array grows, and
  // column i reads both elements before it writes element i.
  const std::size_t selfLength = Digits.Length();
  const std::size_t otherLength = other.Digits.Length();
  const std::size_t common = std::min(selfLength, otherLength);
  const std::size_t longer = std::max(selfLength, otherLength);
  Digits.SetLength(longer + 1);
  Int64* sum = Digits.Data();
  const Int64* addend = other.Digits.Data();

  // A column is at most 9 + 9 + 1, so the carry is 0 or 1.
  std::uint64_t carry = 0;
  // Where both operands have elements.
  carry = carry::Propagate<carry::ColumnBound::SumOfTwoDigits>(
      sum, common, carry,
      [=](std::size_t i) { return static_cast<std::uint64_t>(sum[i] + addend[i]); });
  // Only other has elements left: copy them in while carrying.
  if (otherLength > common) {
    carry = carry::Propagate<carry::ColumnBound::SumOfTwoDigits>(
        sum + common, otherLength - common, carry,
        [=](std::size_t i) { return static_cast<std::uint64_t>(addend[common + i]); });
  }
  // Only self has elements left: they change only while a carry runs.
  for (std::size_t i = common; i < selfLength && carry != 0; ++i) {
    const std::uint64_t column = static_cast<std::uint64_t>(sum[i]) + carry;
    carry = column / DefaultRadix;
    sum[i] = static_cast<Int64>(column - carry * DefaultRadix);
  }
  // The final carry goes into the element added above (0 if the carry died out).
  sum[longer] = static_cast<Int64>(carry);
  Normalize();
}

namespace {

// Subtracts count elements of subtrahend from digits, whose magnitude is at
// least as large. A missing borrow is taken from the lowest nonzero element
// above; the zero elements crossed become 9 and never need a borrow again,
// so all borrow searches together cross each element at most once.
void SubtractElements(Int64* digits, const Int64* subtrahend, std::size_t count) {
  constexpr Int64 radix = DefaultRadix;
  for (std::size_t i = 0; i < count; ++i) {
    if (digits[i] < subtrahend[i]) {
      std::size_t lender = i + 1;
      while (digits[lender] == 0) ++lender;
      --digits[lender];
      for (std::size_t k = lender - 1; k > i; --k) digits[k] = radix - 1;
      digits[i] += radix;
    }
    digits[i] -= subtrahend[i];
  }
}

}  // namespace

void TInteger::SubtractMagnitudesOf(const TInteger& other, Integer otherSign) {
  const Integer order = CompareMagnitude(other);
  if (order == 0) {
    // Equal magnitudes of different signs cancel exactly.
    SetZero();
    return;
  }
  if (order < 0) {
    // self is the smaller: it becomes the subtrahend, and self takes other's
    // value with the sign the operand has in this sum.
    TInteger subtrahend;
    subtrahend.Assign(*this);
    Assign(other);
    Sign = otherSign;
    SubtractElements(Digits.Data(), subtrahend.Digits.Data(), subtrahend.Digits.Length());
  } else {
    // other is the smaller (and not self, whose magnitude would be equal).
    SubtractElements(Digits.Data(), other.Digits.Data(), other.Digits.Length());
  }
  Normalize();
}
