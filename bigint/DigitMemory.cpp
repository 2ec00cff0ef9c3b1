// SPDX-License-Identifier: MIT
#include "DigitMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <vector>

// Under AddressSanitizer every array is an ordinary heap block, so that the
// sanitizer sees each array's bounds and every leak.
#if defined(__SANITIZE_ADDRESS__)
#define PELL_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELL_PLAIN_HEAP 1
#endif
#endif

namespace digit_memory {

#if defined(PELL_PLAIN_HEAP)

Int64* Allocate(std::size_t count) {
  return new Int64[count];
}

void Release(Int64* elements, std::size_t) noexcept {
  delete[] elements;
}

#else

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Regions are aligned to their own size, so an array finds its region by masking.
constexpr std::size_t kRegionBytes = std::size_t{32} << 20;
// Arrays of more than this get a mapping of their own.
constexpr std::size_t kLargeBytes = kRegionBytes / 4;
// Free regions kept mapped while a calculation still holds arrays (128 MiB,
// all that most D need). The rest go back to the system at once, and these
// too once the last array is released: an idle window must hold little more
// than at start, and pages given back are soon handed out again.
constexpr std::size_t kRetainedRegions = 4;

struct Region {
  std::size_t used;  // bytes handed out from the start, header included
  std::size_t live;  // arrays not yet released
};

constexpr std::size_t kHeaderBytes = 64;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

void* MapAligned(std::size_t bytes, std::size_t alignment) {
  const std::size_t span = bytes + alignment;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = RoundUp(start, alignment);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = aligned + bytes;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  void* region = reinterpret_cast<void*>(aligned);
  // Only a hint: without transparent huge pages the memory is still good.
  madvise(region, bytes, MADV_HUGEPAGE);
  return region;
}

class RegionPool {
 public:
  void* Allocate(std::size_t bytes) {
    if (current_ == nullptr || kRegionBytes - current_->used < bytes) current_ = NewRegion();
    void* block = reinterpret_cast<char*>(current_) + current_->used;
    current_->used += bytes;
    ++current_->live;
    ++live_;
    return block;
  }

  void Release(void* block) noexcept {
    auto* region = reinterpret_cast<Region*>(reinterpret_cast<std::uintptr_t>(block) &
                                             ~(std::uintptr_t{kRegionBytes} - 1));
    --live_;
    if (--region->live == 0) Recycle(region);
    if (live_ == 0) ReleaseFreeRegions();
  }

 private:
  Region* NewRegion() {
    if (free_.capacity() < kRetainedRegions) free_.reserve(kRetainedRegions);
    Region* region;
    if (!free_.empty()) {
      region = free_.back();
      free_.pop_back();
    } else {
      region = static_cast<Region*>(MapAligned(kRegionBytes, kRegionBytes));
    }
    region->used = kHeaderBytes;
    region->live = 0;
    return region;
  }

  void Recycle(Region* region) noexcept {
    if (region == current_) {
      region->used = kHeaderBytes;  // empty again: refill it from the start
      return;
    }
    if (free_.size() < kRetainedRegions) {
      free_.push_back(region);
    } else {
      munmap(region, kRegionBytes);
    }
  }

  // No array is left in any region, so no calculation is running. The
  // current region stays for the small arrays that come and go between
  // calculations; the free ones go back.
  void ReleaseFreeRegions() noexcept {
    for (Region* region : free_) munmap(region, kRegionBytes);
    free_.clear();
  }

  Region* current_ = nullptr;
  std::vector<Region*> free_;
  std::size_t live_ = 0;  // arrays not yet released, in every region
};

RegionPool& Pool() {
  static RegionPool pool;
  return pool;
}

}  // namespace

Int64* Allocate(std::size_t count) {
  if (count > (SIZE_MAX - kHugePage) / sizeof(Int64)) throw std::bad_alloc();
  const std::size_t bytes = RoundUp(count * sizeof(Int64), 64);
  if (bytes > kLargeBytes)
    return static_cast<Int64*>(MapAligned(RoundUp(bytes, kHugePage), kHugePage));
  return static_cast<Int64*>(Pool().Allocate(bytes));
}

void Release(Int64* elements, std::size_t count) noexcept {
  if (elements == nullptr) return;
  const std::size_t bytes = RoundUp(count * sizeof(Int64), 64);
  if (bytes > kLargeBytes) {
    munmap(elements, RoundUp(bytes, kHugePage));
  } else {
    Pool().Release(elements);
  }
}

#endif

}  // namespace digit_memory
