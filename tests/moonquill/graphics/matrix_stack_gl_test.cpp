// The matrix stack, the 2D pass and vertex submission on an OpenGL 3.2 core
// context. The scenarios every context path shares are in pass_2d_fixture.h.

#include "pass_2d_fixture.h"

#include "moonquill/graphics/gl_call.h"

#include "support/fresh_process.h"
#include "support/scoped_environment_variable.h"

#include <array>
#include <vector>

namespace {

using namespace mqImplementation::Renderer;
using namespace TestSupport;

using MatrixStackTest = Pass2DFixture<GLContextFixture>;

// Draws a quad at depth z (through the matrix stack) over pixels
// x..x+15, y..y+15.
void QuadAtDepth(float x, float y, float z, std::uint32_t colorABGR)
{
  PushMatrix();
  Translate(0, 0, z);
  RenderQuad(Vector2(x, y), Vector2(x + 16, y + 16), colorABGR, 0, 0, 1, 1);
  PopMatrix();
}

TEST_F(MatrixStackTest, DrawsAKnownQuadAndLine)
{
  ExpectKnownQuadAndLine();
}

TEST_F(MatrixStackTest, StreamsManyCallsThroughOneBufferAndMakesItAgainInANewContext)
{
  ExpectManyCallsInOneAndTheNextContext();
}

// A context without buffer storage, whose stream is mapped range by range
// per call and orphaned when full. Mesa reads its extension override once
// per process, before the first context, so the case runs in a process of
// its own and the variable is set before the fixture makes the context.
class MatrixStackWithoutBufferStorageTest : public MatrixStackTest
{
private:
  ScopedEnvironmentVariable mOverride{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_buffer_storage"};
};

TEST_F(MatrixStackWithoutBufferStorageTest, StreamsManyCallsThroughOneBufferAndMakesItAgainInANewContext)
{
  if (RanInAFreshProcess()) {
    return;
  }
  ASSERT_FALSE(GLEW_ARB_buffer_storage) << "the context still offers buffer storage";
  ExpectManyCallsInOneAndTheNextContext();
}

TEST_F(MatrixStackTest, BlendsPremultipliedColour)
{
  ExpectPremultipliedBlending();
}

TEST_F(MatrixStackTest, TransformsPointsAsWorkedOutByHand)
{
  ExpectTransformTable();
}

TEST_F(MatrixStackTest, PoppingAnEmptyStackIsReportedAndKeepsTheModelMatrix)
{
  Begin2D();
  Translate(3, 4, 0);
  PopMatrix();
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "mqExternalError: Can't pop matrix, there is no matrix to pop.");
  EXPECT_EQ(GetModelMatrix(), Matrix4::Translation(3, 4, 0));
  End2D();
}

TEST_F(MatrixStackTest, TwoDimensionalPassSetsDepthBlendAndCullState)
{
  Begin2D();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint value = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &value);
  EXPECT_EQ(value, GL_LEQUAL);
  glGetIntegerv(GL_BLEND_SRC_RGB, &value);
  EXPECT_EQ(value, GL_ONE);
  glGetIntegerv(GL_BLEND_DST_RGB, &value);
  EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
  glGetIntegerv(GL_CULL_FACE_MODE, &value);
  EXPECT_EQ(value, GL_BACK);
  glGetIntegerv(GL_FRONT_FACE, &value);
  EXPECT_EQ(value, GL_CW);
  // The projection maps the screen's corners onto the clip square, y down.
  const Matrix4& projection = GetProjectionMatrix();
  const Moonquill::Math::Vector3 topLeft = projection.TransformCoordinate(Moonquill::Math::Vector3(0, 0, 0));
  const Moonquill::Math::Vector3 bottomRight = projection.TransformCoordinate(Moonquill::Math::Vector3(64, 64, 0));
  EXPECT_NEAR(topLeft.x, -1.0f, 1e-6f);
  EXPECT_NEAR(topLeft.y, 1.0f, 1e-6f);
  EXPECT_NEAR(bottomRight.x, 1.0f, 1e-6f);
  EXPECT_NEAR(bottomRight.y, -1.0f, 1e-6f);
  End2D();
}

