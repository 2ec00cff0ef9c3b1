// SPDX-License-Identifier: MIT
#include "platform/Parallel.h"

#include <pthread.h>

#include <atomic>
#include <csignal>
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

// While it lives, the calling thread blocks every signal that is not a
// fault of its own, and so does every thread that it starts: those inherit
// the mask. A signal sent to the process then goes to a thread that began
// the work, the process's first one, whose handler may need to interrupt
// its write (pell ends between lines), never to a piece's thread.
class TSignalsToCaller {
 public:
  TSignalsToCaller() noexcept {
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) {
      sigdelset(&blocked, fault);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
  }
  TSignalsToCaller(const TSignalsToCaller&) = delete;
  TSignalsToCaller& operator=(const TSignalsToCaller&) = delete;
  ~TSignalsToCaller() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};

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
        const TSignalsToCaller startedBlocked;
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
