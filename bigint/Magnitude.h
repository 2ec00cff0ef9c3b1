// SPDX-License-Identifier: MIT
// |value| of a 64-bit value (internal to bigint/).
#pragma once

#include <cstdint>

#include "platform/Types.h"

// Exact for every Int64: the magnitude of INT64_MIN, 2^63, has no signed form,
// so it is formed unsigned.
inline std::uint64_t Magnitude(Int64 value) {
  return value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}
