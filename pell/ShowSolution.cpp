// SPDX-License-Identifier: MIT
// ShowSolution: solve, verify exactly, and list the digits in lines of 50.
#include <string_view>

#include "pell/ProductTree.h"
#include "pell/Progress.h"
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

// For an odd period r the convergent p(r-1)/q(r-1), which both solvers
// have, gives p² - D·q² = -1; checkX and checkY hold the check's work. The
// listed period counts here: for the few D = a² + 1 whose a(1) the solver
// takes as 2a - 1, it finds period 4 and a(2) = 0, and its p(0)/q(0) = a/1
// is still the solution for the true period 1.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): x before y, then the check's work
std::optional<TDecimalPair> MinusOneSolution(Int64 d, TInteger& x, TInteger& y, TInteger& checkX,
                                             TInteger& checkY) {
  if (!SatisfiesPell(x, y, d, -1, checkX, checkY)) return std::nullopt;
  return TDecimalPair{x.ToDecimalString(), y.ToDecimalString()};
}

// The convergent of the listed odd period from TPell's arrays.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): D before its period, as everywhere
std::optional<TDecimalPair> MinusOneOfConvergents(Int64 d, Integer period) {
  const auto index = static_cast<std::size_t>(period - 1);
  if (period % 2 == 0 || index >= Solver->Numerators.size()) return std::nullopt;
  return MinusOneSolution(d, *Solver->Numerators[index], *Solver->Denominators[index], *CheckX,
                          *CheckY);
}

// Whether x² - D·y² = norm, for norm 1 or -1, in limbs: the 1 goes to the
// side that lacks it, and the two squares are made side by side.
bool HoldsInLimbs(Int64 d, const TLimbs& x, const TLimbs& y, int norm) {
  TLimbs xSquared;
  TLimbs dySquared;
  SideBySide(
      x.size(),
      [&] {
        MultiplyLimbs(xSquared, x, x);
        if (norm < 0) AddLimbs(xSquared, TLimbs{1});
      },
      [&] {
        MultiplyLimbs(dySquared, y, y);
        MultiplyLimbsByWord(dySquared, static_cast<std::uint64_t>(d));
        if (norm > 0) AddLimbs(dySquared, TLimbs{1});
      });
  return xSquared == dySquared;
}

// The decimal texts of x and y, side by side.
TDecimalPair TextsOfLimbs(const TLimbs& x, const TLimbs& y) {
  TDecimalPair pair;
  SideBySide(
      x.size(), [&] { pair.x = LimbsToDecimalString(x); },
      [&] { pair.y = LimbsToDecimalString(y); });
  return pair;
}

// MinusOneSolution in limbs, checked and written as ShowCheckedLimbs checks
// and writes the solution of +1.
std::optional<TDecimalPair> MinusOneOfLimbs(Int64 d, const TLimbs& x, const TLimbs& y) {
  if (!HoldsInLimbs(d, x, y, -1)) return std::nullopt;
  return TextsOfLimbs(x, y);
}

// The same convergent from the product of its terms.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): D before its period, as everywhere
std::optional<TDecimalPair> MinusOneOfProduct(Int64 d, Integer period,
                                              const TPeriodProduct& product, TInteger& checkX,
                                              TInteger& checkY) {
  const auto count = static_cast<std::size_t>(period);
  if (period % 2 == 0 || !product.HasConvergent(count)) return std::nullopt;
  if (const auto [p, q] = product.ConvergentLimbs(count); p != nullptr) {
    return MinusOneOfLimbs(d, *p, *q);
  }
  TInteger x;
  TInteger y;
  product.Convergent(count, x, y);
  return MinusOneSolution(d, x, y, checkX, checkY);
}

// The lines of a checked pair, each text made once, for its digit lines
// and for the caller.
TSolutionShown ShownPair(TStrings& items, std::string x, std::string y) {
  TSolutionShown shown;
  items.Add(texts::kSmallestSolution);
  items.Add(texts::kXLabel);
  shown.solution.x = std::move(x);
  AddDigitLines(items, shown.solution.x);
  items.Add(texts::kYLabel);
  shown.solution.y = std::move(y);
  AddDigitLines(items, shown.solution.y);
  shown.lines = TSolutionLines::Pair;
  return shown;
}

TSolutionShown CheckFailed(TStrings& items) {
  items.Add(texts::kNoSolution);
  TSolutionShown shown;
  shown.lines = TSolutionLines::CheckFailed;
  return shown;
}

