// SPDX-License-Identifier: MIT
// Room for telling that memory ran out.
//
// Exhausted memory is std::bad_alloc, and throwing it takes memory too: the
// C++ library asks malloc for the exception and else takes it from an
// emergency pool, which it fails to make at start under a tight limit on the
// address space. Then the first failing allocation ends the program with
// std::terminate. So a few blocks are held back from malloc: each time the
// heap finds no memory, one of them is freed before std::bad_alloc is
// thrown, and the exception, its message and the small allocations of a
// failed run's report fit into it.
#pragma once

namespace memory_reserve {

// What the program does when memory runs out and no block is left: end
// without memory, by writing a fixed message and calling _exit, say; or
// give up the new handler (std::set_new_handler(nullptr)) and return, so
// that the allocation throws std::bad_alloc of its own.
using TLastResort = void (*)() noexcept;

// Takes the blocks that are not held (all of them the first time) and makes
// the new handler free them. A run begins with this, so that a failure in it
// can be told. False when not a single block is held: the heap has no
// memory at all, and what would need it should not begin.
bool Hold(TLastResort lastResort) noexcept;

}  // namespace memory_reserve
