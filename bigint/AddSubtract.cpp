// SPDX-License-Identifier: MIT
// Signed addition and subtraction over two magnitude steps.
#include <algorithm>

#include "Kernels.h"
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

  // Where both operands have elements; a column is at most 9 + 9 + 1, so
  // the carry is 0 or 1.
  std::uint64_t carry = kernels::Active().addDigits(sum, sum, addend, common, 0);
  // Only other has elements left: copy them in, then carry.
  if (otherLength > common) {
    std::copy(addend + common, addend + otherLength, sum + common);
  }
  // The carry runs through the nines above and ends at the first other digit.
  for (std::size_t i = common; i < longer && carry != 0; ++i) {
    carry = sum[i] == DefaultRadix - 1 ? 1 : 0;
    sum[i] = carry != 0 ? 0 : sum[i] + 1;
  }
  // The final carry goes into the element added above (0 if the carry died out).
  sum[longer] = static_cast<Int64>(carry);
  Normalize();
}

namespace {

// Subtracts count elements of subtrahend from digits, whose magnitude is at
// least as large. The borrow out of the last of them is taken from the
// lowest nonzero element above; the zero elements crossed become 9.
void SubtractElements(Int64* digits, const Int64* subtrahend, std::size_t count) {
  std::uint64_t borrow = kernels::Active().subtractDigits(digits, digits, subtrahend, count, 0);
  for (std::size_t i = count; borrow != 0; ++i) {
    borrow = digits[i] == 0 ? 1 : 0;
    digits[i] = borrow != 0 ? DefaultRadix - 1 : digits[i] - 1;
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
