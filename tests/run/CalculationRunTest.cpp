// SPDX-License-Identifier: MIT
// RunCalculation: whole runs as the window's button makes them, through a
// window that holds a text and a list, and what each run says it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Listings.h"
#include "Parallelism.h"
#include "SolutionPrinters.h"
#include "TableRows.h"
#include "bigint/LiveArrays.h"
#include "run/CalculationRun.h"

// Failure messages name how a run ended and why.
static void PrintTo(TRunEnd end, std::ostream* os) {
  // Each enumerator prints its own name. A value outside the listed ones falls out of the switch
  // and prints nothing.
  switch (end) {
    case TRunEnd::Solved:
      *os << "Solved";
      return;
    case TRunEnd::NoSolution:
      *os << "NoSolution";
      return;
    case TRunEnd::Failed:
      *os << "Failed";
      return;
  }
}

// Same scheme for the reason a run found no solution.
static void PrintTo(TNoSolutionReason reason, std::ostream* os) {
  switch (reason) {
    case TNoSolutionReason::AtMostOne:
      *os << "AtMostOne";
      return;
    case TNoSolutionReason::Square:
      *os << "Square";
      return;
    case TNoSolutionReason::PeriodTooLong:
      *os << "PeriodTooLong";
      return;
    case TNoSolutionReason::CheckFailed:
      *os << "CheckFailed";
      return;
    case TNoSolutionReason::NoClass:
      *os << "NoClass";
      return;
    case TNoSolutionReason::CycleTooLong:
      *os << "CycleTooLong";
      return;
  }
}

