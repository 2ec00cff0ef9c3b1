// SPDX-License-Identifier: MIT
// Integers in limbs of nine digits, against GMP: products on both sides of
// the change from rows to the transform, lopsided, squared, all nines, and
// worked in halves where one transform is too short; sums whose carry runs
// through every limb; products by words up to 2^64 - 1; and the digits of
// the limbs as a TInteger; sums of products that share their transforms,
// the product tree's matrix products among them, in order and side by side.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "GmpTestSupport.h"
#include "KernelVariantTest.h"
#include "Parallelism.h"
#include "bigint/UPackedLimbs.h"

namespace {

// Fixed operands, one stream of them per test.
std::mt19937_64 Engine(std::uint64_t stream) {
  return std::mt19937_64(20261217 + stream);
}

// The limbs from the decimal text, nine digits at a time from its end: the
// text takes GMP a subquadratic time, where dividing by 10^9 limb by limb
// takes a quadratic one.
TLimbs LimbsOf(const mpz_class& value) {
  TLimbs limbs;
  if (value == 0) return limbs;
  const std::string text = value.get_str();
  for (std::size_t end = text.size(); end > 0; end = end > 9 ? end - 9 : 0) {
    const std::size_t start = end > 9 ? end - 9 : 0;
    limbs.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(start, end - start))));
  }
  return limbs;
}

// The decimal text of the limbs, read from their TInteger and written
// straight from them: the two must agree.
std::string TextOf(const TLimbs& limbs) {
  TInteger value;
  LimbsToInteger(value, limbs);
  std::string text = value.ToDecimalString();
  EXPECT_EQ(LimbsToDecimalString(limbs), text);
  return text;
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
                      ProductShape{"RowsJustBelowTheTransform", 423, 423, true, false, kWhole},
                      ProductShape{"TransformAtItsShortest", 432, 432, true, false, kWhole},
                      ProductShape{"RowsLopsided", 5000, 400, true, false, kWhole},
                      ProductShape{"Lopsided", 200000, 300, false, false, kWhole},
                      ProductShape{"Balanced", 100000, 99999, false, false, kWhole},
                      ProductShape{"NinesSquared", 90000, 90000, true, true, kWhole},
                      ProductShape{"InHalves", 30000, 20000, false, false, 1024},
                      ProductShape{"NinesInHalves", 30000, 29000, true, false, 768},
                      ProductShape{"SquareInHalves", 25000, 25000, true, true, 1024}),
    [](const ::testing::TestParamInfo<ProductShape>& shape) { return shape.param.name; });

// The 2×2 matrix product [[a, b], [c, d]]·[[e, f], [g, h]] in place, as
// the product tree takes it: the four sums replace the left matrix's
// entries, which they read. Digits per entry, 0 for a zero entry; the
// entries all nines or random.
struct MatrixShape {
  const char* name;
  std::size_t digits[8];
  bool nines;
};

void PrintTo(const MatrixShape& shape, std::ostream* out) {
  *out << shape.name;
}

class TPackedLimbsMatrixTest : public TKernelVariantTest,
                               public ::testing::WithParamInterface<MatrixShape> {};

// The product at parallelism 1 (every piece in order, on this thread) and
// at several threads: the same limbs either way, those of GMP.
TEST_P(TPackedLimbsMatrixTest, AgreesWithGmpInOrderAndSideBySide) {
  const MatrixShape& shape = GetParam();
  std::mt19937_64 engine = Engine(3);
  mpz_class x[8];
  for (std::size_t k = 0; k < 8; ++k) {
    x[k] = shape.digits[k] == 0 ? mpz_class(0) : Operand(shape.digits[k], shape.nines, engine);
  }
  const mpz_class expected[4] = {x[0] * x[4] + x[1] * x[6], x[0] * x[5] + x[1] * x[7],
                                 x[2] * x[4] + x[3] * x[6], x[2] * x[5] + x[3] * x[7]};
  for (const unsigned parallelism : {1u, 8u}) {
    SCOPED_TRACE("parallelism " + std::to_string(parallelism));
    TLimbs m[8];
    for (std::size_t k = 0; k < 8; ++k) m[k] = LimbsOf(x[k]);
    const TLimbSum sums[] = {{&m[0], {{&m[0], &m[4]}, {&m[1], &m[6]}}},
                             {&m[1], {{&m[0], &m[5]}, {&m[1], &m[7]}}},
                             {&m[2], {{&m[2], &m[4]}, {&m[3], &m[6]}}},
                             {&m[3], {{&m[2], &m[5]}, {&m[3], &m[7]}}}};
    {
      const TParallelism inScope(parallelism);
      SumsOfLimbProducts(sums);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(TextOf(m[k]), expected[k].get_str()) << "entry " << k;
      if (!m[k].empty()) {
        EXPECT_NE(m[k].back(), 0u) << "a zero limb on top of entry " << k;
      }
    }
    for (std::size_t k = 4; k < 8; ++k) {
      EXPECT_EQ(TextOf(m[k]), x[k].get_str()) << "the right matrix's entry " << k;
    }
  }
}

