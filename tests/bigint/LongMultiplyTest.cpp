// SPDX-License-Identifier: MIT
// The splits in their narrowest limbs, which only products beyond the
// transform's thresholds would need: long_multiply::MultiplyBySplits itself,
// against GMP.
#include <gmpxx.h>

#include <cstddef>
#include <string>
#include <vector>

#include "GmpTestSupport.h"
#include "KernelVariantTest.h"
#include "Kernels.h"
#include "LongMultiply.h"

namespace {

using TIntegerNarrowLimbTest = TKernelVariantTest;

// The digits of a product array as text, most significant first.
std::string TextOf(const std::vector<Int64>& digits) {
  std::size_t top = digits.size();
  while (top > 1 && digits[top - 1] == 0) --top;
  std::string text;
  for (std::size_t i = top; i-- > 0;) text += static_cast<char>('0' + digits[i]);
  return text;
}

std::vector<Int64> DigitsOf(const std::string& text) {
  std::vector<Int64> digits(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) digits[i] = text[text.size() - 1 - i] - '0';
  return digits;
}

// Five digits a limb from some 200,000 digits per operand, four from some
// 1,300,000, for every variant's thresholds: the column bound of the
// deepest split no longer holds for wider limbs. All nines make the largest
// columns; a product and a square of each.
TEST_F(TIntegerNarrowLimbTest, SplitsAgreeInLimbsOfFiveAndFourDigits) {
  const kernels::TKernelTable& loops = kernels::Active();
  for (const std::size_t count : {std::size_t{300000}, std::size_t{1400000}}) {
    SCOPED_TRACE(std::to_string(count) + " digits of nines, and one less");
    const std::string nines(count, '9');
    const mpz_class x(nines, 10);
    const mpz_class y = x - 1;
    const std::vector<Int64> a = DigitsOf(nines);
    const std::vector<Int64> b = DigitsOf(y.get_str());
    std::vector<Int64> product(2 * count + 1, -1);
    long_multiply::MultiplyBySplits(loops, product.data(), a.data(), count, b.data(), count);
    EXPECT_TRUE(LongTextAgrees(TextOf(product), x * y)) << "a·b";
    long_multiply::MultiplyBySplits(loops, product.data(), b.data(), count, b.data(), count);
    EXPECT_TRUE(LongTextAgrees(TextOf(product), y * y)) << "b·b";
  }
}

}  // namespace
