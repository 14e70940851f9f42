#ifndef MOONQUILL_CORE_IMPLEMENTATION_HIGH_RESOLUTION_COUNTER_H
#define MOONQUILL_CORE_IMPLEMENTATION_HIGH_RESOLUTION_COUNTER_H

#include <cstdint>

namespace mqImplementation {

using CounterReader = std::int64_t (*)();

// Replaces the clock's counter and its ticks per second; a null reader puts
// back the monotonic system counter. Lets tests drive the clock by hand.
void SetHighResolutionCounter(CounterReader reader, std::int64_t frequency);

}  // namespace mqImplementation

#endif
