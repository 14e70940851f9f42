#ifndef TESTS_BWK_SHADER_FILES_FIXTURE_H
#define TESTS_BWK_SHADER_FILES_FIXTURE_H

// The 2D pass on a 3.2 core context (the 3D pass runs inside it, on its
// y-down pixel projection), a fresh working folder for shader files, and
// the log written to log.txt there. Programs go through the shader manager
// from files the test writes; drawing them paints a quad whose pixels are
// known. The manager lives for the whole process: tests destroy what they
// create, and the fixture gives the bound program back.

#include "moonquill/graphics/pass_2d_fixture.h"

#include "bwk/implementation/shader_data.h"
#include "bwk/shader_manager.h"

#include "moonquill/core/log.h"

#include "support/temporary_directory.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace TestSupport {

// Paints a colour given as a GLSL vec4 expression; the inputs are the
// engine's vertex attributes.
inline std::string PaintingVertexShader()
{
  return "#version 150\n"
         "uniform mat4 mvpMatrix;\n"
         "in vec3 vertexPosition;\n"
         "in vec4 vertexColor;\n"
         "out vec4 color;\n"
         "void main()\n"
         "{\n"
         "  gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;\n"
         "  color = vertexColor;\n"
         "}\n";
}

inline std::string PaintingFragmentShader(const std::string& colorExpression)
{
  return "#version 150\n"
         "in vec4 color;\n"
         "out vec4 finalColor;\n"
         "void main() { finalColor = " +
         colorExpression + "; }\n";
}

class ShaderFilesFixture : public Pass2DFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("log.txt", false);
    Pass2DFixture<GLContextFixture>::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    GLint builtIn = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &builtIn);
    mBuiltInProgram = GLuint(builtIn);
  }

  void TearDown() override
  {
    if (mqiRendererInitialized) {
      Brasswick::theShaderManager.BindShader(-1);
    }
    Pass2DFixture<GLContextFixture>::TearDown();
    Moonquill::Core::CloseLog();
  }

  // The full path of a file in the test's folder: the manager's cache and
  // watcher outlive the folder, so no two tests share a name.
  std::string PathOf(const std::string& name) const { return mFolder.Path() + "/" + name; }

  // Writes a pair name.vert / name.frag and builds it.
  Brasswick::ShaderHandle CreatePair(const std::string& name, const std::string& vertexSource,
                                     const std::string& fragmentSource)
  {
    WriteFile(PathOf(name + ".vert"), vertexSource);
    WriteFile(PathOf(name + ".frag"), fragmentSource);
    return Brasswick::theShaderManager.CreateShaderFromFile(PathOf(name + ".vert"), PathOf(name + ".frag"));
  }

  // A pair that paints every pixel in one colour expression.
  Brasswick::ShaderHandle CreatePaintingPair(const std::string& name, const std::string& colorExpression)
  {
    return CreatePair(name, PaintingVertexShader(), PaintingFragmentShader(colorExpression));
  }

  // Rewrites a file and moves its time forward, as an editor's save would.
  static void Rewrite(const std::string& path, const std::string& content)
  {
    const std::filesystem::file_time_type before = std::filesystem::last_write_time(path);
    WriteFile(path, content);
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  }

  static GLuint CurrentProgram()
  {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return GLuint(program);
  }

  static GLuint ProgramOf(Brasswick::ShaderHandle handle)
  {
    const bwkImplementation::ShaderData* shader = bwkImplementation::FindShaderData(handle);
    return shader == nullptr ? 0 : shader->mProgram;
  }

  // Clears, then paints the quad over pixels 8..23 by 8..15 in white
  // vertices with the handle's program, inside the 2D pass.
  static void DrawQuadWith(Brasswick::ShaderHandle handle)
  {
    Clear();
    Begin2D();
    Brasswick::theShaderManager.PushShader(handle);
    const std::uint32_t white = 0xFFFFFFFF;
    const Vertex3D quad[6] = {
        {8, 8, 0, 0, 0, 0, white, 0, 0},   {24, 8, 0, 0, 0, 0, white, 0, 0},  {24, 16, 0, 0, 0, 0, white, 0, 0},
        {8, 8, 0, 0, 0, 0, white, 0, 0},   {24, 16, 0, 0, 0, 0, white, 0, 0}, {8, 16, 0, 0, 0, 0, white, 0, 0},
    };
    Render3D(PrimitiveType::Triangles, quad, 6);
    Brasswick::theShaderManager.PopShader();
    End2D();
  }

  // The quad's middle pixel after DrawQuadWith.
  Rgba QuadPixel() const { return Pixel(16, 12); }

  std::string Log() const { return ReadFile("log.txt"); }

  TemporaryDirectory mFolder;
  GLuint mBuiltInProgram = 0;
};

}  // namespace TestSupport

#endif
