#ifndef TESTS_SUPPORT_ALLOCATION_METER_H
#define TESTS_SUPPORT_ALLOCATION_METER_H

// Measures the heap: how many bytes the code under test held at once, how
// many it still holds and the largest single request it made. Every allocation of the process is counted, C
// and C++, in our code and in the libraries it calls, on every thread; so
// measure with one meter at a time while one thread works.
//
// Under AddressSanitizer the sanitizer's allocator reports to the meter
// through its hooks. Otherwise the program linking this library replaces
// the C library's malloc family with counting wrappers around it: link it
// only into the test program that measures.

#include <cstddef>
#include <cstdint>

namespace TestSupport {

class AllocationMeter
{
public:
  // Starts measuring from the bytes held now.
  AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  // The most bytes held at once since the meter started, above the level it
  // started at.
  std::uint64_t PeakBytes() const;

  // Bytes held now above the level the meter started at; negative when
  // less is held.
  std::int64_t HeldBytes() const;

  // The largest single request since the meter started.
  std::size_t LargestRequest() const;

  // The largest single request since the meter started or since the last
  // call, which starts the next count from 0: one figure per input of a loop.
  std::size_t TakeLargestRequest();

private:
  std::int64_t mStartLevel;
};

}  // namespace TestSupport

#endif
