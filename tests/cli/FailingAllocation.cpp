// SPDX-License-Identifier: MIT
// A library to preload (LD_PRELOAD) into an unchanged pell that makes its
// allocations fail on purpose: malloc, calloc and realloc, every form of
// operator new, and mmap, which the digit memory maps its regions with.
// Allocations are counted from 1 in the order they are tried, all of them
// together; an operator new counts once, not once more for the malloc it
// makes.
//
//   PELL_FAIL_ALLOCATION=N   the N-th allocation fails (unset or 0: none fails)
//   PELL_FAIL_ONWARD=1       and so does every one after it
//   PELL_ALLOCATION_COUNT=F  at exit, the numbers of allocations tried and failed go into file F
//
// Once the program begins to exit, nothing fails or counts any more.
//
// A failing operator new behaves as the library's own does when malloc finds
// no memory: it calls the new handler, if one is installed, and tries again,
// or throws std::bad_alloc. A failing malloc, calloc or realloc returns null
// with ENOMEM (realloc leaving the block as it was), a failing mmap
// MAP_FAILED with ENOMEM. Failing malloc too is what memory that stays
// exhausted looks like: the C++ library's exceptions, the memory reserve
// refilled before a run, the C library's own buffers all find none.
//
// What counts is what goes through the symbols: the C library's own
// allocations inside it (the loader's early ones, malloc's mappings) do not.
// The C library's aligned forms (aligned_alloc, posix_memalign) are left
// alone; the aligned operator new counts and then takes one of them.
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

// The C library's allocator under the symbols that this library takes over:
// its own names for them, which glibc exports for this.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* block, std::size_t bytes);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

struct Settings {
  std::uint64_t failingAllocation = 0;
  bool failOnward = false;
  const char* countFile = nullptr;
};

std::uint64_t tried = 0;
std::uint64_t failed = 0;
// Set once the program's exit has begun: from then on nothing fails and
// nothing counts. What runs at exit is not the program's own work: a pell
// built for gcov writes its counts there, with fopen and malloc.
bool exiting = false;

std::uint64_t ReadNumber(const char* text) {
  std::uint64_t value = 0;
  if (text != nullptr) std::from_chars(text, text + std::strlen(text), value);
  return value;
}

// Read at the first allocation, which comes before this library's own
// initialization (the loader and the C++ library allocate first). Reading
// allocates nothing, so it cannot come back here.
const Settings& Read() {
  static const Settings settings{
      .failingAllocation = ReadNumber(std::getenv("PELL_FAIL_ALLOCATION")),
      .failOnward = ReadNumber(std::getenv("PELL_FAIL_ONWARD")) != 0,
      .countFile = std::getenv("PELL_ALLOCATION_COUNT"),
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
  if (exiting) return false;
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
  if (alignment <= alignof(std::max_align_t)) return __libc_malloc(bytes);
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

void* Refused() {
  errno = ENOMEM;
  return nullptr;
}

// The program's main, run by the C library's start below.
using TMain = int (*)(int, char**, char**);
TMain programMain = nullptr;

void StopFailing() {
  exiting = true;
}

// Registered first thing in main, StopFailing runs before every exit handler
// registered earlier: the C library's own, which runs the destructors of the
// program and its libraries, gcov's among them.
int MainThatStopsFailingAtExit(int argc, char** argv, char** environment) {
  // Should the C library find no memory to register it, allocations simply
  // go on failing at exit.
  static_cast<void>(std::atexit(StopFailing));
  return programMain(argc, argv, environment);
}

}  // namespace

// The C library's start of the program, with main wrapped.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name
extern "C" int __libc_start_main(TMain main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtldFini)(), void* stackEnd) {
  using TStart = int (*)(TMain, int, char**, void (*)(), void (*)(), void (*)(), void*);
  programMain = main;
  auto* const start = reinterpret_cast<TStart>(dlsym(RTLD_NEXT, "__libc_start_main"));
  return start(MainThatStopsFailingAtExit, argc, argv, init, fini, rtldFini, stackEnd);
}

extern "C" void* malloc(std::size_t bytes) {
  return Fails() ? Refused() : __libc_malloc(bytes);
}

extern "C" void* calloc(std::size_t count, std::size_t bytes) {
  return Fails() ? Refused() : __libc_calloc(count, bytes);
}

// realloc(block, 0) frees the block: no allocation to fail.
extern "C" void* realloc(void* block, std::size_t bytes) {
  if (bytes == 0 && block != nullptr) return __libc_realloc(block, bytes);
  return Fails() ? Refused() : __libc_realloc(block, bytes);
}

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

// The C library's mmap under its other name, which this library leaves
// alone (pell maps through mmap).
extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int descriptor,
                      off_t offset) {
  if (Fails()) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return mmap64(address, length, protection, flags, descriptor, offset);
}
