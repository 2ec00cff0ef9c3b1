// SPDX-License-Identifier: MIT
// The choice among the tables of element loops: the widest that the
// processor runs, unless a test or a benchmark chose another.
#include <algorithm>
#include <span>

#include "Kernels.h"

namespace kernels {

namespace {

const TKernelTable& TableOf(TKernelVariant variant) {
  switch (variant) {
    case TKernelVariant::Avx512:
      return kAvx512Kernels;
    case TKernelVariant::Avx2:
      return kAvx2Kernels;
    case TKernelVariant::X86_64:
      break;
  }
  return kX86_64Kernels;
}

const TKernelTable*& Chosen() {
  static const TKernelTable* table = &TableOf(kernel_variants::Widest());
  return table;
}

}  // namespace

const TKernelTable& Active() {
  return *Chosen();
}

}  // namespace kernels

namespace kernel_variants {

std::span<const TKernelVariant> All() {
  static constexpr TKernelVariant kVariants[] = {TKernelVariant::X86_64, TKernelVariant::Avx2,
                                                 TKernelVariant::Avx512};
  return kVariants;
}

const char* Name(TKernelVariant variant) {
  switch (variant) {
    case TKernelVariant::Avx512:
      return "avx512";
    case TKernelVariant::Avx2:
      return "avx2";
    case TKernelVariant::X86_64:
      break;
  }
  return "x86-64";
}

bool Supported(TKernelVariant variant) {
  // The processor's and the operating system's support, as libgcc reads it
  // (the latter from XGETBV: registers the system does not save are no support).
  __builtin_cpu_init();
  switch (variant) {
    case TKernelVariant::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    case TKernelVariant::Avx2:
      return __builtin_cpu_supports("avx2");
    case TKernelVariant::X86_64:
      break;
  }
  return true;
}

TKernelVariant Widest() {
  const std::span<const TKernelVariant> variants = All();
  const auto widest = std::find_if(variants.rbegin(), variants.rend(), Supported);
  return widest != variants.rend() ? *widest : TKernelVariant::X86_64;
}

TKernelVariant Active() {
  return kernels::Active().variant;
}

bool Use(TKernelVariant variant) {
  if (!Supported(variant)) return false;
  kernels::Chosen() = &kernels::TableOf(variant);
  return true;
}

}  // namespace kernel_variants
