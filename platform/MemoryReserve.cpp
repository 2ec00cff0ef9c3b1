// SPDX-License-Identifier: MIT
#include "platform/MemoryReserve.h"

#include <malloc.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace memory_reserve {

namespace {

// A failed run's report makes a few small allocations, each of which may
// fail in turn and then needs a block of its own for its exception.
constexpr std::size_t kBlocks = 8;
constexpr std::size_t kBlockBytes = 4096;
// glibc's own margin for growing the heap.
constexpr int kDefaultTopPad = 128 * 1024;

std::array<void*, kBlocks> blocks{};
TLastResort lastResort = nullptr;

// The pieces of a run on other threads may run out of memory at once.
std::mutex blocksInUse;

void FreeBlockAndThrow() {
  {
    const std::lock_guard<std::mutex> only(blocksInUse);
    for (void*& block : blocks) {
      if (block == nullptr) continue;
      // From here on memory is short: the heap grows by what is asked, not
      // by a margin that would not fit.
      mallopt(M_TOP_PAD, 0);
      std::free(block);
      block = nullptr;
      throw std::bad_alloc();
    }
  }
  lastResort();
}

}  // namespace

bool Hold(TLastResort resort) noexcept {
  lastResort = resort;
  bool any = false;
  // Without glibc's margin of 128 KiB: where memory is tight the margin
  // would not fit, and the blocks alone might.
  mallopt(M_TOP_PAD, 0);
  for (void*& block : blocks) {
    if (block == nullptr) block = std::malloc(kBlockBytes);
    any = any || block != nullptr;
  }
  mallopt(M_TOP_PAD, kDefaultTopPad);
  if (any) std::set_new_handler(FreeBlockAndThrow);
  return any;
}

}  // namespace memory_reserve
