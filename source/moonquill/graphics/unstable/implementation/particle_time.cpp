#include "moonquill/graphics/unstable/implementation/particle_time.h"

#include "moonquill/core/error.h"

#include <limits>

namespace mqImplementation {

std::uint32_t ParticleMilliseconds(float deltaTime)
{
  // In float, as the frame time is: 0.01 s is 10 ms here, where a double
  // product of the same float would truncate to 9.
  const float milliseconds = deltaTime * 1000.0f;
  if (!(milliseconds > 0.0f)) {
    return 0;
  }
  constexpr float kLargest = 4294967296.0f;
  if (milliseconds >= kLargest) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(milliseconds);
}

void CheckParticleFrameTime(float deltaTime)
{
  mq_error_if(deltaTime < 0.0f, "Unexpected value for parameter deltaTime, expected greater than 0.");
}

}  // namespace mqImplementation
