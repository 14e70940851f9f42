// The matrix half of the renderer: model, view and projection matrices, the
// model-matrix stack, their upload to the current program, the colour matrix
// of the built-in fragment shader, and the per-frame 2D pass.

#include "moonquill/core/error.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <deque>

namespace {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;
using mqImplementation::Renderer::IsESContext;
using mqImplementation::Renderer::IsLegacyOpenGL;

Matrix4 mqiModelMatrix;
Matrix4 mqiViewMatrix;
Matrix4 mqiProjectionMatrix;
Matrix4 mqiModelViewMatrix;
Matrix4 mqiModelViewProjectionMatrix;
std::deque<Matrix4> mqiModelMatrixStack;

GLuint CurrentProgram()
{
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  return static_cast<GLuint>(program);
}

GLint UniformLocation(GLuint program, const char* name)
{
  GLint location = -1;
  glCall(location = glGetUniformLocation(program, name));
  return location;
}

// The matrices are stored row by row for row vectors and the shaders
// multiply row vectors from the left, so they go up with the transpose flag.
// OpenGL ES 2.0 refuses that flag (every draw then fails), so there the
// transpose is done here.
void UploadMatrix(GLint location, const Matrix4& matrix)
{
  if (IsESContext()) {
    const Matrix4 transposed = matrix.GetTransposed();
    glCall(glUniformMatrix4fv(location, 1, GL_FALSE, transposed));
  }
  else {
    glCall(glUniformMatrix4fv(location, 1, GL_TRUE, matrix));
  }
}

void UploadOptionalMatrix(GLuint program, const char* name, const Matrix4& matrix)
{
  const GLint location = UniformLocation(program, name);
  if (location != -1) {
    UploadMatrix(location, matrix);
  }
}

void UploadMatrices()
{
  const GLuint program = CurrentProgram();
  const GLint mvpMatrixLocation = UniformLocation(program, "mvpMatrix");
  mq_error_if(mvpMatrixLocation == -1, "mqInternalError: GLSL Uniform \"mvpMatrix\" was not found in shader program.");
  UploadMatrix(mvpMatrixLocation, mqiModelViewProjectionMatrix);
  UploadOptionalMatrix(program, "modelViewMatrix", mqiModelViewMatrix);
  UploadOptionalMatrix(program, "projectionMatrix", mqiProjectionMatrix);
  UploadOptionalMatrix(program, "viewMatrix", mqiViewMatrix);
  UploadOptionalMatrix(program, "modelMatrix", mqiModelMatrix);
}

// The stored matrices already have the memory layout the fixed-function
// pipeline expects for the same transform, so they load as they are.
void LoadLegacyProjection(const Matrix4& projection)
{
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
}

// Writes the frame's y-down pixel projection. The window code keeps the
// viewport; only its origin shifts the projection.
void SetProjectionFor2DPass()
{
  GLint viewport[4] = {};
  glCall(glGetIntegerv(GL_VIEWPORT, viewport));
  const float left = static_cast<float>(viewport[0]);
  const float top = static_cast<float>(viewport[1]);
  Moonquill::Math::MatrixCreateOrthoRH(&mqiProjectionMatrix, left, left + Moonquill::Graphics::ScreenWidth(), top,
                                       top + Moonquill::Graphics::ScreenHeight(), -1.0f, 1.0f);
  if (IsLegacyOpenGL()) {
    // Nothing else hands the fixed-function pipeline its 2D projection.
    LoadLegacyProjection(mqiProjectionMatrix);
  }
}

void EnablePass2DState()
{
  glCall(glEnable(GL_DEPTH_TEST));
  glCall(glDepthFunc(GL_LEQUAL));
  glCall(glEnable(GL_BLEND));
  glCall(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
  glCall(glEnable(GL_CULL_FACE));
  glCall(glCullFace(GL_BACK));
  glCall(glFrontFace(GL_CW));
}

void EnableLegacyPass2DState()
{
  glCall(glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT));
  glCall(glDisable(GL_LIGHTING));
  glCall(glEnable(GL_TEXTURE_2D));
  glCall(glEnable(GL_ALPHA_TEST));
  glCall(glAlphaFunc(GL_GREATER, 0.1f));
}

// The operation applies to points before everything already in the model.
void PrependToModelMatrix(const Matrix4& operation)
{
  mqImplementation::Renderer::SetModelMatrix(operation * mqiModelMatrix);
}

void BindShaderPass2DState()
{
  const GLuint program = CurrentProgram();
  glCall(glActiveTexture(GL_TEXTURE0));
  glCall(glUniform1i(UniformLocation(program, "diffuseTexture"), 0));
  mqImplementation::Renderer::SetColorMatrix(false);
}

}  // namespace

