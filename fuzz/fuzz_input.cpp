// SPDX-License-Identifier: MIT
// fuzz_input: the whole headless run on any text of up to 32 bytes.
//
// Checked on every input:
// - StrToInt accepts exactly the texts of the input grammar and gives their
//   value, compared with the small recognizer below, written from the grammar
//   alone (strip, count significant digits, convert with std::from_chars);
// - the run ends with the exception and the lines that belong to its input:
//   EConvertError and no line for a rejected text, EInvalidOp after three
//   lines for a negative D, otherwise the header, the continued fraction of
//   √D (its terms compared with a 64-bit recomputation, its line layout
//   checked) and the solution or "keine Lösung".
//
// Hang guard: the run of a D with a long period spends up to seconds and
// about 1 GB on the convergents (much more under the sanitizers). So the full
// calculation runs only for D up to kFullRunBound, whose periods stay short;
// for larger D the run is stopped by the list itself right after the listing
// (conversion, header, continued fraction and period length always run).
// The solver itself is covered by the core tests up to the longest period.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/StrToInt.h"
#include "platform/Strings.h"
#include "run/CalculationRun.h"

namespace {

constexpr std::size_t kMaxInput = 32;
constexpr Int64 kFullRunBound = 200000;

[[noreturn]] void Fail(const std::string& text, const std::string& what) {
  std::fprintf(stderr, "fuzz_input: input \"%s\" (%zu bytes): %s\n", text.c_str(), text.size(),
               what.c_str());
  std::abort();
}

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <typename Predicate>
bool All(std::string_view text, Predicate predicate) {
  for (char c : text) {
    if (!predicate(c)) return false;
  }
  return true;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// The value of a text of the input grammar, or nothing: spaces, a sign, then
// "$", "x", "X", "0x" or "0X" and at most eight significant hexadecimal
// digits (a 32-bit pattern, negated by "-"), or decimal digits whose signed
// value lies in 32 bits; nothing else, before or after.
std::optional<Integer> Recognize(std::string_view text) {
  const std::size_t firstNonSpace = text.find_first_not_of(' ');
  if (firstNonSpace == std::string_view::npos) return std::nullopt;
  text.remove_prefix(firstNonSpace);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool hexadecimal = false;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    hexadecimal = true;
    text.remove_prefix(2);
  } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    hexadecimal = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  if (hexadecimal) {
    if (!All(text, IsHexDigit)) return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(text);
    if (significant.size() > 8) return std::nullopt;
    std::from_chars(significant.data(), significant.data() + significant.size(), magnitude, 16);
    std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
    if (negative) pattern = ~pattern + 1;
    return static_cast<Integer>(pattern);
  }
  if (!All(text, IsDecimalDigit)) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(text);
  if (significant.size() > 10) return std::nullopt;
  std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
  const Int64 value = negative ? -static_cast<Int64>(magnitude) : static_cast<Int64>(magnitude);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<Integer>(value);
}

struct TStopRun {};

// The list of the fake window; for a large D it ends the run once the
// listing is complete, at the empty line after the period length.
class TFuzzList : public TStrings {
 public:
  explicit TFuzzList(bool stopAfterListing) : stopAfterListing_(stopAfterListing) {}
  void Clear() override { lines_.clear(); }
  void Add(const std::string& line) override {
    const bool afterPeriod = !lines_.empty() && lines_.back().starts_with("Periodenlänge = ");
    lines_.push_back(line);
    if (stopAfterListing_ && afterPeriod) throw TStopRun();
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  bool stopAfterListing_;
  std::vector<std::string> lines_;
};

Int64 SquareRoot(Int64 d) {
  Int64 root = 0;
  for (Int64 step = Int64{1} << 16; step > 0; step >>= 1) {
    if ((root + step) * (root + step) <= d) root += step;
  }
  return root;
}

// The listing's text without its line breaks, and its period length.
struct Fraction {
  std::string text;
  Int64 period = 0;
};

Fraction ContinuedFraction(Int64 d) {
  const Int64 a0 = SquareRoot(d);
  Fraction fraction;
  fraction.text = "[" + std::to_string(a0) + ", ";
  Int64 p = 0;
  Int64 q = 1;
  Int64 term = a0;
  if (a0 * a0 != d) {
    do {
      p = term * q - p;
      q = (d - p * p) / q;
      term = (a0 + p) / q;
      fraction.text += std::to_string(term) + "; ";
      ++fraction.period;
    } while (term != 2 * a0);
  }
  fraction.text += "]";
  return fraction;
}

// Checks the continued-fraction lines from lines[first] on; returns the index after them.
std::size_t CheckListing(const std::string& text, const std::vector<std::string>& lines,
                         std::size_t first, Int64 d) {
  const Fraction expected = ContinuedFraction(d);
  std::string joined;
  std::size_t i = first;
  for (; i < lines.size() && !lines[i].ends_with("]"); ++i) {
    // A flushed line is longer than 60 characters, ends with "; ", and was
    // at most 60 long before its last term.
    const std::string& line = lines[i];
    const std::size_t space =
        line.size() < 3 ? std::string::npos : line.rfind(' ', line.size() - 3);
    const std::size_t before = space == std::string::npos ? 0 : space + 1;
    if (line.size() <= 60 || !line.ends_with("; ") || before > 60) {
      Fail(text, "badly flushed listing line \"" + line + "\"");
    }
    joined += line;
  }
  if (i == lines.size() || lines[i].size() > 61) Fail(text, "no last listing line");
  joined += lines[i++];
  if (joined != expected.text) Fail(text, "continued fraction differs: " + joined);
  if (i == lines.size() || lines[i] != "Periodenlänge = " + std::to_string(expected.period)) {
    Fail(text, "no period length " + std::to_string(expected.period));
  }
  return i + 1;
}

// "  " and five groups, full groups of ten before a shorter one and empty ones after.
void CheckDigitLines(const std::string& text, const std::vector<std::string>& lines,
                     std::size_t first, std::size_t end) {
  if (first == end) Fail(text, "a number without digit lines");
  for (std::size_t i = first; i < end; ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with("  ")) Fail(text, "digit line \"" + line + "\"");
    std::size_t digits = 0;
    std::size_t position = 2;
    for (int group = 0; group < 5; ++group) {
      if (group > 0) {
        if (position >= line.size() || line[position] != ' ') {
          Fail(text, "digit line \"" + line + "\"");
        }
        ++position;
      }
      std::size_t length = 0;
      while (position < line.size() && IsDecimalDigit(line[position])) ++position, ++length;
      if (length > 10 || (length > 0 && digits != static_cast<std::size_t>(group) * 10)) {
        Fail(text, "digit line \"" + line + "\"");
      }
      digits += length;
    }
    if (position != line.size() || digits == 0 || (i + 1 < end && digits != 50)) {
      Fail(text, "digit line \"" + line + "\"");
    }
  }
}

void CheckSolution(const std::string& text, const std::vector<std::string>& lines,
                   std::size_t first) {
  if (lines.size() < first + 5 || lines[first] != "Kleinste Lösung der Pellschen Gleichung" ||
      lines[first + 1] != " x = ") {
    Fail(text, "no solution lines");
  }
  std::size_t yLabel = first + 2;
  while (yLabel < lines.size() && lines[yLabel] != " y = ") ++yLabel;
  if (yLabel == lines.size()) Fail(text, "no \" y = \" line");
  CheckDigitLines(text, lines, first + 2, yLabel);
  CheckDigitLines(text, lines, yLabel + 1, lines.size());
}

void CheckConversion(const std::string& text, const std::optional<Integer>& expected) {
  try {
    const Integer value = StrToInt(text);
    if (!expected) Fail(text, "accepted as " + std::to_string(value));
    if (value != *expected) {
      Fail(text, "gives " + std::to_string(value) + ", not " + std::to_string(*expected));
    }
  } catch (const EConvertError& error) {
    if (expected) Fail(text, "rejected, though it is " + std::to_string(*expected));
    if (error.Message() != "'" + text + "' ist kein gültiger Integerwert") {
      Fail(text, "message \"" + error.Message() + "\"");
    }
  }
}

void CheckRun(const std::string& text, const std::optional<Integer>& expected) {
  const bool stopAfterListing = expected && *expected > kFullRunBound;
  TFuzzList items(stopAfterListing);
  TTextWindow window(text, items);
  const std::vector<std::string>& lines = items.Lines();
  try {
    RunCalculation(window);
  } catch (const EConvertError&) {
    if (expected || !lines.empty()) Fail(text, "EConvertError in the run");
    return;
  } catch (const EInvalidOp& error) {
    if (!expected || *expected >= 0 || lines.size() != 3 ||
        error.Message() != "Ungültige Gleitkommaoperation") {
      Fail(text, "EInvalidOp in the run");
    }
  } catch (const TStopRun&) {
    if (!stopAfterListing) Fail(text, "stopped");
  }
  if (!expected) Fail(text, "a run on a rejected text");
  const Int64 d = *expected;
  if (lines.size() < 3 || lines[0] != "D = " + text || !lines[1].empty() ||
      lines[2] != "Kettenbruch Wurzel(D) = ") {
    Fail(text, "header lines");
  }
  if (d < 0) return;
  std::size_t next = CheckListing(text, lines, 3, d);
  if (next == lines.size() || !lines[next].empty()) Fail(text, "no empty line after the listing");
  ++next;
  if (stopAfterListing) {
    if (next != lines.size()) Fail(text, "lines after the stop");
    return;
  }
  const Int64 root = SquareRoot(d);
  if (d <= 1 || root * root == d) {
    if (next + 1 != lines.size() || lines[next] != "keine Lösung")
      Fail(text, "no \"keine Lösung\"");
    return;
  }
  // Every D up to the bound has a period far below the solver's limit.
  CheckSolution(text, lines, next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return -1;  // not added to the corpus
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<Integer> expected = Recognize(text);
  CheckConversion(text, expected);
  CheckRun(text, expected);
  return 0;
}
