/*
 * Forwards the engine's matrix calls, one to one, to the framework renderer, which holds the
 * model, view and projection matrices and the model stack. The only work done here is clearing the
 * screen and unpacking a packed ARGB word into float channels.
 */
#include "bwk/renderer.h"

#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"

namespace Brasswick::Renderer {

namespace Framework = mqImplementation::Renderer;

void ClearScreen(const std::uint32_t& colorARGB)
{
  // channel(shift) masks one byte and scales it to 0..1; for 0xFF336699, shift 16 gives 0x33 = 51,
  // so red is 0.2, and shift 24 gives 255, so alpha is 1.0.
  const auto channel = [colorARGB](int shift) { return static_cast<float>((colorARGB >> shift) & 0xFF) / 255.0f; };
  ClearScreen(channel(16), channel(8), channel(0), channel(24));
}

void ClearScreen(float red, float green, float blue, float alpha)
{
  glCall(glClearColor(red, green, blue, alpha));
  // Depth is cleared along with colour, so the next frame's depth test starts from an empty
  // buffer.
  glCall(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

const Matrix4& GetModelMatrix()
{
  return Framework::GetModelMatrix();
}

const Matrix4& GetViewMatrix()
{
  return Framework::GetViewMatrix();
}

const Matrix4& GetProjectionMatrix()
{
  return Framework::GetProjectionMatrix();
}

void SetModelMatrix(const Matrix4& model)
{
  Framework::SetModelMatrix(model);
}

void SetViewMatrix(const Matrix4& view)
{
  Framework::SetViewMatrix(view);
}

void SetProjectionMatrix(const Matrix4& projection)
{
  Framework::SetProjectionMatrix(projection);
}

void PushMatrix()
{
  Framework::PushMatrix();
}

void PopMatrix()
{
  Framework::PopMatrix();
}

void MultiplyMatrix(const Matrix4& matrix)
{
  Framework::MultiplyMatrix(matrix);
}

void Rotate(float angleInDegrees, float axisX, float axisY, float axisZ)
{
  Framework::Rotate(angleInDegrees, axisX, axisY, axisZ);
}

void Scale(float x, float y, float z)
{
  Framework::Scale(x, y, z);
}

void Translate(const Vector3& translation)
{
  Framework::Translate(translation.x, translation.y, translation.z);
}

void Translate(float x, float y, float z)
{
  Framework::Translate(x, y, z);
}

}  // namespace Brasswick::Renderer