namespace {

// The list after one run, and what the error box shows ("" when the run
// ended normally). The list starts with a line of an earlier run.
struct RunOutcome {
  // The lines the list holds after the run, including the seeded one if the run left it in place.
  std::vector<std::string> lines;
  // Taken from the run's result, the same text RunCalculationShowingError puts in the error box.
  std::string error;
};

// The seeded line appears in none of the expected listings. A passing row therefore also shows
// that the run cleared the list before writing its own lines.
RunOutcome RunOn(const std::string& text) {
  TStringList items;
  items.Add("line of an earlier run");
  TTextWindow window(text, items);
  RunOutcome outcome;
  outcome.error = RunCalculationShowingError(window).error;
  outcome.lines = items.Lines();
  return outcome;
}

// head is taken by value, so the caller's vector is untouched; the result is head followed by
// tail.
std::vector<std::string> Lines(std::vector<std::string> head,
                               const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Everything after the first line of a run for D = 61, and of one for D = 0.
const std::vector<std::string> kAfterHeader61(listings::kRun61.begin() + 1, listings::kRun61.end());
// The expansion of 0 is "[0, ]" with period 0, and the run ends with "keine Lösung".
const std::vector<std::string> kAfterHeader0 = {
    "", "Kettenbruch Wurzel(D) = ", "[0, ]", "Periodenlänge = 0", "", "keine Lösung"};
// A negative D gets only the heading of the expansion; the run fails before any "[" line.
const std::vector<std::string> kAfterHeaderNegative = {"", "Kettenbruch Wurzel(D) = "};

// One table row: the typed text, the whole expected list and the expected error text. PrintTo
// gives only the name, so failure output stays short.
struct RunCase {
  const char* name;
  const char* text;
  std::vector<std::string> lines;
  const char* error;
  friend void PrintTo(const RunCase& row, std::ostream* os) { *os << row.name; }
};

class RunCalculationTableTest : public ::testing::TestWithParam<RunCase> {};

// The whole list and the error text are compared, so a stray or missing line anywhere fails the
// row.
TEST_P(RunCalculationTableTest, ListsWholeRun) {
  const RunOutcome outcome = RunOn(GetParam().text);
  EXPECT_EQ(outcome.lines, GetParam().lines);
  EXPECT_EQ(outcome.error, GetParam().error);
}

// Rows worth tracing: D = 2501 = 50² + 1 has period 1, and 5001² − 2501·100² = 25010001 − 25010000
// = 1. D = 999999 has period 2, and 1000² − 999999·1² = 1. $FFFFFFFF is the pattern for −1, so it
// fails like −5.
INSTANTIATE_TEST_SUITE_P(
    , RunCalculationTableTest,
    ::testing::Values(
        RunCase{"D2", "2", listings::kRun2, ""}, RunCase{"D3", "3", listings::kRun3, ""},
        RunCase{"D61", "61", listings::kRun61, ""}, RunCase{"D4", "4", listings::kRun4, ""},
        RunCase{"D1",
                "1",
                {"D = 1", "", "Kettenbruch Wurzel(D) = ", "[1, ]", "Periodenlänge = 0", "",
                 "keine Lösung"},
                ""},
        RunCase{"D0", "0", Lines({"D = 0"}, kAfterHeader0), ""},
        // The line holds 61 characters after the last term and is flushed before "]".
        RunCase{"D139",
                "139",
                {"D = 139", "", "Kettenbruch Wurzel(D) = ",
                 "[11, 1; 3; 1; 3; 7; 1; 1; 2; 11; 2; 1; 1; 7; 3; 1; 3; 1; 22; ", "]",
                 "Periodenlänge = 18", "", "Kleinste Lösung der Pellschen Gleichung",
                 " x = ", "  77563250    ", " y = ", "  6578829    "},
                ""},
        RunCase{"D2501",
                "2501",
                {"D = 2501", "", "Kettenbruch Wurzel(D) = ", "[50, 100; ]", "Periodenlänge = 1", "",
                 "Kleinste Lösung der Pellschen Gleichung", " x = ", "  5001    ",
                 " y = ", "  100    "},
                ""},
        RunCase{"D999999",
                "999999",
                {"D = 999999", "", "Kettenbruch Wurzel(D) = ", "[999, 1; 1998; ]",
                 "Periodenlänge = 2", "", "Kleinste Lösung der Pellschen Gleichung",
                 " x = ", "  1000    ", " y = ", "  1    "},
                ""},
        // The header repeats the text as typed; the value is 61 in each.
        RunCase{"LeadingSpace61", " 61", Lines({"D =  61"}, kAfterHeader61), ""},
        RunCase{"Dollar3D", "$3D", Lines({"D = $3D"}, kAfterHeader61), ""},
        RunCase{"x3d", "x3d", Lines({"D = x3d"}, kAfterHeader61), ""},
        RunCase{"ZeroX3D", "0x3D", Lines({"D = 0x3D"}, kAfterHeader61), ""},
        RunCase{"Minus0", "-0", Lines({"D = -0"}, kAfterHeader0), ""},
        RunCase{"ZeroZero", "00", Lines({"D = 00"}, kAfterHeader0), ""},
        // A negative D fails at the square root of the expansion.
        RunCase{"Minus5", "-5", Lines({"D = -5"}, kAfterHeaderNegative),
                "Ungültige Gleitkommaoperation."},
        RunCase{"DollarFFFFFFFF", "$FFFFFFFF", Lines({"D = $FFFFFFFF"}, kAfterHeaderNegative),
                "Ungültige Gleitkommaoperation."},
        RunCase{"Minus2147483648", "-2147483648", Lines({"D = -2147483648"}, kAfterHeaderNegative),
                "Ungültige Gleitkommaoperation."}),
    RowName());

// A text the run refuses, with the message the error box shows, full stop included.
struct RejectedCase {
  const char* name;
  const char* text;
  const char* error;
  friend void PrintTo(const RejectedCase& row, std::ostream* os) { *os << row.name; }
};

class RunCalculationRejectedTextTableTest : public ::testing::TestWithParam<RejectedCase> {};

// A text that is no Integer ends the run after the list is cleared.
TEST_P(RunCalculationRejectedTextTableTest, LeavesListEmpty) {
  // Even the seeded line is gone, so the clearing came before the conversion refused the text.
  const RunOutcome outcome = RunOn(GetParam().text);
  EXPECT_TRUE(outcome.lines.empty());
  EXPECT_EQ(outcome.error, GetParam().error);
}

// 2147483648 is refused with the message StrToInt gives for values outside 32 bits, although
// StrToInt64 would accept it.
INSTANTIATE_TEST_SUITE_P(
    , RunCalculationRejectedTextTableTest,
    ::testing::Values(
        RejectedCase{"TrailingSpace61", "61 ", "'61 ' ist kein gültiger Integerwert."},
        RejectedCase{"abc", "abc", "'abc' ist kein gültiger Integerwert."},
        RejectedCase{"OneE3", "1e3", "'1e3' ist kein gültiger Integerwert."},
        RejectedCase{"MinusSpace61", "- 61", "'- 61' ist kein gültiger Integerwert."},
        RejectedCase{"Plus", "+", "'+' ist kein gültiger Integerwert."},
        RejectedCase{"Dollar", "$", "'$' ist kein gültiger Integerwert."},
        RejectedCase{"Empty", "", "'' ist kein gültiger Integerwert."},
        RejectedCase{"D2147483648", "2147483648", "'2147483648' ist kein gültiger Integerwert."}),
    RowName());

// The partial quotients listed in lines [first, last) of a run: the first line
// begins with "[" and a0, the last ends in "]", and a line is flushed as soon
// as it exceeds 60 characters, so every other line ends in "; " and was at
// most 60 characters long before its last term.
::testing::AssertionResult ReadFraction(const std::vector<std::string>& lines, std::size_t first,
                                        std::size_t last, std::string_view a0,
                                        std::vector<long>& terms) {
  // For a0 = 1009 the first line must begin with "[1009, ".
  std::string opening = "[";
  opening.append(a0).append(", ");
  // rfind with start position 0 only matches at the front, so this is a prefix test.
  if (lines[first].rfind(opening, 0) != 0) {
    return ::testing::AssertionFailure() << "first line '" << lines[first] << "'";
  }
  // The vector is cleared, so it holds this call's terms even when reused. a0 itself is never
  // added, which makes the count equal the period.
  terms.clear();
  for (std::size_t n = first; n < last; ++n) {
    std::string_view line = lines[n];
    // Only the first line carries the opening; every other line starts directly with a term.
    if (n == first) line.remove_prefix(opening.size());
    // Only the line just before last may hold "]".
    const bool closing = n + 1 == last;
    if (closing) {
      if (line.empty() || line.back() != ']') {
        return ::testing::AssertionFailure() << "last line '" << lines[n] << "'";
      }
      // With "]" removed, the rest must still be whole "term; " pieces. For "[50, 100; ]" the rest
      // after the opening is "100; ".
      line.remove_suffix(1);
    } else if (lines[n].size() <= 60 || !line.ends_with("; ")) {
      return ::testing::AssertionFailure()
             << "line " << n << " flushed early: '" << lines[n] << "'";
    }
    // Starts with what was cut from the front: 7 characters for "[1009, ", 0 on later lines. Each
    // following term except the last then adds its length plus 2, giving the line's length before
    // its last term.
    std::size_t lengthBeforeLast = lines[n].size() - line.size();
    while (!line.empty()) {
      const std::size_t end = line.find("; ");
      if (end == std::string_view::npos) {
        return ::testing::AssertionFailure() << "line " << n << ": '" << lines[n] << "'";
      }
      // The last term's own text is left out, since that term is the one that took the line past
      // 60.
      if (end + 2 < line.size()) lengthBeforeLast += end + 2;
      // A piece that is no number makes std::stol throw. GoogleTest reports that as an error of
      // the test.
      terms.push_back(std::stol(std::string(line.substr(0, end))));
      line.remove_prefix(end + 2);
    }
    // A line already past 60 characters before its last term should have been flushed one term
    // earlier.
    if (!closing && lengthBeforeLast > 60) {
      return ::testing::AssertionFailure() << "line " << n << " flushed late: '" << lines[n] << "'";
    }
  }
  return ::testing::AssertionSuccess();
}

// The 200 lines are: 3 heading lines, 136 expansion lines, the period line, an empty line, the
// solution heading, " x = " with 28 digit lines, and " y = " with 28 digit lines.
TEST(RunCalculationTest, ListsDefault1018879) {
  const RunOutcome outcome = RunOn("1018879");
  EXPECT_EQ(outcome.error, "");
  const std::vector<std::string>& lines = outcome.lines;
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + 6),
      (std::vector<std::string>{"D = 1018879", "", "Kettenbruch Wurzel(D) = ",
                                "[1009, 2; 1; 1; 8; 36; 1; 1; 2; 3; 4; 5; 4; 1; 3; 1; 5; 2; 2; ",
                                "1; 1; 1; 1; 2; 1; 1; 1; 1; 5; 2; 1; 1; 1; 4; 1; 1; 6; 1; 1; 6; ",
                                "1; 2; 2; 1; 28; 1; 1; 3; 1; 12; 1; 21; 3; 1; 8; 15; 1; 9; 1; "}));
  // 136 lines of the expansion, lines 3 ... 138.
  EXPECT_EQ(lines[138], "4; 3; 2; 1; 1; 36; 8; 1; 1; 2; 2018; ]");
  EXPECT_EQ(lines[139], "Periodenlänge = 2672");
  EXPECT_EQ(lines[140], "");
  std::vector<long> terms;
  EXPECT_TRUE(ReadFraction(lines, 3, 139, "1009", terms));
  EXPECT_EQ(terms.size(), 2672u);
  EXPECT_EQ(lines[141], "Kleinste Lösung der Pellschen Gleichung");
  EXPECT_EQ(lines[142], " x = ");
  // The digits are in groups of ten, five groups to a line after two spaces. The final lines, at
  // 170 and 199, end with spaces after their short last group.
  EXPECT_EQ(lines[143], "  7125777437 1617727939 4232430090 1129252303 5011135799");
  EXPECT_EQ(lines[170], "  9309290264 36527680   ");
  EXPECT_EQ(lines[171], " y = ");
  EXPECT_EQ(lines[172], "  7059451325 3436055541 6623251498 5416018731 6949454312");
  EXPECT_EQ(lines[199], "  1202111069 39391   ");
}

