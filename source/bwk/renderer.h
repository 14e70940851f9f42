#ifndef BWK_RENDERER_H
#define BWK_RENDERER_H

// The 3D engine's door to the framework renderer: its model, view and
// projection matrices and the model-matrix stack under the engine's own
// names, plus clearing the screen. Every matrix change uploads the matrices
// to the current program. Main thread only.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>

namespace Brasswick::Renderer {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// Clears the colour and depth buffers to a packed ARGB colour (alpha in
// bits 24-31, blue in bits 0-7).
void ClearScreen(const std::uint32_t& colorARGB);

// Clears the colour and depth buffers to these channels (0..1).
void ClearScreen(float red, float green, float blue, float alpha);

const Matrix4& GetModelMatrix();
const Matrix4& GetViewMatrix();
const Matrix4& GetProjectionMatrix();

// Store the matrix and upload all of them to the current program.
void SetModelMatrix(const Matrix4& model);
void SetViewMatrix(const Matrix4& view);
void SetProjectionMatrix(const Matrix4& projection);

// Pushes a copy of the model matrix; PopMatrix restores it (an empty stack
// is reported and changes nothing).
void PushMatrix();
void PopMatrix();

// model = matrix x model: the given matrix applies to points first.
void MultiplyMatrix(const Matrix4& matrix);

// Put a rotation (degrees about the axis), scale or translation in front of
// the model matrix, as the framework renderer does.
void Rotate(float angleInDegrees, float axisX, float axisY, float axisZ);
void Scale(float x, float y, float z);
void Translate(const Vector3& translation);
void Translate(float x, float y, float z);

}  // namespace Brasswick::Renderer

#endif
