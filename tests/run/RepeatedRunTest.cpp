// SPDX-License-Identifier: MIT
// A run leaves nothing behind: the same input gives the same lines however
// many runs, successful or failed, came before it in the same process.
#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "UnitVariables.h"
#include "bigint/LiveArrays.h"
#include "pell/UPell.h"
#include "platform/Exceptions.h"
#include "platform/Strings.h"
#include "run/CalculationRun.h"

namespace {

// Lines in memory that refuse, with exhausted memory, the line after the
// first `accepted` ones.
class TRefusingList : public TStrings {
 public:
  explicit TRefusingList(std::size_t accepted = std::numeric_limits<std::size_t>::max())
      : accepted_(accepted) {}
  void Clear() override { lines_.clear(); }
  void Add(const std::string& line) override {
    if (lines_.size() == accepted_) throw std::bad_alloc();
    lines_.push_back(line);
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::size_t accepted_;
  std::vector<std::string> lines_;
};

// What a user sees of a run: the lines, and the text of the error box ("" when none).
struct Outcome {
  std::vector<std::string> lines;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

Outcome RunOnce(const std::string& input,
                std::size_t accepted = std::numeric_limits<std::size_t>::max()) {
  TRefusingList items(accepted);
  TTextWindow window(input, items);
  Outcome outcome;
  outcome.error = RunCalculationShowingError(window).error;
  outcome.lines = items.Lines();
  return outcome;
}

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  ADD_FAILURE() << "no line \"" << line << "\"";
  return 0;
}

struct RepeatCase {
  const char* input;
  std::size_t lineCount;
  const char* lastLine;
  const char* error;
};

const RepeatCase kRepeatCases[] = {
    {"61", 11, "  226153980    ", ""},
    {"1018879", 200, "  1202111069 39391   ", ""},
    {"abc", 0, "", "'abc' ist kein gültiger Integerwert."},
    {"-5", 3, "Kettenbruch Wurzel(D) = ", "Ungültige Gleitkommaoperation."},
};

TEST(RunCalculationTest, SameInputGivesSameOutcomeAfterAnyRun) {
  std::vector<Outcome> first;
  for (const RepeatCase& row : kRepeatCases) {
    SCOPED_TRACE(row.input);
    first.push_back(RunOnce(row.input));
    const Outcome& outcome = first.back();
    ASSERT_EQ(outcome.lines.size(), row.lineCount);
    if (row.lineCount > 0) {
      EXPECT_EQ(outcome.lines.back(), row.lastLine);
    }
    EXPECT_EQ(outcome.error, row.error);
    EXPECT_TRUE(UnitVariablesAreEmpty());
    EXPECT_EQ(digit_memory::LiveArrays(), 0u) << "every integer and array given back";
  }
  // Each input again, straight after itself and after every other input.
  for (std::size_t i = 0; i < std::size(kRepeatCases); ++i) {
    SCOPED_TRACE(kRepeatCases[i].input);
    EXPECT_EQ(RunOnce(kRepeatCases[i].input), first[i]);
    EXPECT_EQ(RunOnce(kRepeatCases[i].input), first[i]);
    EXPECT_TRUE(UnitVariablesAreEmpty());
    EXPECT_EQ(digit_memory::LiveArrays(), 0u) << "every integer and array given back";
  }
}

// What ShowSolution lists and frees when the solver raises is its own test's;
// here only the next run counts.
TEST(RunCalculationTest, SquarePassedToShowSolutionLeavesNothingForTheNextRun) {
  const Outcome before = RunOnce("61");
  TStringList items;
  EXPECT_THROW(ShowSolution(items, 4), EZeroDivide);
  EXPECT_EQ(digit_memory::LiveArrays(), 0u);
  EXPECT_EQ(RunOnce("61"), before);
}

// Exhausted memory at every kind of line: the header, the continued
// fraction, and inside ShowSolution after the solver has built its
// convergents (the heading, a digit line of x, the label of y, the last line).
TEST(RunCalculationTest, RefusedLineLeavesNothingForTheNextRun) {
  const Outcome reference = RunOnce("1018879");
  ASSERT_EQ(reference.lines.size(), 200u);
  const std::size_t heading = IndexOf(reference.lines, "Kleinste Lösung der Pellschen Gleichung");
  const std::size_t yLabel = IndexOf(reference.lines, " y = ");
  const std::size_t refusals[] = {
      0, 1, 70, heading, heading + 10, yLabel, reference.lines.size() - 1};
  for (const std::size_t accepted : refusals) {
    SCOPED_TRACE("refused after " + std::to_string(accepted) + " lines");
    const Outcome failed = RunOnce("1018879", accepted);
    EXPECT_EQ(failed.error, "Zu wenig Arbeitsspeicher.");
    const std::vector<std::string> appended(
        reference.lines.begin(), reference.lines.begin() + static_cast<std::ptrdiff_t>(accepted));
    EXPECT_EQ(failed.lines, appended);
    EXPECT_TRUE(UnitVariablesAreEmpty());
    EXPECT_EQ(digit_memory::LiveArrays(), 0u) << "every integer and array given back";
    EXPECT_EQ(RunOnce("1018879"), reference);
  }
}

}  // namespace
