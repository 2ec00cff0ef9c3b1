// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Kernels.h"
#include "TransformMultiply.h"
#include "bigint/UPackedLimbs.h"

namespace {

__extension__ using Wide = unsigned __int128;

// Below this many limbs in the shorter operand the rows are multiplied out
// one by one: the transform's three passes cost more.
constexpr std::size_t kShortestTransformed = 48;

void Trim(TLimbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

// 2^64 = kRadixHigh·10^9 + kRadixLow.
constexpr std::uint64_t kRadixHigh = (~std::uint64_t{0}) / kLimbRadix;
constexpr std::uint64_t kRadixLow = (~std::uint64_t{0}) % kLimbRadix + 1;
static_assert(kRadixLow < kLimbRadix);

// value div 10^9 and value mod 10^9 for value = high·2^64 + low, high <
// 2^30, whose quotient fits 64 bits: as high·kRadixHigh·10^9 + high·kRadixLow
// + low, with divisions by the constant of 64 bits alone (the compiler's
// 128-bit division is a call that some hundred cycles take).
inline std::uint64_t DivideByRadix(std::uint64_t high, std::uint64_t low, std::uint32_t& rest) {
  const std::uint64_t lowRest = low % kLimbRadix + high * kRadixLow;  // below 2^30·10^9 + 10^9
  rest = static_cast<std::uint32_t>(lowRest % kLimbRadix);
  return high * kRadixHigh + low / kLimbRadix + lowRest / kLimbRadix;
}

// product[0 ... aCount + bCount - 1] := a·b, column by column (bCount <=
// aCount): a column sums at most bCount products below 10^18 and the carry
// into it, in a high and a low word, and is carried once.
void MultiplyRows(std::uint32_t* product, const std::uint32_t* a, std::size_t aCount,
                  const std::uint32_t* b, std::size_t bCount) {
  std::uint64_t carry = 0;
  for (std::size_t k = 0; k + 1 < aCount + bCount; ++k) {
    const std::size_t first = k + 1 > aCount ? k + 1 - aCount : 0;
    const std::size_t last = std::min(k, bCount - 1);
    std::uint64_t low = carry;
    std::uint64_t high = 0;
    for (std::size_t i = first; i <= last; ++i) {
      if (__builtin_add_overflow(low, std::uint64_t{b[i]} * a[k - i], &low)) ++high;
    }
    std::uint32_t limb = 0;
    carry = DivideByRadix(high, low, limb);
    product[k] = limb;
  }
  product[aCount + bCount - 1] = static_cast<std::uint32_t>(carry);
}

// product[0 ... aCount + bCount - 1] := a·b, in one transform where it
// fits, else as the products of a's halves (a the longer operand).
// NOLINTNEXTLINE(misc-no-recursion): each half is shorter
void MultiplyInto(std::uint32_t* product, const std::uint32_t* a, std::size_t aCount,
                  const std::uint32_t* b, std::size_t bCount, std::size_t longest) {
  if (aCount < bCount) {
    std::swap(a, b);
    std::swap(aCount, bCount);
  }
  if (bCount < kShortestTransformed) {
    MultiplyRows(product, a, aCount, b, bCount);
    return;
  }
  const std::size_t coefficients = aCount + bCount - 1;
  if (coefficients <= longest) {
    const bool square = a == b && aCount == bCount;
    const transform::TOperand operands[] = {{a, aCount}, {b, bCount}};
    const transform::TProductSum single = {1, {0, 0}, {square ? 0u : 1u, 0}};
    const transform::TSharedTransforms work(kernels::Active(), std::span(operands, square ? 1 : 2),
                                            {&single, 1});
    std::uint32_t* const results[] = {product};
    work.Carry(results);
    return;
  }
  const std::size_t low = aCount / 2;
  MultiplyInto(product, a, low, b, bCount, longest);
  TLimbs high(aCount - low + bCount);
  MultiplyInto(high.data(), a + low, aCount - low, b, bCount, longest);
  // product holds low + bCount limbs of the low half; the high half's go
  // on from limb low.
  std::fill(product + low + bCount, product + aCount + bCount, std::uint32_t{0});
  std::uint32_t carry = 0;
  for (std::size_t k = 0; k < high.size(); ++k) {
    std::uint32_t sum = product[low + k] + high[k] + carry;
    carry = sum >= kLimbRadix ? 1 : 0;
    if (carry != 0) sum -= kLimbRadix;
    product[low + k] = sum;
  }
}

}  // namespace

void AssignLimbs(TLimbs& target, std::uint64_t value) {
  target.clear();
  for (; value != 0; value /= kLimbRadix)
    target.push_back(static_cast<std::uint32_t>(value % kLimbRadix));
}

void AddLimbs(TLimbs& sum, const TLimbs& addend) {
  if (sum.size() < addend.size()) sum.resize(addend.size(), 0);
  std::uint32_t carry = 0;
  std::size_t k = 0;
  for (; k < addend.size(); ++k) {
    std::uint32_t limb = sum[k] + addend[k] + carry;
    carry = limb >= kLimbRadix ? 1 : 0;
    if (carry != 0) limb -= kLimbRadix;
    sum[k] = limb;
  }
  for (; carry != 0 && k < sum.size(); ++k) {
    carry = sum[k] == kLimbRadix - 1 ? 1 : 0;
    sum[k] = carry != 0 ? 0 : sum[k] + 1;
  }
  if (carry != 0) sum.push_back(1);
}

void MultiplyLimbsByWord(TLimbs& target, std::uint64_t factor) {
  // limb·factor + carry < 10^9·2^64: its quotient, the next carry, fits 64 bits.
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : target) {
    const Wide t = Wide{limb} * factor + carry;
    carry = DivideByRadix(static_cast<std::uint64_t>(t >> 64), static_cast<std::uint64_t>(t), limb);
  }
  for (; carry != 0; carry /= kLimbRadix)
    target.push_back(static_cast<std::uint32_t>(carry % kLimbRadix));
  Trim(target);
}

