// SPDX-License-Identifier: MIT
// The solver, the check and the listing of one calculation, in process. Of
// the memory that one iteration frees, its last region stays mapped for the
// next; the rest goes back to the system, as after every run of the window.
#include <benchmark/benchmark.h>

#include <optional>

#include "pell/ProductTree.h"
#include "pell/UPell.h"
#include "pell/UnitVariables.h"
#include "platform/Strings.h"

namespace {

// The whole listing, with the pair from the window's TPell (0) or from
// pell's product of the period (1).
void BM_ShowSolution(benchmark::State& state) {
  const Int64 d = state.range(0);
  const bool product = state.range(1) != 0;
  // Google Benchmark's loop variable is never read.
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    TStringList lines;
    if (product) {
      ShowPeriodProductSolution(lines, d, MaxTerms - 1);
    } else {
      ShowSolution(lines, d);
    }
    benchmark::DoNotOptimize(lines.Lines().data());
  }
}

// The solver alone: the recurrence that keeps every convergent, against the
// product tree, on the same D.
void BM_SolveByRecurrence(benchmark::State& state) {
  const Int64 d = state.range(0);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    const TUnitVariables unitVariables;
    TPell pell;
    benchmark::DoNotOptimize(pell.Solve(d));
  }
}

void BM_SolveByProductTree(benchmark::State& state) {
  const Int64 d = state.range(0);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    TPeriodProduct product;
    benchmark::DoNotOptimize(product.Solve(d, 100000).period);
  }
}

// The window's default; the longest even period accepted (7498); the longest
// period accepted (7499, odd: the convergents run through two periods).
BENCHMARK(BM_ShowSolution)
    ->ArgNames({"D", "tree"})
    ->ArgsProduct({{1018879, 8722099, 8942509}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(1.0);

// 61 (period 11) and the three above.
BENCHMARK(BM_SolveByRecurrence)
    ->ArgName("D")
    ->Arg(61)
    ->Arg(1018879)
    ->Arg(8722099)
    ->Arg(8942509)
    ->Unit(benchmark::kMicrosecond);
// The same, and periods beyond the window's limit: 2147483647 (13004) and
// 1564925261 (51287, odd: x has 52,753 digits).
BENCHMARK(BM_SolveByProductTree)
    ->ArgName("D")
    ->Arg(61)
    ->Arg(1018879)
    ->Arg(8722099)
    ->Arg(8942509)
    ->Arg(2147483647)
    ->Arg(1564925261)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