// ShowCheckedPair in limbs: x² = D·y² + 1, and the texts straight from the
// limbs, none of it in a TInteger's digits.
TSolutionShown ShowCheckedLimbs(TStrings& items, Int64 d, const TLimbs& x, const TLimbs& y) {
  ReportProgress(TProgressStage::Check, 0, 0);
  if (!HoldsInLimbs(d, x, y, 1)) return CheckFailed(items);
  TDecimalPair texts = TextsOfLimbs(x, y);
  return ShownPair(items, std::move(texts.x), std::move(texts.y));
}

TSolutionShown SolverFailed(TStrings& items) {
  items.Add(texts::kNoSolution);
  TSolutionShown shown;
  shown.lines = TSolutionLines::SolverFailed;
  return shown;
}

}  // namespace

void AddDigitLines(TStrings& items, std::string_view digits) {
  while (digits.size() > kLineDigits) {
    items.Add(DigitLine(digits.substr(0, kLineDigits)));
    digits.remove_prefix(kLineDigits);
  }
  if (!digits.empty()) items.Add(DigitLine(digits));
}

// d and value share a type, not a meaning; the callers pass value as the literal 1 or -1.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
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

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): x before y, then the check's work
TSolutionShown ShowCheckedPair(TStrings& items, Int64 d, TInteger& x, TInteger& y, TInteger& checkX,
                               TInteger& checkY) {
  TSolutionShown shown;
  ReportProgress(TProgressStage::Check, 0, 0);
  if (!SatisfiesPell(x, y, d, 1, checkX, checkY)) return CheckFailed(items);

  return ShownPair(items, x.ToDecimalString(), y.ToDecimalString());
}

TSolutionShown ShowCheckedSolution(TStrings& items, Int64 d) {
  return ShowCheckedPair(items, d, *SolutionX, *SolutionY, *CheckX, *CheckY);
}

TSolutionShown ShowSolution(TStrings& items, Int64 d, std::optional<Integer> minusOneOfPeriod) {
  const TUnitVariables unitVariables;
  if (Solver->Solve(d) < 1) return SolverFailed(items);
  TSolutionShown shown = ShowCheckedSolution(items, d);
  if (shown.lines == TSolutionLines::Pair && minusOneOfPeriod) {
    shown.minusOne = MinusOneOfConvergents(d, *minusOneOfPeriod);
  }
  return shown;
}

namespace {

// The solutions that a request asks for, from the pair as integers, once
// the pair has passed its check; for N = 1 the first is the pair, and the
// solution of x² - D·y² = -1 goes with it.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): D before its limit, as everywhere
TSolutionShown ShowRequestedOfProduct(TStrings& items, Int64 d, Integer maxPeriod,
                                      std::optional<Integer> minusOneOfPeriod,
                                      const TSolutionRequest& request, TPeriodProduct& product) {
  TPeriodSolution solution = product.Solve(d, maxPeriod);
  if (solution.period < 1) return SolverFailed(items);
  TInteger checkX;
  TInteger checkY;
  if (!SatisfiesPell(solution.x, solution.y, d, 1, checkX, checkY)) return CheckFailed(items);
  TSolutionShown shown = ShowRequestedSolutions(items, d, solution.x, solution.y, request);
  if (shown.lines == TSolutionLines::Requested && request.norm == 1 && minusOneOfPeriod) {
    shown.minusOne = MinusOneOfProduct(d, *minusOneOfPeriod, product, checkX, checkY);
  }
  return shown;
}

}  // namespace

TSolutionShown ShowPeriodProductSolution(TStrings& items, Int64 d, Integer maxPeriod,
                                         std::optional<Integer> minusOneOfPeriod,
                                         const TSolutionRequest& request,
                                         const THalfPeriod* expanded) {
  TPeriodProduct product;
  product.UseExpansion(expanded);
  if (!request.Plain()) {
    return ShowRequestedOfProduct(items, d, maxPeriod, minusOneOfPeriod, request, product);
  }
  TPeriodLimbs solution = product.SolveInLimbs(d, maxPeriod);
  if (solution.period < 1) return SolverFailed(items);
  TSolutionShown shown = ShowCheckedLimbs(items, d, solution.x, solution.y);
  if (shown.lines == TSolutionLines::Pair && minusOneOfPeriod) {
    TLimbs().swap(solution.x);
    TLimbs().swap(solution.y);
    TInteger checkX;
    TInteger checkY;
    shown.minusOne = MinusOneOfProduct(d, *minusOneOfPeriod, product, checkX, checkY);
  }
  return shown;
}
