#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_BUILT_IN_SHADERS_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_BUILT_IN_SHADERS_H

// Source texts of the built-in 2D program: a "#version 150" pair for OpenGL
// 3.2 core and compatibility contexts and a "#version 100" pair for
// OpenGL ES 2.0. Both pairs compute the same thing; the ES pair only uses
// the GLSL 1.00 spellings.

#include <string>

namespace mqImplementation::Renderer {

const std::string& BasicVertexShaderSource(bool forES);
const std::string& BasicFragmentShaderSource(bool forES);

}  // namespace mqImplementation::Renderer

#endif
