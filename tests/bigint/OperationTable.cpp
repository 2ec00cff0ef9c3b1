// SPDX-License-Identifier: MIT
#include "OperationTable.h"

namespace {

// The check for operations that accept any pair of values: Add, Subtract, Multiply and Assign.
bool AnyValues(const mpz_class& /*self*/, const mpz_class& /*other*/) {
  return true;
}

// sgn of zero is 0, so zero pairs only with zero here.
bool SameSigns(const mpz_class& self, const mpz_class& other) {
  return sgn(self) == sgn(other);
}

// A zero against a nonzero value counts as different signs, as in (0, 5).
bool DifferentSigns(const mpz_class& self, const mpz_class& other) {
  return sgn(self) != sgn(other);
}

// self keeps its sign and takes the sum of the magnitudes.
mpz_class SumOfMagnitudes(const mpz_class& self, const mpz_class& other) {
  // For example, self = -3 and other = 5 give -1·(3 + 5) = -8. A zero self gives 0.
  return sgn(self) * (abs(self) + abs(other));
}

// The difference of the magnitudes with the sign of the larger one: for
// different signs that is self + other, for the object itself zero.
mpz_class DifferenceOfMagnitudes(const mpz_class& self, const mpz_class& other) {
  // For example, self = 3 and other = -8: since |3| < |-8| the result is sgn(-8)·(8 - 3) = -5,
  // which equals 3 + (-8). Equal magnitudes take the first branch and give 0.
  return abs(self) >= abs(other) ? sgn(self) * (abs(self) - abs(other))
                                 : sgn(other) * (abs(other) - abs(self));
}

}  // namespace

// Each entry holds a name, the member under test, the GMP reference, which value pairs it accepts,
// and what it leaves when it is its own operand: a + a doubles a, while a - a gives zero.
const Operation kAdd = {
    "Add", &TInteger::Add,
    [](const mpz_class& self, const mpz_class& other) -> mpz_class { return self + other; },
    AnyValues, OwnResult::kDoubled};

const Operation kSubtract = {
    "Subtract", &TInteger::Subtract,
    [](const mpz_class& self, const mpz_class& other) -> mpz_class { return self - other; },
    AnyValues, OwnResult::kZero};

const Operation kAddMagnitudes = {"AddMagnitudes", &TInteger::AddMagnitudes, SumOfMagnitudes,
                                  SameSigns, OwnResult::kDoubled};

const Operation kSubtractMagnitudes = {"SubtractMagnitudes", &TInteger::SubtractMagnitudes,
                                       DifferenceOfMagnitudes, DifferentSigns, OwnResult::kZero};

const Operation kMultiply = {
    "Multiply", &TInteger::Multiply,
    [](const mpz_class& self, const mpz_class& other) -> mpz_class { return self * other; },
    AnyValues, OwnResult::kSquared};

const Operation kAssign = {"Assign", &TInteger::Assign,
                           [](const mpz_class&, const mpz_class& other) { return other; },
                           AnyValues, OwnResult::kUnchanged};

// A function-local static array of the six entries, in a fixed order. The span refers to that
// array, so it stays valid after the function returns.
std::span<const Operation* const> Operations() {
  static const Operation* const operations[] = {
      &kAdd, &kSubtract, &kAddMagnitudes, &kSubtractMagnitudes, &kMultiply, &kAssign};
  return operations;
}
