// SPDX-License-Identifier: MIT
#include "JsonLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "Streams.h"
#include "Texts.h"
#include "platform/TerminalText.h"

namespace {

// U+FFFD, for each start of a sequence that is no UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The escape of one character, or the character itself.
struct TEscape {
  std::array<char, kLongestJsonEscape> bytes{};
  std::size_t length = 0;
};

TEscape Named(char name) {
  return {{'\\', name}, 2};
}

TEscape Coded(unsigned char code) {
  constexpr char kDigits[] = "0123456789abcdef";
  return {{'\\', 'u', '0', '0', kDigits[code >> 4], kDigits[code & 0xF]}, kLongestJsonEscape};
}

// The escape of the ASCII character c, or a length of 0 where it stands as it is.
TEscape EscapeOfAscii(unsigned char c) {
  switch (c) {
    case '"':
      return Named('"');
    case '\\':
      return Named('\\');
    case '\b':
      return Named('b');
    case '\t':
      return Named('t');
    case '\n':
      return Named('n');
    case '\f':
      return Named('f');
    case '\r':
      return Named('r');
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) return Coded(c);
  return {};
}

}  // namespace

TJsonEscaped EscapeJsonString(std::string_view text, std::span<char> block) noexcept {
  TJsonEscaped escaped;
  while (escaped.taken < text.size()) {
    const std::string_view rest = text.substr(escaped.taken);
    const TUtf8Sequence sequence = Utf8SequenceAt(rest);
    const auto lead = static_cast<unsigned char>(rest[0]);
    // What the sequence becomes: an escape, U+FFFD, or its own bytes.
    TEscape escape;
    std::string_view output = rest.substr(0, sequence.length);
    if (!sequence.valid) {
      output = kReplacement;
    } else if (lead < 0x80) {
      escape = EscapeOfAscii(lead);
    } else if (lead == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0) {
      // U+0080 ... U+009F: C2 80 ... C2 9F.
      escape = Coded(static_cast<unsigned char>(rest[1]));
    }
    if (escape.length != 0) output = {escape.bytes.data(), escape.length};
    if (block.size() - escaped.written < output.size()) break;  // the block is full
    std::memcpy(block.data() + escaped.written, output.data(), output.size());
    escaped.written += output.size();
    escaped.taken += sequence.length;
  }
  return escaped;
}

namespace {

using Record = nlohmann::ordered_json;

void AppendEscaped(std::string_view text, std::string& out) {
  std::array<char, 512> block;
  out += '"';
  while (!text.empty()) {
    const TJsonEscaped escaped = EscapeJsonString(text, block);
    out.append(block.data(), escaped.written);
    text.remove_prefix(escaped.taken);
  }
  out += '"';
}

template <typename Number>
void AppendNumber(Number number, std::string& out) {
  std::array<char, 24> digits;
  const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void AppendNumbers(const TJsonNumbers& numbers, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < numbers.count; ++i) {
    if (i != 0) out += ',';
    AppendNumber(numbers.valueAt(i), out);
  }
  out += ']';
}

// The compact form: no space between the tokens. A record nests three deep
// (solutions, each an object), so the recursion does too. numbers, for the
// record itself only, takes the place of its field of that name.
// NOLINTNEXTLINE(misc-no-recursion)
void AppendValue(const Record& value, std::string& out, const TJsonNumbers* numbers = nullptr) {
  switch (value.type()) {
    case Record::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& field : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendEscaped(field.key(), out);
        out += ':';
        if (numbers != nullptr && field.value().is_null() && field.key() == numbers->name) {
          AppendNumbers(*numbers, out);
        } else {
          AppendValue(field.value(), out);
        }
      }
      out += '}';
      return;
    }
    case Record::value_t::array: {
      out += '[';
      bool first = true;
      for (const Record& element : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(element, out);
      }
      out += ']';
      return;
    }
    case Record::value_t::string:
      AppendEscaped(value.get_ref<const Record::string_t&>(), out);
      return;
    case Record::value_t::number_integer:
      AppendNumber(value.get<std::int64_t>(), out);
      return;
    case Record::value_t::number_unsigned:
      AppendNumber(value.get<std::uint64_t>(), out);
      return;
    default:
      // true, false, null and floating point hold no string to escape.
      out += value.dump();
      return;
  }
}

}  // namespace

void AppendJsonLine(const Record& record, std::string& out, const TJsonNumbers* numbers) {
  AppendValue(record, out, numbers);
  out += '\n';
}

namespace {

// The line of a text for which memory ran out, collected in a block of
// static storage and written whenever it is full: every byte put into it,
// the text's escapes as the names and the box's text, first finds its room.
class TOutOfMemoryLine {
 public:
  int Write(std::string_view text, TBlockWrite write) {
    write_ = write;
    used_ = 0;
    error_ = 0;
    Put(kPrefix);
    while (!text.empty()) {
      const TJsonEscaped escaped = EscapeJsonString(text, std::span<char>(bytes_).subspan(used_));
      used_ += escaped.written;
      text.remove_prefix(escaped.taken);
      if (!text.empty()) Flush();
    }
    Put(kSuffix);
    Flush();
    return error_;
  }

 private:
  // Around the text, the names and the box's text, which JSON does not escape.
  static constexpr auto kPrefix = cli_texts::Joined("{\"", json_names::kText, "\":\"");
  static constexpr auto kSuffix =
      cli_texts::Joined("\",\"", json_names::kError, "\":\"", messages::kOutOfMemory, ".\"}\n");

  void Put(std::string_view bytes) {
    while (!bytes.empty()) {
      if (used_ == bytes_.size()) Flush();
      const std::size_t count = std::min(bytes.size(), bytes_.size() - used_);
      std::memcpy(bytes_.data() + used_, bytes.data(), count);
      used_ += count;
      bytes.remove_prefix(count);
    }
  }

  // Writes what is collected; the first failed write is the line's error.
  void Flush() {
    if (error_ == 0 && used_ != 0) error_ = write_({bytes_.data(), used_});
    used_ = 0;
  }

  TBlockWrite write_ = nullptr;
  std::array<char, kOutOfMemoryJsonBlockBytes> bytes_{};
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace

int WriteOutOfMemoryJson(std::string_view text, TBlockWrite write) noexcept {
  static TOutOfMemoryLine line;
  return line.Write(text, write != nullptr ? write : WriteStandardOutput);
}
