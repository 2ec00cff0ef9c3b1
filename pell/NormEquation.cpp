// SPDX-License-Identifier: MIT
// The classes of x² - D·y² = N by the continued fractions of (z + √D)/|m|.
//
// Every solution is f·(x, y) with f² | N and (x, y) a primitive solution of
// x² - D·y² = m, m = N/f². A primitive solution has gcd(y, m) = 1, so
// x ≡ z·y (mod |m|) for one z with z² ≡ D (mod |m|), and all members of its
// class share that z (multiplying by a unit keeps x - z·y ≡ 0). Conversely
// the primitive solutions with one z form one class or none. The class of z,
// if there is one, holds a convergent of the expansion of (z + √D)/|m|: with
// P(0) = z, Q(0) = |m| and the convergents A(i)/B(i),
//
//   G(i) = Q(0)·A(i) - P(0)·B(i),   G(i-1)² - D·B(i-1)² = (-1)^i·Q(i)·Q(0),
//
// so an index i >= 1 with (-1)^i·Q(i) = the sign of m gives the solution
// (G(i-1), B(i-1)). The expansion turns purely periodic once a complete
// quotient is reduced, and Q(i) = ±1 recurs with the cycle, its sign flipped
// by an odd cycle: the search ends after two cycles.
//
// The convergent found is a member of its class, not always the smallest;
// the class's members are ±(x + y·√D)·εᵏ, and |y| of them is least at the k
// nearest to where |α·εᵏ| = |ᾱ·ε⁻ᵏ| (α = x + y·√D, ᾱ its conjugate), on
// either side of which it grows alike: a logarithm finds that k.
#include "pell/NormEquation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "pell/ProductTree.h"
#include "pell/UPell.h"

// 128 bits for the products of 64-bit values near 2^63.
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

TSolutionPair::TSolutionPair(TSolutionPair&& other) noexcept {
  *this = std::move(other);
}

TSolutionPair& TSolutionPair::operator=(TSolutionPair&& other) noexcept {
  std::swap(x.Sign, other.x.Sign);
  x.Digits.Swap(other.x.Digits);
  std::swap(y.Sign, other.y.Sign);
  y.Digits.Swap(other.y.Digits);
  return *this;
}

