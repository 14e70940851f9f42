#ifndef TESTS_SUPPORT_ALLOCATION_WATCH_H
#define TESTS_SUPPORT_ALLOCATION_WATCH_H

// The largest single block that the process allocates while a watch is
// alive, so a fuzz test can tell that no input made a loader allocate beyond
// a bound. It sees allocations through the address sanitizer's hooks, so
// only in the sanitizer build; elsewhere Measured() is false.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace TestSupport {

class LargestAllocationWatch
{
public:
  LargestAllocationWatch()
  {
    InstallHooksOnce();
    Largest().store(0);
    Watching().store(true);
  }
  ~LargestAllocationWatch() { Watching().store(false); }
  LargestAllocationWatch(const LargestAllocationWatch&) = delete;
  LargestAllocationWatch& operator=(const LargestAllocationWatch&) = delete;

  static bool Measured()
  {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
  }

  // The largest block since the watch started, or since the last call.
  std::size_t TakeLargest() { return Largest().exchange(0); }

private:
  static std::atomic<std::size_t>& Largest()
  {
    static std::atomic<std::size_t> largest{0};
    return largest;
  }

  static std::atomic<bool>& Watching()
  {
    static std::atomic<bool> watching{false};
    return watching;
  }

  // Runs inside malloc: no allocation, no locks.
  static void OnAllocate(const volatile void*, std::size_t size)
  {
    if (!Watching().load(std::memory_order_relaxed)) {
      return;
    }
    std::size_t largest = Largest().load(std::memory_order_relaxed);
    while (size > largest && !Largest().compare_exchange_weak(largest, size)) {
    }
  }

  static void OnFree(const volatile void*) {}

  // The sanitizer keeps a hook for the rest of the process and has room for
  // only a few, so it is installed once.
  static void InstallHooksOnce()
  {
#if defined(__SANITIZE_ADDRESS__)
    static const int installed = __sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree);
    static_cast<void>(installed);
#endif
  }
};

}  // namespace TestSupport

#endif
