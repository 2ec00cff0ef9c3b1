// SPDX-License-Identifier: MIT
#include "platform/Parallel.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <exception>
#include <mutex>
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

// A piece's thread needs little stack: the pieces recurse about as deep as
// the logarithm of a product's length and keep their arrays on the heap.
// The default of 8 MiB a thread would take 56 MiB of address space for
// seven, which a limit on it (ulimit -v) counts as if used.
constexpr std::size_t kStackBytes = std::size_t{2} << 20;

// Under a limit on the address space, the threads share the first one's
// heap: glibc reserves 64 MiB of address space for each heap of its own that
// a thread gets, and eight of them would leave a limit that fits a run on
// one thread with too little for its numbers. Without such a limit each
// thread keeps its heap, which is faster.
void ShareTheHeapUnderALimit() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      mallopt(M_ARENA_MAX, 1);
    }
  });
}

// A piece on a thread of its own.
struct TWorker {
  const std::function<void()>* piece = nullptr;
  std::exception_ptr* failure = nullptr;
  pthread_t thread{};
};

void* RunWorker(void* argument) noexcept {
  TWorker& worker = *static_cast<TWorker*>(argument);
  try {
    (*worker.piece)();
  } catch (...) {
    *worker.failure = std::current_exception();
  }
  working.fetch_sub(1);
  return nullptr;
}

// Starts the worker's thread, with the caller's signals blocked (see
// TSignalsToCaller); false where none starts.
bool Start(TWorker& worker) noexcept {
  ShareTheHeapUnderALimit();
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const TSignalsToCaller startedBlocked;
  const bool started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                       pthread_create(&worker.thread, &attributes, RunWorker, &worker) == 0;
  pthread_attr_destroy(&attributes);
  return started;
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
  // Reserved whole: a started thread's worker never moves.
  std::vector<TWorker> workers;
  std::vector<std::size_t> onCaller;
  try {
    workers.reserve(pieces.size());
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
      TWorker& worker = workers.emplace_back(TWorker{&pieces[k], &failures[k]});
      started = Start(worker);
      if (!started) {
        workers.pop_back();
        working.fetch_sub(1);
      }
    }
    if (!started) onCaller.push_back(k);
  }
  if (!pieces.empty()) run(0);
  for (const std::size_t k : onCaller) run(k);
  for (TWorker& worker : workers) pthread_join(worker.thread, nullptr);
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace parallel
