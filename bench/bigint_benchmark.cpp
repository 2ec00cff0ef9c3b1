// SPDX-License-Identifier: MIT
// The costs of TInteger's operations at the sizes the Pell solver reaches,
// once per variant of the element loops that this processor runs
// (BM_Add/avx2/1000; a variant it lacks is reported as skipped).
//
// Each benchmark times the operation alone (manual timing): restoring the
// operand between iterations is left out. The time is the thread's CPU time,
// which other processes on a shared machine do not inflate. In the families
// over a range of lengths an iteration repeats the operation kRepeats times,
// so that reading the clock does not weigh on short operands and the time of
// an iteration stays proportional to the work that Complexity fits. The counters give
// nanoseconds per element product (Multiply) or per element of the result;
// the families with Range also fit their times to O(N) over the length N.
#include <benchmark/benchmark.h>
#include <gmpxx.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX's, not C++'s

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "bigint/KernelVariants.h"
#include "bigint/UBigInteger.h"
#include "bigint/UPackedLimbs.h"
#include "platform/Parallel.h"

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

constexpr std::size_t kRepeats = 256;

// Runs operation repeats times per iteration and times it; restore runs
// untimed before. unitsPerOperation counts the units of the counter.
template <typename Restore, typename Operation>
void TimeEach(benchmark::State& state, double unitsPerOperation, std::size_t repeats,
              const char* counter, Restore restore, Operation operation) {
  double nanoseconds = 0;
  for (auto _ : state) {
    restore();
    const double start = ThreadSeconds();
    for (std::size_t r = 0; r < repeats; ++r) operation();
    const double elapsed = ThreadSeconds() - start;
    state.SetIterationTime(elapsed);
    nanoseconds += elapsed * 1e9;
  }
  const double units = unitsPerOperation * static_cast<double>(repeats);
  state.counters[counter] = nanoseconds / (units * static_cast<double>(state.iterations()));
}

// Runs the variant's loops, or reports the benchmark skipped.
bool UseVariant(benchmark::State& state, TKernelVariant variant) {
  if (kernel_variants::Use(variant)) return true;
  state.SkipWithError("this processor does not run the variant");
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
  }
  return false;
}

// The single-row product, the solver's most common step: a partial quotient
// (1 ... 9, or up to 99999 with several digits) times a convergent of
// range(0) digits, into a fresh array as in the solver.
void MultiplyRow(benchmark::State& state, TKernelVariant variant, Int64 multiplier) {
  if (!UseVariant(state, variant)) return;
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger convergent;
  TInteger product;
  LoadRandomDigits(convergent, length, 2);
  TimeEach(
      state, static_cast<double>(length), kRepeats, "ns_per_element", [] {},
      [&] {
        product.AssignInt64(multiplier);
        product.Multiply(convergent);
        benchmark::DoNotOptimize(product.Digits.Data());
      });
  state.SetComplexityN(state.range(0));
}

// Adding two values of range(0) digits: the sum grows by the operand on each
// repeat, which changes its length by three digits at most.
void Add(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger left;
  TInteger right;
  TInteger sum;
  LoadRandomDigits(left, length, 4);
  LoadRandomDigits(right, length, 5);
  TimeEach(
      state, static_cast<double>(length), kRepeats, "ns_per_element", [&] { sum.Assign(left); },
      [&] {
        sum.Add(right);
        benchmark::DoNotOptimize(sum.Digits.Data());
      });
  state.SetComplexityN(state.range(0));
}

// Subtracting a value of range(0) - 4 digits from one of range(0) digits, so
// that the repeats never reach zero.
void Subtract(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger left;
  TInteger right;
  TInteger difference;
  LoadRandomDigits(left, length, 4);
  LoadRandomDigits(right, length - 4, 5);
  TimeEach(
      state, static_cast<double>(length), kRepeats, "ns_per_element",
      [&] { difference.Assign(left); },
      [&] {
        difference.Subtract(right);
        benchmark::DoNotOptimize(difference.Digits.Data());
      });
  state.SetComplexityN(state.range(0));
}

// As in the check by squaring: D·y², a long value times a 7-digit D.
void MultiplyInt64(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger value;
  TInteger product;
  LoadRandomDigits(value, length, 7);
  TimeEach(
      state, static_cast<double>(length), kRepeats, "ns_per_element", [] {},
      [&] {
        product.Assign(value);
        product.MultiplyInt64(8942509);
        benchmark::DoNotOptimize(product.Digits.Data());
      });
}

