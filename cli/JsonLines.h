// SPDX-License-Identifier: MIT
// pell's JSON lines, and the line of a text for which memory ran out, which
// is written without allocating. Both escape their strings with
// EscapeJsonString.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

// How far EscapeJsonString got: the bytes of the text it took and the bytes
// of the block it wrote.
struct TJsonEscaped {
  std::size_t taken = 0;
  std::size_t written = 0;
};

// The longest escape of one character: "\u001b".
inline constexpr std::size_t kLongestJsonEscape = 6;

// Writes the text into block as the characters of a JSON string, without its
// quotes, as many whole characters as fit; taken < text.size() says that the
// block was too small for the rest, which a next call writes as if the text
// had been written in one. A block of kLongestJsonEscape bytes always takes
// one character. The quote and the backslash are escaped, and so is every
// control character: \b \t \n \f \r by name, the others below U+0020, DEL
// and the C1 controls U+0080 ... U+009F as "\u0001" ... "\u009f", so that no
// reader's terminal takes one for the start of a command. Every byte that is
// not part of valid UTF-8 becomes U+FFFD, one for each maximal start of a
// sequence, so that the line is valid JSON.
TJsonEscaped EscapeJsonString(std::string_view text, std::span<char> block) noexcept;

// An array of whole numbers written straight into the line, in place of a
// field of the record that holds null: the partial quotients of a long
// period, tens of millions of them, would take 16 bytes each as elements of
// the record, where their text takes a few and the run holds them already.
struct TJsonNumbers {
  const char* name = nullptr;
  std::size_t count = 0;
  std::function<std::int64_t(std::size_t i)> valueAt;
};

// Appends the record on one line, with its line break: the compact form,
// strings escaped as EscapeJsonString escapes them, and the numbers, where
// given, as the array of the top-level field of their name.
void AppendJsonLine(const nlohmann::ordered_json& record, std::string& out,
                    const TJsonNumbers* numbers = nullptr);

// Writes {"text":…,"error":"Zu wenig Arbeitsspeicher."} for the text on one
// line, escaped as AppendJsonLine escapes it, without allocating: so that
// every text gets its line, also where memory stays exhausted. The line goes
// to write in blocks of a fixed size, by default to standard output. Returns
// 0 or the errno of the first failed write.
inline constexpr std::size_t kOutOfMemoryJsonBlockBytes = 1024;
using TBlockWrite = int (*)(std::string_view block);
int WriteOutOfMemoryJson(std::string_view text, TBlockWrite write = nullptr) noexcept;
