// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Parallel.h"

namespace {

// Restores the process's parallelism after each test.
class ParallelTest : public testing::TestWithParam<unsigned> {
 protected:
  // GoogleTest builds a fresh fixture for each test, so the parallelism in force before the test
  // is read first and then replaced by the parameter. The destructor puts the saved value back, so
  // the next test starts from the same setting.
  ParallelTest() : saved_(parallel::Parallelism()) { parallel::SetParallelism(GetParam()); }
  ~ParallelTest() override { parallel::SetParallelism(saved_); }

 private:
  // The parallelism read before this test set its own, written back by the destructor.
  unsigned saved_;
};

// Counts the pieces at work at once, and the most seen.
struct TAtWork {
  // Pieces currently between their increment and decrement in Piece; it falls back to 0 once every
  // piece has ended.
  std::atomic<int> now{0};
  // The highest value now reached, which the test compares against the thread limit.
  std::atomic<int> most{0};

  void Piece() {
    // The pre-increment returns this piece's own count atomically, so two pieces starting together
    // see different numbers.
    const int running = ++now;
    int seen = most.load();
    // On failure compare_exchange_weak reloads seen with the current maximum. The loop ends once
    // the write succeeds or another piece has already stored a value at least as high. A spurious
    // failure only repeats the loop.
    while (running > seen && !most.compare_exchange_weak(seen, running)) {
    }
    // Long enough for the other pieces to start beside this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --now;
  }
};

TEST_P(ParallelTest, RunsEveryPieceOnceAndNestedNeverPastTheLimit) {
  TAtWork atWork;
  // One counter per inner piece, at index 4 * k + i; for example k = 2, i = 3 uses counter 11.
  std::vector<std::atomic<int>> runs(16);
  std::vector<std::function<void()>> outer;
  for (std::size_t k = 0; k < 4; ++k) {
    outer.emplace_back([&, k] {
      std::vector<std::function<void()>> inner;
      for (std::size_t i = 0; i < 4; ++i) {
        inner.emplace_back([&, k, i] {
          atWork.Piece();
          ++runs[4 * k + i];
        });
      }
      // The nested call runs inside an outer piece. The test expects the limit checked below to
      // hold across both levels together, not per level.
      parallel::InParallel(inner);
    });
  }
  parallel::InParallel(outer);
  for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1);
  // With the parameter 1 no two pieces may overlap, so most must stay 1.
  EXPECT_LE(atWork.most.load(), static_cast<int>(GetParam()));
  EXPECT_EQ(atWork.now.load(), 0);
}

TEST_P(ParallelTest, GivesTheFirstPiecesExceptionOnceAllHaveEnded) {
  std::atomic<int> ended{0};
  try {
    parallel::InParallel([&] { ++ended; },
                         [&] {
                           ++ended;
                           throw std::runtime_error("second");
                         },
                         [&] {
                           // The delay lets the second piece throw first. The test then expects
                           // its exception, and ended == 3 shows that all three pieces ran before
                           // the exception reached the caller.
                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                           ++ended;
                           throw std::out_of_range("third");
                         });
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "second");
  }
  EXPECT_EQ(ended.load(), 3);
}

// Names the instances after the thread count: 1 gives "OnTheCaller", 8 gives "8AtOnce".
INSTANTIATE_TEST_SUITE_P(Threads, ParallelTest, testing::Values(1u, 2u, 8u),
                         [](const testing::TestParamInfo<unsigned>& threads) {
                           return threads.param == 1 ? std::string("OnTheCaller")
                                                     : std::to_string(threads.param) + "AtOnce";
                         });

}  // namespace
