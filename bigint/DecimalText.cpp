// SPDX-License-Identifier: MIT
// The decimal text of an integer.
#include "Kernels.h"
#include "bigint/UBigInteger.h"
#include "platform/Extended.h"

std::string TInteger::ToDecimalString() {
  if (Digits.Length() == 0) SetZero();
  // The top element decides, not Sign: a zero never gets a minus sign.
  if (IsZero()) return "0";

  // One digit per element (DigitsPerElement), so every element below the
  // top one gives one character.
  const std::size_t top = Digits.Length() - 1;
  Int64 topElement = Digits[top];
  // floor(log10 t) + 1 is the number of digits of the top element.
  const auto topDigits = static_cast<std::size_t>(ExtTrunc(ExtLog10(topElement))) + 1;
  const std::size_t count = topDigits + top;

  const std::size_t first = Sign > 0 ? 0 : 1;
  std::string text(count + first, '-');
  // The elements below the top one, least significant last.
  std::size_t position = first + topDigits;
  kernels::Active().writeDecimal(text.data() + position, Digits.Data(), top);
  // The top element from its last character leftward.
  do {
    text[--position] = static_cast<char>('0' + topElement % 10);
    topElement /= 10;
  } while (position > first);
  return text;
}
