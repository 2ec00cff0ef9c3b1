// SPDX-License-Identifier: MIT
// The solver, the check and the listing of one calculation, in process. Of
// the memory that one iteration frees, its last region stays mapped for the
// next; the rest goes back to the system, as after every run of the window.
#include <benchmark/benchmark.h>

#include "pell/UPell.h"
#include "platform/Strings.h"

namespace {

void BM_ShowSolution(benchmark::State& state) {
  const Int64 d = state.range(0);
  // Google Benchmark's loop variable is never read.
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    TStringList lines;
    ShowSolution(lines, d);
    benchmark::DoNotOptimize(lines.Lines().data());
  }
}

// The window's default; the longest even period accepted (7498); the longest
// period accepted (7499, odd: the convergents run through two periods).
BENCHMARK(BM_ShowSolution)
    ->Arg(1018879)
    ->Arg(8722099)
    ->Arg(8942509)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(1.0);

}  // namespace
