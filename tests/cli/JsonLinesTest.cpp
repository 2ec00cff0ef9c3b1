// SPDX-License-Identifier: MIT
// The one escaper of JSON strings: against the JSON library's own writer, in
// blocks of every small size, and in the line written without memory at
// every length around its block.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "JsonLines.h"

namespace {

using Record = nlohmann::ordered_json;

std::string LineOf(const Record& record) {
  std::string line;
  AppendJsonLine(record, line);
  return line;
}

// The library's writer, with every byte that is no UTF-8 as U+FFFD, and the
// escapes it leaves out, of DEL and the C1 controls, put in: an independent
// reference. Its output is valid UTF-8, so C2 80 ... C2 9F are exactly those
// code points, and a raw 7F is DEL.
std::string ReferenceLine(const Record& record) {
  const std::string dumped = record.dump(-1, ' ', false, Record::error_handler_t::replace);
  std::string line;
  constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    const auto byte = static_cast<unsigned char>(dumped[i]);
    if (byte == 0x7F) {
      line += "\\u007f";
    } else if (byte == 0xC2 && static_cast<unsigned char>(dumped[i + 1]) < 0xA0) {
      const auto code = static_cast<unsigned char>(dumped[++i]);
      line += "\\u00";
      line += kDigits[code >> 4];
      line += kDigits[code & 0xF];
    } else {
      line += dumped[i];
    }
  }
  return line + '\n';
}

// Every byte alone and every pair of bytes, then sequences that are broken,
// overlong, surrogates or beyond U+10FFFF, each also cut short at the end.
TEST(EscapeJsonStringTest, AgreesWithTheLibrarysWriter) {
  std::vector<std::string> texts;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string text(1, static_cast<char>(first));
      if (second >= 0) text += static_cast<char>(second);
      texts.push_back(text);
    }
  }
  for (const std::string_view sequence :
       {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf", "\xe0\xa0\x80", "\xe0\x80\x80",
        "\xed\xa0\x80", "\xed\x9f\xbf", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
        "\xc0\xaf", "\xf0\x9f\x98\x41", "\x80\x80\x80\x80"}) {
    for (std::size_t length = 1; length <= sequence.size(); ++length) {
      std::string text(1, 'a');
      text.append(sequence.substr(0, length));
      texts.push_back(text);
      texts.push_back(text + 'b');
    }
  }
  for (const std::string& text : texts) {
    const Record record = {{"text", text}};
    ASSERT_EQ(LineOf(record), ReferenceLine(record)) << testing::PrintToString(text);
  }
}

// Escapes of 1, 2 and 6 bytes, characters of 2, 3 and 4 bytes and U+FFFD.
constexpr std::string_view kMixed =
    "a\"\x01\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xc2\x9b\xff\x7f\\\n\xe0\x80z";

// A block of every size from that of the longest escape on: the pieces join
// to what one call writes, and nothing lands beyond the block.
TEST(EscapeJsonStringTest, JoinsItsPiecesInBlocksOfEverySize) {
  std::array<char, 256> whole{};
  const TJsonEscaped once = EscapeJsonString(kMixed, whole);
  ASSERT_EQ(once.taken, kMixed.size());
  const std::string expected(whole.data(), once.written);
  for (std::size_t size = kLongestJsonEscape; size <= expected.size() + 1; ++size) {
    std::string joined;
    std::string_view rest = kMixed;
    while (!rest.empty()) {
      std::array<char, 64> guarded{};
      guarded.fill('#');
      const TJsonEscaped piece = EscapeJsonString(rest, std::span<char>(guarded).first(size));
      ASSERT_GT(piece.taken, 0U) << "block of " << size;
      ASSERT_LE(piece.written, size);
      ASSERT_EQ(std::string_view(guarded.data() + size, guarded.size() - size),
                std::string(guarded.size() - size, '#'))
          << "written beyond a block of " << size;
      joined.append(guarded.data(), piece.written);
      rest.remove_prefix(piece.taken);
    }
    EXPECT_EQ(joined, expected) << "block of " << size;
  }
  // Too small a block takes nothing and says so.
  std::array<char, 5> small{};
  EXPECT_EQ(EscapeJsonString("\x01", small).taken, 0U);
}

// What the line written without memory writes, block by block.
std::string written;
std::size_t longestBlock = 0;

int Collect(std::string_view block) {
  written += block;
  longestBlock = std::max(longestBlock, block.size());
  return 0;
}

std::string OutOfMemoryLine(const std::string& text) {
  written.clear();
  longestBlock = 0;
  EXPECT_EQ(WriteOutOfMemoryJson(text, Collect), 0);
  EXPECT_LE(longestBlock, kOutOfMemoryJsonBlockBytes);
  return written;
}

// Every length up to twice the block and a little more, with escapes of 1,
// 2 and 6 bytes at every place against the block's end; and the texts of
// U+0001 whose lines once ran past the block.
TEST(WriteOutOfMemoryJsonTest, WritesTheLineOfTheOrdinaryWriterAtEveryLength) {
  const std::vector<std::string_view> fillings = {"a", "\"", "\x01", "a\x01", "aa\x01\xc3\xa4"};
  std::vector<std::string> texts;
  for (const std::string_view filling : fillings) {
    for (std::size_t length = 0; length <= 2 * kOutOfMemoryJsonBlockBytes + 8; ++length) {
      std::string text;
      while (text.size() < length) text += filling;
      texts.push_back(text.substr(0, length));
    }
  }
  for (const std::size_t length : {std::size_t{6143}, std::size_t{6144}, std::size_t{10240}})
    texts.emplace_back(length, '\x01');
  for (const std::string& text : texts) {
    const Record record = {{"text", text}, {"error", "Zu wenig Arbeitsspeicher."}};
    ASSERT_EQ(OutOfMemoryLine(text), LineOf(record))
        << text.size() << " bytes of " << testing::PrintToString(text.substr(0, 5));
  }
}

}  // namespace