namespace {

void Exchange(TInteger& first, TInteger& second) noexcept {
  std::swap(first.Sign, second.Sign);
  first.Digits.Swap(second.Digits);
}

// ⌊√value⌋ for 0 <= value < 2^126.
Int64 SquareRootFloor(Int128 value) {
  auto root = static_cast<Int64>(std::sqrt(static_cast<long double>(value)));
  while (root > 0 && static_cast<Int128>(root) * root > value) --root;
  while (static_cast<Int128>(root + 1) * (root + 1) <= value) ++root;
  return root;
}

// ⌊numerator / denominator⌋, rounded toward -∞ whatever the signs.
Int64 FloorDivide(Int64 numerator, Int64 denominator) {
  Int64 quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return quotient;
}

// The largest P whose square fits Int64: 3037000499² <= 2^63 - 1.
constexpr Int64 kLargestSquaredInt64 = 3037000499;

// (D - P²)/Q, exact: in 64 bits where P² fits them, the rest in 128.
Int64 NextQ(Int64 d, Int64 p, Int64 q) {
  if (p <= kLargestSquaredInt64 && p >= -kLargestSquaredInt64) return (d - p * p) / q;
  return static_cast<Int64>((static_cast<Int128>(d) - static_cast<Int128>(p) * p) / q);
}

struct TPrimePower {
  Int64 prime;
  int exponent;
};

// The prime factors of 1 <= value <= 2^31 - 1, by trial division.
std::vector<TPrimePower> Factor(Int64 value) {
  std::vector<TPrimePower> factors;
  for (Int64 p = 2; p * p <= value; p += p == 2 ? 1 : 2) {
    if (value % p != 0) continue;
    int exponent = 0;
    while (value % p == 0) {
      value /= p;
      ++exponent;
    }
    factors.push_back({p, exponent});
  }
  if (value > 1) factors.push_back({value, 1});
  return factors;
}

// Moduli here are below 2^31, so every product of two residues fits 63 bits.
Int64 MulMod(Int64 a, Int64 b, Int64 modulus) {
  return a * b % modulus;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): base, exponent, modulus as written
Int64 PowMod(Int64 base, Int64 exponent, Int64 modulus) {
  Int64 result = 1 % modulus;
  base %= modulus;
  while (exponent > 0) {
    if ((exponent & 1) != 0) result = MulMod(result, base, modulus);
    base = MulMod(base, base, modulus);
    exponent >>= 1;
  }
  return result;
}

// The inverse of a modulo the modulus; gcd(a, modulus) = 1.
Int64 InverseMod(Int64 a, Int64 modulus) {
  Int64 oldR = ((a % modulus) + modulus) % modulus;
  Int64 r = modulus;
  Int64 oldS = 1;
  Int64 s = 0;
  while (r != 0) {
    const Int64 quotient = oldR / r;
    oldR = std::exchange(r, oldR - quotient * r);
    oldS = std::exchange(s, oldS - quotient * s);
  }
  return ((oldS % modulus) + modulus) % modulus;
}

// A root of residue modulo an odd prime p, residue a nonzero square
// (Tonelli and Shanks).
Int64 RootModPrime(Int64 residue, Int64 p) {
  Int64 q = p - 1;
  int s = 0;
  while (q % 2 == 0) {
    q /= 2;
    ++s;
  }
  Int64 nonResidue = 2;
  while (PowMod(nonResidue, (p - 1) / 2, p) != p - 1) ++nonResidue;
  Int64 c = PowMod(nonResidue, q, p);
  Int64 root = PowMod(residue, (q + 1) / 2, p);
  Int64 t = PowMod(residue, q, p);
  int m = s;
  while (t != 1) {
    int i = 0;
    for (Int64 square = t; square != 1; square = MulMod(square, square, p)) ++i;
    Int64 b = c;
    for (int j = 0; j < m - i - 1; ++j) b = MulMod(b, b, p);
    root = MulMod(root, b, p);
    c = MulMod(b, b, p);
    t = MulMod(t, c, p);
    m = i;
  }
  return root;
}

// Every z in 0 ... p^e - 1 with z² ≡ D (mod p^e). For an odd p that does not
// divide D each root modulo p lifts to exactly one (Hensel); for p = 2 and
// for p | D the lifts are tried, p candidates per root and step, which stays
// small since p^e <= 2^31.
std::vector<Int64> RootsModPrimePower(Int64 d, TPrimePower power) {
  const Int64 p = power.prime;
  const Int64 residue = d % p;
  std::vector<Int64> roots;
  if (p == 2 || residue == 0) {
    // Modulo p itself the only root is D mod p.
    roots.push_back(residue);
    Int64 modulus = p;
    for (int level = 1; level < power.exponent; ++level) {
      const Int64 next = modulus * p;
      const Int64 target = d % next;
      std::vector<Int64> lifted;
      for (const Int64 root : roots) {
        for (Int64 t = 0; t < p; ++t) {
          const Int64 candidate = root + t * modulus;
          if (MulMod(candidate, candidate, next) == target) lifted.push_back(candidate);
        }
      }
      roots = std::move(lifted);
      modulus = next;
    }
    return roots;
  }
  if (PowMod(residue, (p - 1) / 2, p) != 1) return roots;
  const Int64 first = RootModPrime(residue, p);
  for (Int64 root : {first, p - first}) {
    Int64 modulus = p;
    for (int level = 1; level < power.exponent; ++level) {
      modulus *= p;
      // root -= (root² - D)/(2·root) modulo the next power.
      const Int64 excess = (MulMod(root, root, modulus) - d % modulus + modulus) % modulus;
      root = (root - MulMod(excess, InverseMod(2 * root, modulus), modulus) + modulus) % modulus;
    }
    roots.push_back(root);
  }
  return roots;
}

// Every z in 0 ... modulus - 1 with z² ≡ D (mod modulus), joined from the
// prime powers by the Chinese remainder theorem.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the square, then the modulus
std::vector<Int64> SquareRootsModulo(Int64 d, Int64 modulus) {
  std::vector<Int64> roots{0};
  Int64 joined = 1;
  for (const TPrimePower power : Factor(modulus)) {
    Int64 size = 1;
    for (int i = 0; i < power.exponent; ++i) size *= power.prime;
    const std::vector<Int64> local = RootsModPrimePower(d, power);
    const Int64 inverse = InverseMod(joined % size, size);
    std::vector<Int64> combined;
    combined.reserve(roots.size() * local.size());
    for (const Int64 root : roots) {
      for (const Int64 other : local) {
        const Int64 step = MulMod(((other - root % size) % size + size) % size, inverse, size);
        combined.push_back(root + joined * step);
      }
    }
    roots = std::move(combined);
    joined *= size;
  }
  return roots;
}

// A quadratic irrational (P + √D)/Q is reduced when it is above 1 and its
// conjugate lies in (-1, 0); with s = ⌊√D⌋ that is 0 < P <= s and
// s - P < Q <= s + P.
bool IsReduced(Int64 p, Int64 q, Int64 root) {
  return q > 0 && p > 0 && p <= root && root - p < q && q <= root + p;
}

// The expansion of (z + √D)/|m| up to the first index i >= 1 with
// (-1)^i·Q(i) = the sign of m and |Q(i)| = 1: its terms a(0) ... a(i-1) in
// terms. False when there is none within two cycles, or when a cycle is
// longer than longestCycle (then tooLong is set).
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the expansion's own order
bool ExpandToNorm(Int64 d, Int64 root, Int64 m, Int64 z, std::size_t longestCycle,
                  std::vector<Int64>& terms, bool& tooLong) {
  Int64 p = z;
  Int64 q = m < 0 ? -m : m;
  const Int64 sign = m < 0 ? -1 : 1;
  terms.clear();
  bool cycleStarted = false;
  Int64 startP = 0;
  Int64 startQ = 0;
  std::size_t startIndex = 0;
  int cyclesDone = 0;
  // The pre-period is a few terms; the rest is at most two cycles.
  const std::size_t mostTerms = 2 * longestCycle + 128;
  for (std::size_t i = 0;; ++i) {
    // Q(i) = 0 would make D = P(i)², a square.
    if (q == 0) return false;
    // ⌊(P + √D)/Q⌋: for Q > 0 that of (P + s)/Q, for Q < 0 that of (P + s + 1)/Q.
    // P stays below |m| + √D and Q below 2·√D + |m| in magnitude, so the
    // sums and a(i)·Q(i) fit 64 bits; only P² may not.
    const Int64 term = FloorDivide(p + root + (q < 0 ? 1 : 0), q);
    terms.push_back(term);
    const Int64 nextP = term * q - p;
    q = NextQ(d, nextP, q);
    p = nextP;
    const std::size_t index = i + 1;
    if ((q == 1 || q == -1) && (index % 2 == 0 ? q : -q) == sign) return true;
    if (IsReduced(p, q, root)) {
      if (!cycleStarted) {
        cycleStarted = true;
        startP = p;
        startQ = q;
        startIndex = index;
      } else if (p == startP && q == startQ && ++cyclesDone == 2) {
        return false;
      }
    }
    if (index >= mostTerms || (cycleStarted && index - startIndex > 2 * longestCycle)) {
      tooLong = true;
      return false;
    }
  }
}

// (G(i-1), B(i-1)) from a(0) ... a(i-1): a(0) may be 0 or negative, the
// others are positive, so the product of the matrices starts after a(0):
// [a(0); a(1), ...] = a(0) + q'/p' with p'/q' the value of [a(1); ...].
void ConvergentSolution(std::span<const Int64> terms, Int64 p0, Int64 q0, TSolutionPair& pair) {
  TInteger numerator;    // A(i-1)
  TInteger denominator;  // B(i-1)
  if (terms.size() == 1) {
    numerator.AssignInt64(terms[0]);
    denominator.AssignInt64(1);
  } else {
    TInteger tailP;
    TInteger tailQ;
    ConvergentOfTerms(terms.subspan(1), tailP, tailQ);
    numerator.Assign(tailP);
    numerator.MultiplyInt64(terms[0]);
    numerator.Add(tailQ);
    Exchange(denominator, tailP);
  }
  pair.x.Assign(numerator);
  pair.x.MultiplyInt64(q0);
  TInteger shift;
  shift.Assign(denominator);
  shift.MultiplyInt64(p0);
  pair.x.Subtract(shift);
  Exchange(pair.y, denominator);
}

// log10 of |value|, value nonzero, from its leading 18 digits.
double Log10(const TInteger& value) {
  const std::size_t length = value.Digits.Length();
  const std::size_t leading = std::min<std::size_t>(length, 18);
  double mantissa = 0;
  for (std::size_t i = 0; i < leading; ++i) {
    mantissa = mantissa * 10 + static_cast<double>(value.Digits[length - 1 - i]);
  }
  return std::log10(mantissa) + static_cast<double>(length - leading);
}

// log10 of |x| + |y|·√D, the larger of |x + y·√D| and |x - y·√D|.
double Log10OfLarger(const TInteger& x, const TInteger& y, Int64 d) {
  if (y.Sign == 0) return Log10(x);
  const double ofY = Log10(y) + 0.5 * std::log10(static_cast<double>(d));
  if (x.Sign == 0) return ofY;
  const double ofX = Log10(x);
  const double larger = std::max(ofX, ofY);
  return larger + std::log10(1 + std::pow(10.0, std::min(ofX, ofY) - larger));
}

// pair := pair·(x1 ± y1·√D) = (x·x1 ± D·y·y1, ±x·y1 + y·x1).
void MultiplyByUnit(TSolutionPair& pair, Int64 d, const TInteger& unitX, const TInteger& unitY,
                    Integer sign) {
  TInteger x;
  TInteger term;
  x.Assign(pair.x);
  x.Multiply(unitX);
  term.Assign(pair.y);
  term.Multiply(unitY);
  term.MultiplyInt64(d);
  if (sign > 0) {
    x.Add(term);
  } else {
    x.Subtract(term);
  }
  TInteger y;
  y.Assign(pair.y);
  y.Multiply(unitX);
  pair.x.Multiply(unitY);
  if (sign > 0) {
    y.Add(pair.x);
  } else {
    y.Subtract(pair.x);
  }
  Exchange(pair.x, x);
  Exchange(pair.y, y);
}

// ±: y >= 0, and x > 0 where y = 0.
void MakeNonNegative(TSolutionPair& pair) {
  if (pair.y.Sign < 0 || (pair.y.Sign == 0 && pair.x.Sign < 0)) {
    pair.x.Negate();
    pair.y.Negate();
  }
}

// Signed comparison: +1, 0 or -1.
Integer Compare(const TInteger& a, const TInteger& b) {
  if (a.Sign != b.Sign) return a.Sign > b.Sign ? 1 : -1;
  return a.Sign * a.CompareMagnitude(b);
}

// Whether first comes before second: y, then x.
bool Precedes(const TSolutionPair& first, const TSolutionPair& second) {
  const Integer byY = Compare(first.y, second.y);
  return byY != 0 ? byY < 0 : Compare(first.x, second.x) < 0;
}

void Copy(TSolutionPair& target, const TSolutionPair& source) {
  target.x.Assign(source.x);
  target.y.Assign(source.y);
}

// pair·εᵏ.
void MultiplyByUnitPower(TSolutionPair& pair, Int64 d, const TInteger& unitX, const TInteger& unitY,
                         Int64 k) {
  for (Int64 i = 0; i < (k < 0 ? -k : k); ++i)
    MultiplyByUnit(pair, d, unitX, unitY, k < 0 ? -1 : 1);
}

// The fundamental solution of the class of pair, in place.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): D before N, as everywhere
void ReduceInClass(TSolutionPair& pair, Int64 d, Int64 n, const TInteger& unitX,
                   const TInteger& unitY) {
  const double unitLog = Log10OfLarger(unitX, unitY, d);
  const double larger = Log10OfLarger(pair.x, pair.y, d);
  const double normLog = std::log10(static_cast<double>(n < 0 ? -n : n));
  // |α| is the larger of |α| and |ᾱ| where x and y have one sign; where
  // |α·εᵗ| = |ᾱ·ε⁻ᵗ|, |y| of the members is least.
  const bool alphaLarger = pair.x.Sign * pair.y.Sign >= 0;
  const double balance =
      (alphaLarger ? normLog - 2 * larger : 2 * larger - normLog) / (2 * unitLog);
  const double below = std::floor(balance);
  // Near a half the two neighbours are compared exactly; elsewhere the
  // nearest k is the one.
  constexpr double kMargin = 1e-3;
  if (std::abs(balance - below - 0.5) >= kMargin) {
    MultiplyByUnitPower(pair, d, unitX, unitY, std::llround(balance));
    MakeNonNegative(pair);
    return;
  }
  TSolutionPair other;
  Copy(other, pair);
  MultiplyByUnitPower(pair, d, unitX, unitY, static_cast<Int64>(below));
  MultiplyByUnitPower(other, d, unitX, unitY, static_cast<Int64>(below) + 1);
  MakeNonNegative(pair);
  MakeNonNegative(other);
  // The smaller y; of one y, x and -x, the positive x.
  const Integer byY = Compare(other.y, pair.y);
  if (byY < 0 || (byY == 0 && other.x.Sign > 0)) pair = std::move(other);
}

}  // namespace

