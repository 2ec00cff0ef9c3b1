// SPDX-License-Identifier: MIT
// Chooses the variant of the element loops for each test (see
// KernelVariantTest.h), and checks the choice itself.
//
// PELL_TEST_LACKS=avx512 (or another variant's name) makes the tests treat
// the variant as one that the processor lacks: only to see on a processor
// that has it that its tests are reported skipped.
#include "KernelVariantTest.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bigint/KernelVariants.h"

namespace {

constexpr char kVariableName[] = "PELL_TEST_KERNELS";
constexpr char kLacksName[] = "PELL_TEST_LACKS";

std::string_view Variable(const char* name) {
  const char* text = std::getenv(name);
  return text != nullptr ? text : "";
}

std::optional<TKernelVariant> VariantNamed(std::string_view name) {
  for (const TKernelVariant variant : kernel_variants::All()) {
    if (name == kernel_variants::Name(variant)) return variant;
  }
  return std::nullopt;
}

// The variant that the environment asks for, if any.
std::optional<TKernelVariant> RequestedVariant() {
  return VariantNamed(Variable(kVariableName));
}

bool RunsHere(TKernelVariant variant) {
  return kernel_variants::Supported(variant) &&
         Variable(kLacksName) != kernel_variants::Name(variant);
}

// Whether the running test went through TKernelVariantTest::SetUp, and the
// tests that did not: they would pass under the name of a variant that never ran.
bool variantChosen = false;
std::vector<std::string> testsWithoutVariant;

class TVariantChoiceListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { variantChosen = false; }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (!variantChosen) {
      testsWithoutVariant.push_back(std::string(test.test_suite_name()) + "." + test.name());
    }
  }
};

class TVariantChoiceCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TVariantChoiceListener);
  }
  void TearDown() override {
    for (const std::string& name : testsWithoutVariant) {
      ADD_FAILURE() << name << " does not derive its fixture from TKernelVariantTest";
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kVariantChoiceCheck =
    ::testing::AddGlobalTestEnvironment(new TVariantChoiceCheck);

}  // namespace

void TKernelVariantTest::SetUp() {
  variantChosen = true;
  const std::string_view name = Variable(kVariableName);
  if (name.empty()) return;
  const std::optional<TKernelVariant> variant = VariantNamed(name);
  ASSERT_TRUE(variant.has_value()) << kVariableName << "=" << name << " names no variant";
  if (!RunsHere(*variant)) GTEST_SKIP() << "this processor does not run the variant " << name;
  ASSERT_TRUE(kernel_variants::Use(*variant));
}

namespace {

using TIntegerKernelVariantTest = TKernelVariantTest;

}  // namespace

TEST_F(TIntegerKernelVariantTest, RunsTheVariantOfItsName) {
  const std::optional<TKernelVariant> variant = RequestedVariant();
  const TKernelVariant expected = variant ? *variant : kernel_variants::Widest();
  EXPECT_EQ(kernel_variants::Active(), expected)
      << "running " << kernel_variants::Name(kernel_variants::Active()) << ", expected "
      << kernel_variants::Name(expected);
}

TEST_F(TIntegerKernelVariantTest, DispatchChoosesTheWidestSupportedVariant) {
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
