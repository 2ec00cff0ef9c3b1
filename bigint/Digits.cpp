// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>
#include <utility>

#include "DigitMemory.h"
#include "bigint/UBigInteger.h"

TDigits& TDigits::operator=(TDigits&& other) noexcept {
  if (&other != this) {
    ReleaseStorage();
    TakeFrom(other);
  }
  return *this;
}

TDigits::~TDigits() {
  ReleaseStorage();
}

void TDigits::ReleaseStorage() noexcept {
  if (!IsInline()) digit_memory::Release(data_, capacity_);
  data_ = inline_;
  length_ = 0;
  capacity_ = kInlineCapacity;
}

void TDigits::TakeFrom(TDigits& other) noexcept {
  if (other.IsInline()) {
    std::copy(other.inline_, other.inline_ + other.length_, inline_);
    data_ = inline_;
    capacity_ = kInlineCapacity;
  } else {
    data_ = other.data_;
    capacity_ = other.capacity_;
    other.data_ = other.inline_;
    other.capacity_ = kInlineCapacity;
  }
  length_ = other.length_;
  other.length_ = 0;
}

void TDigits::Swap(TDigits& other) noexcept {
  if (!IsInline() && !other.IsInline()) {
    std::swap(data_, other.data_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    return;
  }
  TDigits held(std::move(other));
  other = std::move(*this);
  *this = std::move(held);
}

void TDigits::Reallocate(std::size_t capacity) {
  Int64* elements = digit_memory::Allocate(capacity);
  if (length_ > 0) std::memcpy(elements, data_, length_ * sizeof(Int64));
  const std::size_t length = length_;
  ReleaseStorage();
  data_ = elements;
  length_ = length;
  capacity_ = capacity;
}

void TDigits::SetLength(std::size_t count) {
  if (count > capacity_) {
    // Growing by a half at least keeps a run of one-element growths linear.
    Reallocate(std::max(count, capacity_ + capacity_ / 2));
  }
  if (count > length_) std::fill(data_ + length_, data_ + count, Int64{0});
  length_ = count;
}

void TDigits::CopyFrom(const Int64* elements, std::size_t count) {
  if (elements == data_) return;
  if (count > capacity_) {
    // The new room first, then the old given back: when memory runs out the
    // array keeps its elements (an Add whose operand self takes on stays
    // a whole integer), and the old ones are not copied for nothing.
    Int64* room = digit_memory::Allocate(count);
    std::memcpy(room, elements, count * sizeof(Int64));
    ReleaseStorage();
    data_ = room;
    capacity_ = count;
    length_ = count;
    return;
  }
  if (count > 0) std::memcpy(data_, elements, count * sizeof(Int64));
  length_ = count;
}

TDigits TDigits::Unset(std::size_t count) {
  TDigits elements;
  if (count > kInlineCapacity) elements.Reallocate(count);
  elements.length_ = count;
  return elements;
}

TDigits TDigits::Zeros(std::size_t count) {
  TDigits zeros = Unset(count);
  std::fill(zeros.data_, zeros.data_ + count, Int64{0});
  return zeros;
}
