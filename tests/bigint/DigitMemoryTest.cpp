// SPDX-License-Identifier: MIT
// The digit memory's own regions under AddressSanitizer: what is no array
// is poisoned, so a stray access into a region is reported where it happens.
// Every array and integer it hands out is counted until released. And where
// no mapping is left, it calls the new-handler as operator new does.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "KernelVariantTest.h"
#include "bigint/LiveArrays.h"
#include "bigint/UBigInteger.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Element counts beyond what an integer holds inside itself. 100 elements
// end inside a cache line, 96 exactly at one, where only the red zone
// stands between the array and the next.
constexpr std::size_t kUnaligned = 100;
constexpr std::size_t kAligned = 96;

// A volatile access, so that the compiler keeps it.
void Write(Int64* element) {
  *static_cast<volatile Int64*>(element) = 1;
}
Int64 Read(const Int64* element) {
  return *static_cast<const volatile Int64*>(element);
}

using DigitMemoryTest = TKernelVariantTest;

TEST_F(DigitMemoryTest, ReportsAnAccessOutsideItsArraysUnderAddressSanitizer) {
  if (!kAddressSanitizer) GTEST_SKIP() << "poisoning needs AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TDigits digits = TDigits::Unset(kUnaligned);
        Write(digits.Data() + kUnaligned);
      },
      "use-after-poison")
      << "the rest of the array's last cache line";
  EXPECT_DEATH(
      {
        TDigits first = TDigits::Unset(kAligned);
        TDigits next = TDigits::Unset(kAligned);
        Write(first.Data() + kAligned);
      },
      "use-after-poison")
      << "the red zone before the next array";
  EXPECT_DEATH(
      {
        TDigits digits = TDigits::Unset(kAligned);
        Write(digits.Data() + 4096);
      },
      "use-after-poison")
      << "the region's free space";
  EXPECT_DEATH(
      {
        auto digits = std::make_unique<TDigits>(TDigits::Unset(kAligned));
        const Int64* released = digits->Data();
        digits.reset();
        Read(released);
      },
      "use-after-poison")
      << "a released array";
}

TEST_F(DigitMemoryTest, CountsEveryArrayAndIntegerUntilReleased) {
  const std::size_t before = digit_memory::LiveArrays();
  {
    TDigits inside;
    inside.SetLength(20);
    EXPECT_EQ(digit_memory::LiveArrays(), before) << "20 elements live inside the integer";
    TDigits digits = TDigits::Unset(kUnaligned);
    digits.SetLength(10 * kUnaligned);
    EXPECT_EQ(digit_memory::LiveArrays(), before + 1) << "grown: the old array released";
    auto integer = std::make_unique<TInteger>();
    EXPECT_EQ(digit_memory::LiveArrays(), before + 2);
    integer->Digits.SetLength(kAligned);
    EXPECT_EQ(digit_memory::LiveArrays(), before + 3);
  }
  EXPECT_EQ(digit_memory::LiveArrays(), before);
}

// The last array handed out is taken back at once, so that a temporary made
// and released over and over takes the same room; an earlier one waits for
// its region to empty.
TEST_F(DigitMemoryTest, TakesBackTheLastArrayAtOnce) {
  const TDigits kept = TDigits::Unset(kAligned);
  const Int64* last = nullptr;
  {
    const TDigits temporary = TDigits::Unset(kAligned);
    last = temporary.Data();
  }
  const TDigits next = TDigits::Unset(kAligned);
  EXPECT_EQ(next.Data(), last) << "the released last array's room";
  const Int64* earlier = kept.Data();
  EXPECT_NE(next.Data(), earlier);
}

// What a large run builds and frees: 64 arrays of 100,000 elements, 51 MB
// in several regions of the largest size.
void RunOfArrays() {
  std::vector<TDigits> arrays;
  arrays.reserve(64);
  for (int i = 0; i < 64; ++i) arrays.push_back(TDigits::Unset(100000));
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// After a run the regions go back but the one kept for small arrays, in
// the window and in pell alike.
TEST_F(DigitMemoryTest, GivesItsRegionsBackAfterARun) {
  RunOfArrays();
  EXPECT_LE(digit_memory::MappedRegionBytes(), 32 * kMiB) << "given back after a run";
  RunOfArrays();
  EXPECT_LE(digit_memory::MappedRegionBytes(), 32 * kMiB) << "given back after the next run";
}

// An array of its own mapping, 16 MB, and what stands in for the reserve
// that a program holds for its reports: a mapping larger than the array's.
constexpr std::size_t kLargeArrayElements = 2'000'000;
constexpr std::size_t kReserveBytes = 64 * kMiB;

void* reserve = nullptr;
int handlerCalls = 0;

// Gives the reserve back, or, with none left, throws as operator new's
// handler does.
void FreeReserve() {
  ++handlerCalls;
  if (reserve == nullptr) throw std::bad_alloc();
  munmap(reserve, kReserveBytes);
  reserve = nullptr;
}

// Limits the address space to what the process has mapped now and a little
// more, far less than the array needs, and allocates it: "mapped", with the
// number of calls of the new-handler, or "no memory". In a child process.
void AllocateUnderATightLimit(std::new_handler handler) {
  reserve = mmap(nullptr, kReserveBytes, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserve == MAP_FAILED) std::_Exit(2);
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 4 * kMiB;
  const rlimit tight = {limit, limit};
  if (pages == 0 || setrlimit(RLIMIT_AS, &tight) != 0) std::_Exit(2);
  std::set_new_handler(handler);
  try {
    TDigits digits = TDigits::Unset(kLargeArrayElements);
    Write(digits.Data() + kLargeArrayElements - 1);
    (void)std::fprintf(stderr, "mapped after %d calls of the new-handler\n", handlerCalls);
  } catch (const std::bad_alloc&) {
    (void)std::fprintf(stderr, "no memory after %d calls of the new-handler\n", handlerCalls);
  }
  std::_Exit(0);
}

TEST_F(DigitMemoryTest, CallsTheNewHandlerWhenNoMappingIsLeft) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AllocateUnderATightLimit(FreeReserve), ::testing::ExitedWithCode(0),
              "mapped after 1 calls")
      << "the handler gave the reserve back, and the mapping was tried again";
  EXPECT_EXIT(AllocateUnderATightLimit(nullptr), ::testing::ExitedWithCode(0),
              "no memory after 0 calls")
      << "without a handler the digit memory throws std::bad_alloc";
}

}  // namespace