TEST_F(MatrixStackTest, CounterClockwiseTrianglesAreCulled)
{
  Begin2D();
  // Clockwise on the y-down screen: top-left, top-right, bottom-left.
  const Vertex2D clockwise[3] = {{0, 0, kRedABGR, 0, 0}, {16, 0, kRedABGR, 0, 0}, {0, 16, kRedABGR, 0, 0}};
  const Vertex2D counterClockwise[3] = {{32, 0, kRedABGR, 0, 0}, {32, 16, kRedABGR, 0, 0}, {48, 0, kRedABGR, 0, 0}};
  Render2D(PrimitiveType::Triangles, clockwise, 3);
  Render2D(PrimitiveType::Triangles, counterClockwise, 3);
  End2D();
  EXPECT_EQ(Pixel(2, 2), kRed);
  EXPECT_EQ(Pixel(34, 2), kBlack);
}

TEST_F(MatrixStackTest, LargerDepthIsNearerWhateverTheDrawingOrder)
{
  Begin2D();
  QuadAtDepth(0, 0, 0.5f, kRedABGR);
  QuadAtDepth(8, 8, 0.2f, kBlueABGR);
  End2D();
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(20, 20), kBlue);
}

TEST_F(MatrixStackTest, NearlyTransparentPixelsAreDiscardedWithoutWritingDepth)
{
  Begin2D();
  QuadAtDepth(0, 0, 0.9f, 0x010000FF);  // alpha 1/255, below 0.01
  QuadAtDepth(0, 0, 0.0f, kGreenABGR);
  End2D();
  EXPECT_EQ(Pixel(8, 8), kGreen);
}

TEST_F(MatrixStackTest, QuadShowsTextureRowZeroAtTheTopAndMirrorsWhenUIsReversed)
{
  // Row v = 0: red, blue; row v = 1: green, white.
  BindTexture(2, 2, {kRed, kBlue, kGreen, kWhite});
  Begin2D();
  RenderQuad(Vector2(0, 0), Vector2(16, 16), 0xFFFFFFFF, 0, 0, 1, 1);
  RenderQuad(Vector2(32, 0), Vector2(48, 16), 0xFFFFFFFF, 1, 0, 0, 1);
  End2D();
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(Pixel(12, 4), kBlue);
  EXPECT_EQ(Pixel(4, 12), kGreen);
  EXPECT_EQ(Pixel(36, 4), kBlue);
  EXPECT_EQ(Pixel(44, 4), kRed);
  EXPECT_EQ(Pixel(36, 12), kWhite);
}

TEST_F(MatrixStackTest, PositionsAreFlooredToWholePixels)
{
  Begin2D();
  RenderQuad(Vector2(8.9f, 8.9f), Vector2(12.9f, 12.9f), kRedABGR, 0, 0, 1, 1);
  End2D();
  EXPECT_EQ(Pixel(8, 8), kRed);
  EXPECT_EQ(Pixel(11, 11), kRed);
  EXPECT_EQ(Pixel(12, 12), kBlack);
}

TEST_F(MatrixStackTest, ViewportOriginShiftsTheProjectionButTheScreenSizeSetsItsExtent)
{
  // Viewport origin (16, 8) in GL's bottom-up window coordinates, screen
  // size 64 x 64: the projection spans x 16..80 and y 8..72, so screen
  // point (x, y) lands on window column x and window row 80 - y.
  glViewport(16, 8, kWidth, kHeight);
  Begin2D();
  RenderQuad(Vector2(20, 20), Vector2(28, 28), kRedABGR, 0, 0, 1, 1);
  End2D();
  EXPECT_EQ(ReadPixel(20, 52), kRed);
  EXPECT_EQ(ReadPixel(27, 59), kRed);
  EXPECT_EQ(ReadPixel(20, 51), kBlack);
  EXPECT_EQ(ReadPixel(20, 60), kBlack);
  EXPECT_EQ(ReadPixel(19, 52), kBlack);
}