// Periods beyond the solver's limit are listed in full, then "keine Lösung".
TEST(RunCalculationTest, ListsPeriodBeyondSolverLimit) {
  // 7514 terms go past what the solver takes, yet all of them are listed.
  const RunOutcome outcome = RunOn("6938779");
  EXPECT_EQ(outcome.error, "");
  const std::vector<std::string>& lines = outcome.lines;
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "D = 6938779");
  EXPECT_EQ(lines[3].rfind("[2634, 6; 2; 2; 34; 36; ", 0), 0u) << lines[3];
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Periodenlänge = 7514", "", "keine Lösung"}));
  std::vector<long> terms;
  EXPECT_TRUE(ReadFraction(lines, 3, lines.size() - 3, "2634", terms));
  EXPECT_EQ(terms.size(), 7514u);
  ASSERT_FALSE(terms.empty());
  // The period ends with 2·a0 = 2·2634 = 5268.
  EXPECT_EQ(terms.back(), 5268);
}

TEST(RunCalculationTest, ListsLargestInteger) {
  const RunOutcome outcome = RunOn("2147483647");
  EXPECT_EQ(outcome.error, "");
  const std::vector<std::string>& lines = outcome.lines;
  // 3 heading lines, 662 expansion lines, then the period line, an empty line and "keine Lösung".
  // The last expansion line is at index 664.
  ASSERT_EQ(lines.size(), 3u + 662u + 3u);
  EXPECT_EQ(lines[0], "D = 2147483647");
  EXPECT_TRUE(lines[664].ends_with("92680; ]")) << lines[664];
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Periodenlänge = 13004", "", "keine Lösung"}));
  std::vector<long> terms;
  // The period ends with 2·46340 = 92680, checked at the end of lines[664].
  EXPECT_TRUE(ReadFraction(lines, 3, 665, "46340", terms));
  EXPECT_EQ(terms.size(), 13004u);
}

