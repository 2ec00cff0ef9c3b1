// SPDX-License-Identifier: MIT
#include "platform/Parallel.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace parallel {

namespace {

unsigned Cores() noexcept {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

std::atomic<unsigned> parallelism{Cores()};
// The threads at work besides the process's first one.
std::atomic<unsigned> working{0};

// One more thread, unless as many as allowed are at work.
bool TakeThread() noexcept {
  unsigned busy = working.load();
  do {
    if (busy + 1 >= parallelism.load()) return false;
  } while (!working.compare_exchange_weak(busy, busy + 1));
  return true;
}

}  // namespace

unsigned Parallelism() noexcept {
  return parallelism.load();
}

void SetParallelism(unsigned threads) noexcept {
  parallelism.store(threads == 0 ? 1 : threads);
}

void InParallel(std::span<const std::function<void()>> pieces) {
  std::vector<std::exception_ptr> failures(pieces.size());
  const auto run = [&](std::size_t k) noexcept {
    try {
      pieces[k]();
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<std::size_t> onCaller;
  try {
    threads.reserve(pieces.size());
    onCaller.reserve(pieces.size());
  } catch (...) {
    // No memory even for the lists: every piece on the caller, in order.
    for (std::size_t k = 0; k < pieces.size(); ++k) run(k);
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    return;
  }
  // The first piece stays with the caller, which would wait otherwise.
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    bool started = false;
    if (TakeThread()) {
      try {
        threads.emplace_back([&run, k] {
          run(k);
          working.fetch_sub(1);
        });
        started = true;
      } catch (...) {
        working.fetch_sub(1);
      }
    }
    if (!started) onCaller.push_back(k);
  }
  if (!pieces.empty()) run(0);
  for (const std::size_t k : onCaller) run(k);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace parallel