namespace mqImplementation::Renderer {

void PushMatrix()
{
  if (IsLegacyOpenGL()) {
    glPushMatrix();
    return;
  }
  mqiModelMatrixStack.push_back(mqiModelMatrix);
}

void PopMatrix()
{
  if (IsLegacyOpenGL()) {
    glPopMatrix();
    return;
  }
  if (mqiModelMatrixStack.empty()) {
    mq_error_if(true, "mqExternalError: Can't pop matrix, there is no matrix to pop.");
    return;
  }
  SetModelMatrix(mqiModelMatrixStack.back());
  mqiModelMatrixStack.pop_back();
}

void Translate(float x, float y, float z)
{
  if (IsLegacyOpenGL()) {
    glTranslatef(x, y, z);
    return;
  }
  PrependToModelMatrix(Matrix4::Translation(x, y, z));
}

void Rotate(float angleInDegrees, float x, float y, float z)
{
  if (IsLegacyOpenGL()) {
    glRotatef(angleInDegrees, x, y, z);
    return;
  }
  // Row vectors turn the other way than glRotatef for the same angle.
  const Vector3 axis = Vector3(x, y, z).GetNormalized();
  Matrix4 rotation;
  Moonquill::Math::MatrixCreateRotationA(&rotation, &axis, Moonquill::Math::Degrees(-angleInDegrees));
  PrependToModelMatrix(rotation);
}

void Scale(float x, float y, float z)
{
  if (IsLegacyOpenGL()) {
    glScalef(x, y, z);
    return;
  }
  PrependToModelMatrix(Matrix4::Scaling(x, y, z));
}

void MultiplyMatrix(const Matrix4& matrix)
{
  if (IsLegacyOpenGL()) {
    glMultMatrixf(matrix);
    return;
  }
  PrependToModelMatrix(matrix);
}

const Matrix4& GetModelMatrix()
{
  return mqiModelMatrix;
}

const Matrix4& GetViewMatrix()
{
  return mqiViewMatrix;
}

const Matrix4& GetProjectionMatrix()
{
  return mqiProjectionMatrix;
}

void SetModelMatrix(const Matrix4& model)
{
  mqiModelMatrix = model;
  mqiModelViewMatrix = mqiModelMatrix * mqiViewMatrix;
  mqiModelViewProjectionMatrix = mqiModelViewMatrix * mqiProjectionMatrix;
  if (IsLegacyOpenGL()) {
    glLoadMatrixf(mqiModelViewMatrix);
    return;
  }
  UploadMatrices();
}

void SetViewMatrix(const Matrix4& view)
{
  mqiViewMatrix = view;
  SetModelMatrix(mqiModelMatrix);
}

void SetProjectionMatrix(const Matrix4& projection)
{
  mqiProjectionMatrix = projection;
  if (IsLegacyOpenGL()) {
    LoadLegacyProjection(mqiProjectionMatrix);
    return;
  }
  SetModelMatrix(mqiModelMatrix);
}

void SetColorMatrix(bool forText)
{
  if (IsLegacyOpenGL()) {
    return;
  }
  Matrix4 colorMatrix;
  const float tint[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (forText) {
    // Uploaded untransposed, element 4c + r is the shader's column c, row r.
    if (IsESContext()) {
      // Coverage sits in alpha: add it to every channel and keep it as alpha.
      colorMatrix[12] = colorMatrix[13] = colorMatrix[14] = colorMatrix[15] = 1.0f;
      colorMatrix[1] = colorMatrix[6] = colorMatrix[11] = 0.0f;
    }
    else {
      // Coverage sits in red: every output channel takes the red.
      colorMatrix[0] = colorMatrix[1] = colorMatrix[2] = colorMatrix[3] = 1.0f;
      colorMatrix[5] = colorMatrix[10] = colorMatrix[15] = 0.0f;
    }
    // No tint: the texel comes out as premultiplied white (coverage in
    // every channel), so a text fades with its colour's alpha exactly once
    // under the pass's premultiplied blending.
  }
  const GLuint program = CurrentProgram();
  const GLint colorMatrixLocation = UniformLocation(program, "colorMatrix");
  mq_error_if(colorMatrixLocation == -1,
              "mqInternalError: GLSL Uniform \"colorMatrix\" was not found in shader program.");
  const GLint colorTintLocation = UniformLocation(program, "colorTint");
  mq_error_if(colorTintLocation == -1, "mqInternalError: GLSL Uniform \"colorTint\" was not found in shader program.");
  glCall(glUniformMatrix4fv(colorMatrixLocation, 1, GL_FALSE, colorMatrix));
  glCall(glUniform4f(colorTintLocation, tint[0], tint[1], tint[2], tint[3]));
}

void Begin2D()
{
  SetProjectionFor2DPass();
  mqiViewMatrix = Matrix4::Identity();
  mqiModelMatrix = Matrix4::Identity();
  SetModelMatrix(mqiModelMatrix);
  EnablePass2DState();
  if (IsLegacyOpenGL()) {
    EnableLegacyPass2DState();
  }
  else {
    BindShaderPass2DState();
  }
}

void End2D()
{
  if (IsLegacyOpenGL()) {
    glCall(glPopAttrib());
  }
}

}  // namespace mqImplementation::Renderer
