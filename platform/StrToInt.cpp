// SPDX-License-Identifier: MIT
#include "platform/StrToInt.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Messages.h"

namespace {

std::optional<unsigned> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Hexadecimal digits up to the end of the text, as a 32-bit pattern.
std::optional<std::uint32_t> ParseHexDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const auto digit = HexDigitValue(c);
    if (!digit) return std::nullopt;
    value = value * 16 + *digit;
    // Leading zeros keep the value at 0; a ninth significant digit passes 2^32.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Decimal digits up to the end of the text, as a magnitude up to 2^31.
std::optional<std::uint32_t> ParseDecimalDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  constexpr std::uint64_t kLargestMagnitude = 2147483648u;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > kLargestMagnitude) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

bool StartsHexNumeral(std::string_view rest) {
  if (rest.empty()) return false;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') return true;
  return rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
}

std::optional<Integer> Parse(std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (StartsHexNumeral(rest)) {
    rest.remove_prefix(rest[0] == '0' ? 2 : 1);
    auto pattern = ParseHexDigits(rest);
    if (!pattern) return std::nullopt;
    // Negation in 32-bit two's complement, done unsigned so it cannot overflow.
    if (negative) *pattern = 0u - *pattern;
    return static_cast<Integer>(*pattern);
  }
  const auto magnitude = ParseDecimalDigits(rest);
  if (!magnitude) return std::nullopt;
  if (negative) return static_cast<Integer>(0u - *magnitude);
  if (*magnitude > static_cast<std::uint32_t>(INT32_MAX)) return std::nullopt;
  return static_cast<Integer>(*magnitude);
}

// A decimal numeral of more than 32 bits: its sign and whether its magnitude
// fits 2^63 - 1. Nothing for a text that is no decimal numeral.
struct TWideDecimal {
  bool negative = false;
  bool fits = false;
  std::uint64_t magnitude = 0;
};

std::optional<TWideDecimal> ParseWideDecimal(std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  TWideDecimal result;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    result.negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() || StartsHexNumeral(rest)) return std::nullopt;
  constexpr std::uint64_t kLargestMagnitude = INT64_MAX;
  result.fits = true;
  for (const char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Every digit is read, so that a letter after many digits still makes
    // the text no numeral at all.
    if (result.fits && result.magnitude > (kLargestMagnitude - digit) / 10) result.fits = false;
    if (result.fits) result.magnitude = result.magnitude * 10 + digit;
  }
  return result;
}

}  // namespace

Int64 StrToInt64(const std::string& text) {
  if (const auto value = Parse(text)) return *value;
  const auto wide = ParseWideDecimal(text);
  if (!wide) throw EConvertError(Format(messages::kInvalidInteger, {text}));
  if (!wide->fits) throw EConvertError(Format(messages::kOutOfInt64Range, {text}));
  const auto magnitude = static_cast<Int64>(wide->magnitude);
  return wide->negative ? -magnitude : magnitude;
}

Integer StrToInt(const std::string& text) {
  if (const auto value = Parse(text)) return *value;
  // Moved into the exception: the text may be a line of any length, and a
  // copy would take that length again.
  throw EConvertError(Format(messages::kInvalidInteger, {text}));
}