// What a run says it found, for each way a run ends.
struct ResultCase {
  // Each field is compared with the matching field of the run's result.
  const char* name;
  const char* text;
  TMinusOne minusOne;
  TRunEnd end;
  // Empty when the text was never converted, as for "abc".
  std::optional<Integer> d;
  // The period, and the terms it begins with (all of them for a short period)
  // and ends with.
  std::optional<Integer> period;
  // terms holds a0 followed by the period, period + 1 entries in all. Only this prefix of them is
  // compared.
  std::vector<Integer> firstTerms;
  Integer lastTerm;
  // Compared only for rows that end in NoSolution; other rows carry a placeholder.
  TNoSolutionReason reason;
  // An empty pair for every run that found no solution.
  TDecimalPair solution;
  // Filled only when the row asks for a solution of x² − D·y² = −1 and one exists.
  std::optional<TDecimalPair> minusOneSolution;
  const char* error;
  friend void PrintTo(const ResultCase& row, std::ostream* os) { *os << row.name; }
};

class RunCalculationResultTableTest : public ::testing::TestWithParam<ResultCase> {};

// The list starts empty here. Only the returned result is checked, not the listing.
TEST_P(RunCalculationResultTableTest, SaysHowRunEnded) {
  const ResultCase& row = GetParam();
  TStringList items;
  TTextWindow window(row.text, items);
  const TRunResult result = RunCalculationShowingError(window, row.minusOne);
  EXPECT_EQ(result.end, row.end);
  EXPECT_EQ(result.d, row.d);
  EXPECT_EQ(result.period, row.period);
  // A row with a period checks the term count and the two ends of the terms. A row without one
  // requires no terms at all.
  if (row.period) {
    ASSERT_EQ(result.terms.size(), static_cast<std::size_t>(*row.period) + 1);
    EXPECT_EQ(std::vector<Integer>(result.terms.begin(),
                                   result.terms.begin() + static_cast<long>(row.firstTerms.size())),
              row.firstTerms);
    EXPECT_EQ(result.terms.back(), row.lastTerm);
  } else {
    EXPECT_TRUE(result.terms.empty());
  }
  if (row.end == TRunEnd::NoSolution) {
    EXPECT_EQ(result.reason, row.reason);
  }
  EXPECT_EQ(result.solution, row.solution);
  EXPECT_EQ(result.minusOne, row.minusOneSolution);
  EXPECT_EQ(result.error, row.error);
}

