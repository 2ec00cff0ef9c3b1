// SPDX-License-Identifier: MIT
// Memory for TInteger objects and their element arrays.
//
// The Pell solver keeps every convergent: up to some 900 MB of elements built
// in one run, one array after the other. Taken from fresh 4 KiB pages, most of
// that run's time goes to page faults. So arrays are carved one after the
// other from regions that ask the kernel for transparent huge pages (2 MiB
// each). The first region is one huge page and each new one twice as large, up to
// 32 MiB: a small run maps little address space, which batch systems limit,
// and a large one few regions. A region is reused once every array in it is
// released, which happens at the latest when a calculation ends. A few freed
// regions stay mapped while arrays are left; once none is, only the last
// region does.
//
// Thread-safe: one lock guards the regions, for the pieces of a long
// product that run side by side.
#pragma once

#include <cstddef>

#include "platform/Types.h"

namespace digit_memory {

// Room for count elements, uninitialized. Exhausted memory raises std::bad_alloc.
Int64* Allocate(std::size_t count);

// Gives back what Allocate(count) returned, with the same count.
void Release(Int64* elements, std::size_t count) noexcept;

}  // namespace digit_memory
