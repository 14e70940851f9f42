#ifndef TESTS_SUPPORT_ALLOCATION_WATCH_H
#define TESTS_SUPPORT_ALLOCATION_WATCH_H

// Watches the heap while it lives: the largest single request, and the most
// bytes live at once beyond those live when it started. Only the address
// sanitizer's allocator tells each request, so only its build watches;
// elsewhere Watching() is false and both figures stay 0. One watch at a
// time; requests of every thread count.

#include <cstddef>

namespace TestSupport {

class AllocationWatch
{
public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  static bool Watching();
  std::size_t LargestRequest() const;
  // The largest request since the watch started or since the last call,
  // which starts the next count from 0: one figure per input of a loop.
  std::size_t TakeLargestRequest();
  std::size_t PeakLiveBytes() const;
};

}  // namespace TestSupport

#endif
