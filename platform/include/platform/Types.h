// SPDX-License-Identifier: MIT
// The machine types that the arithmetic is written in.
#pragma once

#include <cstdint>

using Int64 = std::int64_t;
using Integer = std::int32_t;
using Boolean = bool;
