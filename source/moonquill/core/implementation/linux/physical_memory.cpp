/*
 * Computes the machine's physical memory as page count times page size from sysconf, returning 0
 * when either value is unavailable.
 */
#include "moonquill/core/implementation/physical_memory.h"

#include <unistd.h>

namespace mqImplementation {

std::uint64_t PhysicalMemoryBytes()
{
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace mqImplementation
