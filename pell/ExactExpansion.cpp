// SPDX-License-Identifier: MIT
#include "pell/ExactExpansion.h"

#include <cmath>

#include "pell/Progress.h"

namespace {

// GCC's 128-bit integer; __extension__ keeps -Wpedantic quiet about it.
__extension__ using TWide = unsigned __int128;

}  // namespace

Int64 IntegerSquareRoot(Int64 n) {
  const auto value = static_cast<TWide>(n);
  // The double root is within one of the true root for every n below 2^63;
  // the squares that correct it are taken in 128 bits, where (r + 1)² cannot
  // wrap even at r = 3037000499, whose successor squared passes 2^63.
  auto root = static_cast<TWide>(std::sqrt(static_cast<double>(n)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return static_cast<Int64>(root);
}

TExactExpansion::TExactExpansion(Int64 d)
    : d_(static_cast<std::uint64_t>(d)),
      root_(static_cast<std::uint64_t>(IntegerSquareRoot(d))),
      nextP_(root_),
      nextQ_(d_ - root_ * root_),
      term_(root_) {}

void TExactExpansion::Step() {
  // The next quotient's P and Q are ready; a(i+1) = ⌊(a(0) + P) / Q⌋, mostly
  // 1, 2 or 3, so a few subtractions come before a division.
  const std::uint64_t previousQ = q_;
  p_ = nextP_;
  q_ = nextQ_;
  const std::uint64_t numerator = root_ + p_;
  std::uint64_t term = 1;
  std::uint64_t rest = numerator - q_;
  if (rest >= q_ * 4) {
    term = numerator / q_;
  } else {
    while (rest >= q_) {
      rest -= q_;
      ++term;
    }
  }
  term_ = term;
  ++index_;
  // P(i+1) = a(i)·Q(i) - P(i); Q(i+1) = Q(i-1) + a(i)·(P(i) - P(i+1)), in
  // wrapping unsigned arithmetic whose result is the true, positive Q.
  nextP_ = term_ * q_ - p_;
  nextQ_ = previousQ + term_ * (p_ - nextP_);
}

std::size_t TExactExpansion::PeriodAtMiddle() const {
  if (q_ == nextQ_) return 2 * index_ + 1;
  if (index_ > 0 && p_ == nextP_) return 2 * index_;
  return 0;
}

Int64 THalfPeriod::Term(std::size_t i) const {
  if (i == 0) return root;
  if (i == period) return 2 * root;
  // a(i) = a(r - i) for 0 < i < r.
  const std::size_t mirrored = i <= half.size() ? i : period - i;
  return half[mirrored - 1];
}

namespace {

// Some 30 ms of the expansion between two reports.
constexpr std::size_t kStepsPerReport = std::size_t{1} << 20;

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): D before its limit, as everywhere
THalfPeriod ExpandHalfPeriod(Int64 d, std::size_t maxPeriod) {
  TExactExpansion expansion(d);
  THalfPeriod result;
  result.root = expansion.Root();
  // A square has no period: Q(1) = 0.
  if (result.root * result.root == d) return result;
  for (;;) {
    const std::size_t period = expansion.PeriodAtMiddle();
    if (period != 0) {
      if (period <= maxPeriod) result.period = period;
      return result;
    }
    // At a(i) every period whose middle comes up to it, r <= 2i + 1, is
    // ruled out; the next one possible is 2i + 2.
    if (2 * expansion.Index() + 2 > maxPeriod) return result;
    expansion.Step();
    result.half.push_back(static_cast<std::uint32_t>(expansion.Term()));
    // Two terms of the period for each step to its middle.
    if (expansion.Index() % kStepsPerReport == 0) {
      ReportProgress(TProgressStage::Expansion, 2 * expansion.Index(), 0);
    }
  }
}