// Solved61 checks 1766319049² − 61·226153980² = 1, and MinusOne13 checks 649² − 13·180² = 421201 −
// 421200 = 1. For D = a² + 1 the pair (2a² + 1, 2a) always works. With a = 41441 this gives
// 3434712963 and 82882.
INSTANTIATE_TEST_SUITE_P(
    , RunCalculationResultTableTest,
    ::testing::Values(ResultCase{"Solved61",
                                 "61",
                                 TMinusOne::Skip,
                                 TRunEnd::Solved,
                                 61,
                                 11,
                                 {7, 1, 4, 3, 1, 2, 2, 1, 3, 4, 1, 14},
                                 14,
                                 TNoSolutionReason::AtMostOne,
                                 {"1766319049", "226153980"},
                                 std::nullopt,
                                 ""},
                      // 29718² - 61·3805² = -1.
                      ResultCase{"MinusOne61",
                                 "61",
                                 TMinusOne::Find,
                                 TRunEnd::Solved,
                                 61,
                                 11,
                                 {7, 1, 4, 3, 1, 2, 2, 1, 3, 4, 1, 14},
                                 14,
                                 TNoSolutionReason::AtMostOne,
                                 {"1766319049", "226153980"},
                                 TDecimalPair{"29718", "3805"},
                                 ""},
                      // 18² - 13·5² = -1; the text as typed, its value 13.
                      ResultCase{"MinusOne13",
                                 " $D",
                                 TMinusOne::Find,
                                 TRunEnd::Solved,
                                 13,
                                 5,
                                 {3, 1, 1, 1, 1, 6},
                                 6,
                                 TNoSolutionReason::AtMostOne,
                                 {"649", "180"},
                                 TDecimalPair{"18", "5"},
                                 ""},
                      // An even period has none.
                      ResultCase{"MinusOne3",
                                 "3",
                                 TMinusOne::Find,
                                 TRunEnd::Solved,
                                 3,
                                 2,
                                 {1, 1, 2},
                                 2,
                                 TNoSolutionReason::AtMostOne,
                                 {"2", "1"},
                                 std::nullopt,
                                 ""},
                      // 41441² + 1: the listed period 1 counts, not the solver's 4.
                      ResultCase{"MinusOne1717356482",
                                 "1717356482",
                                 TMinusOne::Find,
                                 TRunEnd::Solved,
                                 1717356482,
                                 1,
                                 {41441, 82882},
                                 82882,
                                 TNoSolutionReason::AtMostOne,
                                 {"3434712963", "82882"},
                                 TDecimalPair{"41441", "1"},
                                 ""},
                      ResultCase{"NoSolution1",
                                 "1",
                                 TMinusOne::Find,
                                 TRunEnd::NoSolution,
                                 1,
                                 0,
                                 {1},
                                 1,
                                 TNoSolutionReason::AtMostOne,
                                 {},
                                 std::nullopt,
                                 ""},
                      ResultCase{"NoSolution0",
                                 "0",
                                 TMinusOne::Skip,
                                 TRunEnd::NoSolution,
                                 0,
                                 0,
                                 {0},
                                 0,
                                 TNoSolutionReason::AtMostOne,
                                 {},
                                 std::nullopt,
                                 ""},
                      ResultCase{"NoSolution4",
                                 "4",
                                 TMinusOne::Find,
                                 TRunEnd::NoSolution,
                                 4,
                                 0,
                                 {2},
                                 2,
                                 TNoSolutionReason::Square,
                                 {},
                                 std::nullopt,
                                 ""},
                      ResultCase{"NoSolution2147483647",
                                 "2147483647",
                                 TMinusOne::Find,
                                 TRunEnd::NoSolution,
                                 2147483647,
                                 13004,
                                 {46340, 1},
                                 92680,
                                 TNoSolutionReason::PeriodTooLong,
                                 {},
                                 std::nullopt,
                                 ""},
                      // A failed run keeps what it got to.
                      ResultCase{"Failedabc",
                                 "abc",
                                 TMinusOne::Find,
                                 TRunEnd::Failed,
                                 std::nullopt,
                                 std::nullopt,
                                 {},
                                 0,
                                 TNoSolutionReason::AtMostOne,
                                 {},
                                 std::nullopt,
                                 "'abc' ist kein gültiger Integerwert."},
                      ResultCase{"FailedMinus5",
                                 "-5",
                                 TMinusOne::Find,
                                 TRunEnd::Failed,
                                 -5,
                                 std::nullopt,
                                 {},
                                 0,
                                 TNoSolutionReason::AtMostOne,
                                 {},
                                 std::nullopt,
                                 "Ungültige Gleitkommaoperation."}),
    RowName());

