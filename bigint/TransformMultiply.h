// SPDX-License-Identifier: MIT
// Long products through the number-theoretic transform (internal to bigint/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "Kernels.h"
#include "Transform.h"
#include "platform/Types.h"

namespace transform {

// The fewest digits in all (aCount + bCount) of a product that MultiplyDigits
// works out: below them the product's own array could not hold the transform.
inline constexpr std::size_t kFewestProductDigits = 64;

// product[0 ... aCount + bCount]: the digits of a times b, the top element
// 0, as long_multiply::MultiplyDigits; aCount + bCount is at least
// kFewestProductDigits. One transform of at most longest words takes a
// product whose limbs fit it, and its scratch is product itself: nothing is
// allocated. A longer one is worked in pieces that fit, which take a digit
// array of the largest piece's product (longest is shorter than
// kLongestTransform only for the tests of those pieces).
void MultiplyDigits(const kernels::TKernelTable& loops, Int64* product, const Int64* a,
                    std::size_t aCount, const Int64* b, std::size_t bCount,
                    std::size_t longest = kLongestTransform);

// Sums of products of limbs of nine digits, least significant first, that
// share their transforms: each operand is transformed once modulo each
// prime, however many products take it, and the products of a sum are
// added word by word before the one inverse transform and the one carry of
// the sum. The 2×2 matrix product of the product tree thus takes 8 forward
// and 4 inverse transforms per prime where its 8 products one by one take
// 24, and 4 carries instead of 8.
//
// An operand: count >= 1 limbs.
struct TOperand {
  const std::uint32_t* limbs;
  std::size_t count;
};
// A sum of one or two products of operands, by their indices.
struct TProductSum {
  std::size_t terms;  // 1 or 2
  std::size_t left[2];
  std::size_t right[2];
};

// Whether SumsOfProducts takes these: at most kMostSlots operands and sums,
// and every sum's coefficients within one transform of longest words.
bool FitsSharedTransforms(std::span<const TOperand> operands, std::span<const TProductSum> sums,
                          std::size_t longest = kLongestTransform);

// The shortest transform whose words are worked side by side: below it the
// threads cost more than they save (a matrix product of entries of 32768
// limbs, in transforms of 2^16 words, takes as long on 8 threads as on one;
// of 131072 limbs, 2^18 words, 0.67 times as long).
inline constexpr std::size_t kParallelLength = std::size_t{1} << 17;

// The sums modulo each prime up to their carry: the operands are read by
// the constructor alone, so that a sum's result may then replace one.
// Transforms of at least kParallelLength words are worked side by side
// (parallel::InParallel), every operand's modulo every prime, then every
// sum's; with parallelism 1 in order, on the calling thread.
class TSharedTransforms {
 public:
  TSharedTransforms(const kernels::TKernelTable& loops, std::span<const TOperand> operands,
                    std::span<const TProductSum> sums);
  // The limbs of a sum's result: its top ones may be 0.
  std::size_t LimbsOf(std::size_t sum) const { return limbs_[sum]; }
  // results[j][0 ... LimbsOf(j) - 1] := sum j, for every sum, side by side
  // as the transforms were.
  void Carry(std::uint32_t* const* results) const;

 private:
  TWord* Slot(std::size_t prime, std::size_t slot) const;

  std::size_t length_ = 0;
  std::size_t slots_ = 0;
  std::size_t sums_ = 0;
  bool parallel_ = false;
  std::size_t coefficients_[kMostSlots] = {};
  std::size_t limbs_[kMostSlots] = {};
  std::unique_ptr<std::uint32_t[]> words_;  // TWord may not be a template argument
};

}  // namespace transform
