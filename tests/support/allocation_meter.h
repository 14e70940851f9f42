#ifndef TESTS_SUPPORT_ALLOCATION_METER_H
#define TESTS_SUPPORT_ALLOCATION_METER_H

// Measures what the calling thread takes from the heap through operator new
// while a meter lives, so that a fuzz test can bound the memory a loader
// may take for an input and see that it gives all of it back. A program
// that links the mq_allocation_meter library has its operator new and
// delete replaced by counting ones (plain malloc and free while no meter
// lives), which is why it is a library of its own: the other programs keep
// the sanitizer's checks of matching new and delete. Meters do not nest.

#include <cstddef>
#include <cstdint>

namespace TestSupport {

class AllocationMeter
{
public:
  AllocationMeter();
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  // The most bytes held at once since the meter started, counting only
  // blocks it saw allocated.
  std::size_t PeakBytes() const;

  // Bytes allocated since the meter started and not yet freed; below zero
  // when blocks from before it were freed.
  std::int64_t OutstandingBytes() const;
};

}  // namespace TestSupport

#endif
