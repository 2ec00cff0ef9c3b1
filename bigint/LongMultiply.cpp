// SPDX-License-Identifier: MIT
// Long products: Karatsuba's split over limbs of several digits, down to the
// kernel table's rows.
//
// The operands are read as polynomials in x = 10^d whose coefficients are
// limbs of d digits, and multiplied as polynomials: no coefficient is carried
// until the product's are complete, and then all of them once. With
// a = a0 + a1·x^h and b = b0 + b1·x^h,
//
//   a·b = a0·b0 + (a0·b1 + a1·b0)·x^h + a1·b1·x^2h,
//   a0·b1 + a1·b0 = (a0 + a1)·(b0 + b1) - a0·b0 - a1·b1,
//
// three products of half the length instead of four. Formed with sums, every
// coefficient stays non-negative: the middle term is a0·b1 + a1·b0
// coefficient by coefficient, and no subtraction goes below zero. So the
// kernels' unsigned rows serve as the base case, and a sum of limbs needs no
// carry: its limbs are only twice as large. What has to be bounded is that:
// at a split of n limbs bounded by L, the middle product multiplies h =
// ceil(n/2) limbs bounded by 2L, so its columns reach h·(2L)², which must stay
// below 2^63 (and the limbs below 2^32 for the rows, which follows). Every
// other column of that level is smaller: the outer products' and the
// product's own are at most n·L² <= (2h)·L². SplitFits checks the bound at
// every split; where it would not hold, the rows take over, whose columns are
// bounded by those of the split above. The widest limbs (up to eight digits)
// for which every split down to the rows fits are chosen per product.
#include "LongMultiply.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>

#include "TransformMultiply.h"
#include "bigint/UBigInteger.h"

