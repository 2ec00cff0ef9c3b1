// SPDX-License-Identifier: MIT
// ShowSolution: the verified solution in digit lines, "keine Lösung", what it
// says it wrote, the solution of x² - D·y² = -1, and the unit variables that
// live only during one call; ShowCheckedSolution: the check x² - D·y² = 1 on
// pairs the solver would never give.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PellTestSupport.h"
#include "SolutionPrinters.h"
#include "TableRows.h"
#include "UnitVariables.h"
#include "pell/UPell.h"
#include "pell/UnitVariables.h"
#include "platform/Exceptions.h"

namespace {

// The lines of one call, and what the call says of them.
struct Listed {
  std::vector<std::string> lines;
  TSolutionShown shown;
};

Listed Show(Int64 d, std::optional<Integer> minusOneOfPeriod = std::nullopt) {
  TStringList items;
  Listed listed;
  listed.shown = ShowSolution(items, d, minusOneOfPeriod);
  listed.lines = items.Lines();
  return listed;
}

std::vector<std::string> SolutionListing(Int64 d) {
  return Show(d).lines;
}

struct ListingCase {
  const char* name;
  Int64 d;
  std::vector<std::string> lines;
  TSolutionLines shown;
  // x and y as handed over; empty for "keine Lösung".
  TDecimalPair solution;
  friend void PrintTo(const ListingCase& row, std::ostream* os) { *os << row.name; }
};

class ShowSolutionTableTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ShowSolutionTableTest, ListsExactLines) {
  const Listed listed = Show(GetParam().d);
  EXPECT_EQ(listed.lines, GetParam().lines);
  EXPECT_EQ(listed.shown.lines, GetParam().shown);
  EXPECT_EQ(listed.shown.solution, GetParam().solution);
  EXPECT_FALSE(listed.shown.minusOne) << "not asked for";
}

INSTANTIATE_TEST_SUITE_P(
    , ShowSolutionTableTest,
    ::testing::Values(
        ListingCase{
            "D2",
            2,
            {"Kleinste Lösung der Pellschen Gleichung", " x = ", "  3    ", " y = ", "  2    "},
            TSolutionLines::Pair,
            {"3", "2"}},
        ListingCase{"D61",
                    61,
                    {"Kleinste Lösung der Pellschen Gleichung", " x = ", "  1766319049    ",
                     " y = ", "  226153980    "},
                    TSolutionLines::Pair,
                    {"1766319049", "226153980"}},
        // x has 65 digits, y 64.
        ListingCase{"D1381",
                    1381,
                    {"Kleinste Lösung der Pellschen Gleichung",
                     " x = ", "  9188964500 3972654622 1273993412 6747620302 4769394634",
                     "  5843163002 87049   ",
                     " y = ", "  2472690352 7750535378 6814155597 8544119564 6919773424",
                     "  2307595273 8420   "},
                    TSolutionLines::Pair,
                    {"91889645003972654622127399341267476203024769394634584316300287049",
                     "2472690352775053537868141555978544119564691977342423075952738420"}},
        // Periods beyond the solver's limit, and D <= 0, which the run never passes.
        ListingCase{"D6938779", 6938779, {"keine Lösung"}, TSolutionLines::SolverFailed, {}},
        ListingCase{"D2147483647", 2147483647, {"keine Lösung"}, TSolutionLines::SolverFailed, {}},
        ListingCase{"D0", 0, {"keine Lösung"}, TSolutionLines::SolverFailed, {}},
        ListingCase{"DMinus5", -5, {"keine Lösung"}, TSolutionLines::SolverFailed, {}}),
    RowName());

TEST(ShowSolutionTest, AppendsAfterCallersLines) {
  TStringList items;
  items.Add("D = 2");
  ShowSolution(items, 2);
  ASSERT_EQ(items.Lines().size(), 6u);
  EXPECT_EQ(items.Lines()[0], "D = 2");
  EXPECT_EQ(items.Lines()[1], "Kleinste Lösung der Pellschen Gleichung");
}

