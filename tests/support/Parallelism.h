// SPDX-License-Identifier: MIT
// The parallelism of a test's scope, and the one before it back when the
// scope ends, however it ends.
#pragma once

#include "platform/Parallel.h"

class TParallelism {
 public:
  explicit TParallelism(unsigned threads) : saved_(parallel::Parallelism()) {
    parallel::SetParallelism(threads);
  }
  TParallelism(const TParallelism&) = delete;
  TParallelism& operator=(const TParallelism&) = delete;
  ~TParallelism() { parallel::SetParallelism(saved_); }

 private:
  const unsigned saved_;
};