namespace long_multiply {

namespace {

// The largest column the product may form.
constexpr std::uint64_t kColumnLimit = std::numeric_limits<Int64>::max();

// Whether terms products of limbs up to limbMax sum to a column that fits.
constexpr bool ColumnsFit(std::uint64_t terms, std::uint64_t limbMax) {
  std::uint64_t square = 0;
  std::uint64_t column = 0;
  return !__builtin_mul_overflow(limbMax, limbMax, &square) &&
         !__builtin_mul_overflow(terms, square, &column) && column <= kColumnLimit;
}

// Whether n limbs (the longer operand) up to limbMax may be split: the middle
// product's columns fit. Its limbs then fit the rows too: (2·limbMax)² below
// 2^63 keeps 2·limbMax below 2^32.
constexpr bool SplitFits(std::size_t n, std::uint64_t limbMax) {
  return ColumnsFit((n + 1) / 2, 2 * limbMax);
}

// Whether every split down to threshold limbs fits, each level halving the
// length and doubling the limbs' bound: the deepest split is the tightest.
constexpr bool SplitsFitAllTheWay(std::size_t n, std::uint64_t limbMax, std::size_t threshold) {
  for (; n >= threshold; n = (n + 1) / 2, limbMax *= 2) {
    if (!SplitFits(n, limbMax)) return false;
  }
  return true;
}

constexpr std::size_t kSmallestThreshold = 32;

}  // namespace

TSplitThresholds ThresholdsOf(TKernelVariant variant) {
  switch (variant) {
    case TKernelVariant::Avx512:
      return {128, 128, 5000, 3500};
    case TKernelVariant::Avx2:
      return {96, 128, 5000, 3500};
    case TKernelVariant::X86_64:
      break;
  }
  return {kSmallestThreshold, 48, 22000, 12000};
}

namespace {

constexpr std::uint64_t PowerOfTen(unsigned exponent) {
  std::uint64_t power = 1;
  for (unsigned i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// Every split that a product of 60,000 digits per operand goes through on
// its way to the rows fits in limbs of six digits (the check of the largest
// solutions squares about 52,000), down to the smallest threshold.
static_assert(SplitsFitAllTheWay(10000, PowerOfTen(6) - 1, kSmallestThreshold));
// Each width that MultiplyDigits takes, eight digits down to five where
// LimbsFit finds that every split fits and four beyond: unsplit, its limbs
// fit the rows' 32 bits, as the widest does (a split's sums of limbs are
// SplitFits's to check).
static_assert(PowerOfTen(8) - 1 < (std::uint64_t{1} << 32));
// Four digits a limb are taken without LimbsFit: unsplit, their columns stay
// below 2^63 for fewer than 9.2e10 limbs (368 billion digits).
static_assert(ColumnsFit(92000000000, PowerOfTen(4) - 1));

struct TProduct {
  const kernels::TKernelTable& loops;
  TSplitThresholds thresholds;
};

// The scratch limbs that a product whose longer operand has n limbs takes:
// a split of n takes 4·ceil(n/2) (two sums and the middle product) and then
// what a product of ceil(n/2) takes; a piece of an unbalanced product and a
// square take less at each level.
std::size_t ScratchLimbs(std::size_t n) {
  std::size_t limbs = 0;
  for (; n >= 2; n = (n + 1) / 2) limbs += 4 * ((n + 1) / 2);
  return limbs;
}

// sum[i] := low[i] + high[i] for i < count; high has highCount <= count limbs.
void SumHalves(Int64* sum, const Int64* low, std::size_t count, const Int64* high,
               std::size_t highCount) {
  for (std::size_t i = 0; i < highCount; ++i) sum[i] = low[i] + high[i];
  std::copy(low + highCount, low + count, sum + highCount);
}

// middle[i] -= low[i] + high[i]: the outer products leave the middle term.
void RemoveOuterProducts(Int64* middle, const Int64* low, std::size_t lowCount, const Int64* high,
                         std::size_t highCount) {
  for (std::size_t i = 0; i < highCount; ++i) middle[i] -= low[i] + high[i];
  for (std::size_t i = highCount; i < lowCount; ++i) middle[i] -= low[i];
}

void AddInto(Int64* sum, const Int64* addend, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) sum[i] += addend[i];
}

// out[0 ... n + m - 1] := the coefficients of a·b for n >= m >= 1, the top
// one 0. Every limb of a and b is at most limbMax, and the product's columns
// fit (m·limbMax² below 2^63). out overlaps neither operand nor scratch,
// which has room for ScratchLimbs(n) limbs.
// The recursion is as deep as the halvings down to the rows, some ten levels.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters,misc-no-recursion)
void Product(const TProduct& p, Int64* out, const Int64* a, std::size_t n, const Int64* b,
             std::size_t m, std::uint64_t limbMax, Int64* scratch) {
  assert(n >= m && m >= 1 && ColumnsFit(m, limbMax));
  const std::size_t h = (n + 1) / 2;
  if (m < p.thresholds.multiply || (m > h && !SplitFits(n, limbMax))) {
    std::fill(out, out + n + m, Int64{0});
    p.loops.accumulateRows(out, a, n, b, m);
    return;
  }
  if (m <= h) {
    // Unbalanced: a in pieces of m limbs, each times b. Each piece's product
    // overlaps the one below it by m limbs.
    Product(p, out, a, m, b, m, limbMax, scratch);
    Int64* const piece = scratch;
    for (std::size_t start = m; start < n; start += m) {
      const std::size_t length = std::min(m, n - start);
      Product(p, piece, b, m, a + start, length, limbMax, scratch + 2 * m);
      AddInto(out + start, piece, m);
      std::copy(piece + m, piece + m + length, out + start + m);
    }
    return;
  }
  // The outer products into their places, the middle one beside them: m > h,
  // so both high parts have limbs, and n + m >= 3h leaves room for the middle
  // term at h.
  const std::size_t aHigh = n - h;
  const std::size_t bHigh = m - h;
  Product(p, out, a, h, b, h, limbMax, scratch);
  Product(p, out + 2 * h, a + h, aHigh, b + h, bHigh, limbMax, scratch);
  Int64* const aSum = scratch;
  Int64* const bSum = scratch + h;
  Int64* const middle = scratch + 2 * h;
  SumHalves(aSum, a, h, a + h, aHigh);
  SumHalves(bSum, b, h, b + h, bHigh);
  Product(p, middle, aSum, h, bSum, h, 2 * limbMax, scratch + 4 * h);
  RemoveOuterProducts(middle, out, 2 * h, out + 2 * h, aHigh + bHigh);
  AddInto(out + h, middle, 2 * h);
}

// out[0 ... 2n - 1] := the coefficients of a², as Product with b = a. In
// rows, every product of two different limbs is formed once and doubled.
// NOLINTNEXTLINE(misc-no-recursion): as deep as Product's
void Square(const TProduct& p, Int64* out, const Int64* a, std::size_t n, std::uint64_t limbMax,
            Int64* scratch) {
  assert(n >= 1 && ColumnsFit(n, limbMax));
  if (n < p.thresholds.square || !SplitFits(n, limbMax)) {
    std::fill(out, out + 2 * n, Int64{0});
    // Row i: a[i]·a[j] for j > i, from column 2i + 1. (Halving the triangle
    // into a rectangle of long rows and two smaller triangles measured slower.)
    for (std::size_t i = 0; i + 1 < n; ++i) {
      p.loops.accumulateRows(out + 2 * i + 1, a + i + 1, n - i - 1, a + i, 1);
    }
    // Doubled, with the squares a[i]² on the diagonal.
    for (std::size_t i = 0; i < n; ++i) {
      out[2 * i] = 2 * out[2 * i] + a[i] * a[i];
      out[2 * i + 1] *= 2;
    }
    return;
  }
  // As in Product, with one sum; n >= 2 gives 2n >= 3h.
  const std::size_t h = (n + 1) / 2;
  const std::size_t high = n - h;
  Square(p, out, a, h, limbMax, scratch);
  Square(p, out + 2 * h, a + h, high, limbMax, scratch);
  Int64* const sum = scratch;
  Int64* const middle = scratch + h;
  SumHalves(sum, a, h, a + h, high);
  Square(p, middle, sum, h, 2 * limbMax, scratch + 3 * h);
  RemoveOuterProducts(middle, out, 2 * h, out + 2 * h, 2 * high);
  AddInto(out + h, middle, 2 * h);
}

// The limbs of count digits, least significant first.
template <unsigned kDigits>
void ToLimbs(Int64* limbs, const Int64* digits, std::size_t count) {
  const std::size_t full = count / kDigits;
  for (std::size_t k = 0; k < full; ++k) {
    const Int64* group = digits + kDigits * k;
    Int64 limb = 0;
    for (unsigned i = kDigits; i-- > 0;) limb = limb * 10 + group[i];
    limbs[k] = limb;
  }
  if (count > kDigits * full) {
    Int64 limb = 0;
    for (std::size_t i = count; i-- > kDigits * full;) limb = limb * 10 + digits[i];
    limbs[full] = limb;
  }
}

// product as MultiplyDigits gives it, through limbs of kDigits digits; square
// when b is a itself.
template <unsigned kDigits>
void MultiplyInLimbs(const TProduct& p, Int64* product, const Int64* a, std::size_t aCount,
                     const Int64* b, std::size_t bCount, bool square) {
  constexpr std::uint64_t kRadix = PowerOfTen(kDigits);
  const std::size_t length = aCount + bCount;
  const std::size_t aLimbs = (aCount + kDigits - 1) / kDigits;
  const std::size_t bLimbs = (bCount + kDigits - 1) / kDigits;
  const std::size_t columns = aLimbs + bLimbs;
  // A product that is not split at all needs no scratch.
  const std::size_t threshold = square ? p.thresholds.square : p.thresholds.multiply;
  const std::size_t longerLimbs = std::max(aLimbs, bLimbs);
  TDigits scratch =
      TDigits::Unset(std::min(aLimbs, bLimbs) < threshold ? 0 : ScratchLimbs(longerLimbs));
  // The columns and the limbs are worked out in product itself: 2·(aLimbs +
  // bLimbs) <= length + 1 elements for four digits a limb or more and more
  // than ten digits in all.
  Int64* const column = product;
  Int64* const aLimb = product + columns;
  Int64* const bLimb = square ? aLimb : aLimb + aLimbs;
  ToLimbs<kDigits>(aLimb, a, aCount);
  if (square) {
    Square(p, column, aLimb, aLimbs, kRadix - 1, scratch.Data());
  } else {
    ToLimbs<kDigits>(bLimb, b, bCount);
    if (aLimbs >= bLimbs) {
      Product(p, column, aLimb, aLimbs, bLimb, bLimbs, kRadix - 1, scratch.Data());
    } else {
      Product(p, column, bLimb, bLimbs, aLimb, aLimbs, kRadix - 1, scratch.Data());
    }
  }
  // The one carry pass, in limbs; the product has no more than columns
  // limbs, so the carry ends at 0.
  std::uint64_t carry = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    const std::uint64_t value = static_cast<std::uint64_t>(column[c]) + carry;
    carry = value / kRadix;
    column[c] = static_cast<Int64>(value - carry * kRadix);
  }
  assert(carry == 0);
  // Each limb into its digits, from the top down: limb c is read before any
  // digit is written at or below it, since its digits go to kDigits·c and above.
  for (std::size_t c = columns; c-- > 0;) {
    Int64 limb = column[c];
    for (unsigned i = 0; i < kDigits; ++i) {
      const std::size_t at = kDigits * c + i;
      if (at < length) product[at] = limb % 10;
      limb /= 10;
    }
  }
  product[length] = 0;
}

// Whether limbs of kDigits digits let every split that the product needs
// fit: fewer, wider limbs mean fewer element products at every level.
template <unsigned kDigits>
bool LimbsFit(const TProduct& p, std::size_t longer, std::size_t shorter, bool square) {
  constexpr std::uint64_t kLimbMax = PowerOfTen(kDigits) - 1;
  const std::size_t longerLimbs = (longer + kDigits - 1) / kDigits;
  const std::size_t shorterLimbs = (shorter + kDigits - 1) / kDigits;
  // A split halves operands of fewer than twice the shorter one's limbs; a
  // longer one is first cut into pieces of that length.
  return ColumnsFit(shorterLimbs, kLimbMax) &&
         SplitsFitAllTheWay(std::min(longerLimbs, 2 * shorterLimbs), kLimbMax,
                            square ? p.thresholds.square : p.thresholds.multiply);
}

}  // namespace

void MultiplyDigits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                    std::size_t aCount, const Int64* b, std::size_t bCount) {
  const TSplitThresholds thresholds = ThresholdsOf(loops.variant);
  const bool square = a == b && aCount == bCount;
  const std::size_t shorter = std::min(aCount, bCount);
  if (shorter >= (square ? thresholds.transformSquare : thresholds.transformMultiply)) {
    transform::MultiplyDigits(loops, product, a, aCount, b, bCount);
    return;
  }
  MultiplyBySplits(loops, product, a, aCount, b, bCount);
}

