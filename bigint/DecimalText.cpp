// SPDX-License-Identifier: MIT
// The decimal text of an integer.
#include "bigint/UBigInteger.h"
#include "platform/Extended.h"

std::string TInteger::ToDecimalString() {
  if (Digits.Length() == 0) SetZero();
  // The top element decides, not Sign: a zero never gets a minus sign.
  if (IsZero()) return "0";

  const std::size_t perElement = static_cast<std::size_t>(DigitsPerElement());
  const std::size_t top = Digits.Length() - 1;
  Int64 topElement = Digits[top];
  // floor(log10 t) + 1 is the number of digits of the top element.
  const auto topDigits = static_cast<std::size_t>(ExtTrunc(ExtLog10(topElement))) + 1;
  const std::size_t count = topDigits + top * perElement;

  const std::size_t first = Sign > 0 ? 0 : 1;
  std::string text(count + first, '-');
  // Written in place from the last character leftward, least significant first.
  std::size_t position = text.size();
  for (std::size_t j = 0; j < top; ++j) {
    Int64 element = Digits[j];
    for (std::size_t d = 0; d < perElement; ++d) {
      text[--position] = static_cast<char>('0' + element % 10);
      element /= 10;
    }
  }
  do {
    text[--position] = static_cast<char>('0' + topElement % 10);
    topElement /= 10;
  } while (position > first);
  return text;
}