TEST_F(MatrixStackTest, TextColourMatrixTurnsRedCoverageIntoPremultipliedWhiteAndIsUndoneAfterwards)
{
  BindTexture(1, 1, {Rgba{128, 0, 0, 255}});
  Begin2D();
  SetColorMatrix(true);
  RenderQuad(Vector2(0, 0), Vector2(8, 8), 0xFFFFFFFF, 0, 0, 1, 1);
  SetColorMatrix(false);
  RenderQuad(Vector2(16, 0), Vector2(24, 8), 0xFFFFFFFF, 0, 0, 1, 1);
  End2D();
  // Coverage 128/255 in every channel, added to transparent black.
  EXPECT_EQ(Pixel(4, 4), (Rgba{128, 128, 128, 128}));
  EXPECT_EQ(Pixel(20, 4), (Rgba{128, 0, 0, 255}));

  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  std::array<float, 16> colorMatrix{};
  glGetUniformfv(static_cast<GLuint>(program), glGetUniformLocation(program, "colorMatrix"), colorMatrix.data());
  EXPECT_EQ(colorMatrix, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  std::array<float, 4> tint{1, 1, 1, 1};
  glGetUniformfv(static_cast<GLuint>(program), glGetUniformLocation(program, "colorTint"), tint.data());
  EXPECT_EQ(tint, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(MatrixStackTest, NothingToDrawMakesNoGLCall)
{
  glEnable(0x1234);  // a pending error that any checked call would report
  Render2D(PrimitiveType::Triangles, nullptr, 0);
  Render3D(PrimitiveType::Lines, nullptr, 0);
  EXPECT_TRUE(mErrors.Messages().empty());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

TEST_F(MatrixStackTest, Render3DFeedsPositionNormalColourAndTextureCoordinate)
{
  // Shows the colour only when attributes 1 and 3 carry the normal and the
  // texture coordinate that were given.
  const char* vertexSource = R"(#version 150
uniform mat4 mvpMatrix;
in vec3 position;
in vec3 normal;
in vec4 color;
in vec2 uv;
out vec4 fragmentColor;
void main()
{
  gl_Position = vec4(position, 1.0) * mvpMatrix;
  bool expected = normal == vec3(0.0, 1.0, 0.0) && uv == vec2(0.25, 0.75);
  fragmentColor = expected ? color : vec4(1.0, 1.0, 0.0, 1.0);
}
)";
  const char* fragmentSource = "#version 150\nin vec4 fragmentColor;\nout vec4 finalColor;\n"
                               "void main() { finalColor = fragmentColor; }\n";
  const GLuint program = LinkProgram(vertexSource, fragmentSource, {"position", "normal", "color", "uv"});

  Begin2D();
  glUseProgram(program);
  SetModelMatrix(GetModelMatrix());
  const Vertex3D triangle[3] = {{0, 0, 0, 0, 1, 0, kBlueABGR, 0.25f, 0.75f},
                                {16, 0, 0, 0, 1, 0, kBlueABGR, 0.25f, 0.75f},
                                {0, 16, 0, 0, 1, 0, kBlueABGR, 0.25f, 0.75f}};
  Render3D(PrimitiveType::Triangles, triangle, 3);
  End2D();
  EXPECT_EQ(Pixel(2, 2), kBlue);
  EXPECT_TRUE(mErrors.Messages().empty());
  glUseProgram(0);
  glDeleteProgram(program);
}

TEST_F(MatrixStackTest, ProgramWithoutOptionalMatricesIsAcceptedButOneWithoutMvpIsReported)
{
  const char* fragmentSource = "#version 150\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n";
  const GLuint withMvp = LinkProgram(
      "#version 150\nuniform mat4 mvpMatrix;\nuniform mat4 projectionMatrix;\nin vec2 p;\n"
      "void main() { gl_Position = vec4(p, 0.0, 1.0) * mvpMatrix * projectionMatrix; }\n",
      fragmentSource, {"p"});
  const GLuint withoutMvp = LinkProgram(
      "#version 150\nuniform mat4 modelMatrix;\nin vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0) * modelMatrix; }\n",
      fragmentSource, {"p"});

  glUseProgram(withMvp);
  SetProjectionMatrix(Matrix4::Scaling(2, 2, 2));
  EXPECT_TRUE(mErrors.Messages().empty());
  std::array<float, 16> uploaded{};
  glGetUniformfv(withMvp, glGetUniformLocation(withMvp, "projectionMatrix"), uploaded.data());
  EXPECT_EQ(uploaded[0], 2.0f);

  glUseProgram(withoutMvp);
  SetModelMatrix(Matrix4::Translation(1, 2, 3));
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "mqInternalError: GLSL Uniform \"mvpMatrix\" was not found in shader program.");
  // The matrices go up with the transpose flag: row 3 of the stored matrix
  // holds the translation and reads back as the shader's fourth row.
  glGetUniformfv(withoutMvp, glGetUniformLocation(withoutMvp, "modelMatrix"), uploaded.data());
  EXPECT_EQ(uploaded[3], 1.0f);
  EXPECT_EQ(uploaded[7], 2.0f);
  EXPECT_EQ(uploaded[11], 3.0f);

  glUseProgram(0);
  glDeleteProgram(withMvp);
  glDeleteProgram(withoutMvp);
}

}  // namespace
