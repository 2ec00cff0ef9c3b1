// SPDX-License-Identifier: MIT
// The Pell equation x² - D·y² = 1: the solver and the listing of its solution.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bigint/UBigInteger.h"
#include "pell/SolutionShown.h"
#include "platform/Strings.h"
#include "platform/Types.h"

// The length of Terms and of the working arrays; the period end is searched
// among Terms[1] ... Terms[MaxTerms - 1], so the longest period accepted is 7499.
inline constexpr Integer MaxTerms = 7500;

// Stages 1 and 2 of the solver for 2 <= D <= 2147483647 that is not a
// square: a(0) and a(1) in 80-bit Extended, then P(i), Q(i) and a(i) in
// 64-bit integers, each written at index i of its array (which grows by it
// where it is shorter), until a(i) = 2·a(0) closes the period or a(last) is
// reached, last >= 1; no term beyond a(last) is computed. The period length
// r <= last, or -1 when the period of √D is longer than last. The one
// exception is D = a(0)² + 1 whose a(1) the first stage takes as 2·a(0) - 1:
// its period 1 comes out as r = 4 for every last (see the definition). A
// perfect square raises EZeroDivide.
Integer ExpandPeriod(Int64 d, std::vector<Integer>& terms, std::vector<Int64>& p,
                     std::vector<Int64>& q, std::size_t last);

// Expands √D into its continued fraction, finds the end of the first period
// and builds the convergent that is the fundamental solution.
class TPell {
 public:
  // The period length r (1 ... 7499) with x in SolutionX and y in SolutionY,
  // or -1: for D <= 0, D above 2147483647, or a period of 7500 or more.
  // A perfect square raises EZeroDivide. SolutionX and SolutionY must exist.
  Integer Solve(Int64 d);

  Int64 D = 0;
  // Terms[i] holds the partial quotient a(i).
  std::vector<Integer> Terms;
  // The result of the last run whose D passed Solve's range test,
  // 0 < D <= 2147483647: r, or -1 when the period end was not found.
  Integer Period = 0;
  // p(0) ... p(k) and q(0) ... q(k) of the last run that found the period.
  std::vector<std::unique_ptr<TInteger>> Numerators;
  std::vector<std::unique_ptr<TInteger>> Denominators;

 private:
  Integer Expand();
  void BuildConvergents(Integer period);
};

// The unit's variables: live objects only during one call of ShowSolution,
// created and freed by TUnitVariables (pell/UnitVariables.h). The solver
// writes x and y into SolutionX and SolutionY.
extern std::unique_ptr<TInteger> SolutionX;
extern std::unique_ptr<TInteger> SolutionY;
extern std::unique_ptr<TPell> Solver;
extern std::unique_ptr<TInteger> CheckX;
extern std::unique_ptr<TInteger> CheckY;

// Solves x² - D·y² = 1 for D > 1 that is not a perfect square, verifies the
// pair exactly and appends it to items in lines of 50 digits; appends
// "keine Lösung" when the solver fails or the pair does not satisfy the
// equation. Says which it appended, with x and y as listed. Given the period
// that the run listed for D, it also gives the solution of x² - D·y² = -1
// when that period is odd. The unit variables live only during the call;
// Solver writes x and y into SolutionX and SolutionY.
TSolutionShown ShowSolution(TStrings& items, Int64 d,
                            std::optional<Integer> minusOneOfPeriod = std::nullopt);

// Appends a text of decimal digits in digit lines: "  " and five groups of
// ten, the last line as long as the digits left.
void AddDigitLines(TStrings& items, std::string_view digits);

// Whether x² - D·y² = value, exactly. xSquared ends as x² - D·y² and
// dySquared as D·y²; either may be neither x nor y.
Boolean SatisfiesPell(const TInteger& x, const TInteger& y, Int64 d, Int64 value,
                      TInteger& xSquared, TInteger& dySquared);

// The second half of ShowSolution, after the solver: checks the pair in
// SolutionX and SolutionY with CheckX and CheckY and appends it in lines of
// 50 digits, or "keine Lösung" when x² - D·y² is not 1; says which (Pair or
// CheckFailed), with x and y as listed. The four objects must exist; none of
// them is created or freed here.
TSolutionShown ShowCheckedSolution(TStrings& items, Int64 d);

// The same for any pair: checkX and checkY hold the check's work and may be
// neither x nor y.
TSolutionShown ShowCheckedPair(TStrings& items, Int64 d, TInteger& x, TInteger& y, TInteger& checkX,
                               TInteger& checkY);
