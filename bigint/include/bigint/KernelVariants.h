// SPDX-License-Identifier: MIT
// The instruction sets that TInteger's element loops are built for. At the
// first operation the widest one that the processor runs is chosen; tests and
// benchmarks can choose another, so that each is measured and checked.
#pragma once

#include <span>

enum class TKernelVariant {
  // Plain x86-64 (SSE2), what every processor of the architecture runs.
  X86_64,
  // AVX2, 256 bits.
  Avx2,
  // AVX-512 (F, BW, DQ and VL), 512 bits.
  Avx512,
};

namespace kernel_variants {

// Every variant, plainest first.
std::span<const TKernelVariant> All();

// "x86-64", "avx2" or "avx512".
const char* Name(TKernelVariant variant);

// Whether this processor (and its operating system) runs the variant.
bool Supported(TKernelVariant variant);

// The widest supported variant: the one chosen unless Use chose another.
TKernelVariant Widest();

// The variant whose loops the operations run.
TKernelVariant Active();

// For tests and benchmarks: run variant's loops from now on. Returns false
// and changes nothing when the processor does not support it. Not
// thread-safe, like the integers themselves.
bool Use(TKernelVariant variant);

}  // namespace kernel_variants
