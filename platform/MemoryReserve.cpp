// SPDX-License-Identifier: MIT
#include "platform/MemoryReserve.h"

#include <malloc.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace memory_reserve {

namespace {

// A failed run's report makes a few small allocations, each of which may
// fail in turn and then needs a block of its own for its exception.
constexpr std::size_t kBlocks = 8;
constexpr std::size_t kBlockBytes = 4096;
// glibc's own margin for growing the heap.
constexpr int kDefaultTopPad = 128 * 1024;

// Taken by exchange: threads that run out of memory at once each free a
// block of their own, never one twice.
std::array<std::atomic<void*>, kBlocks> blocks{};
TLastResort lastResort = nullptr;

void FreeBlockAndThrow() {
  for (std::atomic<void*>& block : blocks) {
    void* const held = block.exchange(nullptr);
    if (held == nullptr) continue;
    // From here on memory is short: the heap grows by what is asked, not
    // by a margin that would not fit.
    mallopt(M_TOP_PAD, 0);
    std::free(held);
    throw std::bad_alloc();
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
  // Between runs, while no other thread works.
  for (std::atomic<void*>& block : blocks) {
    if (block.load() == nullptr) block.store(std::malloc(kBlockBytes));
    any = any || block.load() != nullptr;
  }
  mallopt(M_TOP_PAD, kDefaultTopPad);
  if (any) std::set_new_handler(FreeBlockAndThrow);
  return any;
}

}  // namespace memory_reserve
