// SPDX-License-Identifier: MIT
// The costs of TInteger's operations at the sizes the Pell solver reaches.
//
// Each benchmark times the operation alone (manual timing): restoring the
// operand between iterations is left out. The time is the thread's CPU time,
// which other processes on a shared machine do not inflate. The counters give
// nanoseconds per element product (Multiply) or per element of the result
// (Add, ToDecimalString).
#include <benchmark/benchmark.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX's, not C++'s

#include <cstdint>
#include <random>
#include <string>

#include "bigint/UBigInteger.h"

namespace {

// A value of count random decimal digits, top digit nonzero, the same on every
// run. Every call names a size and a fixed seed of its own.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void LoadRandomDigits(TInteger& target, std::size_t count, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_int_distribution<Int64> digit(0, 9);
  target.Digits.SetLength(count);
  for (std::size_t i = 0; i < count; ++i) target.Digits[i] = digit(engine);
  if (target.Digits[count - 1] == 0) target.Digits[count - 1] = 7;
  target.Sign = 1;
}

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs operation once per iteration and times it; restore runs untimed before.
template <typename Restore, typename Operation>
void TimeEach(benchmark::State& state, double unitsPerIteration, const char* counter,
              Restore restore, Operation operation) {
  double nanoseconds = 0;
  for (auto _ : state) {
    restore();
    const double start = ThreadSeconds();
    operation();
    const double elapsed = ThreadSeconds() - start;
    state.SetIterationTime(elapsed);
    nanoseconds += elapsed * 1e9;
  }
  state.counters[counter] =
      nanoseconds / (unitsPerIteration * static_cast<double>(state.iterations()));
}

void BM_MultiplyShortByLong(benchmark::State& state) {
  // As in the solver: self is a short partial quotient, the operand a long convergent.
  const auto shortLength = static_cast<std::size_t>(state.range(0));
  const auto longLength = static_cast<std::size_t>(state.range(1));
  TInteger quotient;
  TInteger convergent;
  TInteger product;
  LoadRandomDigits(quotient, shortLength, 1);
  LoadRandomDigits(convergent, longLength, 2);
  TimeEach(
      state, static_cast<double>(shortLength * longLength), "ns_per_product",
      [&] { product.Assign(quotient); },
      [&] {
        product.Multiply(convergent);
        benchmark::DoNotOptimize(product.Digits.Data());
      });
}
BENCHMARK(BM_MultiplyShortByLong)->Args({5, 10000})->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SquareInPlace(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger value;
  TInteger square;
  LoadRandomDigits(value, length, 3);
  TimeEach(
      state, static_cast<double>(length * length), "ns_per_product", [&] { square.Assign(value); },
      [&] {
        square.Multiply(square);
        benchmark::DoNotOptimize(square.Digits.Data());
      });
}
BENCHMARK(BM_SquareInPlace)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Add(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger left;
  TInteger right;
  TInteger sum;
  LoadRandomDigits(left, length, 4);
  LoadRandomDigits(right, length, 5);
  TimeEach(
      state, static_cast<double>(length), "ns_per_element", [&] { sum.Assign(left); },
      [&] {
        sum.Add(right);
        benchmark::DoNotOptimize(sum.Digits.Data());
      });
}
BENCHMARK(BM_Add)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ToDecimalString(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger value;
  LoadRandomDigits(value, length, 6);
  TimeEach(
      state, static_cast<double>(length), "ns_per_element", [] {},
      [&] {
        std::string text = value.ToDecimalString();
        benchmark::DoNotOptimize(text.data());
      });
}
BENCHMARK(BM_ToDecimalString)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
