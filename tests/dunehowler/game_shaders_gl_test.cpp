// The game's four programs from its own data files on an OpenGL 3.2 core
// context: built, given to the debug drawing and released; the basic
// object program's light checked against the sums worked out by hand; the
// sky behind what is nearer; the visualizer's colours.

#include "game_drawing_fixture.h"

#include "bwk/graphic.h"
#include "bwk/graphic_registry.h"
#include "bwk/implementation/shader_data.h"
#include "bwk/scene_lighting.h"
#include "bwk/visualization.h"

#include <iterator>
#include <set>

namespace {

using namespace TestSupport;
using Brasswick::bwkCamera;
using Brasswick::Graphic;
using Brasswick::MeshHandle;
using Brasswick::theMeshManager;
using Brasswick::theShaderManager;
using Brasswick::TheGraphicRegistry;

// The default sun points towards (0, 0.55, 0.45), unit (0, 0.774, 0.633);
// a face looking up has N.L = 0.774. Light = ambient + sun x N.L:
// red and green 0.051 + 0.774 = 0.825 (x 255 = 210), blue 0.04 + 0.75 x
// 0.774 = 0.620 (158). A face looking down gets the ambient alone:
// 0.051 x 255 = 13, 0.04 x 255 = 10. White vertices, white material and a
// white texture leave these as they are.
const Rgba kSunlitFromAbove = {210, 210, 158, 255};
const Rgba kAmbientOnly = {13, 13, 10, 255};

class GameShadersTest : public GameDrawingFixture
{
protected:
  // Draws the registry with the basic object program and the default light.
  static void RenderLit(bwkCamera& camera)
  {
    BeginPerspective(camera);
    theShaderManager.PushShader(theBasicObjectShader);
    Brasswick::SceneLighting().Apply();
    TheGraphicRegistry().RenderGraphics(camera.GetViewMatrix());
    theShaderManager.PopShader();
    End2D();
  }
};

TEST_F(GameShadersTest, BuildsFourProgramsAndReleasesThem)
{
  const Brasswick::ShaderHandle handles[] = {theBasicObjectShader, theVisualizerShader, theTrackObjectShader,
                                             theSkyShader};
  std::vector<GLuint> programs;
  for (const Brasswick::ShaderHandle handle : handles) {
    ASSERT_NE(handle, -1) << mErrors.AllMessages();
    const GLuint program = bwkImplementation::FindShaderData(handle)->mProgram;
    EXPECT_NE(glGetUniformLocation(program, "mvpMatrix"), -1) << "handle " << handle;
    programs.push_back(program);
  }
  EXPECT_EQ(std::set<Brasswick::ShaderHandle>(std::begin(handles), std::end(handles)).size(), 4u);
  EXPECT_EQ(Brasswick::Visualization::GetShader(), theVisualizerShader);

  DestroyGameShaders();
  for (const Brasswick::ShaderHandle handle : {theBasicObjectShader, theVisualizerShader, theTrackObjectShader,
                                               theSkyShader, Brasswick::Visualization::GetShader()}) {
    EXPECT_EQ(handle, -1);
  }
  for (const GLuint program : programs) {
    EXPECT_FALSE(glIsProgram(program)) << program;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameShadersTest, ACubeIsLitByTheSunFromAboveAndByTheAmbientFromBelow)
{
  Graphic cube;
  const MeshHandle mesh = CubeMesh();
  cube.SetMesh(mesh);
  theMeshManager.DestroyMesh(mesh);
  cube.SetShader(theBasicObjectShader);

  bwkCamera camera;
  camera.LookAt(Vector3(0, 0, 0), Vector3(0, 5, 0), Vector3(0, 0, -1));
  RenderLit(camera);
  ExpectColorNear(Pixel(32, 32), kSunlitFromAbove, "the top face");
  EXPECT_EQ(Pixel(1, 1), kBlack) << "beside the cube";

  camera.LookAt(Vector3(0, 0, 0), Vector3(0, -5, 0), Vector3(0, 0, 1));
  RenderLit(camera);
  ExpectColorNear(Pixel(32, 32), kAmbientOnly, "the bottom face");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The sun goes to the program in view space; were it used there, turning
// the camera would turn the light with it.
TEST_F(GameShadersTest, TheGroundKeepsItsBrightnessAsTheCameraTurns)
{
  Graphic ground;
  const MeshHandle mesh = SquareMesh(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0), 50, 0xFFFFFFFF);
  ground.SetMesh(mesh);
  theMeshManager.DestroyMesh(mesh);
  ground.SetShader(theBasicObjectShader);

  const Vector3 eye(0, 2, 0);
  for (const Vector3& target : {Vector3(0, 0, -2), Vector3(2, 0, 0), Vector3(-1.4f, 0, 1.4f)}) {
    bwkCamera camera;
    camera.LookAt(target, eye, Vector3(0, 1, 0));
    RenderLit(camera);
    ExpectColorNear(Pixel(32, 32), kSunlitFromAbove, "looking towards x " + std::to_string(target.x));
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameShadersTest, TheSkyStaysBehindWhatIsNearer)
{
  // Drawn first: a red square 5 ahead with the track object program; then
  // the sky, a blue square 50 ahead, which lands on the far plane.
  Graphic nearer;
  Graphic sky;
  const MeshHandle nearMesh = SquareMesh(Vector3(0, 0, -5), Vector3(1, 0, 0), Vector3(0, 1, 0), 1, 0xFFFF0000);
  const MeshHandle skyMesh = SquareMesh(Vector3(0, 0, -50), Vector3(1, 0, 0), Vector3(0, 1, 0), 100, 0xFF0000FF);
  nearer.SetMesh(nearMesh);
  sky.SetMesh(skyMesh);
  theMeshManager.DestroyMesh(nearMesh);
  theMeshManager.DestroyMesh(skyMesh);
  nearer.SetShader(theTrackObjectShader);
  sky.SetShader(theSkyShader);

  bwkCamera camera;
  BeginPerspective(camera);
  TheGraphicRegistry().RenderGraphics(camera.GetViewMatrix());
  theShaderManager.BindShader(-1);
  End2D();
  EXPECT_EQ(Pixel(32, 32), kRed);
  EXPECT_EQ(Pixel(2, 2), kBlue);
  float depth = 0.0f;
  glReadPixels(2, 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_EQ(depth, 1.0f) << "the sky lies on the far plane";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameShadersTest, TheVisualizerPaintsVertexColoursPremultiplied)
{
  Brasswick::Visualization shapes;
  shapes.TemporaryLine({4, 40, 0}, {20, 40, 0}, 0xFF00FF00);
  shapes.TemporaryLine({4, 50, 0}, {20, 50, 0}, 0x800000FF);
  Clear();
  Begin2D();
  Translate(0.5f, 0.5f, 0.0f);
  shapes.Render();
  End2D();
  EXPECT_EQ(Pixel(10, 40), kGreen);
  // Half-alpha blue: (0, 0, 0.5, 0.5) over transparent black.
  EXPECT_EQ(Pixel(10, 50), (Rgba{0, 0, 128, 128}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