Int64 SquareRootOf(Int64 d) {
  return SquareRootFloor(d);
}

TNormSearch NormClasses(Int64 d, Int64 n, const TInteger& unitX, const TInteger& unitY,
                        std::size_t longestCycle, std::vector<TSolutionPair>& classes) {
  classes.clear();
  const Int64 root = SquareRootFloor(d);
  const Int64 magnitude = n < 0 ? -n : n;
  std::vector<Int64> terms;
  bool tooLong = false;
  // f² | N, every f from 1 on.
  for (Int64 f = 1; f * f <= magnitude; ++f) {
    if (magnitude % (f * f) != 0) continue;
    const Int64 m = n / (f * f);
    const Int64 modulus = m < 0 ? -m : m;
    for (Int64 z : SquareRootsModulo(d, modulus)) {
      // The least residue in magnitude, -|m|/2 < z <= |m|/2.
      if (2 * z > modulus) z -= modulus;
      if (!ExpandToNorm(d, root, m, z, longestCycle, terms, tooLong)) {
        if (tooLong) return TNormSearch::CycleTooLong;
        continue;
      }
      TSolutionPair pair;
      ConvergentSolution(terms, z, modulus, pair);
      pair.x.MultiplyInt64(f);
      pair.y.MultiplyInt64(f);
      ReduceInClass(pair, d, n, unitX, unitY);
      classes.push_back(std::move(pair));
    }
  }
  std::ranges::sort(classes, Precedes);
  TInteger xSquared;
  TInteger dySquared;
  for (const TSolutionPair& pair : classes) {
    if (!SatisfiesPell(pair.x, pair.y, d, n, xSquared, dySquared)) return TNormSearch::CheckFailed;
  }
  return TNormSearch::Complete;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): √D before N, as D before N