// The digit memory mapped when the solution's heading is listed, after the
// solver and before its objects go: the window's TPell holds every
// convergent then, pell's product only the pair.
class TMappedAtHeading : public TStrings {
 public:
  // Clear empties the lines but keeps mapped, so a reading survives a run that clears its list
  // first.
  void Clear() override { lines.clear(); }
  // The memory reading is taken at the moment the solution heading arrives, before the line is
  // stored.
  void Add(const std::string& line) override {
    if (line == "Kleinste Lösung der Pellschen Gleichung")
      mapped = digit_memory::MappedRegionBytes();
    lines.push_back(line);
  }
  std::vector<std::string> lines;
  // Stays 0 if the heading is never listed.
  std::size_t mapped = 0;
};

// Both ways list the same lines of 1018879; only the window's keeps the
// 5344 convergents, some 29 MB of digit elements.
TEST(RunCalculationTest, KeepsEveryConvergentOnlyForTheWindow) {
  // 1 MiB = 1048576 bytes.
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  TMappedAtHeading window;
  TMappedAtHeading product;
  // Two windows over the same text, each writing to its own recording list.
  TTextWindow windowRun("1018879", window);
  TTextWindow productRun("1018879", product);
  // The product first: the region kept after a run counts for the next one.
  const std::size_t before = digit_memory::MappedRegionBytes();
  // The product run, with the source passed here, goes first; the window's run below uses the
  // default source.
  EXPECT_EQ(RunCalculationShowingError(productRun, TMinusOne::Skip,
                                       {TPairSource::TMethod::ProductTree, MaxTerms - 1, false, {}})
                .end,
            TRunEnd::Solved);
  EXPECT_EQ(RunCalculationShowingError(windowRun).end, TRunEnd::Solved);
  // Both ways must produce identical listings, line for line.
  EXPECT_EQ(product.lines, window.lines);
  // 28 MiB = 29360128 bytes, the lower bound for the window's convergents.
  EXPECT_GE(window.mapped, 28 * kMiB);
  // The bound is the larger of the region already mapped before either run and 4 MiB. If 1 MiB was
  // mapped before, the product may hold at most 4 MiB at the heading.
  EXPECT_LE(product.mapped, std::max(before, 4 * kMiB));
}

// A run of D = 1000000000049 with the parallelism given: its period of
// 300509 terms is listed while the product of the period is made.
TRunResult WideRun(unsigned threads, std::vector<std::string>& lines) {
  // A local object, kept alive until the run below has returned.
  const TParallelism parallelism(threads);
  TStringList list;
  TTextWindow window("1000000000049", list);
  // Also looks for the solution of −1, so that result is compared between the two runs as well.
  TRunResult result = RunCalculationShowingError(
      window, TMinusOne::Find, {TPairSource::TMethod::ProductTree, INT32_MAX, true, {}});
  // The lines are handed out through the parameter and the result is returned.
  lines = list.Lines();
  return result;
}

