#ifndef BWK_IMPLEMENTATION_COLOR_UNIFORM_H
#define BWK_IMPLEMENTATION_COLOR_UNIFORM_H

// Colours go to programs as vec4 uniforms in GLSL's order, alpha last.

#include "moonquill/graphics/color.h"
#include "moonquill/math/mq_vector.h"

namespace bwkImplementation {

inline Moonquill::Math::Vector4 ColorUniform(const Moonquill::Graphics::Color& color)
{
  return Moonquill::Math::Vector4(color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha());
}

}  // namespace bwkImplementation

#endif