std::vector<TSolutionPair> SquareNormSolutions(Int64 root, Int64 n) {
  // (x - root·y)·(x + root·y) = N: u = x - root·y and v = x + root·y are a
  // pair of divisors with u·v = N, u + v even and v - u divisible by 2·root.
  std::vector<TSolutionPair> solutions;
  const Int64 magnitude = n < 0 ? -n : n;
  std::vector<Int64> divisors{1};
  for (const TPrimePower power : Factor(magnitude)) {
    const std::size_t count = divisors.size();
    Int64 factor = 1;
    for (int i = 0; i < power.exponent; ++i) {
      factor *= power.prime;
      for (std::size_t j = 0; j < count; ++j) divisors.push_back(divisors[j] * factor);
    }
  }
  for (const Int64 divisor : divisors) {
    for (const Int64 u : {divisor, -divisor}) {
      const Int64 v = n / u;
      const Int128 sum = static_cast<Int128>(u) + v;
      const Int128 difference = static_cast<Int128>(v) - u;
      if (sum % 2 != 0 || difference < 0 || difference % (2 * static_cast<Int128>(root)) != 0) {
        continue;
      }
      if (difference == 0 && sum < 0) continue;
      TSolutionPair pair;
      pair.x.AssignInt64(static_cast<Int64>(sum / 2));
      pair.y.AssignInt64(static_cast<Int64>(difference / (2 * static_cast<Int128>(root))));
      solutions.push_back(std::move(pair));
    }
  }
  std::ranges::sort(solutions, Precedes);
  return solutions;
}

