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
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bigint/UBigInteger.h"
#include "bigint/UPackedLimbs.h"
#include "pell/NormListing.h"
#include "pell/SolutionShown.h"
#include "platform/Parallel.h"
#include "platform/Strings.h"
#include "platform/Types.h"

// Independent long products run side by side from operands of this many
// limbs on (some 4,600 digits): such a product takes tens of microseconds,
// several times what a thread takes to start. Measured whole runs: from
// 2048 limbs down to here D = 10000000019 takes a fifth less time, D of
// 10^12 and 10^14 the same. Shorter ones stay on their thread, in order,
// as the sweeps that fail allocations one by one need.
inline constexpr std::size_t kParallelProductLimbs = 512;

// Runs the pieces, independent work on operands of about limbs limbs: side
// by side from kParallelProductLimbs on, else one after the other in their
// order. An exception of a piece reaches the caller once all have ended.
// The product tree recurses through it, to the logarithm of its leaves.
template <typename... TPieces>
// NOLINTNEXTLINE(misc-no-recursion)
void SideBySide(std::size_t limbs, TPieces&&... pieces) {
  if (limbs >= kParallelProductLimbs) {
    parallel::InParallel(std::forward<TPieces>(pieces)...);
  } else {
    (pieces(), ...);
  }
}

// p(n-1) and q(n-1) of the partial quotients terms = a(0) ... a(n-1), n >= 1.
void ConvergentOfTerms(std::span<const Integer> terms, TInteger& p, TInteger& q);
// The same for terms of 64 bits, each positive and below 2^63.
void ConvergentOfTerms(std::span<const Int64> terms, TInteger& p, TInteger& q);

struct THalfPeriod;

// p(r-1) and q(r-1) of the period that the half describes, r >= 1.
void ConvergentOfHalfPeriod(const THalfPeriod& half, TInteger& p, TInteger& q);

// What the product of one period found for D.
struct TPeriodSolution {
  // The period length r (1 ... the longest period asked for), or -1.
  Integer period = -1;
  // The fundamental solution of x² - D·y² = 1, when period >= 1; zero otherwise.
  TInteger x;
  TInteger y;
};

// The same in limbs of nine digits, as the tree gives it.
struct TPeriodLimbs {
  Integer period = -1;
  TLimbs x;
  TLimbs y;
};

// The twin of TPell for a caller that needs only the solution: the same
// expansion (ExpandPeriod) up to 2147483647, the exact one to the middle of
// the period beyond (ExpandHalfPeriod), then the product of the matrices of
// one period. It keeps no convergents and writes into none of the unit's
// variables.
class TPeriodProduct {
 public:
  // The period length r (1 ... maxPeriod) with x and y, or period -1: for
  // D <= 0 or a period longer than maxPeriod. A perfect square raises
  // EZeroDivide up to 2147483647 and must not be given beyond.
  TPeriodSolution Solve(Int64 d, Integer maxPeriod);
  // Solve's result in limbs: a ninth of the memory, and no digits unpacked.
  TPeriodLimbs SolveInLimbs(Int64 d, Integer maxPeriod);
  // The half period of the next D beyond 2147483647, expanded already with
  // no limit on its length (the listing's): the run takes its terms instead
  // of expanding √D once more, and must not outlive it. nullptr expands.
  void UseExpansion(const THalfPeriod* half) { expanded_ = half; }

  // Whether Convergent gives p(n-1) and q(n-1): n = r of an odd period r,
  // and up to 2147483647 every n from 1 to r.
  bool HasConvergent(std::size_t n) const;
  // p(n-1) and q(n-1) of the last run's terms, where HasConvergent(n).
  void Convergent(std::size_t n, TInteger& p, TInteger& q) const;
  // For n = r of an odd period r, p(r-1) and q(r-1) in the limbs that the
  // product left them in, the solution of x² - D·y² = -1 (null for any other
  // n): at millions of digits cheaper to check and to write from its limbs
  // than from a TInteger's digits.
  std::pair<const TLimbs*, const TLimbs*> ConvergentLimbs(std::size_t n) const;

  // The last run's partial quotients up to 2147483647: a(0) ... a(r) when it
  // found its period r, otherwise those that the expansion got to before it
  // stopped. Empty beyond, where only half a period is expanded.
  std::vector<Integer> Terms;

 private:
  Integer ExpandAndMultiply(Int64 d, Integer maxPeriod);

  Integer period_ = 0;
  const THalfPeriod* expanded_ = nullptr;
  // p(r-1), q(r-1) in limbs: for an odd r the solution of x² - D·y² = -1;
  // for an even one the solution itself, handed on to the caller.
  TLimbs pLimbs_;
  TLimbs qLimbs_;
};

// ShowSolution with the product of the period instead of TPell, for periods
// up to maxPeriod: the same lines and the same check, in objects of its own;
// the unit's variables are not created. A request beyond the plain one lists
// its solutions in place of the pair (pell/NormListing.h), once the pair
// has passed its check.
// expanded is D's half period where the caller has it (TPeriodProduct::UseExpansion).
TSolutionShown ShowPeriodProductSolution(TStrings& items, Int64 d, Integer maxPeriod,
                                         std::optional<Integer> minusOneOfPeriod = std::nullopt,
                                         const TSolutionRequest& request = {},
                                         const THalfPeriod* expanded = nullptr);
