#include <algorithm>
#include <cstring>
#include <utility>

#include "bigint/DigitMemory.h"
#include "bigint/UBigInteger.h"

TDigits& TDigits::operator=(TDigits&& other) noexcept {
  TDigits released(std::move(other));
  Swap(released);
  return *this;
}

TDigits::~TDigits() { digit_memory::Release(data_, capacity_); }

void TDigits::Swap(TDigits& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(length_, other.length_);
  std::swap(capacity_, other.capacity_);
}

void TDigits::Reallocate(std::size_t capacity) {
  Int64* elements = digit_memory::Allocate(capacity);
  if (length_ > 0) std::memcpy(elements, data_, length_ * sizeof(Int64));
  digit_memory::Release(data_, capacity_);
  data_ = elements;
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
    length_ = 0;
    Reallocate(count);
  }
  if (count > 0) std::memcpy(data_, elements, count * sizeof(Int64));
  length_ = count;
}

TDigits TDigits::Zeros(std::size_t count) {
  TDigits zeros;
  zeros.Reallocate(count);
  zeros.SetLength(count);
  return zeros;
}
