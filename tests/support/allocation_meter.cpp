/*
 * Counts every heap block the process takes and gives back in three process-wide atomics: bytes
 * held, the highest level held and the largest single request. AllocationMeter reads these
 * relative to the level held when it started. Under AddressSanitizer the counts come from the
 * sanitizer's malloc and free hooks. Otherwise this file defines the C allocation functions
 * itself; each forwards to the C library's internal function and counts the usable size of the
 * block it returns or frees. Each meter's constructor resets the shared peak and largest request.
 */
#include "support/allocation_meter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

// Signed because, under the sanitizer, freeing blocks allocated before the hooks went in subtracts
// bytes that were never added, which can take the level below 0.
std::atomic<std::int64_t> sHeld{0};
std::atomic<std::int64_t> sPeak{0};
std::atomic<std::size_t> sLargestRequest{0};

// bytes is what the block takes, requested what the caller asked for.
void CountAllocation(std::size_t bytes, std::size_t requested)
{
  std::size_t largest = sLargestRequest.load();
  // A failed exchange reloads largest with the value another thread stored. The loop ends once
  // requested is no larger or the store succeeds, and a spurious weak failure just retries.
  while (requested > largest && !sLargestRequest.compare_exchange_weak(largest, requested)) {
  }
  // fetch_add returns the level before this block, so bytes is added again: 100 held plus a
  // 48-byte block gives held = 148, which the peak loop then compares.
  const std::int64_t held = sHeld.fetch_add(static_cast<std::int64_t>(bytes)) + static_cast<std::int64_t>(bytes);
  std::int64_t peak = sPeak.load();
  while (held > peak && !sPeak.compare_exchange_weak(peak, held)) {
  }
}

void CountRelease(std::size_t bytes)
{
  sHeld.fetch_sub(static_cast<std::int64_t>(bytes));
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's allocator interface; GCC ships the library functions
// without their header.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
    void (*freeHook)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* pointer);
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace {

void OnAllocation(const volatile void*, std::size_t size)
{
  // The hook reports only the requested size, so that size counts both as bytes held and as the
  // request.
  CountAllocation(size, size);
}

void OnRelease(const volatile void* pointer)
{
  // Only blocks the sanitizer reports as its own are measured, and a null pointer is never asked
  // about.
  if (pointer != nullptr && __sanitizer_get_ownership(pointer)) {
    CountRelease(__sanitizer_get_allocated_size(pointer));
  }
}

// The hooks go in once, the first time a meter starts; allocations before
// that are not counted, which only shifts the level every meter starts at.
void InstallHooks()
{
  // A function-local static runs the installation once, thread-safely, however many meters are
  // built.
  static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
  (void)installed;
}

}  // namespace

#else

#include <malloc.h>

// The C library's own allocator, which the wrappers below count around.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

void* Counted(void* pointer, std::size_t requested)
{
  if (pointer != nullptr) {
    // The usable size can exceed requested, and free subtracts the same usable size. A null
    // result, a failed allocation, adds nothing.
    CountAllocation(malloc_usable_size(pointer), requested);
  }
  return pointer;
}

void InstallHooks()
{
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
  return Counted(__libc_malloc(size), size);
}

void free(void* pointer)
{
  if (pointer != nullptr) {
    CountRelease(malloc_usable_size(pointer));
  }
  __libc_free(pointer);
}

void* calloc(std::size_t count, std::size_t size)
{
  return Counted(__libc_calloc(count, size), count * size);
}

void* realloc(void* pointer, std::size_t size)
{
  // The old block's size is read first, because a successful realloc may free or move it.
  const std::size_t before = pointer != nullptr ? malloc_usable_size(pointer) : 0;
  void* moved = __libc_realloc(pointer, size);
  // A failed realloc keeps the old block; realloc to 0 frees it.
  if (moved != nullptr || size == 0) {
    CountRelease(before);
  }
  // Moving 40 bytes to 100 subtracts the old usable size and adds the new one. A null result after
  // a size-0 call only releases.
  return Counted(moved, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
  return Counted(__libc_memalign(alignment, size), size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
  return Counted(__libc_memalign(alignment, size), size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
  // Alignment must be a power-of-two multiple of the pointer size: with 8-byte pointers, 24 passes
  // 24 % 8 but 24 & 23 is 16, so EINVAL.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
    return EINVAL;
  }
  void* pointer = Counted(__libc_memalign(alignment, size), size);
  if (pointer == nullptr) {
    return ENOMEM;
  }
  *result = pointer;
  return 0;
}

void* valloc(std::size_t size)
{
  return Counted(__libc_valloc(size), size);
}

void* pvalloc(std::size_t size)
{
  return Counted(__libc_pvalloc(size), size);
}

}  // extern "C"

#endif

namespace TestSupport {

AllocationMeter::AllocationMeter()
{
  InstallHooks();
  mStartLevel = sHeld.load();
  // Resetting the shared peak to the start level discards any earlier meter's peak. PeakBytes then
  // reports only the rise above this meter's start.
  sPeak.store(mStartLevel);
  sLargestRequest.store(0);
}

std::uint64_t AllocationMeter::PeakBytes() const
{
  const std::int64_t peak = sPeak.load() - mStartLevel;
  // Clamped so the unsigned result cannot wrap when the shared peak sits below this meter's start
  // level.
  return peak > 0 ? static_cast<std::uint64_t>(peak) : 0;
}

std::int64_t AllocationMeter::HeldBytes() const
{
  return sHeld.load() - mStartLevel;
}

std::size_t AllocationMeter::LargestRequest() const
{
  return sLargestRequest.load();
}

std::size_t AllocationMeter::TakeLargestRequest()
{
  // Reads and zeroes in one atomic step, so no request landing between the read and the reset is
  // lost.
  return sLargestRequest.exchange(0);
}

}  // namespace TestSupport
