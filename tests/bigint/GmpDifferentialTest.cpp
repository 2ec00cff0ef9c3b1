// SPDX-License-Identifier: MIT
// Random operands, every operation checked against GMP as the reference.
//
// The seed is fixed; PELL_BIGINT_SEED=<number> in the environment replaces
// it. A failure prints the seed and the operands in decimal.
#include <gmpxx.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <string>

#include "GmpTestSupport.h"
#include "IntegerTestSupport.h"
#include "OperationTable.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 1018879;
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();

// The values at which 64-bit arithmetic and the one-pass multiplication
// change their behaviour.
constexpr Int64 kInt64Extremes[] = {
    kInt64Min,  kInt64Max,   kInt64Min + 1, kInt64Max - 1, 0, 1,  -1,
    4294967295, -4294967295, 4294967296,    -4294967296,   9, -9, 10,
    -10};

std::uint64_t Seed() {
  const char* text = std::getenv("PELL_BIGINT_SEED");
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

// Operands skewed towards the cases that matter: zero, one digit and the
// 64-bit extremes often, short values mostly, and a few thousand digits now and then.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : engine_(seed) {}

  std::string NextDecimal() {
    const unsigned kind = Below(100);
    if (kind < 10) return "0";
    if (kind < 32) return std::to_string(NextInt64());
    std::size_t length;
    if (kind < 62) {
      length = 2 + Below(29);
    } else if (kind < 88) {
      length = 31 + Below(370);
    } else {
      length = 401 + Below(2100);
    }
    std::string text = Below(2) != 0 ? "-" : "";
    text += static_cast<char>('1' + Below(9));
    // Runs of zeros and nines drive carries and borrows across many elements.
    const unsigned style = Below(4);
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned digit = Below(10);
      text += static_cast<char>(style == 1   ? (digit < 8 ? '0' : '0' + digit)
                                : style == 2 ? (digit < 8 ? '9' : '0' + digit)
                                             : '0' + digit);
    }
    return text;
  }

  Int64 NextInt64() {
    const unsigned kind = Below(100);
    if (kind < 40) return kInt64Extremes[Below(std::size(kInt64Extremes))];
    if (kind < 60) return static_cast<Int64>(Below(41)) - 20;
    const auto bits = static_cast<Int64>(engine_());
    // Around 2^32 on both sides, or anywhere in the 64-bit range.
    return kind < 80 ? bits % (Int64{1} << 34) : bits;
  }

  unsigned Below(std::size_t bound) {
    return static_cast<unsigned>(std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_));
  }

 private:
  std::mt19937_64 engine_;
};

mpz_class Reference(const std::string& decimal) {
  return mpz_class(decimal, 10);
}
mpz_class Reference(Int64 value) {
  return mpz_class(std::to_string(value), 10);
}

int SignOf(int order) {
  return order > 0 ? 1 : order < 0 ? -1 : 0;
}

// The result is normalized and ToDecimalString gives GMP's decimal text.
::testing::AssertionResult Agrees(TInteger& result, const mpz_class& expected) {
  ::testing::AssertionResult normalized = IsNormalized(result);
  if (!normalized) return normalized << "\nexpected " << expected.get_str();
  const std::string actual = result.ToDecimalString();
  if (actual != expected.get_str()) {
    return ::testing::AssertionFailure()
           << "\nexpected " << expected.get_str() << "\nactual   " << actual;
  }
  return ::testing::AssertionSuccess();
}

std::string Trace(std::uint64_t seed, int pair, const std::string& a, const std::string& b) {
  return "PELL_BIGINT_SEED=" + std::to_string(seed) + ", pair " + std::to_string(pair) +
         "\na = " + a + "\nb = " + b;
}

// Each test draws its own operands, reproducible from the seed alone.
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream) {
  return seed * 0x9E3779B97F4A7C15u + stream;
}

// Each operation with b as its operand where it is made for the pair, then with
// a itself; b stays as it was.
void ExpectOperationsAgree(std::span<const Operation* const> operations, const std::string& a,
                           const std::string& b) {
  const mpz_class x = Reference(a);
  const mpz_class y = Reference(b);
  TInteger self;
  TInteger operand;
  Load(operand, b);
  for (const Operation* operation : operations) {
    const std::string name = std::string("a.") + operation->name;
    if (operation->takes(x, y)) {
      Load(self, a);
      (self.*operation->apply)(operand);
      EXPECT_TRUE(Agrees(self, operation->reference(x, y))) << name << "(b)";
      EXPECT_TRUE(Holds(operand, b)) << "b after " << name << "(b)";
    }
    Load(self, a);
    (self.*operation->apply)(self);
    EXPECT_TRUE(Agrees(self, operation->reference(x, x))) << name << "(a)";
  }
}

