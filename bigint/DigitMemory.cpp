// SPDX-License-Identifier: MIT
#include "DigitMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

#include "bigint/LiveArrays.h"

// Under AddressSanitizer the regions stay as they are, and what of them is
// no array is poisoned: the free space of a region, an array's released
// room, the rounding after its last element and a red zone after each, so
// that a stray write or a read after release is reported at once.
#if defined(__SANITIZE_ADDRESS__)
#define PELL_POISON_REGIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELL_POISON_REGIONS 1
#endif
#endif

#if defined(PELL_POISON_REGIONS)
#include <sanitizer/asan_interface.h>
#endif

namespace digit_memory {

namespace {

#if defined(PELL_POISON_REGIONS)
// Between two arrays: a write just past one is reported, not taken by the next.
constexpr std::size_t kRedZoneBytes = 64;
void Poison(const void* start, std::size_t bytes) {
  ASAN_POISON_MEMORY_REGION(start, bytes);
}
void Unpoison(const void* start, std::size_t bytes) {
  ASAN_UNPOISON_MEMORY_REGION(start, bytes);
}
#else
constexpr std::size_t kRedZoneBytes = 0;
void Poison(const void* /*start*/, std::size_t /*bytes*/) {}
void Unpoison(const void* /*start*/, std::size_t /*bytes*/) {}
#endif

// Arrays and integers handed out and not released: none once a calculation
// has freed its integers.
std::atomic<std::size_t> liveArrays{0};

}  // namespace

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The first region is small, so that a small run under a tight limit on the
// address space gets by; each new one is twice the size of the one before,
// up to kLargestRegionBytes, so that a large run still maps few regions.
// Even the first is a whole huge page: in 4 KiB pages its faults alone
// would cost a small run a fifth of its time.
constexpr std::size_t kFirstRegionBytes = kHugePage;
constexpr std::size_t kLargestRegionBytes = std::size_t{32} << 20;
// Arrays of more than this get a mapping of their own.
constexpr std::size_t kLargeBytes = kLargestRegionBytes / 4;
// Free regions kept mapped while a calculation still holds arrays (up to
// 128 MiB, all that most D need). The rest go back to the system at once,
// and these too once the last array is released: an idle window must hold
// little more than at start, and pages given back are soon handed out again.
constexpr std::size_t kRetainedRegions = 4;

struct Region {
  std::size_t size;  // bytes mapped, header included
  std::size_t used;  // bytes handed out from the start, header included
  std::size_t live;  // arrays not yet released
};

constexpr std::size_t kHeaderBytes = 64;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// A mapping of span bytes. When none is to be had, it does as operator new
// does: the new-handler may free memory (the reserve that a program holds
// for its reports) and return, and the mapping is tried again, or throw;
// without one there is std::bad_alloc.
void* Map(std::size_t span) {
  for (;;) {
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) return mapped;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* MapAligned(std::size_t bytes, std::size_t alignment) {
  const std::size_t span = bytes + alignment;
  void* mapped = Map(span);
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = RoundUp(start, alignment);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = aligned + bytes;
  // The pointers are taken from the mapping, not made from the addresses.
  void* region = static_cast<char*>(mapped) + (aligned - start);
  if (start + span > end) munmap(static_cast<char*>(region) + bytes, start + span - end);
  // Only a hint: without transparent huge pages the memory is still good.
  madvise(region, bytes, MADV_HUGEPAGE);
  Poison(region, bytes);
  return region;
}

// What MapAligned mapped, made addressable again first: the shadow of an
// address outlives its mapping, and whatever is mapped there next is not ours.
void UnmapAligned(void* start, std::size_t bytes) {
  Unpoison(start, bytes);
  munmap(start, bytes);
}

bool Holds(const Region* region, const void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto start = reinterpret_cast<std::uintptr_t>(region);
  return address >= start && address < start + region->size;
}

class RegionPool {
 public:
  void* Allocate(std::size_t bytes) {
    if (current_ == nullptr || current_->size - current_->used < bytes) {
      Region* outgrown = current_;
      current_ = NewRegion(bytes);
      // An empty region too small for this array is free like any other,
      // not lost while it stays mapped.
      if (outgrown != nullptr && outgrown->live == 0) Recycle(outgrown);
    }
    void* block = reinterpret_cast<char*>(current_) + current_->used;
    current_->used += bytes;
    ++current_->live;
    ++live_;
    return block;
  }

  // bytes as given to Allocate for the block.
  void Release(void* block, std::size_t bytes) noexcept {
    const bool inCurrent = current_ != nullptr && Holds(current_, block);
    Region* region = inCurrent ? current_ : Find(block);
    // The last block handed out goes back at once: the temporaries of an
    // operation, made and released in turn, keep using the same room.
    if (inCurrent &&
        static_cast<char*>(block) + bytes == reinterpret_cast<char*>(current_) + current_->used) {
      current_->used -= bytes;
    }
    --live_;
    if (--region->live == 0) Recycle(region);
    if (live_ == 0) ReleaseFreeRegions();
  }

  std::size_t MappedBytes() const noexcept {
    std::size_t bytes = 0;
    for (const Region* region : mapped_) bytes += region->size;
    return bytes;
  }

 private:
  // The region that holds the block: the last one that starts at or below it.
  Region* Find(const void* block) const noexcept {
    const auto after = std::upper_bound(
        mapped_.begin(), mapped_.end(), block,
        [](const void* address, const Region* region) { return std::less<>()(address, region); });
    return *(after - 1);
  }

  // A region with room for bytes: a free one when one is large enough, or a new one.
  Region* NewRegion(std::size_t bytes) {
    if (free_.capacity() < kRetainedRegions) free_.reserve(kRetainedRegions);
    const std::size_t needed = bytes + kHeaderBytes;
    Region* region = TakeFree(needed);
    if (region == nullptr) region = MapRegion(needed);
    region->used = kHeaderBytes;
    region->live = 0;
    return region;
  }

  Region* TakeFree(std::size_t needed) noexcept {
    for (auto it = free_.rbegin(); it != free_.rend(); ++it) {
      Region* region = *it;
      if (region->size < needed) continue;
      free_.erase(std::next(it).base());
      return region;
    }
    return nullptr;
  }

  Region* MapRegion(std::size_t needed) {
    std::size_t size = nextBytes_;
    while (size < needed) size *= 2;
    mapped_.reserve(mapped_.size() + 1);  // so that inserting below cannot fail
    free_.reserve(mapped_.size() + 1);    // so that Recycle, run by Release, cannot fail
    auto* region = static_cast<Region*>(MapAligned(size, kHugePage));
    Unpoison(region, sizeof(Region));
    region->size = size;
    mapped_.insert(std::upper_bound(mapped_.begin(), mapped_.end(), region, std::less<>()), region);
    nextBytes_ = std::min(size * 2, kLargestRegionBytes);
    return region;
  }

  void Unmap(Region* region) noexcept {
    mapped_.erase(std::lower_bound(mapped_.begin(), mapped_.end(), region, std::less<>()));
    UnmapAligned(region, region->size);
  }

  void Recycle(Region* region) noexcept {
    if (region == current_) {
      region->used = kHeaderBytes;  // empty again: refill it from the start
      return;
    }
    if (free_.size() >= kRetainedRegions) {
      // The largest free regions stay: a small one is of little use to a
      // large run, which would map and fault in a large one again.
      const auto smallest = SmallestFree();
      if ((*smallest)->size >= region->size) {
        Unmap(region);
        return;
      }
      Unmap(*smallest);
      free_.erase(smallest);
    }
    free_.push_back(region);
  }

  std::vector<Region*>::iterator SmallestFree() noexcept {
    return std::min_element(free_.begin(), free_.end(),
                            [](const Region* a, const Region* b) { return a->size < b->size; });
  }

  // No array is left in any region, so no calculation is running. The
  // current region stays for the small arrays that come and go between
  // calculations; the free ones go back.
  void ReleaseFreeRegions() noexcept {
    for (Region* region : free_) Unmap(region);
    free_.clear();
  }

  Region* current_ = nullptr;
  std::vector<Region*> free_;
  // Every mapped region, current and free ones included, by address.
  std::vector<Region*> mapped_;
  std::size_t nextBytes_ = kFirstRegionBytes;
  std::size_t live_ = 0;  // arrays not yet released, in every region
};

RegionPool& Pool() {
  static RegionPool pool;
  return pool;
}

// The pool's lock: the pieces of a long product may run on several threads.
std::mutex& PoolLock() {
  static std::mutex lock;
  return lock;
}

// The bytes taken for count elements: whole cache lines, and the red zone.
std::size_t BytesFor(std::size_t count) {
  return RoundUp(count * sizeof(Int64), 64) + kRedZoneBytes;
}

}  // namespace

Int64* Allocate(std::size_t count) {
  if (count > (SIZE_MAX - kHugePage - kRedZoneBytes) / sizeof(Int64)) throw std::bad_alloc();
  const std::size_t bytes = BytesFor(count);
  void* elements = nullptr;
  if (bytes > kLargeBytes) {
    elements = MapAligned(RoundUp(bytes, kHugePage), kHugePage);
  } else {
    const std::lock_guard held(PoolLock());
    elements = Pool().Allocate(bytes);
  }
  Unpoison(elements, count * sizeof(Int64));
  ++liveArrays;
  return static_cast<Int64*>(elements);
}

void Release(Int64* elements, std::size_t count) noexcept {
  if (elements == nullptr) return;
  --liveArrays;
  const std::size_t bytes = BytesFor(count);
  if (bytes > kLargeBytes) {
    UnmapAligned(elements, RoundUp(bytes, kHugePage));
  } else {
    Poison(elements, bytes);
    const std::lock_guard held(PoolLock());
    Pool().Release(elements, bytes);
  }
}

std::size_t LiveArrays() noexcept {
  return liveArrays;
}

std::size_t MappedRegionBytes() noexcept {
  const std::lock_guard held(PoolLock());
  return Pool().MappedBytes();
}

}  // namespace digit_memory
