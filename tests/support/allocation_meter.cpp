#include "support/allocation_meter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Per thread, so that a meter counts only its own thread's work; plain
// values, so that allocations made before main find them ready.
thread_local bool tMetering = false;
thread_local std::int64_t tOutstanding = 0;
thread_local std::int64_t tPeak = 0;

void* Allocate(std::size_t size)
{
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  if (tMetering) {
    tOutstanding += static_cast<std::int64_t>(malloc_usable_size(block));
    tPeak = std::max(tPeak, tOutstanding);
  }
  return block;
}

void Free(void* block)
{
  if (block != nullptr && tMetering) {
    tOutstanding -= static_cast<std::int64_t>(malloc_usable_size(block));
  }
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size)
{
  return Allocate(size);
}

void* operator new[](std::size_t size)
{
  return Allocate(size);
}

void operator delete(void* block) noexcept
{
  Free(block);
}

void operator delete[](void* block) noexcept
{
  Free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
  Free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
  Free(block);
}

namespace TestSupport {

AllocationMeter::AllocationMeter()
{
  tOutstanding = 0;
  tPeak = 0;
  tMetering = true;
}

AllocationMeter::~AllocationMeter()
{
  tMetering = false;
}

std::size_t AllocationMeter::PeakBytes() const
{
  return static_cast<std::size_t>(tPeak);
}

std::int64_t AllocationMeter::OutstandingBytes() const
{
  return tOutstanding;
}

}  // namespace TestSupport
