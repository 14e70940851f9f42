#ifndef BWK_IMPLEMENTATION_SHADER_DATA_H
#define BWK_IMPLEMENTATION_SHADER_DATA_H

// What the shader manager keeps for one handle: the file pair and the GL
// objects of the program currently built from it. Open to the engine's own
// code and its tests.

#include "bwk/shader_manager.h"

#include <cstdint>
#include <string>

namespace bwkImplementation {

struct ShaderData
{
  std::string mVertexFilepath;
  std::string mFragmentFilepath;
  std::uint32_t mProgram = 0;         // the program now drawn for the handle
  std::uint32_t mVertexShader = 0;    // attached to mProgram
  std::uint32_t mFragmentShader = 0;  // attached to mProgram
  int mReferenceCount = 1;
};

// The entry of a handle; null when the handle names no program (-1
// included). No report: callers decide what a missing entry means.
const ShaderData* FindShaderData(const Brasswick::ShaderHandle& shaderHandle);

}  // namespace bwkImplementation

// The name the rest of the engine's documentation uses for the same record.
namespace BrasswickImplementation {
using ShaderData = bwkImplementation::ShaderData;
}

#endif