void MultiplyBySplits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                      std::size_t aCount, const Int64* b, std::size_t bCount) {
  const TProduct p{loops, ThresholdsOf(loops.variant)};
  const bool square = a == b && aCount == bCount;
  const std::size_t longer = std::max(aCount, bCount);
  const std::size_t shorter = std::min(aCount, bCount);
  if (LimbsFit<8>(p, longer, shorter, square)) {
    MultiplyInLimbs<8>(p, product, a, aCount, b, bCount, square);
  } else if (LimbsFit<7>(p, longer, shorter, square)) {
    MultiplyInLimbs<7>(p, product, a, aCount, b, bCount, square);
  } else if (LimbsFit<6>(p, longer, shorter, square)) {
    MultiplyInLimbs<6>(p, product, a, aCount, b, bCount, square);
  } else if (LimbsFit<5>(p, longer, shorter, square)) {
    MultiplyInLimbs<5>(p, product, a, aCount, b, bCount, square);
  } else {
    // Beyond some 600,000 to 1,300,000 digits per operand, by the variant's
    // thresholds: the splits stop where they would no longer fit and the rows
    // go on, whose columns stay below 2^63 for fewer than 9.2e10 limbs of
    // four digits.
    MultiplyInLimbs<4>(p, product, a, aCount, b, bCount, square);
  }
}

}  // namespace long_multiply
