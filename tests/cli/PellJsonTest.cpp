// SPDX-License-Identifier: MIT
// pell --json against the listing of the same text: every object parses, its
// fields say what the lines say, and the solution of x² - D·y² = -1 that only
// the JSON gives is checked with GMP.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "PellProcess.h"
#include "TableRows.h"

namespace {

using nlohmann::json;

// What the window's lines of one run say, read back from the lines.
struct Listing {
  std::vector<long> terms;  // a(0), a(1), ...
  long period = -1;
  bool noSolution = false;
  std::string x;
  std::string y;
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// "[7, 1; 4; ...; 14; ]": a(0) before ", ", every other term before "; ".
std::vector<long> TermsOf(std::string expansion) {
  std::vector<long> terms;
  expansion = expansion.substr(1, expansion.size() - 2);
  std::size_t start = 0;
  while (start < expansion.size()) {
    std::size_t length = 0;
    terms.push_back(std::stol(expansion.substr(start), &length));
    start += length + 2;
  }
  return terms;
}

// The digits of the digit lines from index on, up to the next line that is no digit line.
std::string DigitsFrom(const std::vector<std::string>& lines, std::size_t& index) {
  std::string digits;
  for (; index < lines.size() && lines[index].starts_with("  "); ++index) {
    for (char c : lines[index]) {
      if (c != ' ') digits += c;
    }
  }
  return digits;
}

// The lines of a run that got past its header: "D = ", "", "Kettenbruch Wurzel(D) = ",
// the expansion, "Periodenlänge = ", "", then "keine Lösung" or x and y.
std::optional<Listing> ReadListing(const std::vector<std::string>& lines) {
  constexpr std::string_view kPeriod = "Periodenlänge = ";
  std::size_t index = 3;
  std::string expansion;
  for (; index < lines.size() && !lines[index].starts_with(kPeriod); ++index) {
    expansion += lines[index];
  }
  if (index == lines.size()) return std::nullopt;
  Listing listing;
  listing.terms = TermsOf(expansion);
  listing.period = std::stol(lines[index].substr(kPeriod.size()));
  index += 2;
  if (index >= lines.size()) return std::nullopt;
  if (lines[index] == "keine Lösung") {
    listing.noSolution = true;
    return listing;
  }
  index += 2;  // the heading and " x = "
  listing.x = DigitsFrom(lines, index);
  ++index;  // " y = "
  listing.y = DigitsFrom(lines, index);
  return listing;
}

// x² - D·y², exactly.
mpz_class PellValue(const std::string& x, const std::string& y, long d) {
  const mpz_class mx(x);
  const mpz_class my(y);
  return mx * mx - d * my * my;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

struct JsonCase {
  std::string name{};
  std::string text{};
  std::string jsonText{};  // the text as the JSON gives it back, when that differs
  std::optional<long> d{};
  const char* reason = nullptr;        // why there is no solution
  bool odd = false;                    // an odd period: a solution of x² - D·y² = -1 too
  std::vector<std::string> options{};  // before the text, for the listing and the JSON
};

void PrintTo(const JsonCase& row, std::ostream* os) {
  *os << row.name;
}

const std::vector<JsonCase> kJsonCases = {
    {.name = "D2", .text = "2", .d = 2, .odd = true},
    {.name = "D3EvenPeriod", .text = "3", .d = 3},
    {.name = "D13", .text = "13", .d = 13, .odd = true},
    {.name = "D61", .text = "61", .d = 61, .odd = true},
    {.name = "HexD61", .text = "$3D", .d = 61, .odd = true},
    {.name = "D1018879EvenPeriod", .text = "1018879", .d = 1018879},
    // 41441² + 1: the solver takes a(1) as 82881 and finds period 4; the
    // listing's period is 1, and -1 = 41441² - D·1².
    {.name = "D1717356482", .text = "1717356482", .d = 1717356482, .odd = true},
    {.name = "Square", .text = "4", .d = 4, .reason = "square"},
    {.name = "D0", .text = "0", .d = 0, .reason = "D<=1"},
    {.name = "D1", .text = "1", .d = 1, .reason = "D<=1"},
    {.name = "PeriodBeyondSolver", .text = "6938779", .d = 6938779, .reason = "period_too_long"},
    {.name = "PeriodBeyondMaxPeriod",
     .text = "61",
     .d = 61,
     .reason = "period_too_long",
     .odd = true,
     .options = {"--max-period", "10"}},
    {.name = "Period2BeyondMaxPeriod1",
     .text = "3",
     .d = 3,
     .reason = "period_too_long",
     .options = {"--max-period", "1"}},
    {.name = "D1717356482AtMaxPeriod1",
     .text = "1717356482",
     .d = 1717356482,
     .odd = true,
     .options = {"--max-period=1"}},
    {.name = "Period7514WithMaxPeriod",
     .text = "6938779",
     .d = 6938779,
     .options = {"--max-period", "100000"}},
    {.name = "OddPeriod51287WithMaxPeriod",
     .text = "1564925261",
     .d = 1564925261,
     .odd = true,
     .options = {"--max-period=100000"}},
    {.name = "NegativeD", .text = "-5", .d = -5},
    {.name = "QuotesAndBackslash", .text = "6\"1\\"},
    {.name = "ControlCharacters", .text = "\t61\x01"},
    {.name = "NonAscii", .text = "Wurzel ä"},
    {.name = "Delete",
     .text = "6\x7f"
             "1"},
    {.name = "C1Control",
     .text = "a\xc2\x9b"
             "b"},
    {.name = "InvalidUtf8",
     .text = "\xff"
             "61\xc3",
     .jsonText = "\xef\xbf\xbd"
                 "61\xef\xbf\xbd"},
};

// DEL and U+0080 ... U+009F as they stand, the bytes 7F and C2 80 ... C2 9F
// of UTF-8, which a terminal may obey.
bool HasRawControl(const std::string& text) {
  if (text.find('\x7f') != std::string::npos) return true;
  for (std::size_t at = text.find('\xc2'); at != std::string::npos && at + 1 < text.size();
       at = text.find('\xc2', at + 1)) {
    if (static_cast<unsigned char>(text[at + 1]) <= 0x9F) return true;
  }
  return false;
}

class PellJsonTableTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(PellJsonTableTest, AgreesWithListing) {
  const JsonCase& row = GetParam();
  std::vector<std::string> arguments = row.options;
  arguments.push_back(row.text);
  const pell_process::Result listed = pell_process::Run(arguments);
  arguments.insert(arguments.begin(), "--json");
  const pell_process::Result result = pell_process::Run(arguments);
  EXPECT_EQ(result.exitCode, listed.exitCode);
  EXPECT_EQ(result.err, "");
  // The note of a period beyond the limit goes with the listing alone.
  if (row.reason == nullptr || std::string_view(row.reason) != "period_too_long") {
    EXPECT_EQ(listed.err.find("pell: "), std::string::npos);
  }
  ASSERT_TRUE(result.out.ends_with('\n'));
  ASSERT_EQ(result.out.find('\n'), result.out.size() - 1) << "one object, one line";
  EXPECT_FALSE(HasRawControl(result.out)) << result.out;
  const json object = json::parse(result.out);  // throws on anything but valid JSON in UTF-8
  ASSERT_TRUE(object.is_object());

  const std::string& jsonText = row.jsonText.empty() ? row.text : row.jsonText;
  EXPECT_EQ(object.at("text"), jsonText);
  if (row.d) {
    EXPECT_EQ(object.at("D"), *row.d);
  } else {
    EXPECT_FALSE(object.contains("D"));
  }
  if (listed.exitCode != 0) {
    EXPECT_EQ(object.at("error").get<std::string>() + "\n",
              ReplaceAll(listed.err, row.text, jsonText));
    EXPECT_FALSE(object.contains("terms"));
    return;
  }
  EXPECT_FALSE(object.contains("error"));

  const std::optional<Listing> listing = ReadListing(LinesOf(listed.out));
  ASSERT_TRUE(listing);
  EXPECT_EQ(object.at("terms").get<std::vector<long>>(), listing->terms);
  EXPECT_EQ(object.at("period"), listing->period);
  EXPECT_EQ(listing->period % 2 == 1, row.odd);
  if (row.reason) {
    EXPECT_TRUE(listing->noSolution);
    EXPECT_EQ(object.at("reason"), row.reason);
    EXPECT_FALSE(object.contains("x"));
    EXPECT_FALSE(object.contains("minus_one"));
    return;
  }
  EXPECT_FALSE(object.contains("reason"));
  EXPECT_EQ(object.at("x"), listing->x);
  EXPECT_EQ(object.at("y"), listing->y);
  EXPECT_EQ(PellValue(listing->x, listing->y, *row.d), 1);
  ASSERT_EQ(object.contains("minus_one"), row.odd);
  if (row.odd) {
    const json& minusOne = object.at("minus_one");
    EXPECT_EQ(PellValue(minusOne.at("x"), minusOne.at("y"), *row.d), -1)
        << "x = " << minusOne.at("x") << ", y = " << minusOne.at("y");
  }
}

INSTANTIATE_TEST_SUITE_P(, PellJsonTableTest, ::testing::ValuesIn(kJsonCases), RowName());

// The escaped text of each line: what stands between {"text":" and the
// first ","error":" (a quote in the text is escaped, so that cannot be in it).
std::vector<std::string> EscapedTexts(const std::string& out) {
  constexpr std::string_view kBefore = R"({"text":")";
  constexpr std::string_view kAfter = R"(","error":")";
  std::vector<std::string> texts;
  for (const std::string& line : LinesOf(out)) {
    const std::size_t end = line.find(kAfter);
    if (!line.starts_with(kBefore) || end == std::string::npos) {
      ADD_FAILURE() << "no text and error: " << line.substr(0, 100);
      continue;
    }
    texts.push_back(line.substr(kBefore.size(), end - kBefore.size()));
  }
  return texts;
}

// Where memory stays exhausted a text's line is made without memory, in a
// block of 1 KiB written whenever it is full. It names the text byte for byte
// as the text's record does, wherever the block would end inside a
// character, an escape, a broken sequence or a run of continuation bytes;
// and the texts of U+0001 whose lines once ran past the block end whole.
TEST(PellOutOfMemoryJsonTest, NamesTheTextAsItsRecordDoes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "no preloaded library under the sanitizer";
#endif
  const std::vector<std::string> sequences = {
      "\xf0\x9f\x98\x80",                  // U+1F600
      "\xe2\x82\xac",                      // U+20AC
      "\xc2\x9b",                          // U+009B, escaped
      "\xf0\x9f\x98\x41",                  // broken at its fourth byte, by "A"
      "\x80\x80\x80\x80\x80\x80\x80\x80",  // continuation bytes alone
      "\x01\"\\",
  };
  // The line's block, less the 9 bytes of {"text":" before the text.
  constexpr std::size_t kTextRoom = 1024 - 9;
  std::vector<std::string> texts;
  std::vector<std::string> names;
  for (std::size_t kind = 0; kind < sequences.size(); ++kind) {
    for (std::size_t before = 1; before <= 8; ++before) {
      texts.push_back(std::string(kTextRoom - before, 'x') + sequences[kind] + "y");
      names.push_back("sequence " + std::to_string(kind) + ", " + std::to_string(before) +
                      " bytes before the block's end");
    }
  }
  for (const std::size_t length : {std::size_t{6143}, std::size_t{6144}, std::size_t{10240}}) {
    texts.emplace_back(length, '\x01');
    names.push_back(std::to_string(length) + " bytes of U+0001");
  }
  std::vector<std::string> arguments = {"--json"};
  arguments.insert(arguments.end(), texts.begin(), texts.end());
  const pell_process::Result records = pell_process::Run(arguments);
  const pell_process::Result noMemory = pell_process::Run(
      {.arguments = arguments, .environment = pell_process::EveryAllocationFailing()});
  EXPECT_EQ(noMemory.exitCode, 1);
  EXPECT_EQ(noMemory.err, "");
  const std::vector<std::string> expected = EscapedTexts(records.out);
  const std::vector<std::string> written = EscapedTexts(noMemory.out);
  ASSERT_EQ(expected.size(), texts.size());
  ASSERT_EQ(written.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(written[i], expected[i]) << names[i];
  }
  EXPECT_TRUE(noMemory.out.ends_with(R"(","error":"Zu wenig Arbeitsspeicher."})"
                                     "\n"));
}

}  // namespace