// The listing of the terms, once, then the solution: the same lines and
// results on one thread as on eight.
TEST(RunCalculationTest, ListsTheTermsBesideTheProductAsInTurn) {
  std::vector<std::string> alone;
  std::vector<std::string> beside;
  const TRunResult one = WideRun(1, alone);
  const TRunResult eight = WideRun(8, beside);
  ASSERT_EQ(one.end, TRunEnd::Solved);
  EXPECT_EQ(eight.end, TRunEnd::Solved);
  EXPECT_EQ(one.period, 300509);
  EXPECT_EQ(eight.period, 300509);
  // Uses == inside EXPECT_TRUE so a failure prints only the two sizes, not some 300000 lines.
  EXPECT_TRUE(alone == beside) << alone.size() << " lines and " << beside.size();
  EXPECT_EQ(one.solution, eight.solution);
  EXPECT_EQ(one.minusOne, eight.minusOne);
  // The period line must appear exactly once, followed by an empty line and the solution heading.
  // Its single occurrence shows the terms were not listed twice.
  const auto period = std::find(beside.begin(), beside.end(), "Periodenlänge = 300509");
  ASSERT_NE(period, beside.end());
  EXPECT_EQ(std::count(beside.begin(), beside.end(), "Periodenlänge = 300509"), 1);
  ASSERT_GE(beside.end() - period, 3);
  EXPECT_EQ(period[1], "");
  EXPECT_EQ(period[2], "Kleinste Lösung der Pellschen Gleichung");
}

// A list that once has no memory for its limit-th line, and takes every
// line after, as a window's may.
class TListFullAt : public TStrings {
 public:
  // limit is the number of lines the list holds when it refuses the next one.
  explicit TListFullAt(std::size_t limit) : limit_(limit) {}
  void Clear() override { lines.clear(); }
  void Add(const std::string& line) override {
    // The throw happens only the first time the list holds exactly limit lines. failed_ lets every
    // later Add succeed, so any line added after the failure would be seen.
    if (lines.size() == limit_ && !failed_) {
      failed_ = true;
      throw std::bad_alloc();
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;

 private:
  std::size_t limit_;
  // Set by the one refusal and never reset.
  bool failed_ = false;
};

// Beyond 32 bits the listing of the terms and the solution's lines are made
// side by side. A run whose list has no memory for a line keeps exactly the
// lines before it, as one made line after line would: never a line of the
// solution after a cut listing.
TEST(RunCalculationTest, EndsAtTheLineWithoutMemoryBeyond32Bits) {
  // This source is used both for the reference run and for every cut run below.
  const TPairSource source{TPairSource::TMethod::ProductTree, 2147483647, true, {}};
  TStringList whole;
  TTextWindow wholeRun("10000000019", whole);
  // A full run with no refusal gives the reference listing and the index of the heading.
  ASSERT_EQ(RunCalculationShowingError(wholeRun, TMinusOne::Find, source).end, TRunEnd::Solved);
  const std::vector<std::string>& all = whole.Lines();
  const auto heading = std::ranges::find(all, "Kleinste Lösung der Pellschen Gleichung");
  ASSERT_NE(heading, all.end());
  // The number of lines before the heading, and so also its index.
  const auto atHeading = static_cast<std::size_t>(heading - all.begin());
  // limit 4 refuses a line of the expansion, atHeading refuses the heading itself, and atHeading +
  // 2 refuses a line of the solution. all.size() − 1 refuses the last line.
  for (const std::size_t limit :
       {std::size_t{4}, atHeading / 2, atHeading - 1, atHeading, atHeading + 2, all.size() - 1}) {
    TListFullAt items(limit);
    TTextWindow run("10000000019", items);
    const TRunResult result = RunCalculationShowingError(run, TMinusOne::Find, source);
    // A refused line ends the run as Failed wherever it falls.
    EXPECT_EQ(result.end, TRunEnd::Failed) << "full at line " << limit;
    // The list must hold the first limit reference lines and nothing else, so no line is added
    // after the refused one.
    EXPECT_EQ(items.lines,
              std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(limit)))
        << "full at line " << limit;
  }
}

}  // namespace
