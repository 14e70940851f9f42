#ifndef TOOLS_DATAGEN_VERTEX_COLOR_H
#define TOOLS_DATAGEN_VERTEX_COLOR_H

// Vertex colour words as meshes store them: 0xAABBGGRR, red in the low
// byte.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Datagen {

constexpr std::uint32_t VertexColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
{
  return (std::uint32_t(alpha) << 24) | (std::uint32_t(blue) << 16) | (std::uint32_t(green) << 8) | red;
}

constexpr std::uint8_t ColorChannel(std::uint32_t color, int channel)
{
  return std::uint8_t(color >> (8 * channel));
}

constexpr std::uint32_t kWhite = VertexColor(255, 255, 255);

// from at t = 0 to to at t = 1, channel by channel, rounded.
inline std::uint32_t MixColors(std::uint32_t from, std::uint32_t to, float t)
{
  t = std::clamp(t, 0.0f, 1.0f);
  std::uint32_t mixed = 0;
  for (int channel = 0; channel < 4; ++channel) {
    const float value = ColorChannel(from, channel) + (ColorChannel(to, channel) - ColorChannel(from, channel)) * t;
    mixed |= std::uint32_t(std::lround(value)) << (8 * channel);
  }
  return mixed;
}

}  // namespace Datagen

#endif
