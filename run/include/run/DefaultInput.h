// SPDX-License-Identifier: MIT
// The D that a run starts from when nobody has typed one yet.
#pragma once

namespace run_texts {
// The text that the window's input field holds at start, and pell's D
// without a TEXT: a period of 2672 terms and an x of 1368 digits.
inline constexpr char kDefaultInput[] = "1018879";
}  // namespace run_texts
