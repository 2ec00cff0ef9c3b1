// SPDX-License-Identifier: MIT
// fuzz_integers: sequences of TInteger operations decoded from the fuzz
// bytes, each checked against GMP.
//
// Four registers hold a TInteger and its GMP twin. Each step reads an
// operation and its registers (the same register twice is the aliased case,
// a.Add(a)), an Int64 (a table of edge values or eight raw bytes) or a
// literal (sign, length, digits). After every step every register must be
// normalized and hold its twin's value, compared as decimal text; so an
// operand that was changed is caught as well as a wrong result.
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "bigint/UBigInteger.h"

namespace {

constexpr std::size_t kRegisters = 4;
// Products are formed only while they stay below this many digits, so that
// one input cannot spend seconds in schoolbook multiplication.
constexpr std::size_t kMaxProductDigits = 2500;
constexpr std::size_t kMaxLiteralDigits = 400;

constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();

// Where carries, borrows, the one-pass MultiplyInt64 (|v| < 2^32) and the
// magnitude 2^63 change their paths.
constexpr Int64 kEdgeValues[] = {0,
                                 1,
                                 -1,
                                 9,
                                 -9,
                                 10,
                                 -10,
                                 99,
                                 100,
                                 -1000,
                                 2147483647,
                                 -2147483648,
                                 4294967295,
                                 -4294967295,
                                 4294967296,
                                 -4294967296,
                                 999999999999999999,
                                 1000000000000000000,
                                 -1000000000000000000,
                                 kInt64Max,
                                 kInt64Min,
                                 kInt64Min + 1};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return position_ == size_; }
  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  Int64 Value() {
    const std::uint8_t selector = Byte();
    if (selector < 128) return kEdgeValues[selector % std::size(kEdgeValues)];
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
    return static_cast<Int64>(bits);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

enum class Operation : std::uint8_t {
  Load,
  Add,
  Subtract,
  AddInt64,
  Multiply,
  MultiplyInt64,
  CompareMagnitude,
  CompareInt64,
  Assign,
  AssignInt64,
  Negate,
  Count
};

const char* const kOperationNames[] = {"Load",
                                       "Add",
                                       "Subtract",
                                       "AddInt64",
                                       "Multiply",
                                       "MultiplyInt64",
                                       "CompareMagnitude",
                                       "CompareInt64",
                                       "Assign",
                                       "AssignInt64",
                                       "Negate"};

struct Machine {
  TInteger value[kRegisters];
  mpz_t oracle[kRegisters];
  std::string trace;

  Machine() {
    for (auto& z : oracle) mpz_init(z);
  }
  ~Machine() {
    for (auto& z : oracle) mpz_clear(z);
  }
};

std::string OracleText(const mpz_t z) {
  std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, z);
  text.resize(std::strlen(text.c_str()));
  return text;
}

[[noreturn]] void Fail(Machine& machine, const std::string& what) {
  std::fprintf(stderr, "fuzz_integers: %s\nsteps:%s\nregisters:\n", what.c_str(),
               machine.trace.c_str());
  for (std::size_t r = 0; r < kRegisters; ++r) {
    std::fprintf(stderr, "  r%zu = %s (GMP %s)\n", r, machine.value[r].ToDecimalString().c_str(),
                 OracleText(machine.oracle[r]).c_str());
  }
  std::abort();
}

// The normalized form: at least one element, each in 0 ... 9, a nonzero top
// element unless there is only one, Sign 0 exactly for zero, Radix 10.
bool IsNormalized(const TInteger& n) {
  const std::size_t length = n.Digits.Length();
  if (length == 0 || n.Radix != 10) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (n.Digits[i] < 0 || n.Digits[i] > 9) return false;
  }
  if (length > 1 && n.Digits[length - 1] == 0) return false;
  const bool zero = length == 1 && n.Digits[0] == 0;
  if (zero) return n.Sign == 0;
  return n.Sign == 1 || n.Sign == -1;
}

void CheckRegisters(Machine& machine) {
  for (std::size_t r = 0; r < kRegisters; ++r) {
    if (!IsNormalized(machine.value[r])) Fail(machine, "r" + std::to_string(r) + " not normalized");
    if (machine.value[r].ToDecimalString() != OracleText(machine.oracle[r])) {
      Fail(machine, "r" + std::to_string(r) + " differs from GMP");
    }
  }
}

