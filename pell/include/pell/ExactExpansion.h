// SPDX-License-Identifier: MIT
// The continued fraction of √D in exact integer arithmetic, for every D up to
// 2^63 - 1: the expansion of D beyond the window's range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

// ⌊√n⌋ exactly, for 0 <= n <= 2^63 - 1.
Int64 IntegerSquareRoot(Int64 n);

// The complete quotients (P(i) + √D) / Q(i) of √D one after the other, from
// a(0) = ⌊√D⌋ on, for 2 <= D <= 2^63 - 1 that is not a square.
//
// Bounds: a(0) <= 3037000499 < 2^32; 0 < P(i) <= a(0) and 0 < Q(i) <= 2·a(0)
// for i >= 1, and a(i)·Q(i) <= a(0) + P(i) < 2^33. So every quantity fits 64
// bits, and Q(i+1) = Q(i-1) + a(i)·(P(i) - P(i+1)) replaces the division
// (D - P(i+1)²) / Q(i): the product is that difference of two Q, a few
// times 2^33 at most. Only the period's last term 2·a(0) needs Q = 1; every
// other a(i) is below (a(0) + P(i)) / 2 < 2^32.
class TExactExpansion {
 public:
  explicit TExactExpansion(Int64 d);

  Int64 Root() const { return static_cast<Int64>(root_); }
  // a(i) of the complete quotient reached; a(0) at the start.
  Int64 Term() const { return static_cast<Int64>(term_); }
  std::size_t Index() const { return index_; }

  // Moves on to a(i + 1).
  void Step();

  // The period length r once the quotient reached is the middle of the
  // period, else 0. The period a(1) ... a(r) is a palindrome but for its last
  // term, so Q(i) = Q(i+1) first at i = (r - 1) / 2 of an odd r and P(i) =
  // P(i+1) first at i = r / 2 of an even one: at a(i) the expansion knows r.
  std::size_t PeriodAtMiddle() const;

 private:
  std::uint64_t d_;
  std::uint64_t root_;
  std::uint64_t p_ = 0;
  std::uint64_t q_ = 1;
  // P(i+1) and Q(i+1), one step ahead, for the middle's test.
  std::uint64_t nextP_;
  std::uint64_t nextQ_;
  std::uint64_t term_;
  std::size_t index_ = 0;
};

// What an expansion up to the middle of the period keeps: a(0), the first
// half of the period and its length. a(1) ... a(r-1) read the same
// backwards and a(r) = 2·a(0), so the half gives every term.
struct THalfPeriod {
  Int64 root = 0;
  // r, or 0 when the period is longer than the expansion was allowed.
  std::size_t period = 0;
  // a(1) ... a(⌈(r - 1) / 2⌉ ... ): a(1) ... a(k) for r = 2k + 1 and for
  // r = 2k; every one below 2^32.
  std::vector<std::uint32_t> half;

  // a(i) for 0 <= i <= r.
  Int64 Term(std::size_t i) const;
};

// The half period of √D for 2 <= D <= 2^63 - 1, or period 0 for a square
// and once the period is known to be longer than maxPeriod. The
// expansion stops at the middle: a period of r terms takes about r/2 steps.
THalfPeriod ExpandHalfPeriod(Int64 d, std::size_t maxPeriod);