// x has 1368 digits and y 1365: 28 digit lines each, 27 of them full.
TEST(ShowSolutionTest, ListsDefault1018879) {
  const std::vector<std::string> lines = SolutionListing(1018879);
  ASSERT_EQ(lines.size(), 59u);
  SolutionLines parts;
  ASSERT_TRUE(SplitSolution(lines, parts));
  ASSERT_EQ(parts.x.size(), 28u);
  ASSERT_EQ(parts.y.size(), 28u);
  EXPECT_EQ(lines[2], "  7125777437 1617727939 4232430090 1129252303 5011135799");
  EXPECT_EQ(lines[29], "  9309290264 36527680   ");
  EXPECT_EQ(lines[30], " y = ");
  EXPECT_EQ(lines[31], "  7059451325 3436055541 6623251498 5416018731 6949454312");
  EXPECT_EQ(lines[58], "  1202111069 39391   ");
  EXPECT_TRUE(HasDigitLineLayout(parts.x));
  EXPECT_TRUE(HasDigitLineLayout(parts.y));
  EXPECT_TRUE(SatisfiesPell(DigitsOf(parts.x), DigitsOf(parts.y), 1018879));
}

// The smallest D whose x has each number of digits where the layout of the
// digit lines changes: 41 digits end in a partial fifth group, 50 and 100
// fill whole lines, 51 spill one digit. Found once, with the GMP solver.
const std::map<std::size_t, Int64>& DForXDigits() {
  static const std::map<std::size_t, Int64> found = [] {
    std::map<std::size_t, Int64> dForXDigits;
    for (Int64 d = 2; d < 20000 && dForXDigits.size() < 4; ++d) {
      Int64 root = 1;
      while ((root + 1) * (root + 1) <= d) ++root;
      if (root * root == d) continue;
      const std::size_t digits = OracleFundamentalSolution(d).x.size();
      if (digits == 41 || digits == 50 || digits == 51 || digits == 100) {
        dForXDigits.emplace(digits, d);
      }
    }
    return dForXDigits;
  }();
  return found;
}

// The digit lines of x for the D found for that many digits, and x from GMP;
// the digits that ShowSolution hands over are x's.
std::vector<std::string> XLines(std::size_t digits, std::string& x) {
  const auto found = DForXDigits().find(digits);
  if (found == DForXDigits().end()) {
    ADD_FAILURE() << "no D below 20000 whose x has " << digits << " digits";
    return {};
  }
  SCOPED_TRACE("D=" + std::to_string(found->second));
  x = OracleFundamentalSolution(found->second).x;
  const Listed listed = Show(found->second);
  EXPECT_EQ(listed.shown.solution.x, x);
  SolutionLines parts;
  EXPECT_TRUE(SplitSolution(listed.lines, parts));
  return parts.x;
}

// x's digit lines, written out from x's digits for each number of digits.
struct LayoutCase {
  const char* name;
  std::size_t digits;
  std::vector<std::string> (*lines)(const std::string& x);
  std::vector<std::size_t> lineSizes;
  friend void PrintTo(const LayoutCase& row, std::ostream* os) { *os << row.name; }
};

class ShowSolutionDigitLayoutTableTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ShowSolutionDigitLayoutTableTest, CutsDigitsIntoLinesOfFiveGroups) {
  std::string x;
  const std::vector<std::string> lines = XLines(GetParam().digits, x);
  ASSERT_EQ(x.size(), GetParam().digits);
  EXPECT_EQ(lines, GetParam().lines(x));
  std::vector<std::size_t> sizes;
  sizes.reserve(lines.size());
  for (const std::string& line : lines) sizes.push_back(line.size());
  EXPECT_EQ(sizes, GetParam().lineSizes);
}

