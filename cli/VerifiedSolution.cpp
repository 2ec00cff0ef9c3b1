// SPDX-License-Identifier: MIT
#include "VerifiedSolution.h"

#include <memory>

#include "bigint/UBigInteger.h"
#include "pell/UPell.h"
#include "pell/UnitVariables.h"

namespace {

// x² - D·y² = expected, exactly, with the listing's own check.
bool Satisfies(const TInteger& x, const TInteger& y, Int64 d, Int64 expected) {
  TInteger difference;
  TInteger dySquared;
  return SatisfiesPell(x, y, d, expected, difference, dySquared);
}

DecimalPair Decimal(TInteger& x, TInteger& y) {
  return DecimalPair{x.ToDecimalString(), y.ToDecimalString()};
}

}  // namespace

VerifiedSolution SolveVerified(Int64 d, Integer period) {
  const TUnitVariables unitVariables;
  TPell& solver = *Solver;
  VerifiedSolution solution;
  solution.solverResult = solver.Solve(d);
  if (solution.solverResult < 1) return solution;
  if (!Satisfies(*SolutionX, *SolutionY, d, 1)) return solution;
  solution.plusOne = Decimal(*SolutionX, *SolutionY);

  // For an odd period r the convergent p(r-1)/q(r-1), which the solver keeps,
  // gives p² - D·q² = -1. The listed period counts here: for the few D = a² + 1
  // whose a(1) the solver takes as 2a - 1, it finds period 4 and a(2) = 0,
  // and its p(0)/q(0) = a/1 is still the solution for the true period 1.
  const auto index = static_cast<std::size_t>(period - 1);
  if (period % 2 == 1 && index < solver.Numerators.size()) {
    TInteger& x = *solver.Numerators[index];
    TInteger& y = *solver.Denominators[index];
    if (Satisfies(x, y, d, -1)) solution.minusOne = Decimal(x, y);
  }
  return solution;
}
