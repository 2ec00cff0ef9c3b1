// SPDX-License-Identifier: MIT
// What the digit memory still holds: for the tests that check that a
// calculation gives back everything it took, successful or failed.
#pragma once

#include <cstddef>

namespace digit_memory {

// The element arrays and the integers made with new that are not released.
// No integer outlives a calculation, so after one it is 0.
std::size_t LiveArrays() noexcept;

// The bytes of the regions that the digit memory has mapped now, free ones
// included; arrays too large for a region are mapped on their own and left out.
std::size_t MappedRegionBytes() noexcept;

}  // namespace digit_memory
