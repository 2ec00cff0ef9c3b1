// SPDX-License-Identifier: MIT
// The texts that carry values: a constant with "{}" where each value goes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The text with each "{}" replaced by the next of pieces, as far as both go.
// The pieces are not searched: an input text that holds "{}" stays as it is.
// The result is sized once, since a piece may be an input line of any length.
inline std::string Format(std::string_view text, std::initializer_list<std::string_view> pieces) {
  std::size_t length = text.size();
  for (const std::string_view piece : pieces) length += piece.size();
  std::string formatted;
  formatted.reserve(length);
  for (const std::string_view piece : pieces) {
    const std::size_t gap = text.find("{}");
    if (gap == std::string_view::npos) break;
    formatted += text.substr(0, gap);
    formatted += piece;
    text.remove_prefix(gap + 2);
  }
  formatted += text;
  // Returned by name, so that it moves: "return formatted += text" would copy.
  return formatted;
}
