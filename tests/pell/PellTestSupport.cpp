// SPDX-License-Identifier: MIT
#include "PellTestSupport.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// RAII for mpz_t.
class Mpz {
 public:
  Mpz() { mpz_init(value_); }
  explicit Mpz(const std::string& decimal) { mpz_init_set_str(value_, decimal.c_str(), 10); }
  // Copying is removed because an mpz_t holds a pointer to its limbs, so a copy would share them
  // and both destructors would clear the same storage.
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  ~Mpz() { mpz_clear(value_); }
  mpz_ptr get() { return value_; }
  std::string Decimal() const {
    // With a null buffer, mpz_get_str allocates the text itself; the unique_ptr releases it with
    // std::free after the std::string has copied it out.
    const std::unique_ptr<char, void (*)(void*)> text(mpz_get_str(nullptr, 10, value_), std::free);
    return text.get();
  }

 private:
  mpz_t value_;
};

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): D before the norm
long NormOf(mpz_ptr x, mpz_ptr y, Int64 d) {
  // Computes x² - D·y² exactly in GMP. A norm that does not fit in a long comes back as 0, which
  // never equals 1 or -1, so callers testing for ±1 treat it as no solution.
  Mpz lhs;
  Mpz dy2;
  mpz_mul(lhs.get(), x, x);
  mpz_mul(dy2.get(), y, y);
  mpz_mul_si(dy2.get(), dy2.get(), static_cast<long>(d));
  mpz_sub(lhs.get(), lhs.get(), dy2.get());
  return mpz_fits_slong_p(lhs.get()) != 0 ? mpz_get_si(lhs.get()) : 0;
}

bool IsPellSolution(mpz_ptr x, mpz_ptr y, Int64 d) {
  return NormOf(x, y, d) == 1;
}

// A full digit line holds kGroups groups of kDigitsPerGroup digits, which is 50 digits.
constexpr std::size_t kDigitsPerGroup = 10;
constexpr std::size_t kGroups = 5;

}  // namespace

OracleSolution OracleFundamentalSolution(Int64 d) {
  // The double root can be off by one for large D, so the two loops below correct it to the exact
  // ⌊√D⌋.
  Int64 a0 = static_cast<Int64>(std::sqrt(static_cast<double>(d)));
  while (a0 * a0 > d) --a0;
  while ((a0 + 1) * (a0 + 1) <= d) ++a0;

  // Complete quotients (P + √D) / Q: P(0) = 0, Q(0) = 1; the convergents
  // p(n) = a(n)·p(n-1) + p(n-2), q(n) likewise, from p(-1) = 1, q(-1) = 0.
  Int64 p = 0;
  Int64 q = 1;
  Int64 a = a0;
  Mpz numerator;
  Mpz denominator;
  Mpz previousNumerator;
  Mpz previousDenominator;
  mpz_set_si(numerator.get(), static_cast<long>(a0));
  mpz_set_ui(denominator.get(), 1);
  mpz_set_ui(previousNumerator.get(), 1);
  mpz_set_ui(previousDenominator.get(), 0);
  // The convergents start at p(0) = a0, q(0) = 1. For D = 2, a0 = 1 gives norm -1; one step gives
  // P = 1, Q = 1, a = 2 and the convergent 3/2, and 9 - 8 = 1 ends the loop.
  while (!IsPellSolution(numerator.get(), denominator.get(), d)) {
    p = a * q - p;
    q = (d - p * p) / q;
    // Q divides D - P² exactly, so the integer division loses nothing. a is ⌊(a0 + P)/Q⌋, the next
    // partial quotient.
    a = (a0 + p) / q;
    // (p(n-2), p(n-1)) becomes (p(n-1), a·p(n-1) + p(n-2)).
    mpz_addmul_ui(previousNumerator.get(), numerator.get(), static_cast<unsigned long>(a));
    // After addmul, previousNumerator holds a·p(n-1) + p(n-2) = p(n); the swap puts it in
    // numerator and keeps p(n-1) as the previous value.
    mpz_swap(previousNumerator.get(), numerator.get());
    mpz_addmul_ui(previousDenominator.get(), denominator.get(), static_cast<unsigned long>(a));
    mpz_swap(previousDenominator.get(), denominator.get());
  }
  return {numerator.Decimal(), denominator.Decimal()};
}

