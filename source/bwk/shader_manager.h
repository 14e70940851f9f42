#ifndef BWK_SHADER_MANAGER_H
#define BWK_SHADER_MANAGER_H

// Every GLSL program the 3D engine draws with, built from a pair of source
// files (one vertex, one fragment shader) and handed out as ShaderHandle
// values. A pair is built once and shared (each user holds one reference);
// programs are bound directly or through a push/pop stack, take uniforms
// and constant vertex attributes by name, and are rebuilt in place when
// their files change on disk, so every holder of a handle draws the new
// program. Main thread only (the GL thread).
//
// Every program gets the mesh vertex inputs at fixed locations before it is
// linked: 0 "vertexPosition", 1 "vertexNormal", 2 "vertexColor",
// 3 "vertexTextureUV". The renderer uploads its matrices ("mvpMatrix" is
// required) to whatever program is current.

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_matrix3.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Brasswick {

// The GL program name the pair got when it was first linked; it stays the
// handle for the pair's whole life, also after reloads gave it another
// program. -1 is no program of the manager: binding it gives the program
// back that was current before the manager bound one of its own.
using ShaderHandle = int;

class ShaderManager : public Moonquill::Core::Noncopyable
{
public:
  ShaderManager();

  // The program of a file pair: a pair already built gives its handle with
  // one more reference; otherwise both files are read, compiled and linked,
  // and watched for changes. A file that is missing, a folder or empty
  // (said which), or holds a byte above 127, and a compile or link error are
  // reported with the file, the stage and the first lines of the compiler's
  // words; a pair that gives no program returns -1 and
  // leaves nothing behind.
  ShaderHandle CreateShaderFromFile(const std::string& vertexFilepath, const std::string& fragmentFilepath);

  // Drops one reference; the last one deletes the program (binding -1
  // first when it is bound). Does nothing while no GL context exists (the
  // renderer is not initialised) and for a handle that names no program.
  void DestroyShader(const ShaderHandle& shaderHandle);

  // Makes the handle's program current; -1 restores the program that was
  // current when the manager last took over from the rest of the program.
  // A handle that names no program is reported and binds nothing.
  void BindShader(const ShaderHandle& shaderHandle);

  // Saves the bound handle, binds this one and uploads the renderer's
  // current matrices to it.
  void PushShader(const ShaderHandle& shaderHandle);

  // Binds the handle saved by the matching PushShader. Popping an empty
  // stack is reported and changes nothing.
  void PopShader();

  // The handle most recently bound through the manager; -1 at start.
  const ShaderHandle& GetBoundShader() const { return mBoundShader; }

  // Set a uniform of the handle's program by name, looked up on every call;
  // the bound program is the same afterwards. A name the program does not
  // use is ignored; a handle that names no program is reported.
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                  const Moonquill::Math::Matrix3& value, bool transposeOnPassing);
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                  const Moonquill::Math::Matrix4& value, bool transposeOnPassing);
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                  const Moonquill::Math::Vector2& value);
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                  const Moonquill::Math::Vector3& value);
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName,
                  const Moonquill::Math::Vector4& value);
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName, int value);
  void SetUniform(const ShaderHandle& shaderHandle, const std::string& uniformName, float value);

  // Set the constant value of a vertex input (used while its array is off),
  // as the uniforms above.
  void SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName,
                    const Moonquill::Math::Vector2& value);
  void SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName,
                    const Moonquill::Math::Vector3& value);
  void SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName,
                    const Moonquill::Math::Vector4& value);
  void SetAttribute(const ShaderHandle& shaderHandle, const std::string& attributeName, float value);

  // The hot-reload poll: TryReloadingShader for every watched file that
  // changed, in path order.
  void CheckForChangedShaders();

  // Rebuilds every pair that uses the file, keeping each handle. The build
  // runs under throw-on-error: a file that is broken or half-written when
  // the poll sees it is logged with the compiler's message, and the pair
  // keeps the program it had; the next change is tried again.
  void TryReloadingShader(const std::string& changedFilepath);

  // A compiled shader from source: type 0 is a vertex shader, any other a
  // fragment shader. A compile error is logged ("Shader Compiler Error:
  // ..."), reported with the stage by name and the compiler's first lines,
  // and gives 0 with nothing left behind.
  std::uint32_t CompileShader(const std::string& source, const int type);

  // A program linked from two compiled shaders, with the fixed input
  // locations above. A link error is logged ("Shader Linker Error: ..."),
  // reported with the linker's first lines, and gives 0 with nothing left
  // behind (the shaders stay).
  std::uint32_t LinkShader(const std::uint32_t vertexShader, const std::uint32_t fragmentShader);

private:
  std::deque<ShaderHandle> mBindStack;
  ShaderHandle mBoundShader;
};

// The single shader manager.
extern ShaderManager& theShaderManager;

}  // namespace Brasswick

#endif
