// SPDX-License-Identifier: MIT
// Every test of the integers runs on one variant of the element loops:
// PELL_TEST_KERNELS=x86-64, avx2 or avx512 in the environment chooses it
// (CTest runs the tests once per variant, the variant at the end of each
// test's name). Without it the tests run on the variant that dispatch chooses.
//
// The fixture of every test here is TKernelVariantTest (under the name of
// its suite: using TIntegerAddTest = TKernelVariantTest). Its SetUp chooses
// the variant, or skips the test where the processor lacks it, so that CTest
// reports each such test skipped, not passed. A test with another fixture
// fails the run.
#pragma once

#include <gtest/gtest.h>

class TKernelVariantTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
