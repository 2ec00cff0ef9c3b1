// SPDX-License-Identifier: MIT
#include "TerminalText.h"

#include <cstddef>

namespace {

// A UTF-8 continuation byte has the form 10xxxxxx: the mask keeps the top two bits, which must be
// 1 and 0.
bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of text, or 0. Overlong
// forms, surrogates and code points beyond U+10FFFF are not valid.
std::size_t Utf8Length(std::string_view text) {
  // text must not be empty; EscapedForTerminal calls this only inside its loop while text is
  // non-empty.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  // The second byte's range narrows for four lead bytes. E0 needs at least A0 (no overlong 3-byte
  // forms), ED at most 9F (no surrogates), F0 at least 90 (no overlong 4-byte forms), and F4 at
  // most 8F (nothing beyond U+10FFFF). Lead bytes C0, C1 and F5 or higher fall to the else branch.
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off at the end of the text gives 0, so the caller escapes its lead byte alone
  // and takes each later byte on its own.
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

// U+0080 ... U+009F, which some terminals obey like ESC and its sequences.
bool IsC1Control(std::string_view sequence) {
  // U+0080 ... U+009F is encoded as C2 80 ... C2 9F, so a two-byte sequence with lead C2 and a
  // second byte below A0 is exactly one of them.
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// The high nibble comes first, then the low one: 0x1b becomes "\x1b".
void AppendHex(std::string& shown, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  shown += "\\x";
  shown += kDigits[byte >> 4];
  shown += kDigits[byte & 0xF];
}

void AppendControl(std::string& shown, unsigned char byte) {
  switch (byte) {
    case '\a':
      shown += "\\a";
      return;
    case '\b':
      shown += "\\b";
      return;
    case '\t':
      shown += "\\t";
      return;
    case '\n':
      shown += "\\n";
      return;
    case '\v':
      shown += "\\v";
      return;
    case '\f':
      shown += "\\f";
      return;
    case '\r':
      shown += "\\r";
      return;
    default:
      AppendHex(shown, byte);
  }
}

}  // namespace

std::string EscapedForTerminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    // Only 0x20 ... 0x7E pass unchanged; DEL (0x7F) goes to AppendControl, whose default case
    // writes "\x7f".
    if (byte >= 0x20 && byte < 0x7F) {
      shown += text[0];
      text.remove_prefix(1);
      continue;
    }
    if (byte < 0x80) {
      AppendControl(shown, byte);
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = Utf8Length(text);
    if (length == 0) {
      AppendHex(shown, byte);
      text.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = text.substr(0, length);
    if (IsC1Control(sequence)) {
      // Both bytes are escaped, so U+009B shows as "\xc2\x9b" and no terminal receives it raw.
      for (char c : sequence) AppendHex(shown, static_cast<unsigned char>(c));
    } else {
      shown += sequence;
    }
    text.remove_prefix(length);
  }
  return shown;
}
