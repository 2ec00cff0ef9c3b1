// SPDX-License-Identifier: MIT
// The element array: growing, copying, moving and swapping, and arrays of
// every size living side by side.
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "IntegerTestSupport.h"

namespace {

// Lengths around the places where an array's storage changes hands: the
// elements held inside the object (20), pooled regions, and arrays with a
// mapping of their own (above 8 MiB); 512 was once the edge of a small-block
// heap and stays as one more length inside the regions.
const std::size_t kLengths[] = {0, 1, 19, 20, 21, 511, 512, 513, 5000, 300000, 1100000};

void Fill(TDigits& digits, std::size_t length, Int64 salt) {
  digits.SetLength(length);
  for (std::size_t i = 0; i < length; ++i) digits[i] = salt + static_cast<Int64>(i);
}

::testing::AssertionResult HasFill(const TDigits& digits, std::size_t length, Int64 salt) {
  if (digits.Length() != length) {
    return ::testing::AssertionFailure() << "length " << digits.Length() << ", expected " << length;
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (digits[i] != salt + static_cast<Int64>(i)) {
      return ::testing::AssertionFailure() << "element " << i << " is " << digits[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// The address space that the process has mapped, in KiB.
long MappedKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stol(line.substr(7));
  }
  return 0;
}

using TDigitsSetLengthTest = TKernelVariantTest;
using TDigitsCopyFromTest = TKernelVariantTest;
using TDigitsMoveTest = TKernelVariantTest;
using TDigitsZerosTest = TKernelVariantTest;
using TDigitsMemoryTest = TKernelVariantTest;

}  // namespace

TEST_F(TDigitsSetLengthTest, KeepsElementsAndFillsNewOnesWithZero) {
  for (std::size_t first : kLengths) {
    for (std::size_t second : {std::size_t{3}, std::size_t{25}, std::size_t{700}}) {
      SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
      TDigits digits;
      Fill(digits, first, 1);
      // Shrinking and growing again must not bring old elements back.
      digits.SetLength(second);
      const std::size_t kept = std::min(first, second);
      digits.SetLength(second + 30);
      ASSERT_EQ(digits.Length(), second + 30);
      for (std::size_t i = 0; i < second + 30; ++i) {
        ASSERT_EQ(digits[i], i < kept ? 1 + static_cast<Int64>(i) : 0) << "element " << i;
      }
    }
  }
}

TEST_F(TDigitsCopyFromTest, CopiesIntoArraysOfEveryLength) {
  for (std::size_t target : kLengths) {
    for (std::size_t source : kLengths) {
      SCOPED_TRACE(std::to_string(source) + " into " + std::to_string(target));
      TDigits from;
      TDigits to;
      Fill(from, source, 7);
      Fill(to, target, 900);
      to.CopyFrom(from.Data(), from.Length());
      EXPECT_TRUE(HasFill(to, source, 7));
      EXPECT_TRUE(HasFill(from, source, 7));
    }
  }
}

// An array that cannot grow keeps what it held: an integer whose Add takes
// on its operand's elements (SubtractMagnitudes when self is the smaller)
// must stay a whole integer when memory runs out. A count beyond the
// address space fails at once, before any element is read.
TEST_F(TDigitsCopyFromTest, KeepsItsElementsWhenNoMemoryIsLeft) {
  constexpr std::size_t kBeyondMemory = std::numeric_limits<std::size_t>::max() / sizeof(Int64);
  const Int64 source = 3;
  for (std::size_t target : kLengths) {
    SCOPED_TRACE(std::to_string(target) + " elements");
    TDigits to;
    Fill(to, target, 900);
    EXPECT_THROW(to.CopyFrom(&source, kBeyondMemory), std::bad_alloc);
    EXPECT_TRUE(HasFill(to, target, 900)) << "after CopyFrom";
    EXPECT_THROW(to.SetLength(kBeyondMemory), std::bad_alloc);
    EXPECT_TRUE(HasFill(to, target, 900)) << "after SetLength";
  }
}

TEST_F(TDigitsMoveTest, MovesAndSwapsKeepEveryElement) {
  for (std::size_t first : kLengths) {
    for (std::size_t second : kLengths) {
      SCOPED_TRACE(std::to_string(first) + " and " + std::to_string(second));
      TDigits a;
      TDigits b;
      Fill(a, first, 10);
      Fill(b, second, 5000);
      a.Swap(b);
      EXPECT_TRUE(HasFill(a, second, 5000));
      EXPECT_TRUE(HasFill(b, first, 10));

      TDigits moved(std::move(a));
      EXPECT_TRUE(HasFill(moved, second, 5000));
      b = std::move(moved);
      EXPECT_TRUE(HasFill(b, second, 5000));
      // A moved-from array can be used again.
      Fill(moved, first, 3);
      EXPECT_TRUE(HasFill(moved, first, 3));
      TDigits& same = b;
      b = std::move(same);
      EXPECT_TRUE(HasFill(b, second, 5000));
    }
  }
}

TEST_F(TDigitsZerosTest, GivesZeroElements) {
  for (std::size_t length : kLengths) {
    SCOPED_TRACE(length);
    TDigits zeros = TDigits::Zeros(length);
    ASSERT_EQ(zeros.Length(), length);
    for (std::size_t i = 0; i < length; ++i) ASSERT_EQ(zeros[i], 0) << "element " << i;
  }
}

TEST_F(TDigitsMemoryTest, ManyLiveArraysKeepTheirOwnElements) {
  // Some 70 MB at once, more than one region of pooled arrays holds; half
  // of them are released and the gaps refilled while the rest live on.
  std::vector<TDigits> arrays(40);
  std::vector<std::size_t> lengths(arrays.size());
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    lengths[i] = kLengths[i % std::size(kLengths)] + (i % 3 == 0 ? 200000 : 0);
    Fill(arrays[i], lengths[i], static_cast<Int64>(i) << 32);
  }
  for (std::size_t i = 0; i < arrays.size(); i += 2) arrays[i] = TDigits();
  for (std::size_t i = 0; i < arrays.size(); i += 2) {
    lengths[i] = lengths[(i + 5) % arrays.size()];
    Fill(arrays[i], lengths[i], static_cast<Int64>(i) << 32);
  }
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(HasFill(arrays[i], lengths[i], static_cast<Int64>(i) << 32));
  }
}

// Regions double in size as the arrays grow. A region left empty by the last
// run stays current; when the next array is too large for it, it must go back
// like any other free region, not stay mapped unused for the rest of the
// process.
TEST_F(TDigitsMemoryTest, GivesBackAnEmptyRegionThatAnArrayOutgrew) {
  // 2.4 MB in a region of 4 MiB, then 4.8 MB, which needs a new one of 8 MiB.
  { const TDigits first = TDigits::Zeros(300000); }
  const long before = MappedKiB();
  { const TDigits second = TDigits::Zeros(600000); }
  // The 8 MiB region stays for the next arrays; the empty 4 MiB one is gone.
  EXPECT_LE(MappedKiB() - before, 4 * 1024 + 1024);
}
