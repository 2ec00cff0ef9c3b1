// SPDX-License-Identifier: MIT
// Integers in limbs of nine digits, against GMP: products on both sides of
// the change from rows to the transform, lopsided, squared, all nines, and
// worked in halves where one transform is too short; sums whose carry runs
// through every limb; products by words up to 2^64 - 1; and the digits of
// the limbs as a TInteger.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "GmpTestSupport.h"
#include "KernelVariantTest.h"
#include "bigint/UPackedLimbs.h"

namespace {

// Fixed operands, one stream of them per test.
std::mt19937_64 Engine(std::uint64_t stream) {
  return std::mt19937_64(20261217 + stream);
}

TLimbs LimbsOf(const mpz_class& value) {
  TLimbs limbs;
  mpz_class rest = value;
  while (rest != 0) {
    const mpz_class limb = rest % kLimbRadix;
    limbs.push_back(static_cast<std::uint32_t>(limb.get_ui()));
    rest /= kLimbRadix;
  }
  return limbs;
}

std::string TextOf(const TLimbs& limbs) {
  TInteger value;
  LimbsToInteger(value, limbs);
  return value.ToDecimalString();
}

mpz_class Operand(std::size_t digits, bool nines, std::mt19937_64& engine) {
  return mpz_class(LongOperand(digits, nines, engine), 10);
}

struct ProductShape {
  const char* name;
  std::size_t aDigits;
  std::size_t bDigits;
  bool nines;
  bool square;
  // The longest transform: shorter than the product's for the halves.
  std::size_t longest;
};

void PrintTo(const ProductShape& shape, std::ostream* out) {
  *out << shape.name;
}

class TPackedLimbsProductTest : public TKernelVariantTest,
                                public ::testing::WithParamInterface<ProductShape> {};

TEST_P(TPackedLimbsProductTest, AgreesWithGmp) {
  const ProductShape& shape = GetParam();
  std::mt19937_64 engine = Engine(0);
  const mpz_class x = Operand(shape.aDigits, shape.nines, engine);
  const mpz_class y = shape.square ? x : Operand(shape.bDigits, shape.nines, engine);
  const TLimbs a = LimbsOf(x);
  const TLimbs b = LimbsOf(y);
  TLimbs product;
  if (shape.square) {
    MultiplyLimbs(product, a, a, shape.longest);
  } else {
    MultiplyLimbs(product, a, b, shape.longest);
  }
  EXPECT_EQ(TextOf(product), mpz_class(x * y).get_str());
  if (!product.empty()) {
    EXPECT_NE(product.back(), 0u) << "a zero limb on top";
  }
}

using TPackedLimbsTest = TKernelVariantTest;

constexpr std::size_t kWhole = std::size_t{3} << 22;

INSTANTIATE_TEST_SUITE_P(
    Shapes, TPackedLimbsProductTest,
    ::testing::Values(ProductShape{"OneLimbEach", 9, 5, false, false, kWhole},
                      ProductShape{"RowsJustBelowTheTransform", 207, 207, true, false, kWhole},
                      ProductShape{"TransformAtItsShortest", 216, 216, true, false, kWhole},
                      ProductShape{"Lopsided", 200000, 300, false, false, kWhole},
                      ProductShape{"Balanced", 100000, 99999, false, false, kWhole},
                      ProductShape{"NinesSquared", 90000, 90000, true, true, kWhole},
                      ProductShape{"InHalves", 30000, 20000, false, false, 1024},
                      ProductShape{"NinesInHalves", 30000, 29000, true, false, 768},
                      ProductShape{"SquareInHalves", 25000, 25000, true, true, 1024}),
    [](const ::testing::TestParamInfo<ProductShape>& shape) { return shape.param.name; });

TEST_F(TPackedLimbsTest, ProductWithZeroIsZero) {
  TLimbs product{1, 2, 3};
  MultiplyLimbs(product, TLimbs{}, TLimbs{5});
  EXPECT_TRUE(product.empty());
  EXPECT_EQ(TextOf(product), "0");
}

TEST_F(TPackedLimbsTest, SumCarriesThroughEveryLimb) {
  std::mt19937_64 engine = Engine(1);
  const mpz_class nines = Operand(900, true, engine);
  for (const mpz_class& addend : {mpz_class(1), Operand(950, false, engine), mpz_class(nines)}) {
    TLimbs sum = LimbsOf(nines);
    AddLimbs(sum, LimbsOf(addend));
    EXPECT_EQ(TextOf(sum), mpz_class(nines + addend).get_str());
    TLimbs shorter = LimbsOf(addend);
    AddLimbs(shorter, LimbsOf(nines));
    EXPECT_EQ(TextOf(shorter), mpz_class(nines + addend).get_str());
  }
}

TEST_F(TPackedLimbsTest, ProductByWordsUpToTheLargest) {
  std::mt19937_64 engine = Engine(2);
  const mpz_class value = Operand(500, false, engine);
  for (const std::uint64_t word : {std::uint64_t{0}, std::uint64_t{2}, std::uint64_t{8589934590},
                                   std::uint64_t{INT64_MAX}, std::uint64_t{UINT64_MAX}}) {
    TLimbs limbs = LimbsOf(value);
    MultiplyLimbsByWord(limbs, word);
    mpz_class expected = value;
    expected *= mpz_class(std::to_string(word), 10);
    EXPECT_EQ(TextOf(limbs), expected.get_str()) << word;
  }
}

TEST_F(TPackedLimbsTest, AssignsWordsAndGivesTheirDigits) {
  for (const std::uint64_t word : {std::uint64_t{0}, std::uint64_t{7}, std::uint64_t{1000000000},
                                   std::uint64_t{999999999999999999}, std::uint64_t{UINT64_MAX}}) {
    TLimbs limbs{4};
    AssignLimbs(limbs, word);
    EXPECT_EQ(TextOf(limbs), std::to_string(word));
  }
}

}  // namespace
