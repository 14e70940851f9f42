#ifndef TESTS_BWK_MESH_DRAWING_FIXTURE_H
#define TESTS_BWK_MESH_DRAWING_FIXTURE_H

// The 2D pass on a 3.2 core context (the 3D pass runs inside it, on its
// y-down pixel projection) plus a 3D program that paints each vertex's
// colour, its inputs bound to the engine's attribute locations. Meshes are
// drawn in pixel coordinates, so their pixels can be worked out by hand.

#include "moonquill/graphics/pass_2d_fixture.h"

#include <GL/glew.h>

namespace TestSupport {

// Paints each vertex's colour; its inputs are the engine's mesh attributes.
constexpr const char* kMeshVertexShader = R"(#version 150
uniform mat4 mvpMatrix;
in vec3 vertexPosition;
in vec3 vertexNormal;
in vec4 vertexColor;
in vec2 vertexTextureUV;
out vec4 color;
void main()
{
  gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;
  color = vertexColor;
}
)";
constexpr const char* kMeshFragmentShader =
    "#version 150\nin vec4 color;\nout vec4 finalColor;\nvoid main() { finalColor = color; }\n";

class MeshDrawingFixture : public Pass2DFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    Pass2DFixture<GLContextFixture>::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    GLint builtIn = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &builtIn);
    mBuiltInProgram = GLuint(builtIn);
    mMeshProgram = LinkProgram(kMeshVertexShader, kMeshFragmentShader,
                               {"vertexPosition", "vertexNormal", "vertexColor", "vertexTextureUV"});
  }

  void TearDown() override
  {
    glUseProgram(0);
    glDeleteProgram(mMeshProgram);
    Pass2DFixture<GLContextFixture>::TearDown();
  }

  // Begins the 2D pass (which sets up the built-in program) and makes the
  // mesh program current with its matrices.
  void BeginMeshPass()
  {
    Clear();
    glUseProgram(mBuiltInProgram);
    Begin2D();
    UseProgram(mMeshProgram);
  }

  // Makes a program current and uploads the renderer's matrices to it.
  static void UseProgram(GLuint program)
  {
    glUseProgram(program);
    SetModelMatrix(GetModelMatrix());
  }

  GLuint mBuiltInProgram = 0;
  GLuint mMeshProgram = 0;
};

}  // namespace TestSupport

#endif
