// SPDX-License-Identifier: MIT
// The fundamental solution from the product of the matrices of the period.
//
// With M(t) = [[t, 1], [1, 0]], the product M(a(0))·M(a(1))···M(a(n-1)) is
// [[p(n-1), p(n-2)], [q(n-1), q(n-2)]], whose first column is the convergent
// p(n-1)/q(n-1). Multiplied out by balanced splitting, the operands at each
// level are of about equal length, so the long products go to the long
// multiplication, and a run holds only the matrices on its way up the tree
// instead of every convergent.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "bigint/UBigInteger.h"
#include "platform/Types.h"

// p(n-1) and q(n-1) of the partial quotients terms = a(0) ... a(n-1), n >= 1.
void ConvergentOfTerms(std::span<const Integer> terms, TInteger& p, TInteger& q);
// The same for terms of 64 bits, each positive and below 2^63.
void ConvergentOfTerms(std::span<const Int64> terms, TInteger& p, TInteger& q);

// The twin of TPell for a caller that needs only the solution: the same
// expansion (ExpandPeriod), then the product of the matrices of one period.
class TPeriodProduct {
 public:
  // The period length r (1 ... maxPeriod) with x in SolutionX and y in
  // SolutionY, or -1: for D <= 0, D above 2147483647, or a period longer
  // than maxPeriod. A perfect square raises EZeroDivide. SolutionX and
  // SolutionY must exist.
  Integer Solve(Int64 d, Integer maxPeriod);

  // p(n-1) and q(n-1) of the last run's terms, 1 <= n <= its period.
  void Convergent(std::size_t n, TInteger& p, TInteger& q) const;

  // a(0) ... a(r) of the last run that found its period.
  std::vector<Integer> Terms;

 private:
  Integer period_ = 0;
  // p(r-1), q(r-1): for an odd r the solution of x² - D·y² = -1.
  TInteger periodP_;
  TInteger periodQ_;
};
