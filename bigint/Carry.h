// SPDX-License-Identifier: MIT
// The carry pass shared by multiplication and addition (internal to bigint/).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigint/UBigInteger.h"

namespace carry {

// The two decimal digits of every value below 100, lower digit first.
struct DigitPair {
  std::uint8_t low;
  std::uint8_t high;
};
inline constexpr auto kDigitPairs = [] {
  struct {
    DigitPair pairs[100];
  } table{};
  for (unsigned value = 0; value < 100; ++value) {
    table.pairs[value] = {static_cast<std::uint8_t>(value % 10),
                          static_cast<std::uint8_t>(value / 10)};
  }
  return table;
}();

// What the caller promises of its columns.
enum class ColumnBound {
  // Any value below 2^48: the carry needs a division.
  Any,
  // At most 19, a sum of two digits and a carry: every carry is 0 or 1, and a
  // comparison takes the place of the division.
  SumOfTwoDigits,
};

// Writes the decimal digits of Σ column(i)·10^i + carry over count elements
// of out, least significant first, and returns the carry beyond them.
// column(i) may read out[i] (in-place passes): each group reads its columns
// before it writes them.
//
// Four columns are resolved at a time: v = c0 + 10·c1 + 100·c2 + 1000·c3 +
// carry gives the four digits of v mod 10^4 and the carry v div 10^4, which is
// exactly what four steps of "s := c + carry; carry := s div 10; digit := s
// mod 10" give, with one division on the carry's path instead of four.
// Every column value is below 2^48, so v stays far from 2^64.
template <ColumnBound kBound = ColumnBound::Any, typename Column>
std::uint64_t Propagate(Int64* out, std::size_t count, std::uint64_t carry, Column column) {
  constexpr bool kSumOfDigits = kBound == ColumnBound::SumOfTwoDigits;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint64_t v =
        column(i) + 10 * column(i + 1) + 100 * column(i + 2) + 1000 * column(i + 3) + carry;
    carry = kSumOfDigits ? v >= 10000 : v / 10000;
    // The four digits as two pairs, looked up.
    const auto rest = static_cast<std::uint32_t>(v - carry * 10000);
    const std::uint32_t upper = rest / 100;
    const DigitPair low = kDigitPairs.pairs[rest - upper * 100];
    const DigitPair high = kDigitPairs.pairs[upper];
    out[i] = low.low;
    out[i + 1] = low.high;
    out[i + 2] = high.low;
    out[i + 3] = high.high;
  }
  // The last columns one at a time.
  for (; i < count; ++i) {
    const std::uint64_t s = column(i) + carry;
    carry = kSumOfDigits ? s >= 10 : s / 10;
    out[i] = static_cast<Int64>(s - carry * 10);
  }
  return carry;
}

}  // namespace carry