// The rows of the shared table that each test below runs, on its own operands.
const Operation* const kAdditive[] = {&kAdd, &kSubtract, &kAddMagnitudes, &kSubtractMagnitudes};
const Operation* const kMultiplicative[] = {&kMultiply};
const Operation* const kAssignment[] = {&kAssign};

// The operations with a 64-bit operand, which has no object to alias.
struct OperationOnInt64 {
  const char* name;
  Int64Operation apply;
  mpz_class (*reference)(const mpz_class& self, const mpz_class& value);
};

const OperationOnInt64 kInt64Operations[] = {
    {"AddInt64", &TInteger::AddInt64,
     [](const mpz_class& self, const mpz_class& value) -> mpz_class { return self + value; }},
    {"MultiplyInt64", &TInteger::MultiplyInt64,
     [](const mpz_class& self, const mpz_class& value) -> mpz_class { return self * value; }},
    {"AssignInt64", &TInteger::AssignInt64,
     [](const mpz_class&, const mpz_class& value) { return value; }},
};

using TIntegerGmpTest = TKernelVariantTest;

}  // namespace

TEST_F(TIntegerGmpTest, AddAndSubtractAgree) {
  const std::uint64_t seed = Seed();
  OperandSource source(StreamSeed(seed, 1));
  for (int pair = 0; pair < 2500 && !HasFailure(); ++pair) {
    const std::string a = source.NextDecimal();
    const std::string b = source.NextDecimal();
    SCOPED_TRACE(Trace(seed, pair, a, b));
    ExpectOperationsAgree(kAdditive, a, b);
  }
}

TEST_F(TIntegerGmpTest, MultiplyAgrees) {
  const std::uint64_t seed = Seed();
  OperandSource source(StreamSeed(seed, 2));
  for (int pair = 0; pair < 1500 && !HasFailure(); ++pair) {
    const std::string a = source.NextDecimal();
    const std::string b = source.NextDecimal();
    SCOPED_TRACE(Trace(seed, pair, a, b));
    ExpectOperationsAgree(kMultiplicative, a, b);
  }
}

TEST_F(TIntegerGmpTest, Int64OperationsAgree) {
  const std::uint64_t seed = Seed();
  OperandSource source(StreamSeed(seed, 3));
  for (int pair = 0; pair < 3000 && !HasFailure(); ++pair) {
    const std::string a = source.NextDecimal();
    const Int64 value = source.NextInt64();
    SCOPED_TRACE(Trace(seed, pair, a, std::to_string(value)));
    const mpz_class x = Reference(a);
    const mpz_class v = Reference(value);
    TInteger self;
    for (const OperationOnInt64& operation : kInt64Operations) {
      Load(self, a);
      (self.*operation.apply)(value);
      EXPECT_TRUE(Agrees(self, operation.reference(x, v))) << "a." << operation.name << "(b)";
    }

    Load(self, a);
    EXPECT_EQ(self.CompareInt64(value), SignOf(cmp(x, v))) << "a.CompareInt64(b)";
    EXPECT_TRUE(Holds(self, a)) << "a after a.CompareInt64(b)";
  }
}

