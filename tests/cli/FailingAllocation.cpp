// SPDX-License-Identifier: MIT
// A library to preload (LD_PRELOAD) into an unchanged pell that makes its
// allocations fail on purpose: every form of operator new, and mmap, which the
// digit memory maps its regions with. Allocations are counted from 1 in the
// order they are tried, new and mmap together.
//
//   PELL_FAIL_ALLOCATION=N   the N-th allocation fails (unset or 0: none fails)
//   PELL_FAIL_ONWARD=1       and so does every one after it
//   PELL_ALLOCATION_COUNT=F  at exit, the numbers of allocations tried and failed go into file F
//
// A failing operator new behaves as the library's own does when malloc finds
// no memory: it calls the new handler, if one is installed, and tries again,
// or throws std::bad_alloc. A failing mmap returns MAP_FAILED with ENOMEM.
// The C library's own mappings (the loader's, malloc's) do not go through
// the mmap symbol, so only the program's calls count.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using MapFunction = void* (*)(void*, std::size_t, int, int, int, off_t);

struct Settings {
  std::uint64_t failingAllocation = 0;
  bool failOnward = false;
  const char* countFile = nullptr;
  MapFunction systemMap = nullptr;
};

std::uint64_t tried = 0;
std::uint64_t failed = 0;

std::uint64_t ReadNumber(const char* text) {
  std::uint64_t value = 0;
  if (text != nullptr) std::from_chars(text, text + std::strlen(text), value);
  return value;
}

// Read at the first allocation, which may come before this library's own
// initialization (the C++ library allocates in its own).
const Settings& Read() {
  static const Settings settings{
      .failingAllocation = ReadNumber(std::getenv("PELL_FAIL_ALLOCATION")),
      .failOnward = ReadNumber(std::getenv("PELL_FAIL_ONWARD")) != 0,
      .countFile = std::getenv("PELL_ALLOCATION_COUNT"),
      .systemMap = reinterpret_cast<MapFunction>(dlsym(RTLD_NEXT, "mmap")),
  };
  return settings;
}

__attribute__((destructor)) void WriteCount() {
  const char* countFile = Read().countFile;
  if (countFile == nullptr) return;
  const int file = open(countFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  // Two numbers of at most 20 digits, a space and a line break.
  char digits[48];
  char* const afterTried = std::to_chars(digits, digits + 20, tried).ptr;
  *afterTried = ' ';
  char* const afterFailed = std::to_chars(afterTried + 1, afterTried + 21, failed).ptr;
  *afterFailed = '\n';
  char* const end = afterFailed + 1;
  const auto length = static_cast<std::size_t>(end - digits);
  if (write(file, digits, length) != static_cast<ssize_t>(length)) std::abort();
  close(file);
}

// Counts one allocation and says whether it is to fail.
bool Fails() {
  const Settings& settings = Read();
  ++tried;
  if (settings.failingAllocation == 0) return false;
  const bool fails = tried == settings.failingAllocation ||
                     (settings.failOnward && tried > settings.failingAllocation);
  if (fails) ++failed;
  return fails;
}

void* Attempt(std::size_t bytes, std::size_t alignment) {
  if (Fails()) return nullptr;
  if (bytes == 0) bytes = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(bytes);
  return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void* Allocate(std::size_t bytes, std::size_t alignment) {
  for (;;) {
    if (void* block = Attempt(bytes, alignment)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t bytes, std::size_t alignment) noexcept {
  try {
    return Allocate(bytes, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::size_t Alignment(std::align_val_t alignment) {
  return static_cast<std::size_t>(alignment);
}

constexpr std::size_t kDefault = alignof(std::max_align_t);

}  // namespace

// Every replaceable form: plain and array, throwing and nothrow, each also aligned.
void* operator new(std::size_t bytes) {
  return Allocate(bytes, kDefault);
}
void* operator new[](std::size_t bytes) {
  return Allocate(bytes, kDefault);
}
// NOLINTBEGIN(readability-named-parameter): the replaceable forms take tags
// and sizes that only choose the overload.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return AllocateOrNull(bytes, kDefault);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return AllocateOrNull(bytes, kDefault);
}
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  return Allocate(bytes, Alignment(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
  return Allocate(bytes, Alignment(alignment));
}
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(bytes, Alignment(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return AllocateOrNull(bytes, Alignment(alignment));
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
// NOLINTEND(readability-named-parameter)

extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int descriptor,
                      off_t offset) {
  if (Fails()) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return Read().systemMap(address, length, protection, flags, descriptor, offset);
}
