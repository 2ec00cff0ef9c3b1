// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>
#include <utility>

#include "DigitMemory.h"
#include "bigint/UBigInteger.h"

// Self-move is skipped because ReleaseStorage would free the very array TakeFrom is about to
// adopt.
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

// Expects this to hold no heap array. Inline elements live inside the object and must be copied. A
// heap array changes owner, and other is left empty on its inline buffer.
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
  // Only two heap arrays can trade pointers. Any inline side needs its elements copied, so three
  // moves through a temporary do it.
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

// Copying before ReleaseStorage lets elements point into the current array, as SetLength passes
// data_. If Allocate throws, the object is left unchanged.
void TDigits::Reallocate(std::size_t capacity, const Int64* elements, std::size_t length) {
  Int64* room = digit_memory::Allocate(capacity);
  if (length > 0) std::memcpy(room, elements, length * sizeof(Int64));
  ReleaseStorage();
  data_ = room;
  length_ = length;
  capacity_ = capacity;
}

void TDigits::SetLength(std::size_t count) {
  if (count > capacity_) {
    // Growing by a half at least keeps a run of one-element growths linear.
    Reallocate(std::max(count, capacity_ + capacity_ / 2), data_, length_);
  }
  if (count > length_) std::fill(data_ + length_, data_ + count, Int64{0});
  length_ = count;
}

void TDigits::CopyFrom(const Int64* elements, std::size_t count) {
  if (elements == data_) return;
  if (count > capacity_) {
    // Only the new elements go into the new room.
    Reallocate(count, elements, count);
    return;
  }
  if (count > 0) std::memcpy(data_, elements, count * sizeof(Int64));
  length_ = count;
}

TDigits TDigits::Unset(std::size_t count) {
  TDigits elements;
  // The elements stay uninitialized and length_ is set anyway, so the caller must write all count
  // of them.
  if (count > kInlineCapacity) elements.Reallocate(count, nullptr, 0);
  elements.length_ = count;
  return elements;
}

TDigits TDigits::Zeros(std::size_t count) {
  TDigits zeros = Unset(count);
  std::fill(zeros.data_, zeros.data_ + count, Int64{0});
  return zeros;
}
