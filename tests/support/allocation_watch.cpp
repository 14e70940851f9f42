/*
 * Under AddressSanitizer only, tracks the largest heap request and the peak of live bytes while an
 * AllocationWatch is active, through hooks installed once for the process. The constructor zeroes
 * the counters before setting the active flag from the installation result, so other builds never
 * become active and report 0. The destructor only clears the flag; the hooks stay and ignore calls
 * until the next watch.
 */
#include "support/allocation_watch.h"

#include <atomic>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface; its header is not shipped with the
// compiler here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
#endif

namespace TestSupport {
namespace {

std::atomic<bool> sActive{false};
std::atomic<std::size_t> sLargestRequest{0};
std::atomic<std::int64_t> sLiveBytes{0};
std::atomic<std::int64_t> sPeakLiveBytes{0};

[[maybe_unused]] void OnAllocation(const volatile void*, std::size_t size)
{
  if (!sActive) {
    return;
  }
  std::size_t largest = sLargestRequest;
  while (size > largest && !sLargestRequest.compare_exchange_weak(largest, size)) {
  }
  // Adds and takes the new total in one step; the loop below raises the peak only when this total
  // exceeds it.
  const std::int64_t live = sLiveBytes += static_cast<std::int64_t>(size);
  std::int64_t peak = sPeakLiveBytes;
  while (live > peak && !sPeakLiveBytes.compare_exchange_weak(peak, live)) {
  }
}

#if defined(__SANITIZE_ADDRESS__)
void OnRelease(const volatile void* pointer)
{
  if (sActive && pointer != nullptr) {
    // Frees of blocks from before the watch can drive the live total below 0, but the peak starts
    // at 0 and only rises.
    sLiveBytes -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
  }
}

// The hooks stay for the process's life (they cannot be removed); they
// count only while a watch is active.
bool InstallHooks()
{
  // The sanitizer returns nonzero on success, and the static keeps that first result for every
  // later call.
  static const bool sInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease) != 0;
  return sInstalled;
}
#else
bool InstallHooks()
{
  return false;
}
#endif

}  // namespace

AllocationWatch::AllocationWatch()
{
  sLargestRequest = 0;
  sLiveBytes = 0;
  sPeakLiveBytes = 0;
  sActive = InstallHooks();
}

AllocationWatch::~AllocationWatch()
{
  sActive = false;
}

bool AllocationWatch::Watching()
{
  return InstallHooks();
}

std::size_t AllocationWatch::LargestRequest() const
{
  return sLargestRequest;
}

std::size_t AllocationWatch::TakeLargestRequest()
{
  return sLargestRequest.exchange(0);
}

std::size_t AllocationWatch::PeakLiveBytes() const
{
  return static_cast<std::size_t>(sPeakLiveBytes.load());
}

}  // namespace TestSupport
