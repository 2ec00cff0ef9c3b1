// SPDX-License-Identifier: MIT
#include "GmpTestSupport.h"

#include <algorithm>

#include "IntegerTestSupport.h"

::testing::AssertionResult LongProductAgrees(TInteger& result, const mpz_class& expected) {
  ::testing::AssertionResult normalized = IsNormalized(result);
  // A normalization failure is returned before any decimal text is built.
  if (!normalized) return normalized;
  return LongTextAgrees(result.ToDecimalString(), expected);
}

::testing::AssertionResult LongTextAgrees(std::string_view actual, const mpz_class& expected) {
  const std::string wanted = expected.get_str();
  if (actual == wanted) return ::testing::AssertionSuccess();
  const auto differ = std::mismatch(actual.begin(), actual.end(), wanted.begin(), wanted.end());
  // The index of the first differing character. When one text is a prefix of the other, this is
  // the shorter length; "12345" against "12395" gives 3, which prints "45..." for "95...".
  const auto at = static_cast<std::size_t>(differ.first - actual.begin());
  return ::testing::AssertionFailure()
         << actual.size() << " characters, expected " << wanted.size()
         << "; they differ from character " << at << ": " << actual.substr(at, 24) << "... for "
         << wanted.substr(at, 24) << "...";
}

// The first digit is drawn from 1 to 9, so the text has exactly count digits with no leading zero.
std::string LongOperand(std::size_t count, bool nines, std::mt19937_64& engine) {
  std::string text(count, '9');
  if (nines) return text;
  for (char& digit : text) digit = static_cast<char>('0' + engine() % 10);
  text.front() = static_cast<char>('1' + engine() % 9);
  return text;
}
