// SPDX-License-Identifier: MIT
// Long products through the number-theoretic transform, against GMP: at
// both sides of the thresholds where it takes over, at both sides of every
// power-of-two length of the transform, in pieces where one transform is too
// short, squared and aliased, and with every limb at its largest (all nines).
//
// The seed is fixed; PELL_BIGINT_SEED=<number> in the environment replaces it.
#include <gmpxx.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "GmpTestSupport.h"
#include "IntegerTestSupport.h"
#include "LongMultiply.h"
#include "TransformMultiply.h"

namespace {

std::uint64_t Seed() {
  const char* text = std::getenv("PELL_BIGINT_SEED");
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : 20261217;
}

struct Shape {
  std::size_t selfDigits;
  std::size_t otherDigits;
  bool nines;
};

std::string Name(const Shape& shape) {
  return std::to_string(shape.selfDigits) + " x " + std::to_string(shape.otherDigits) + " digits" +
         (shape.nines ? " of nines" : "");
}

// self.Multiply(other) and other.Multiply(other) (a square in place) for each
// shape, the signs taken in turn.
void ExpectProductsAgree(const std::vector<Shape>& shapes, std::uint64_t stream) {
  const std::uint64_t seed = Seed();
  std::mt19937_64 engine(seed + stream);
  int turn = 0;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("PELL_BIGINT_SEED=" + std::to_string(seed) + ", " + Name(shape));
    std::string a = LongOperand(shape.selfDigits, shape.nines, engine);
    std::string b = LongOperand(shape.otherDigits, shape.nines, engine);
    if ((turn & 1) != 0) a.insert(0, 1, '-');
    if ((turn & 2) != 0) b.insert(0, 1, '-');
    ++turn;
    const mpz_class x(a, 10);
    const mpz_class y(b, 10);
    TInteger self;
    TInteger other;
    Load(self, a);
    Load(other, b);
    self.Multiply(other);
    EXPECT_TRUE(LongProductAgrees(self, x * y)) << "a.Multiply(b)";
    EXPECT_TRUE(Holds(other, b)) << "b after a.Multiply(b)";
    other.Multiply(other);
    EXPECT_TRUE(LongProductAgrees(other, y * y)) << "b.Multiply(b)";
  }
}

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

// transform::MultiplyDigits itself for each shape, with transforms of at
// most longest words, and the square of the first operand.
void ExpectTransformsAgree(const std::vector<Shape>& shapes, std::size_t longest,
                           std::uint64_t stream) {
  const std::uint64_t seed = Seed();
  std::mt19937_64 engine(seed + stream);
  const kernels::TKernelTable& loops = kernels::Active();
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("PELL_BIGINT_SEED=" + std::to_string(seed) + ", " + Name(shape) +
                 ", transforms of up to " + std::to_string(longest) + " words");
    const std::string a = LongOperand(shape.selfDigits, shape.nines, engine);
    const std::string b = LongOperand(shape.otherDigits, shape.nines, engine);
    const std::vector<Int64> aDigits = DigitsOf(a);
    const std::vector<Int64> bDigits = DigitsOf(b);
    // A canary past the product's last element shows a write beyond it.
    std::vector<Int64> product(a.size() + b.size() + 2, -1);
    transform::MultiplyDigits(loops, product.data(), aDigits.data(), a.size(), bDigits.data(),
                              b.size(), longest);
    EXPECT_EQ(product[a.size() + b.size()], 0) << "the top element";
    EXPECT_EQ(product.back(), -1) << "the element past the product";
    product.pop_back();
    EXPECT_TRUE(LongTextAgrees(TextOf(product), mpz_class(a, 10) * mpz_class(b, 10))) << "a·b";
    std::vector<Int64> square(2 * a.size() + 1, -1);
    transform::MultiplyDigits(loops, square.data(), aDigits.data(), a.size(), aDigits.data(),
                              a.size(), longest);
    const mpz_class x(a, 10);
    EXPECT_TRUE(LongTextAgrees(TextOf(square), x * x)) << "a·a";
  }
}

using TIntegerTransformTest = TKernelVariantTest;
using TIntegerHugeProductTest = TKernelVariantTest;

}  // namespace