void MultiplyShortByLong(benchmark::State& state, TKernelVariant variant) {
  // As in the solver: self is a short partial quotient, the operand a long convergent.
  if (!UseVariant(state, variant)) return;
  const auto shortLength = static_cast<std::size_t>(state.range(0));
  const auto longLength = static_cast<std::size_t>(state.range(1));
  TInteger quotient;
  TInteger convergent;
  TInteger product;
  LoadRandomDigits(quotient, shortLength, 1);
  LoadRandomDigits(convergent, longLength, 2);
  TimeEach(
      state, static_cast<double>(shortLength * longLength), 1, "ns_per_product",
      [&] { product.Assign(quotient); },
      [&] {
        product.Multiply(convergent);
        benchmark::DoNotOptimize(product.Digits.Data());
      });
}

// Squaring in place, as the check of a solution squares x and y.
void SquareInPlace(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger value;
  TInteger square;
  LoadRandomDigits(value, length, 3);
  TimeEach(
      state, static_cast<double>(length * length), 1, "ns_per_product",
      [&] { square.Assign(value); },
      [&] {
        square.Multiply(square);
        benchmark::DoNotOptimize(square.Digits.Data());
      });
}

// A long value times another of range(1) digits, with range(0) digits
// itself: the top levels of a product tree, balanced or not.
void MultiplyLongByLong(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto selfLength = static_cast<std::size_t>(state.range(0));
  const auto otherLength = static_cast<std::size_t>(state.range(1));
  TInteger self;
  TInteger other;
  TInteger product;
  LoadRandomDigits(self, selfLength, 8);
  LoadRandomDigits(other, otherLength, 9);
  TimeEach(
      state, static_cast<double>(selfLength * otherLength), 1, "ns_per_product",
      [&] { product.Assign(self); },
      [&] {
        product.Multiply(other);
        benchmark::DoNotOptimize(product.Digits.Data());
      });
}

// GMP's mpz_mul on the operands of MultiplyLongByLong with range(0) digits
// each: the yardstick of the long products.
void GmpMultiply(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger self;
  TInteger other;
  LoadRandomDigits(self, length, 8);
  LoadRandomDigits(other, length, 9);
  const mpz_class left(self.ToDecimalString(), 10);
  const mpz_class right(other.ToDecimalString(), 10);
  mpz_class product;
  TimeEach(
      state, static_cast<double>(length) * static_cast<double>(length), 1, "ns_per_product", [] {},
      [&] {
        mpz_mul(product.get_mpz_t(), left.get_mpz_t(), right.get_mpz_t());
        benchmark::DoNotOptimize(product.get_mpz_t());
      });
}

// The product tree's step: a 2×2 matrix of entries of range(0) limbs of
// nine digits times another, in place (SumsOfLimbProducts), with range(1)
// threads at most. Wall time: the pieces run on other threads too.
void MatrixProductOfLimbs(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto limbs = static_cast<std::size_t>(state.range(0));
  // A fixed seed: the same entries on every run.
  std::mt19937_64 engine(10);  // NOLINT(cert-msc51-cpp)
  std::uniform_int_distribution<std::uint32_t> limb(0, kLimbRadix - 1);
  TLimbs entries[8];
  for (TLimbs& entry : entries) {
    entry.resize(limbs);
    for (std::uint32_t& value : entry) value = limb(engine);
    entry.back() = kLimbRadix - 1;
  }
  const unsigned threads = parallel::Parallelism();
  parallel::SetParallelism(static_cast<unsigned>(state.range(1)));
  TLimbs left[4];
  double nanoseconds = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    for (std::size_t k = 0; k < 4; ++k) left[k] = entries[k];
    const TLimbSum sums[] = {{&left[0], {{&left[0], &entries[4]}, {&left[1], &entries[6]}}},
                             {&left[1], {{&left[0], &entries[5]}, {&left[1], &entries[7]}}},
                             {&left[2], {{&left[2], &entries[4]}, {&left[3], &entries[6]}}},
                             {&left[3], {{&left[2], &entries[5]}, {&left[3], &entries[7]}}}};
    const auto start = std::chrono::steady_clock::now();
    SumsOfLimbProducts(sums);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    nanoseconds += elapsed.count() * 1e9;
    benchmark::DoNotOptimize(left[3].data());
  }
  parallel::SetParallelism(threads);
  state.counters["ns_per_limb"] =
      nanoseconds / (static_cast<double>(limbs) * static_cast<double>(state.iterations()));
}