Integer Signum(int comparison) {
  return (comparison > 0) - (comparison < 0);
}

std::size_t DigitCount(const TInteger& n) {
  return n.Digits.Length();
}

// A normalized literal set straight into the fields, and its twin from the same digits.
void Load(Machine& machine, std::size_t r, Reader& in) {
  const bool negative = in.Byte() & 1;
  const std::uint8_t lengthByte = in.Byte();
  std::size_t length = lengthByte % 24 + 1;
  if (lengthByte >= 224) length = static_cast<std::size_t>(lengthByte % 8 * 50 + 25);  // 25 ... 375
  if (length > kMaxLiteralDigits) length = kMaxLiteralDigits;
  std::string digits;
  for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + in.Byte() % 10);
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) digits = "0";
  TInteger& n = machine.value[r];
  n.Digits.SetLength(digits.size());
  for (std::size_t i = 0; i < digits.size(); ++i) n.Digits[i] = digits[digits.size() - 1 - i] - '0';
  n.Sign = digits == "0" ? 0 : (negative ? -1 : 1);
  const std::string text = (negative && digits != "0" ? "-" : "") + digits;
  mpz_set_str(machine.oracle[r], text.c_str(), 10);
  machine.trace += " r" + std::to_string(r) + "=" + text;
}

void Step(Machine& machine, Reader& in) {
  const auto operation =
      static_cast<Operation>(in.Byte() % static_cast<std::uint8_t>(Operation::Count));
  const std::uint8_t registers = in.Byte();
  const std::size_t r = registers % kRegisters;
  const std::size_t s = registers / kRegisters % kRegisters;
  TInteger& self = machine.value[r];
  const TInteger& other = machine.value[s];
  mpz_ptr z = machine.oracle[r];
  mpz_srcptr w = machine.oracle[s];
  machine.trace += std::string(" ") + kOperationNames[static_cast<int>(operation)] + "(r" +
                   std::to_string(r) + ",r" + std::to_string(s) + ")";

  switch (operation) {
    case Operation::Load:
      Load(machine, r, in);
      break;
    case Operation::Add:
      self.Add(other);
      mpz_add(z, z, w);
      break;
    case Operation::Subtract:
      self.Subtract(other);
      mpz_sub(z, z, w);
      break;
    case Operation::Multiply:
      if (DigitCount(self) + DigitCount(other) > kMaxProductDigits) break;
      self.Multiply(other);
      mpz_mul(z, z, w);
      break;
    case Operation::CompareMagnitude: {
      const Integer result = self.CompareMagnitude(other);
      if (result != Signum(mpz_cmpabs(z, w))) {
        Fail(machine, "CompareMagnitude gives " + std::to_string(result));
      }
      break;
    }
    case Operation::Assign:
      self.Assign(other);
      mpz_set(z, w);
      break;
    case Operation::Negate:
      self.Negate();
      mpz_neg(z, z);
      break;
    case Operation::AddInt64:
    case Operation::MultiplyInt64:
    case Operation::CompareInt64:
    case Operation::AssignInt64: {
      const Int64 v = in.Value();
      machine.trace += "[" + std::to_string(v) + "]";
      mpz_t operand;
      mpz_init_set_si(operand, v);  // long is 64-bit on x86-64 Linux
      if (operation == Operation::AddInt64) {
        self.AddInt64(v);
        mpz_add(z, z, operand);
      } else if (operation == Operation::MultiplyInt64) {
        if (DigitCount(self) + 19 <= kMaxProductDigits) {
          self.MultiplyInt64(v);
          mpz_mul(z, z, operand);
        }
      } else if (operation == Operation::CompareInt64) {
        const Integer result = self.CompareInt64(v);
        if (result != Signum(mpz_cmp(z, operand))) {
          mpz_clear(operand);
          Fail(machine, "CompareInt64 gives " + std::to_string(result));
        }
      } else {
        self.AssignInt64(v);
        mpz_set(z, operand);
      }
      mpz_clear(operand);
      break;
    }
    case Operation::Count:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_assert(sizeof(long) == sizeof(Int64), "GMP's si functions take the Int64 values");
  Machine machine;
  Reader in(data, size);
  while (!in.AtEnd()) {
    Step(machine, in);
    CheckRegisters(machine);
  }
  return 0;
}
