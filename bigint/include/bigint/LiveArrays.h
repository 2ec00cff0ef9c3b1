// SPDX-License-Identifier: MIT
// What the digit memory still holds: for the tests that check that a
// calculation gives back everything it took, successful or failed.
#pragma once

#include <cstddef>

// The element arrays and the integers made with new that are not released.
// No integer outlives a calculation, so after one it is 0.
std::size_t LiveDigitArrays() noexcept;
