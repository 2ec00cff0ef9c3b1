// SPDX-License-Identifier: MIT
// Signed integers of unlimited size, one decimal digit per 64-bit element.
//
// Every operation stores its result in the object it is called on and leaves
// its operands unchanged; an operand may be that very object (a.Add(a)
// doubles, a.Subtract(a) gives zero, a.Multiply(a) squares). Between
// operations every object is normalized: at least one element, every element
// in 0 ... 9, a nonzero top element unless there is only one, and Sign 0
// exactly for zero, which is the single element 0.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Types.h"

inline constexpr Integer DefaultRadix = 10;
inline constexpr Integer DefaultDigitsPerElement = 1;

// A growable array of Int64, least significant element first. Growing keeps
// the elements and fills the new ones with 0. An array belongs to exactly one
// integer: it can be moved, never shared or implicitly copied. Up to 20
// elements, all that a 64-bit value needs, live inside the object itself, so
// that creating integers and setting them from machine values allocates nothing.
class TDigits {
 public:
  TDigits() = default;
  TDigits(const TDigits&) = delete;
  TDigits& operator=(const TDigits&) = delete;
  TDigits(TDigits&& other) noexcept { TakeFrom(other); }
  TDigits& operator=(TDigits&& other) noexcept;
  ~TDigits();

  std::size_t Length() const { return length_; }
  // Keeps the elements below count and sets every new element to 0.
  void SetLength(std::size_t count);
  // Makes the array a copy of count elements (Assign). Where memory runs out
  // (std::bad_alloc), the array keeps its elements, as SetLength does.
  void CopyFrom(const Int64* elements, std::size_t count);
  // An array of count zero elements with room for exactly that many.
  static TDigits Zeros(std::size_t count);
  // An array of count elements, room for exactly that many, whose values the
  // caller writes before reading any: nothing is zeroed first.
  static TDigits Unset(std::size_t count);
  void Swap(TDigits& other) noexcept;

  Int64& operator[](std::size_t index) { return data_[index]; }
  Int64 operator[](std::size_t index) const { return data_[index]; }
  Int64* Data() { return data_; }
  const Int64* Data() const { return data_; }

 private:
  static constexpr std::size_t kInlineCapacity = 20;

  bool IsInline() const { return data_ == inline_; }
  // Room for capacity elements in place of the old, holding the length
  // elements given (the array's own or others): the room is made and filled
  // before the old is given back, so that where memory runs out
  // (std::bad_alloc) the array keeps its elements.
  void Reallocate(std::size_t capacity, const Int64* elements, std::size_t length);
  // Takes other's elements; other is left empty.
  void TakeFrom(TDigits& other) noexcept;
  void ReleaseStorage() noexcept;

  Int64* data_ = inline_;
  std::size_t length_ = 0;
  std::size_t capacity_ = kInlineCapacity;
  Int64 inline_[kInlineCapacity];
};

class TInteger {
 public:
  // Create: Radix from DefaultRadix, value 0.
  TInteger();
  TInteger(const TInteger&) = delete;
  TInteger& operator=(const TInteger&) = delete;
  // Takes other's value and elements without copying them; other is left
  // zero, normalized, and allocates nothing for it (one inline element), so
  // a result can be handed back by value.
  TInteger(TInteger&& other) noexcept;

  // Integers made with new live beside their element arrays: the solver
  // creates some 30,000 of them in one run, which on the ordinary heap would
  // cost a page fault for every twenty. The delete that goes with this new is
  // the sized one below, which for a class is a usual deallocation function.
  static void* operator new(std::size_t bytes);  // NOLINT(misc-new-delete-overloads)
  static void operator delete(void* object, std::size_t bytes) noexcept;

  // Representation.
  void SetZero();
  // True exactly when the top element is 0 (on a normalized object: the value is 0).
  Boolean IsZero() const;
  void Normalize();
  void Negate();
  Integer DigitsPerElement() const;
  void Assign(const TInteger& source);
  void AssignInt64(Int64 value);
  void AssignSmall(Int64 value);

  // Decimal text: "-" before a negative value, no leading zeros, "0" for zero.
  std::string ToDecimalString();

  // Addition and subtraction.
  void Add(const TInteger& other);
  void AddMagnitudes(const TInteger& other);
  void SubtractMagnitudes(const TInteger& other);
  void Subtract(const TInteger& other);
  void AddInt64(Int64 value);

  // Multiplication and comparison.
  void Multiply(const TInteger& other);
  void MultiplyInt64(Int64 value);
  Integer CompareMagnitude(const TInteger& other) const;
  Integer CompareInt64(Int64 value) const;

  Integer Sign = 0;
  TDigits Digits;
  Integer Radix;

 private:
  // self := self + (otherSign × magnitude of other); Add and Subtract differ
  // only in the sign they give the operand, so the operand is never negated.
  void AddSigned(const TInteger& other, Integer otherSign);
  void AddMagnitudesOf(const TInteger& other);
  void SubtractMagnitudesOf(const TInteger& other, Integer otherSign);
};