void MultiplyLimbs(TLimbs& product, const TLimbs& a, const TLimbs& b) {
  MultiplyLimbs(product, a, b, transform::kLongestTransform);
}

void MultiplyLimbs(TLimbs& product, const TLimbs& a, const TLimbs& b, std::size_t longest) {
  if (a.empty() || b.empty()) {
    product.clear();
    return;
  }
  // Every limb is written by the product.
  product.resize(a.size() + b.size());
  MultiplyInto(product.data(), a.data(), a.size(), b.data(), b.size(), longest);
  Trim(product);
}

namespace {

// Each sum of products one by one, into sums of their own, then moved in.
void SumsOneByOne(std::span<const TLimbSum> sums) {
  std::vector<TLimbs> results(sums.size());
  TLimbs product;
  for (std::size_t j = 0; j < sums.size(); ++j) {
    const TLimbProduct* terms = sums[j].terms;
    MultiplyLimbs(results[j], *terms[0].left, *terms[0].right);
    if (terms[1].left == nullptr) continue;
    MultiplyLimbs(product, *terms[1].left, *terms[1].right);
    AddLimbs(results[j], product);
  }
  for (std::size_t j = 0; j < sums.size(); ++j) sums[j].sum->swap(results[j]);
}

}  // namespace

void SumsOfLimbProducts(std::span<const TLimbSum> sums) {
  // The operands by index, each object once; a product with a zero operand
  // (no limbs) is left out of its sum.
  const TLimbs* objects[transform::kMostSlots];
  transform::TOperand operands[transform::kMostSlots];
  transform::TProductSum products[transform::kMostSlots];
  std::size_t operandCount = 0;
  bool shared = sums.size() <= transform::kMostSlots;
  const auto indexOf = [&](const TLimbs* operand) -> std::size_t {
    for (std::size_t i = 0; i < operandCount; ++i) {
      if (objects[i] == operand) return i;
    }
    if (operandCount == transform::kMostSlots) {
      shared = false;
      return 0;
    }
    objects[operandCount] = operand;
    operands[operandCount] = {operand->data(), operand->size()};
    return operandCount++;
  };
  for (std::size_t j = 0; shared && j < sums.size(); ++j) {
    transform::TProductSum& product = products[j];
    product.terms = 0;
    for (const TLimbProduct& term : sums[j].terms) {
      if (term.left == nullptr || term.left->empty() || term.right->empty()) continue;
      // Rows cost less than a transform for the shortest operands.
      if (std::min(term.left->size(), term.right->size()) < kShortestTransformed) shared = false;
      product.left[product.terms] = indexOf(term.left);
      product.right[product.terms] = indexOf(term.right);
      ++product.terms;
    }
    // A sum of zeros, or of one product whose operands may be rows.
    if (product.terms == 0) shared = false;
  }
  const std::span<const transform::TOperand> operandSpan(operands, operandCount);
  const std::span<const transform::TProductSum> productSpan(products, sums.size());
  if (!shared || !transform::FitsSharedTransforms(operandSpan, productSpan)) {
    SumsOneByOne(sums);
    return;
  }
  const transform::TSharedTransforms work(kernels::Active(), operandSpan, productSpan);
  std::uint32_t* results[transform::kMostSlots];
  for (std::size_t j = 0; j < sums.size(); ++j) {
    // Cleared first: a sum that grows has no limbs to copy.
    sums[j].sum->clear();
    sums[j].sum->resize(work.LimbsOf(j));
    results[j] = sums[j].sum->data();
  }
  work.Carry(results);
  for (const TLimbSum& sum : sums) Trim(*sum.sum);
}

std::string LimbsToDecimalString(const TLimbs& limbs) {
  if (limbs.empty()) return "0";
  std::string text = std::to_string(limbs.back());
  const std::size_t top = text.size();
  text.resize(top + 9 * (limbs.size() - 1));
  // Below the top limb every limb has all its nine digits, zeros included.
  for (std::size_t k = limbs.size() - 1, at = top; k-- > 0; at += 9) {
    std::uint32_t limb = limbs[k];
    for (std::size_t i = 9; i-- > 0;) {
      text[at + i] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
  }
  return text;
}

void LimbsToInteger(TInteger& target, const TLimbs& limbs) {
  if (limbs.empty()) {
    target.SetZero();
    return;
  }
  std::size_t count = 9 * (limbs.size() - 1);
  for (std::uint32_t top = limbs.back(); top != 0; top /= 10) ++count;
  TDigits digits = TDigits::Unset(count);
  for (std::size_t k = 0; k < limbs.size(); ++k) {
    std::uint32_t limb = limbs[k];
    const std::size_t last = std::min(9 * k + 9, count);
    for (std::size_t at = 9 * k; at < last; ++at) {
      digits[at] = limb % 10;
      limb /= 10;
    }
  }
  target.Digits.Swap(digits);
  target.Sign = 1;
}