// The loop runs until a convergent of norm 1 is seen. It records the period as the first i with
// a(i) = 2·a0, and the first convergent of norm -1. For D = 2, i = 1 gives a = 2, so the period is
// 1 and (1, 1) is the -1 solution; i = 2 then finds (3, 2) for +1.
OracleExpansion OracleExpansionOf(Int64 d) {
  // Every quantity in GMP integers: a(0) = ⌊√D⌋ by mpz_sqrt, then the
  // complete quotients (P + √D) / Q with Q(i) = (D - P(i)²) / Q(i-1).
  Mpz dValue;
  mpz_set_si(dValue.get(), static_cast<long>(d));
  Mpz a0;
  mpz_sqrt(a0.get(), dValue.get());
  Mpz twiceA0;
  mpz_mul_ui(twiceA0.get(), a0.get(), 2);
  Mpz p;
  Mpz q;
  Mpz a;
  Mpz work;
  mpz_set_ui(q.get(), 1);
  mpz_set(a.get(), a0.get());
  Mpz numerator;
  Mpz denominator;
  Mpz previousNumerator;
  Mpz previousDenominator;
  mpz_set(numerator.get(), a0.get());
  mpz_set_ui(denominator.get(), 1);
  // previousDenominator needs no set: mpz_init has already made it q(-1) = 0.
  mpz_set_ui(previousNumerator.get(), 1);
  OracleExpansion result;
  // Up to two periods: an odd one reaches the solution of +1 only in its second.
  for (Int64 i = 1; result.plusOne.x.empty(); ++i) {
    mpz_mul(work.get(), a.get(), q.get());
    mpz_sub(p.get(), work.get(), p.get());
    mpz_mul(work.get(), p.get(), p.get());
    mpz_sub(work.get(), dValue.get(), work.get());
    mpz_divexact(q.get(), work.get(), q.get());
    mpz_add(work.get(), a0.get(), p.get());
    // Floor division gives ⌊(a0 + P)/Q⌋, because Q stays positive.
    mpz_fdiv_q(a.get(), work.get(), q.get());
    if (result.period == 0 && mpz_cmp(a.get(), twiceA0.get()) == 0) result.period = i;
    // Before a(i) joins them, the convergents are p(i-1) and q(i-1).
    const long norm = NormOf(numerator.get(), denominator.get(), d);
    if (norm == -1 && result.minusOne.x.empty()) {
      result.minusOne = {numerator.Decimal(), denominator.Decimal()};
    }
    // Filling plusOne ends the loop, so only the first convergent of norm 1 is kept.
    if (norm == 1) result.plusOne = {numerator.Decimal(), denominator.Decimal()};
    mpz_addmul(previousNumerator.get(), numerator.get(), a.get());
    mpz_swap(previousNumerator.get(), numerator.get());
    mpz_addmul(previousDenominator.get(), denominator.get(), a.get());
    mpz_swap(previousDenominator.get(), denominator.get());
  }
  return result;
}

bool SatisfiesPell(const std::string& x, const std::string& y, Int64 d) {
  Mpz mx(x);
  Mpz my(y);
  return IsPellSolution(mx.get(), my.get(), d);
}

::testing::AssertionResult SplitSolution(const std::vector<std::string>& lines,
                                         SolutionLines& parts) {
  // The lines must be a heading, an x label, x's digit lines, a y label, then y's digit lines.
  // Five is the fewest lines that can hold one digit line for each.
  if (lines.size() < 5 || lines[0] != "Kleinste Lösung der Pellschen Gleichung" ||
      lines[1] != " x = ") {
    return ::testing::AssertionFailure() << "no heading and x label at the start";
  }
  std::size_t index = 2;
  parts.x.clear();
  parts.y.clear();
  while (index < lines.size() && lines[index] != " y = ") parts.x.push_back(lines[index++]);
  if (index == lines.size()) return ::testing::AssertionFailure() << "no y label";
  // Everything after the y label through the end belongs to y.
  parts.y.assign(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, lines.end());
  if (parts.x.empty() || parts.y.empty()) {
    return ::testing::AssertionFailure() << "x or y without digit lines";
  }
  return ::testing::AssertionSuccess();
}

std::string DigitsOf(const std::vector<std::string>& digitLines) {
  std::string digits;
  for (const std::string& line : digitLines) {
    for (char c : line) {
      // Only spaces are dropped; any other character stays in the result.
      if (c != ' ') digits += c;
    }
  }
  return digits;
}

::testing::AssertionResult HasDigitLineLayout(const std::vector<std::string>& digitLines) {
  for (std::size_t n = 0; n < digitLines.size(); ++n) {
    const std::string& line = digitLines[n];
    const bool last = n + 1 == digitLines.size();
    if (line.rfind("  ", 0) != 0) {
      return ::testing::AssertionFailure()
             << "line " << n << " does not begin with two spaces: '" << line << "'";
    }
    // The groups are the fields between single spaces after the two leading ones.
    std::vector<std::string> groups(1);
    for (std::size_t i = 2; i < line.size(); ++i) {
      if (line[i] == ' ') {
        groups.emplace_back();
      } else if (line[i] >= '0' && line[i] <= '9') {
        groups.back() += line[i];
      } else {
        return ::testing::AssertionFailure() << "line " << n << " holds '" << line[i] << "'";
      }
    }
    std::size_t digits = 0;
    for (const std::string& group : groups) digits += group.size();
    // Two leading spaces plus four separators give six characters besides the digits: a full line
    // has 56 characters, and 23 digits make a line of 29.
    bool wellFormed = groups.size() == kGroups && digits >= 1 && line.size() == digits + 6;
    // Groups fill from the left: full groups, at most one partial, then empty ones.
    for (std::size_t g = 0; wellFormed && g < groups.size(); ++g) {
      const std::size_t before = g * kDigitsPerGroup;
      // For 23 digits, groups 0 to 4 must hold 10, 10, 3, 0 and 0 digits.
      const std::size_t expected =
          digits <= before ? 0 : std::min(kDigitsPerGroup, digits - before);
      wellFormed = groups[g].size() == expected;
    }
    if (!wellFormed) {
      return ::testing::AssertionFailure()
             << "line " << n << " is not laid out in groups: '" << line << "'";
    }
    // Only the last line may hold fewer than 50 digits.
    if (!last && digits != kDigitsPerGroup * kGroups) {
      return ::testing::AssertionFailure() << "line " << n << " of " << digitLines.size()
                                           << " holds " << digits << " digits, not 50";
    }
  }
  return ::testing::AssertionSuccess();
}
