// SPDX-License-Identifier: MIT
// ShowSolution: solve, verify exactly, and list the digits in lines of 50.
#include <string_view>

#include "pell/Texts.h"
#include "pell/UPell.h"
#include "pell/UnitVariables.h"

namespace {

constexpr std::size_t kGroupDigits = 10;
constexpr std::size_t kGroupsPerLine = 5;
constexpr std::size_t kLineDigits = kGroupDigits * kGroupsPerLine;

// "  " and five groups of ten joined by single spaces; a group beyond the
// digits is empty but keeps its separator, so k digits make k + 6 characters.
std::string DigitLine(std::string_view digits) {
  std::string line = "  ";
  line.reserve(kLineDigits + 6);
  for (std::size_t group = 0; group < kGroupsPerLine; ++group) {
    if (group > 0) line += ' ';
    const std::size_t start = group * kGroupDigits;
    if (start < digits.size()) line.append(digits.substr(start, kGroupDigits));
  }
  return line;
}

void AddDigitLines(TStrings& items, std::string_view digits) {
  while (digits.size() > kLineDigits) {
    items.Add(DigitLine(digits.substr(0, kLineDigits)));
    digits.remove_prefix(kLineDigits);
  }
  if (!digits.empty()) items.Add(DigitLine(digits));
}

}  // namespace

Boolean SatisfiesPell(const TInteger& x, const TInteger& y, Int64 d, Int64 value,
                      TInteger& xSquared, TInteger& dySquared) {
  xSquared.Assign(x);
  dySquared.Assign(y);
  xSquared.Multiply(xSquared);
  dySquared.Multiply(dySquared);
  dySquared.MultiplyInt64(d);
  xSquared.Subtract(dySquared);
  return xSquared.CompareInt64(value) == 0;
}

void ShowCheckedSolution(TStrings& items, Int64 d) {
  if (!SatisfiesPell(*SolutionX, *SolutionY, d, 1, *CheckX, *CheckY)) {
    items.Add(texts::kNoSolution);
    return;
  }

  items.Add(texts::kSmallestSolution);
  items.Add(texts::kXLabel);
  AddDigitLines(items, SolutionX->ToDecimalString());
  items.Add(texts::kYLabel);
  AddDigitLines(items, SolutionY->ToDecimalString());
}

void ShowSolution(TStrings& items, Int64 d) {
  const TUnitVariables unitVariables;

  if (Solver->Solve(d) < 1) {
    items.Add(texts::kNoSolution);
    return;
  }
  ShowCheckedSolution(items, d);
}