// Limbs of nine digits: 47 limbs are rows, 48 the shortest transformed.
// Two entries of 49152 limbs take a transform of 3·2^15 words, worked in
// order; of 49153, one of 2^17, the shortest worked side by side.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TPackedLimbsMatrixTest,
    ::testing::Values(
        MatrixShape{"Rows", {423, 420, 400, 423, 423, 410, 423, 300}, false},
        MatrixShape{"OneEntryInRows", {432, 432, 432, 423, 432, 432, 432, 432}, true},
        MatrixShape{"ShortestTransformed", {432, 432, 432, 432, 432, 432, 432, 432}, true},
        MatrixShape{"Balanced", {5000, 4990, 4980, 4970, 5000, 4000, 3000, 2000}, false},
        MatrixShape{"Lopsided", {60000, 59000, 58000, 57000, 500, 600, 700, 800}, false},
        MatrixShape{"ZeroEntries", {3000, 0, 0, 3000, 2000, 0, 2500, 2600}, false},
        MatrixShape{"NinesJustInOrder", {442368, 1000, 1000, 1000, 442368, 1000, 1000, 1000}, true},
        MatrixShape{"NinesSideBySide", {442377, 1000, 1000, 1000, 442377, 1000, 1000, 1000}, true},
        MatrixShape{"SideBySide", {442377, 5000, 6000, 7000, 442377, 5000, 6000, 7000}, false}),
    [](const ::testing::TestParamInfo<MatrixShape>& shape) { return shape.param.name; });

// Sums whose products share operands in other ways: H·Hᵀ's first column
// (a² + b², c·a + d·b), the odd period's square (x², y², x·y: more sums
// than operands), and a product written over its own operand.
TEST_F(TPackedLimbsTest, SumsShareOperandsAndSquares) {
  std::mt19937_64 engine = Engine(4);
  const mpz_class a = Operand(40000, false, engine);
  const mpz_class b = Operand(39000, true, engine);
  const mpz_class c = Operand(38000, false, engine);
  const mpz_class d = Operand(1000, false, engine);
  TLimbs la = LimbsOf(a);
  TLimbs lb = LimbsOf(b);
  TLimbs lc = LimbsOf(c);
  TLimbs ld = LimbsOf(d);
  const TLimbSum column[] = {{&lc, {{&la, &la}, {&lb, &lb}}}, {&ld, {{&lc, &la}, {&ld, &lb}}}};
  SumsOfLimbProducts(column);
  EXPECT_EQ(TextOf(lc), mpz_class(a * a + b * b).get_str()) << "a² + b²";
  EXPECT_EQ(TextOf(ld), mpz_class(c * a + d * b).get_str()) << "c·a + d·b";
  TLimbs squareOfA;
  TLimbs squareOfB;
  const TLimbSum square[] = {{&squareOfA, {{&la, &la}, {nullptr, nullptr}}},
                             {&squareOfB, {{&lb, &lb}, {nullptr, nullptr}}},
                             {&la, {{&la, &lb}, {nullptr, nullptr}}}};
  SumsOfLimbProducts(square);
  EXPECT_EQ(TextOf(squareOfA), mpz_class(a * a).get_str()) << "a²";
  EXPECT_EQ(TextOf(squareOfB), mpz_class(b * b).get_str()) << "b²";
  EXPECT_EQ(TextOf(la), mpz_class(a * b).get_str()) << "a·b over a";
}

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
                                   std::uint64_t{1000000000000000005},
                                   std::uint64_t{999999999999999999}, std::uint64_t{UINT64_MAX}}) {
    TLimbs limbs{4};
    AssignLimbs(limbs, word);
    EXPECT_EQ(TextOf(limbs), std::to_string(word));
  }
}

}  // namespace
