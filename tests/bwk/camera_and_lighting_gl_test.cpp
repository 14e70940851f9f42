// The look-at camera's view matrices, the sun and ambient light as the
// bound program receives them, and the engine's screen clears, on an
// OpenGL 3.2 core context. Expected values are worked out by hand.

#include "bwk/camera.h"
#include "bwk/renderer.h"
#include "bwk/scene_lighting.h"
#include "bwk/shader_files_fixture.h"

namespace {

using namespace TestSupport;
using Brasswick::bwkCamera;
using Brasswick::ShaderHandle;
using Brasswick::theShaderManager;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

using CameraAndLightingTest = ShaderFilesFixture;

// Compares the three components one by one within 1e-5 and tags each failure with what, so a
// failing case in a loop can be told apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST_F(CameraAndLightingTest, ViewMatricesPutWorldPointsInFrontOfTheCamera)
{
  // One camera placement: the world point and the view-space point the camera's view matrix must
  // map it to.
  struct ViewCase
  {
    const char* name;
    Vector3 position;
    Vector3 forward;  // set as given
    Vector3 worldPoint;
    Vector3 viewPoint;
  };
  // Looking down -x from (3, 0, 0): right is world -z, so world (0, 0, -1)
  // is one to the right of the view's axis, three ahead.
  const ViewCase cases[] = {
      {"a new camera", {0, 0, 0}, {0, 0, -1}, {1, 2, -3}, {1, 2, -3}},
      {"ten back from the origin", {0, 0, 10}, {0, 0, -1}, {0, 0, 0}, {0, 0, -10}},
      {"forward of length 2", {0, 0, 10}, {0, 0, -2}, {0, 1, 0}, {0, 1, -10}},
      {"looking down -x", {3, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {1, 0, -3}},
      {"looking down -x, a point above", {3, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 1, -3}},
  };
  Begin2D();
  for (const ViewCase& test : cases) {
    // A fresh camera for each case, so no position or forward carries over from the case before.
    bwkCamera camera;
    camera.SetPosition(test.position);
    camera.SetForward(test.forward);
    const Matrix4& view = camera.ApplyView().GetViewMatrix();
    // Ten back from the origin, the view moves world points by minus the position, so (0, 0, 0)
    // lands at (0, 0, -10); with a forward of length 2 the point (0, 1, 0) still lands at (0, 1,
    // -10), so the forward's length does not scale the view.
    ExpectNear(view.TransformCoordinate(test.worldPoint), test.viewPoint, test.name);
    EXPECT_EQ(Brasswick::Renderer::GetViewMatrix(), view) << test.name;
    ExpectNear(camera.GetForward(), test.forward, std::string(test.name) + ": forward is kept as given");
  }
  // With no position or forward set, the view is the identity: the camera sits at the origin
  // looking down -z.
  EXPECT_EQ(bwkCamera().ApplyView().GetViewMatrix(), Matrix4::Identity());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(CameraAndLightingTest, LookingAtATargetGivesAUnitForward)
{
  bwkCamera camera;
  // The target comes first, then the position: from (3, 0, 8) towards (3, 0, 0) the direction is
  // (0, 0, -8), which comes back at unit length as (0, 0, -1).
  camera.LookAt(Vector3(3, 0, 0), Vector3(3, 0, 8), Vector3(0, 1, 0));
  ExpectNear(camera.GetPosition(), Vector3(3, 0, 8), "position");
  ExpectNear(camera.GetForward(), Vector3(0, 0, -1), "forward");
  // With only a target, the position stays (3, 0, 8); the direction (0, 4, -3) has length 5, so
  // the forward is (0, 0.8, -0.6).
  camera.LookAt(Vector3(3, 4, 5));
  ExpectNear(camera.GetForward(), Vector3(0, 0.8f, -0.6f), "forward to the new target");
  // A target at the position gives a zero direction, and the forward is expected to read back as
  // the zero vector.
  camera.LookAt(camera.GetPosition());
  ExpectNear(camera.GetForward(), Vector3(0, 0, 0), "a target at the position");
}

// A program that uses every light uniform, so that none is optimised away.
const std::string kLitFragment = "#version 150\n"
                                 "uniform vec4 sunLightDirection;\nuniform vec4 sunLightColor;\n"
                                 "uniform vec4 ambientLightColor;\nuniform vec4 materialColor;\n"
                                 "in vec4 color;\nout vec4 finalColor;\n"
                                 "void main() { finalColor = color * materialColor * (sunLightDirection"
                                 " + sunLightColor + ambientLightColor); }\n";

TEST_F(CameraAndLightingTest, TheSunArrivesTimesTheInverseView)
{
  const ShaderHandle lit = CreatePair("lit", PaintingVertexShader(), kLitFragment);
  ASSERT_NE(lit, -1) << mErrors.AllMessages();
  const GLuint program = ProgramOf(lit);
  // Reads a vec4 uniform back from the linked program as four floats, whether or not the program
  // is bound.
  const auto uniform = [program](const char* name) {
    float values[4] = {};
    glGetUniformfv(program, glGetUniformLocation(program, name), values);
    return std::vector<float>(values, values + 4);
  };
  // The expected values are rounded to three decimals, so the tolerance is 5e-4 rather than the
  // tighter one used for the camera.
  const auto expectNear = [](const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    for (std::size_t index = 0; index < 4; ++index) {
      EXPECT_NEAR(actual[index], expected[index], 5e-4f) << what << " [" << index << "]";
    }
  };

  // (0, 0.55, 0.45) has length 0.7106; unit it is (0, 0.774, 0.633).
  Begin2D();
  bwkCamera camera;
  // The identity view is applied before the lighting, so the sun direction reaches the program
  // unrotated.
  camera.ApplyView();
  theShaderManager.BindShader(lit);
  theShaderManager.SetUniform(lit, "materialColor", Moonquill::Math::Vector4(0.5f, 0.5f, 0.5f, 0.5f));
  Brasswick::SceneLighting().Apply();
  expectNear(uniform("sunLightDirection"), {0, 0.774f, 0.633f, 0}, "identity view");
  expectNear(uniform("sunLightColor"), {1, 1, 0.75f, 1}, "sun colour");
  expectNear(uniform("ambientLightColor"), {0.051f, 0.051f, 0.04f, 1}, "ambient colour");
  expectNear(uniform("materialColor"), {1, 1, 1, 1}, "material reset to white");

  // Looking down -x the view's rows are (0, 0, 1), (0, 1, 0), (-1, 0, 0);
  // its inverse, the transpose, takes the sun to (0.633, 0.774, 0).
  camera.SetForward(Vector3(-1, 0, 0));
  camera.ApplyView();
  Brasswick::SceneLighting().Apply();
  // The w component stays 0 in both views, as it does for a direction.
  expectNear(uniform("sunLightDirection"), {0.633f, 0.774f, 0, 0}, "view down -x");
  EXPECT_EQ(theShaderManager.GetBoundShader(), lit);
  // The program is unbound before it is destroyed.
  theShaderManager.BindShader(-1);
  theShaderManager.DestroyShader(lit);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(CameraAndLightingTest, ClearsTheScreenToAPackedOrAFloatColour)
{
  // The packed word is alpha, red, green, blue: 0xFF336699 reads back as red 0x33, green 0x66,
  // blue 0x99 and alpha 0xFF.
  Brasswick::Renderer::ClearScreen(0xFF336699u);
  EXPECT_EQ(Pixel(0, 0), (Rgba{0x33, 0x66, 0x99, 0xFF}));
  // Opposite corners both hold the colour, so the clear covers more than one spot.
  EXPECT_EQ(Pixel(63, 63), (Rgba{0x33, 0x66, 0x99, 0xFF}));
  Brasswick::Renderer::ClearScreen(0.2f, 0.4f, 0.6f, 0.0f);
  // Each float is scaled to a byte: 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153, and alpha 0
  // stays 0.
  EXPECT_EQ(Pixel(5, 5), (Rgba{51, 102, 153, 0}));
  float depth = 0.0f;
  glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_EQ(depth, 1.0f) << "the depth buffer is cleared too";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
