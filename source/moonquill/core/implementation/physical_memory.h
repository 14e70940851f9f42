#ifndef MOONQUILL_CORE_IMPLEMENTATION_PHYSICAL_MEMORY_H
#define MOONQUILL_CORE_IMPLEMENTATION_PHYSICAL_MEMORY_H

// The platform side of how much memory the machine has. Only the platform
// folder implements it.

#include <cstdint>

namespace mqImplementation {

// The machine's physical memory in bytes; 0 when the system does not tell.
std::uint64_t PhysicalMemoryBytes();

}  // namespace mqImplementation

#endif