// Where the transform takes over from the splits, for this variant: the
// shorter operand one digit below and at the threshold, balanced and
// lopsided, and squares on both sides of theirs.
TEST_F(TIntegerTransformTest, ProductsAgreeAtBothSidesOfTheThresholds) {
  const long_multiply::TSplitThresholds thresholds =
      long_multiply::ThresholdsOf(kernel_variants::Active());
  const std::size_t t = thresholds.transformMultiply;
  const std::size_t s = thresholds.transformSquare;
  ExpectProductsAgree({{t - 1, t - 1, false},
                       {t, t, false},
                       {t + 1, t, true},
                       {t - 1, 7 * t + 5, false},
                       {7 * t + 5, t, false},
                       {s - 1, s - 1, true},
                       {s, s, false}},
                      1);
}

// The transform's lengths are 2^k and 3·2^k words: at that many limbs of
// nine digits in all the product just fills one, a limb more needs the next.
// Lengths from those that the vector loops leave to the plain ones to above
// the block that both work in cache, with operands of whole limbs and of a
// partial top limb.
TEST_F(TIntegerTransformTest, ProductsAgreeAtBothSidesOfEveryLength) {
  std::vector<Shape> shapes;
  for (unsigned log = 3; log <= 14; ++log) {
    for (const std::size_t length : {std::size_t{2} << log, std::size_t{3} << log}) {
      // Limbs a + b - 1 = length coefficients, then one more.
      const std::size_t limbs = length + 1;
      const std::size_t aLimbs = limbs / 3;
      const std::size_t bLimbs = limbs - aLimbs;
      shapes.push_back({9 * aLimbs, 9 * bLimbs, log % 2 == 0});
      shapes.push_back({9 * aLimbs - 8, 9 * bLimbs + 1, log % 2 != 0});
    }
  }
  ExpectTransformsAgree(shapes, transform::kLongestTransform, 2);
}

// Transforms of 48 words cut a product of more than 48 limbs in pieces:
// a lopsided product into pieces of the long operand, a balanced one also
// its pieces' products, whose other operand is too long in turn.
TEST_F(TIntegerTransformTest, ProductsAgreeInPieces) {
  ExpectTransformsAgree({{2000, 100, false},
                         {2000, 100, true},
                         {100, 2001, false},
                         {300, 400, false},
                         {400, 400, true},
                         {1000, 150, false}},
                        48, 3);
}

// Above the thresholds: x.Multiply(x) squares in place, x.Multiply(y) with y
// a copy of x multiplies two arrays of one value, and the product replaces
// the operand that was read.
TEST_F(TIntegerTransformTest, AliasedOperandsAgree) {
  const std::size_t digits =
      3 * long_multiply::ThresholdsOf(kernel_variants::Active()).transformMultiply;
  std::mt19937_64 engine(Seed() + 4);
  std::string text = LongOperand(digits, false, engine);
  text.insert(0, 1, '-');
  const mpz_class x(text, 10);
  TInteger self;
  Load(self, text);
  self.Multiply(self);
  EXPECT_TRUE(LongProductAgrees(self, x * x)) << "x.Multiply(x)";
  TInteger copy;
  Load(self, text);
  Load(copy, text);
  self.Multiply(copy);
  EXPECT_TRUE(LongProductAgrees(self, x * x)) << "x.Multiply(copy of x)";
  EXPECT_TRUE(Holds(copy, text)) << "the copy after x.Multiply(copy of x)";
  self.Multiply(self);
  EXPECT_TRUE(LongProductAgrees(self, x * x * x * x)) << "x² squared in place";
}

// The tops of the largest product trees and the check of the largest
// solutions: 10^6 to 10^7 digits, balanced, lopsided and squared.
TEST_F(TIntegerHugeProductTest, ProductsAgreeUpToTenMillionDigits) {
  ExpectProductsAgree({{1000000, 1000000, false},
                       {1048576 * 9 / 2, 1048576 * 9 / 2, true},
                       {3000000, 100000, false},
                       {10000000, 10000000, false}},
                      5);
}
