// SPDX-License-Identifier: MIT
// Every operation of TInteger that takes an integer operand, as one table for
// the tests that run each of them with a distinct operand and with the object
// itself as its operand.
#pragma once

#include <gmpxx.h>

#include <span>

#include "bigint/UBigInteger.h"

// What a.operation(a) leaves in a, for tables of small exact answers.
enum class OwnResult { kDoubled, kZero, kSquared, kUnchanged };

struct Operation {
  const char* name;
  void (TInteger::*apply)(const TInteger& other);
  // The value that self.apply(other) leaves in self, computed by GMP.
  mpz_class (*reference)(const mpz_class& self, const mpz_class& other);
  // Whether the operation is made for these values of two distinct objects:
  // each magnitude step only for the signs with which Add hands it the pair.
  // With its own object as operand every operation is made for every value.
  bool (*takes)(const mpz_class& self, const mpz_class& other);
  OwnResult own;
};

extern const Operation kAdd;
extern const Operation kSubtract;
extern const Operation kAddMagnitudes;
extern const Operation kSubtractMagnitudes;
extern const Operation kMultiply;
extern const Operation kAssign;

// All of the above.
std::span<const Operation* const> Operations();