INSTANTIATE_TEST_SUITE_P(
    , ShowSolutionDigitLayoutTableTest,
    ::testing::Values(
        // The fifth group holds one digit, with no space after it.
        LayoutCase{"FortyOneDigits",
                   41,
                   [](const std::string& x) {
                     return std::vector<std::string>{
                         "  " + x.substr(0, 10) + " " + x.substr(10, 10) + " " + x.substr(20, 10) +
                         " " + x.substr(30, 10) + " " + x.substr(40, 1)};
                   },
                   {47}},
        LayoutCase{"FiftyDigits",
                   50,
                   [](const std::string& x) {
                     return std::vector<std::string>{
                         "  " + x.substr(0, 10) + " " + x.substr(10, 10) + " " + x.substr(20, 10) +
                         " " + x.substr(30, 10) + " " + x.substr(40, 10)};
                   },
                   {56}},
        // The 51st digit starts a second line, followed by four empty groups.
        LayoutCase{"FiftyOneDigits",
                   51,
                   [](const std::string& x) {
                     return std::vector<std::string>{
                         "  " + x.substr(0, 10) + " " + x.substr(10, 10) + " " + x.substr(20, 10) +
                             " " + x.substr(30, 10) + " " + x.substr(40, 10),
                         "  " + x.substr(50, 1) + "    "};
                   },
                   {56, 7}},
        LayoutCase{"HundredDigits",
                   100,
                   [](const std::string& x) {
                     return std::vector<std::string>{
                         "  " + x.substr(0, 10) + " " + x.substr(10, 10) + " " + x.substr(20, 10) +
                             " " + x.substr(30, 10) + " " + x.substr(40, 10),
                         "  " + x.substr(50, 10) + " " + x.substr(60, 10) + " " + x.substr(70, 10) +
                             " " + x.substr(80, 10) + " " + x.substr(90, 10)};
                   },
                   {56, 56}}),
    RowName());

TEST(ShowSolutionTest, FreesUnitVariablesAfterSolutionAndFailure) {
  EXPECT_TRUE(UnitVariablesAreEmpty());
  SolutionListing(61);
  EXPECT_TRUE(UnitVariablesAreEmpty());
  SolutionListing(6938779);
  EXPECT_TRUE(UnitVariablesAreEmpty());
}

// A square passed directly, which the run never does: the solver's division by
// zero passes out of ShowSolution, with nothing listed and the objects freed.
TEST(ShowSolutionTest, FreesUnitVariablesWhenSolverRaises) {
  TStringList items;
  try {
    ShowSolution(items, 4);
    FAIL() << "no exception for D=4";
  } catch (const EZeroDivide& error) {
    EXPECT_EQ(error.Message(), "Gleitkommadivision durch Null");
  }
  EXPECT_TRUE(items.Lines().empty());
  EXPECT_TRUE(UnitVariablesAreEmpty());
}

// ShowCheckedSolution on a pair put into SolutionX and SolutionY by hand; the
// objects exist only during the test, as they do during ShowSolution.
class ShowCheckedSolutionTest : public ::testing::Test {
 protected:
  const TUnitVariables unitVariables;

  static std::vector<std::string> Listing(Int64 d, const std::string& x, const std::string& y) {
    return Checked(d, x, y).lines;
  }

  static Listed Checked(Int64 d, const std::string& x, const std::string& y) {
    AssignDecimal(*SolutionX, x);
    AssignDecimal(*SolutionY, y);
    TStringList items;
    Listed listed;
    listed.shown = ShowCheckedSolution(items, d);
    listed.lines = items.Lines();
    return listed;
  }

 private:
  static void AssignDecimal(TInteger& value, const std::string& digits) {
    value.AssignInt64(0);
    for (const char digit : digits) {
      value.MultiplyInt64(10);
      value.AddInt64(digit - '0');
    }
  }
};

// The last digit of a decimal numeral one higher; none of the numerals here ends in 9.
std::string LastDigitPlusOne(std::string digits) {
  ++digits.back();
  return digits;
}

struct PairCase {
  const char* name;
  Int64 d;
  std::string x;
  std::string y;
};

