// SPDX-License-Identifier: MIT
// Independent pieces of work on the processor's other cores.
//
// The long products split into pieces that share nothing (the residues
// modulo each prime, the entries of a matrix product, the two halves of a
// product tree): InParallel runs such pieces side by side. Each runs on a
// thread of its own while the process has fewer than Parallelism() of them
// at work, else on the calling thread, so that nested calls never take more
// threads than cores. A thread that cannot be started (no memory, a limit on
// processes) leaves its piece to the caller as well: the work is done
// either way. An exception thrown by a piece, std::bad_alloc above all,
// reaches the caller once every piece has ended; with several, the first in
// the order of the pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

namespace parallel {

// The most threads at work at once, the caller's included: the number of
// cores to start with, at least 1.
unsigned Parallelism() noexcept;
// Sets it; 1 runs every piece on its caller, in order (the tests that count
// allocations one by one need that).
void SetParallelism(unsigned threads) noexcept;

// Runs every piece and returns when all have ended.
void InParallel(std::span<const std::function<void()>> pieces);

template <typename... TPieces>
requires(std::is_invocable_v<TPieces&>&&...) void InParallel(TPieces&&... pieces) {
  const std::function<void()> all[] = {std::function<void()>(std::forward<TPieces>(pieces))...};
  InParallel(std::span<const std::function<void()>>(all));
}

}  // namespace parallel
