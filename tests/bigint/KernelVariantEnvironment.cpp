// SPDX-License-Identifier: MIT
// Runs every test of the integers on one variant of the element loops:
// PELL_TEST_KERNELS=x86-64, avx2 or avx512 in the environment chooses it
// (CTest runs the tests once per variant, the variant in each test's name).
// Without it the tests run on the variant that dispatch chooses. A variant
// that this processor lacks skips every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "bigint/KernelVariants.h"

namespace {

constexpr char kVariableName[] = "PELL_TEST_KERNELS";

// The variant that the environment asks for, if any.
std::optional<TKernelVariant> RequestedVariant() {
  const char* text = std::getenv(kVariableName);
  if (text == nullptr || *text == '\0') return std::nullopt;
  for (const TKernelVariant variant : kernel_variants::All()) {
    if (std::string_view(text) == kernel_variants::Name(variant)) return variant;
  }
  return std::nullopt;
}

class TKernelVariantEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* text = std::getenv(kVariableName);
    if (text == nullptr || *text == '\0') return;
    const std::optional<TKernelVariant> variant = RequestedVariant();
    ASSERT_TRUE(variant.has_value()) << kVariableName << "=" << text << " names no variant";
    if (!kernel_variants::Use(*variant)) {
      GTEST_SKIP() << "this processor does not run the variant " << text;
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TKernelVariantEnvironment);

}  // namespace

TEST(TIntegerKernelVariantTest, RunsTheVariantOfItsName) {
  const std::optional<TKernelVariant> variant = RequestedVariant();
  const TKernelVariant expected = variant ? *variant : kernel_variants::Widest();
  EXPECT_EQ(kernel_variants::Active(), expected)
      << "running " << kernel_variants::Name(kernel_variants::Active()) << ", expected "
      << kernel_variants::Name(expected);
}

TEST(TIntegerKernelVariantTest, DispatchChoosesTheWidestSupportedVariant) {
  // The plain variant runs everywhere; each wider one needs the narrower ones.
  EXPECT_TRUE(kernel_variants::Supported(TKernelVariant::X86_64));
  if (kernel_variants::Supported(TKernelVariant::Avx512)) {
    EXPECT_TRUE(kernel_variants::Supported(TKernelVariant::Avx2));
    EXPECT_EQ(kernel_variants::Widest(), TKernelVariant::Avx512);
  } else if (kernel_variants::Supported(TKernelVariant::Avx2)) {
    EXPECT_EQ(kernel_variants::Widest(), TKernelVariant::Avx2);
  } else {
    EXPECT_EQ(kernel_variants::Widest(), TKernelVariant::X86_64);
  }
}