TClassMembers::TClassMembers(Int64 d, const TSolutionPair& first, const TInteger& unitX,
                             const TInteger& unitY)
    : d_(d), unitX_(unitX), unitY_(unitY) {
  twiceUnitX_.Assign(unitX);
  twiceUnitX_.Add(twiceUnitX_);
  Copy(current_, first);
}

const TSolutionPair& TClassMembers::Next() {
  if (formed_ == 1) {
    Copy(previous_, current_);
    MultiplyByUnit(current_, d_, unitX_, unitY_, 1);
  } else if (formed_ > 1) {
    // previous := 2·x1·current - previous, then the two change places.
    for (auto member : {&TSolutionPair::x, &TSolutionPair::y}) {
      TInteger next;
      next.Assign(twiceUnitX_);
      next.Multiply(current_.*member);
      next.Subtract(previous_.*member);
      Exchange(previous_.*member, current_.*member);
      Exchange(current_.*member, next);
    }
  }
  ++formed_;
  return current_;
}

namespace {

constexpr std::uint64_t kCheckPrimes[] = {(std::uint64_t{1} << 61) - 1,
                                          (std::uint64_t{1} << 62) - 57};

std::uint64_t Residue(const TInteger& value, std::uint64_t prime) {
  // Eighteen digits at a time: one product modulo the prime per block.
  constexpr std::uint64_t kBlock = 1000000000000000000ULL;
  std::uint64_t residue = 0;
  const std::size_t length = value.Digits.Length();
  std::size_t i = length;
  while (i > 0) {
    const std::size_t count = std::min<std::size_t>(i, 18);
    std::uint64_t block = 0;
    std::uint64_t scale = 1;
    for (std::size_t j = 0; j < count; ++j) {
      block = block * 10 + static_cast<std::uint64_t>(value.Digits[i - 1 - j]);
      scale *= 10;
    }
    i -= count;
    residue = static_cast<std::uint64_t>(
        (static_cast<UInt128>(residue) * (count == 18 ? kBlock : scale) + block) % prime);
  }
  if (value.Sign < 0 && residue != 0) residue = prime - residue;
  return residue;
}

std::uint64_t SignedResidue(Int64 value, std::uint64_t prime) {
  const auto reduced = static_cast<Int64>(static_cast<Int128>(value) % static_cast<Int128>(prime));
  return static_cast<std::uint64_t>(reduced < 0 ? reduced + static_cast<Int64>(prime) : reduced);
}

}  // namespace

Boolean SatisfiesNormModuloPrimes(const TInteger& x, const TInteger& y, Int64 d, Int64 n) {
  using U128 = UInt128;
  return std::ranges::all_of(kCheckPrimes, [&](std::uint64_t prime) {
    const U128 rx = Residue(x, prime);
    const U128 ry = Residue(y, prime);
    const auto xSquared = static_cast<std::uint64_t>(rx * rx % prime);
    const auto dySquared = static_cast<std::uint64_t>(static_cast<U128>(SignedResidue(d, prime)) *
                                                      (ry * ry % prime) % prime);
    return (xSquared + prime - dySquared) % prime == SignedResidue(n, prime);
  });
}
