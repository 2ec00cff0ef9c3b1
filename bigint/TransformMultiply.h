// SPDX-License-Identifier: MIT
// Long products through the number-theoretic transform (internal to bigint/).
#pragma once

#include <cstddef>
#include <cstdint>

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

// product[0 ... aCount + bCount - 1]: the limbs of nine digits of a times
// b, the top one possibly 0; aCount + bCount - 1 is at most
// kLongestTransform, and neither count 0. The transform's words are
// scratch of scratchWords(aCount + bCount - 1) words, which product may not overlap.
std::size_t ScratchWordsOfLimbs(std::size_t coefficients);
void MultiplyLimbs(const kernels::TKernelTable& loops, std::uint32_t* product,
                   const std::uint32_t* a, std::size_t aCount, const std::uint32_t* b,
                   std::size_t bCount, TWord* scratch);

}  // namespace transform