TEST_F(ShowCheckedSolutionTest, RejectsPairOffTheEquation) {
  const OracleSolution solution = OracleFundamentalSolution(1018879);
  const PairCase table[] = {
      {"D2X3Y1", 2, "3", "1"},  // 9 - 2 = 7
      {"D2X1Y1", 2, "1", "1"},  // 1 - 2 = -1, the negative equation
      {"D2X0Y0", 2, "0", "0"},
      {"D61YPlusOne", 61, "1766319049", "226153981"},
      // The solution of the default D with 1368 and 1365 digits, one off in the last.
      {"D1018879XPlusOne", 1018879, LastDigitPlusOne(solution.x), solution.y},
      {"D1018879YPlusOne", 1018879, solution.x, LastDigitPlusOne(solution.y)},
  };
  for (const PairCase& row : table) {
    SCOPED_TRACE(row.name);
    const Listed listed = Checked(row.d, row.x, row.y);
    EXPECT_EQ(listed.lines, std::vector<std::string>{"keine Lösung"});
    EXPECT_EQ(listed.shown.lines, TSolutionLines::CheckFailed);
    EXPECT_EQ(listed.shown.solution, TDecimalPair{});
  }
}

TEST_F(ShowCheckedSolutionTest, ListsPairOnTheEquation) {
  EXPECT_EQ(Listing(2, "3", "2"),
            (std::vector<std::string>{"Kleinste Lösung der Pellschen Gleichung", " x = ", "  3    ",
                                      " y = ", "  2    "}));
  // The check is of the equation only: 17² - 2·12² = 1 is listed as given.
  EXPECT_EQ(Listing(2, "17", "12"),
            (std::vector<std::string>{"Kleinste Lösung der Pellschen Gleichung",
                                      " x = ", "  17    ", " y = ", "  12    "}));
  const OracleSolution solution = OracleFundamentalSolution(1018879);
  const Listed listed = Checked(1018879, solution.x, solution.y);
  EXPECT_EQ(listed.shown.lines, TSolutionLines::Pair);
  EXPECT_EQ(listed.shown.solution, (TDecimalPair{solution.x, solution.y}));
  SolutionLines parts;
  ASSERT_TRUE(SplitSolution(listed.lines, parts));
  EXPECT_EQ(DigitsOf(parts.x), solution.x);
  EXPECT_EQ(DigitsOf(parts.y), solution.y);
}

// The solution of x² - D·y² = -1 from the convergent p(r-1)/q(r-1) of the
// period r given, which is the listed one; the lines are those of the +1
// solution alone.
struct MinusOneCase {
  const char* name;
  Int64 d;
  Integer period;
  TSolutionLines shown;
  std::optional<TDecimalPair> minusOne;
  friend void PrintTo(const MinusOneCase& row, std::ostream* os) { *os << row.name; }
};

class ShowSolutionMinusOneTableTest : public ::testing::TestWithParam<MinusOneCase> {};

TEST_P(ShowSolutionMinusOneTableTest, FindsItForOddListedPeriod) {
  const MinusOneCase& row = GetParam();
  const Listed listed = Show(row.d, row.period);
  EXPECT_EQ(listed.shown.lines, row.shown);
  EXPECT_EQ(listed.shown.minusOne, row.minusOne);
  EXPECT_EQ(listed.lines, Show(row.d).lines);
  EXPECT_TRUE(UnitVariablesAreEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , ShowSolutionMinusOneTableTest,
    ::testing::Values(
        // 1 - 2 = -1, 18² - 13·5² = -1, 29718² - 61·3805² = -1.
        MinusOneCase{"D2", 2, 1, TSolutionLines::Pair, TDecimalPair{"1", "1"}},
        MinusOneCase{"D13", 13, 5, TSolutionLines::Pair, TDecimalPair{"18", "5"}},
        MinusOneCase{"D61", 61, 11, TSolutionLines::Pair, TDecimalPair{"29718", "3805"}},
        // An even period: x² - 3·y² = -1 has no solution.
        MinusOneCase{"D3", 3, 2, TSolutionLines::Pair, std::nullopt},
        // 41441² + 1: the solver finds period 4, the listing 1, and
        // 41441² - D·1² = -1.
        MinusOneCase{"D1717356482", 1717356482, 1, TSolutionLines::Pair,
                     TDecimalPair{"41441", "1"}},
        // An odd period that is not D's: p(4)/q(4) of √61 fails the check.
        MinusOneCase{"D61Period5", 61, 5, TSolutionLines::Pair, std::nullopt},
        MinusOneCase{"D6938779", 6938779, 7514, TSolutionLines::SolverFailed, std::nullopt}),
    RowName());

}  // namespace