TEST_F(TIntegerGmpTest, ComparisonsAgree) {
  const std::uint64_t seed = Seed();
  OperandSource source(StreamSeed(seed, 4));
  for (int pair = 0; pair < 3000 && !HasFailure(); ++pair) {
    const std::string a = source.NextDecimal();
    // Random pairs, and pairs of one length that differ in a single digit or
    // only in sign, where the comparison has to look at every element.
    std::string b = source.NextDecimal();
    const unsigned kind = source.Below(3);
    if (kind == 1 && a != "0") {
      b = a.front() == '-' ? a.substr(1) : "-" + a;
    } else if (kind == 2) {
      b = a;
      const std::size_t first = b.front() == '-' ? 1 : 0;
      const std::size_t position = first + source.Below(b.size() - first);
      const char digit = static_cast<char>((position == first ? '1' : '0') +
                                           source.Below(position == first ? 9 : 10));
      b[position] = digit;
    }
    SCOPED_TRACE(Trace(seed, pair, a, b));
    const mpz_class x = Reference(a);
    const mpz_class y = Reference(b);
    TInteger self;
    TInteger operand;
    Load(self, a);
    Load(operand, b);

    EXPECT_EQ(self.CompareMagnitude(operand), SignOf(mpz_cmpabs(x.get_mpz_t(), y.get_mpz_t())))
        << "a.CompareMagnitude(b)";
    EXPECT_EQ(operand.CompareMagnitude(self), SignOf(mpz_cmpabs(y.get_mpz_t(), x.get_mpz_t())))
        << "b.CompareMagnitude(a)";
    EXPECT_EQ(self.CompareMagnitude(self), 0) << "a.CompareMagnitude(a)";
    EXPECT_TRUE(Holds(self, a)) << "a after the comparisons";
    EXPECT_TRUE(Holds(operand, b)) << "b after the comparisons";
  }
}

TEST_F(TIntegerGmpTest, AssignAndNegateAgree) {
  const std::uint64_t seed = Seed();
  OperandSource source(StreamSeed(seed, 5));
  for (int pair = 0; pair < 2500 && !HasFailure(); ++pair) {
    const std::string a = source.NextDecimal();
    const std::string b = source.NextDecimal();
    SCOPED_TRACE(Trace(seed, pair, a, b));
    ExpectOperationsAgree(kAssignment, a, b);

    TInteger self;
    Load(self, a);
    self.Negate();
    EXPECT_TRUE(Agrees(self, -Reference(a))) << "a.Negate()";
  }
}

// Long products split into smaller ones (and, below some hundred digits,
// worked in rows): lengths on both sides of every split from one level to
// many, balanced and unbalanced (a long operand cut into pieces of the
// short one's length), odd lengths, all nines, every sign, and squares.
TEST_F(TIntegerGmpTest, LongProductsAgree) {
  struct Shape {
    std::size_t selfDigits;
    std::size_t otherDigits;
  };
  const Shape shapes[] = {
      {11, 11},       {12, 40},       {63, 64},      {97, 97},       {128, 255},     {256, 257},
      {385, 384},     {500, 999},     {769, 770},    {1000, 1000},   {1537, 1536},   {2500, 2501},
      {4001, 4000},   {6000, 5999},   {9999, 10000}, {16000, 16001}, {25000, 25000}, {40001, 39999},
      {52000, 52000}, {60000, 60000}, {11, 60000},   {500, 52000},   {3000, 26000},  {26000, 3000},
      {2999, 6000},   {3000, 6000},   {3001, 6000},  {257, 4000},    {4000, 1001},   {20000, 7001},
  };
  const std::uint64_t seed = Seed();
  std::mt19937_64 engine(StreamSeed(seed, 6));
  int pair = 0;
  for (const Shape& shape : shapes) {
    for (const bool nines : {false, true}) {
      // The signs in turn: + +, - +, + -, - -.
      const bool selfNegative = (pair & 1) != 0;
      const bool otherNegative = (pair & 2) != 0;
      ++pair;
      SCOPED_TRACE("PELL_BIGINT_SEED=" + std::to_string(seed) + ", " +
                   std::to_string(shape.selfDigits) + " x " + std::to_string(shape.otherDigits) +
                   " digits" + (nines ? " of nines" : ""));
      std::string a = LongOperand(shape.selfDigits, nines, engine);
      std::string b = LongOperand(shape.otherDigits, nines, engine);
      if (selfNegative) a.insert(0, 1, '-');
      if (otherNegative) b.insert(0, 1, '-');
      const mpz_class x = Reference(a);
      const mpz_class y = Reference(b);
      TInteger self;
      TInteger operand;
      Load(self, a);
      Load(operand, b);
      self.Multiply(operand);
      EXPECT_TRUE(LongProductAgrees(self, x * y)) << "a.Multiply(b)";
      EXPECT_TRUE(Holds(operand, b)) << "b after a.Multiply(b)";
      operand.Multiply(operand);
      EXPECT_TRUE(LongProductAgrees(operand, y * y)) << "b.Multiply(b)";
    }
  }
}