void ToDecimalString(benchmark::State& state, TKernelVariant variant) {
  if (!UseVariant(state, variant)) return;
  const auto length = static_cast<std::size_t>(state.range(0));
  TInteger value;
  LoadRandomDigits(value, length, 6);
  TimeEach(
      state, static_cast<double>(length), kRepeats, "ns_per_element", [] {},
      [&] {
        std::string text = value.ToDecimalString();
        benchmark::DoNotOptimize(text.data());
      });
}

// The multipliers of the single-row product: every digit, and partial
// quotients of two to five digits.
constexpr Int64 kRowMultipliers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 99, 999, 9999, 99999};

// Every benchmark once per variant, the variant's name after the family's.
// Registering at start-up is how Google Benchmark names benchmarks at run
// time; a bad_alloc there ends the benchmark program.
// NOLINTNEXTLINE(cert-err58-cpp)
[[maybe_unused]] const bool kRegistered = [] {
  for (const TKernelVariant variant : kernel_variants::All()) {
    const std::string name = kernel_variants::Name(variant);
    for (const Int64 multiplier : kRowMultipliers) {
      benchmark::RegisterBenchmark(
          ("BM_MultiplyRow/" + name + "/m:" + std::to_string(multiplier)).c_str(),
          [variant, multiplier](benchmark::State& state) {
            MultiplyRow(state, variant, multiplier);
          })
          ->RangeMultiplier(4)
          ->Range(100, 10000)
          ->Complexity(benchmark::oN)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(("BM_Add/" + name).c_str(),
                                 [variant](benchmark::State& state) { Add(state, variant); })
        ->RangeMultiplier(4)
        ->Range(100, 10000)
        ->Complexity(benchmark::oN)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Subtract/" + name).c_str(),
                                 [variant](benchmark::State& state) { Subtract(state, variant); })
        ->RangeMultiplier(4)
        ->Range(100, 10000)
        ->Complexity(benchmark::oN)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_MultiplyInt64/" + name).c_str(),
        [variant](benchmark::State& state) { MultiplyInt64(state, variant); })
        ->Arg(10000)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_MultiplyShortByLong/" + name).c_str(),
        [variant](benchmark::State& state) { MultiplyShortByLong(state, variant); })
        ->Args({5, 10000})
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_SquareInPlace/" + name).c_str(),
        [variant](benchmark::State& state) { SquareInPlace(state, variant); })
        ->Arg(1000)
        ->Arg(2000)
        ->Arg(4000)
        ->Arg(8000)
        ->Arg(16000)
        ->Arg(32000)
        ->Arg(52000)
        ->Arg(60000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("BM_MatrixProductOfLimbs/" + name).c_str(),
        [variant](benchmark::State& state) { MatrixProductOfLimbs(state, variant); })
        ->ArgsProduct({{16, 24, 32, 40, 47, 48, 64, 128, 512, 1024, 2048, 3072, 3073, 4096, 8192,
                        32768, 131072},
                       {1, static_cast<long>(std::thread::hardware_concurrency())}})
        ->ArgNames({"limbs", "threads"})
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        ("BM_MultiplyLongByLong/" + name).c_str(),
        [variant](benchmark::State& state) { MultiplyLongByLong(state, variant); })
        ->Args({1000, 1000})
        ->Args({2000, 2000})
        ->Args({4000, 4000})
        ->Args({8000, 8000})
        ->Args({16000, 16000})
        ->Args({32000, 32000})
        ->Args({52000, 52000})
        ->Args({60000, 60000})
        ->Args({3000, 26000})
        ->Args({26000, 3000})
        ->Args({500, 52000})
        // The top levels of the largest product trees, beside BM_GmpMultiply.
        ->Args({100000, 100000})
        ->Args({1000000, 1000000})
        ->Args({10000000, 10000000})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("BM_ToDecimalString/" + name).c_str(),
        [variant](benchmark::State& state) { ToDecimalString(state, variant); })
        ->Arg(10000)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_GmpMultiply", GmpMultiply)
      ->Arg(100000)
      ->Arg(1000000)
      ->Arg(10000000)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
