// SPDX-License-Identifier: MIT
// TPell: the continued fraction of √D, its period, and the convergents.
#include <cstddef>
#include <cstdint>

#include "pell/UPell.h"
#include "platform/Extended.h"

Integer TPell::Solve(Int64 d) {
  if (d <= 0) return -1;
  // Above 2147483647, a(0) exceeds 46340 and its square no longer fits the
  // 32-bit product of the expansion; such D are not solved. The test comes
  // before any arithmetic on D, and like D <= 0 it stores nothing.
  if (d > INT32_MAX) return -1;
  D = d;
  // Elements already there keep their values; those above a run's period are never read.
  Terms.resize(MaxTerms);
  const Integer period = Expand();
  Period = period;
  return period;
}

Integer TPell::Expand() {
  // Working arrays P(i) and Q(i), released on return and when an exception passes.
  std::vector<Int64> p(Terms.size());
  std::vector<Int64> q(Terms.size());
  // The period end is searched among Terms[1] ... Terms[MaxTerms - 1].
  const Integer period = ExpandPeriod(D, Terms, p, q, Terms.size() - 1);
  if (period < 0) return -1;
  BuildConvergents(period);
  return period;
}

namespace {

// Element i of an array, which grows by it when it is the next one: the
// solver's arrays are sized before the expansion, the twin's grow with it.
template <typename Element>
void Put(std::vector<Element>& elements, std::size_t i, Element value) {
  if (i >= elements.size()) elements.resize(i + 1);
  elements[i] = value;
}

}  // namespace

Integer ExpandPeriod(Int64 d, std::vector<Integer>& terms, std::vector<Int64>& p,
                     std::vector<Int64>& q, std::size_t last) {
  // Stage 1: the first two partial quotients in 80-bit extended precision.
  // s is kept in Extended; with a 53-bit significand a(1) comes out wrong for
  // many large D. For a(0)² + 1 with a(0) >= 41441 the quotient may fall just
  // below 2·a(0) and truncate to 2·a(0) - 1; the expansion below then passes
  // through a(2) = 0 and still ends with the right convergent.
  const Extended s = ExtSqrt(static_cast<Extended>(d));
  const auto a0 = static_cast<Integer>(ExtTrunc(s));
  Put(terms, 0, a0);
  // A perfect square makes s - a(0) zero: EZeroDivide.
  Put(terms, 1, static_cast<Integer>(ExtTrunc(ExtDivide(1.0L, s - static_cast<Extended>(a0)))));

  // Stage 2: the expansion in 64-bit integers until a(i) = 2·a(0) closes the period.
  Put(p, 1, static_cast<Int64>(a0));
  Put(q, 1, d - static_cast<Int64>(a0 * a0));  // a(0) <= 46340: the 32-bit square is exact
  const Integer periodEnd = 2 * a0;
  // Q(1) = 1 is D = a(0)² + 1, whose period is 1. Where the first stage took
  // a(1) as 2·a(0) - 1, the expansion reaches 2·a(0) only at a(4), through
  // a(2) = 0 and a(3) = 1, which stand for the one term 2·a(0): those three
  // terms count as one against the limit, which is on the period of √D.
  const std::size_t extraTerms = q[1] == 1 && terms[1] != periodEnd ? 3 : 0;
  // The limit is looked at before each term is computed: a(i) for i > last
  // is never reached, so a period longer than last is never taken for one.
  std::size_t i = 2;
  while (terms[i - 1] != periodEnd && i <= last + extraTerms) {
    Put(p, i, static_cast<Int64>(terms[i - 1]) * q[i - 1] - p[i - 1]);
    Put(q, i, (d - p[i] * p[i]) / q[i - 1]);  // exact
    Put(terms, i, static_cast<Integer>((a0 + p[i]) / q[i]));
    ++i;
  }
  if (terms[i - 1] != periodEnd) return -1;  // no period end among terms[1] ... terms[last]
  return static_cast<Integer>(i - 1);
}

// Stage 3: p(j) = a(j)·p(j-1) + p(j-2), q(j) = a(j)·q(j-1) + q(j-2) up to
// k = r - 1 for an even period r and k = 2r - 1 for an odd one, where
// (p(k), q(k)) is the fundamental solution. Every convergent is kept.
void TPell::BuildConvergents(Integer period) {
  Numerators.clear();
  Denominators.clear();
  const auto r = static_cast<std::size_t>(period);  // 1 ... MaxTerms - 1
  const std::size_t k = r % 2 == 1 ? 2 * r - 1 : r - 1;
  Numerators.resize(k + 1);
  Denominators.resize(k + 1);
  for (std::size_t n = 0; n <= k; ++n) {
    Numerators[n] = std::make_unique<TInteger>();
    Denominators[n] = std::make_unique<TInteger>();
  }

  Numerators[0]->AssignInt64(Terms[0]);
  Denominators[0]->AssignInt64(1);
  Numerators[1]->AssignInt64(Terms[1]);
  Numerators[1]->Multiply(*Numerators[0]);
  Numerators[1]->AddInt64(1);
  Denominators[1]->AssignInt64(Terms[1]);
  Denominators[1]->Multiply(*Denominators[0]);

  for (std::size_t j = 2; j <= k; ++j) {
    // From a(1) on the expansion repeats a(1) ... a(r).
    const std::size_t m = j <= r ? j : (j - 1) % r + 1;
    Numerators[j]->AssignInt64(Terms[m]);
    Numerators[j]->Multiply(*Numerators[j - 1]);
    Numerators[j]->Add(*Numerators[j - 2]);
    Denominators[j]->AssignInt64(Terms[m]);
    Denominators[j]->Multiply(*Denominators[j - 1]);
    Denominators[j]->Add(*Denominators[j - 2]);
  }

  SolutionX->Assign(*Numerators[k]);
  SolutionY->Assign(*Denominators[k]);
}
