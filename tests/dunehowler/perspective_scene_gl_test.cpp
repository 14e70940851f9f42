// The perspective scene on an OpenGL 3.2 core context with the game's own
// programs: the 3D pass leaves the 2D matrices as it found them, lit 3D
// drawing and 2D drawing on top land on pixels worked out by hand, a wide
// window narrows the view, and the reload hook reads changed shader, mesh
// and configuration files again.

#include "game_drawing_fixture.h"
#include "perspective_scene.h"

#include "bwk/graphic.h"
#include "bwk/graphic_registry.h"
#include "bwk/implementation/mesh_implementation.h"
#include "bwk/implementation/shader_data.h"

#include "moonquill/development/config_object.h"
#include "moonquill/graphics/texture_manager.h"

#include "support/temporary_directory.h"

#include <cmath>
#include <functional>

namespace {

using namespace TestSupport;
using Brasswick::theShaderManager;
using Moonquill::Math::Matrix4;

// The default sun on a face looking up (see the game shader tests).
const Rgba kSunlitFromAbove = {210, 210, 158, 255};

// A scene whose 3D drawing is the registry's graphics with the basic
// object program under the scene's lights, and whose overlay adds a red
// 2D quad over the pixels 0..7 by 0..7; both record the matrices they saw.
class ProbeScene : public PerspectiveScene
{
public:
  void OnPerspectiveRender() override
  {
    mProjectionSeen = Brasswick::Renderer::GetProjectionMatrix();
    theShaderManager.PushShader(theBasicObjectShader);
    GetLighting().Apply();
    Brasswick::TheGraphicRegistry().RenderGraphics(GetCamera().GetViewMatrix());
    theShaderManager.PopShader();
    PerspectiveScene::OnPerspectiveRender();
  }

  void OnOverlayRender() override
  {
    PerspectiveScene::OnOverlayRender();
    mqImplementation::Renderer::RenderQuad(Vector2(0, 0), Vector2(8, 8), kRedABGR, 0, 0, 1, 1);
  }

  Matrix4 mProjectionSeen;
};

class PerspectiveSceneTest : public GameDrawingFixture
{
protected:
  void SetUp() override
  {
    GameDrawingFixture::SetUp();
    Moonquill::Graphics::theTextureManager.ReloadAllTextures();
  }

  void TearDown() override
  {
    mqImplementation::SetScreenSize(kWidth, kHeight);
    Moonquill::Graphics::theTextureManager.UnloadAllTextures();
    GameDrawingFixture::TearDown();
  }

  // One frame as the game loop runs it: clear, 2D pass, the scene's
  // render, end of the 2D pass.
  static void RenderFrame(PerspectiveScene& scene)
  {
    Clear();
    Begin2D();
    scene.OnRender();
    End2D();
  }
};

TEST_F(PerspectiveSceneTest, RendersLeaveTheRenderersMatricesAsTheyWere)
{
  ProbeScene scene;
  Begin2D();
  Brasswick::Renderer::Translate(3, 4, 0);
  const Matrix4 projection = Brasswick::Renderer::GetProjectionMatrix();
  const Matrix4 view = Brasswick::Renderer::GetViewMatrix();
  const Matrix4 model = Brasswick::Renderer::GetModelMatrix();
  for (int render = 0; render < 2; ++render) {
    scene.OnRender();
    EXPECT_EQ(Brasswick::Renderer::GetProjectionMatrix(), projection) << "render " << render;
    EXPECT_EQ(Brasswick::Renderer::GetViewMatrix(), view) << "render " << render;
    EXPECT_EQ(Brasswick::Renderer::GetModelMatrix(), model) << "render " << render;
    EXPECT_NE(scene.mProjectionSeen, projection) << "the 3D pass had a projection of its own";
  }
  End2D();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(PerspectiveSceneTest, ALitCubeAndA2DQuadDrawnAfterItLandOnTheirPixels)
{
  Brasswick::Graphic cube;
  const Brasswick::MeshHandle mesh = CubeMesh();
  cube.SetMesh(mesh);
  Brasswick::theMeshManager.DestroyMesh(mesh);
  cube.SetShader(theBasicObjectShader);

  ProbeScene scene;
  // From 5 above, the cube's top face (4.5 away) spans 1 of the 9 metres
  // that the 90-degree view shows across there: about pixels 28..35.
  scene.GetCamera().LookAt(Vector3(0, 0, 0), Vector3(0, 5, 0), Vector3(0, 0, -1));
  RenderFrame(scene);
  ExpectColorNear(Pixel(32, 32), kSunlitFromAbove, "the top face");
  EXPECT_EQ(Pixel(26, 32), kBlack) << "beside the cube";
  EXPECT_EQ(Pixel(4, 4), kRed) << "the 2D quad";
  EXPECT_EQ(Pixel(12, 4), kBlack) << "beside the 2D quad";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(PerspectiveSceneTest, AWideWindowGetsASmallerFieldOfView)
{
  // 1 / tan(angle / 2) on the projection's diagonal: a square window's 90
  // degrees give 1; a window twice as wide gets 45 degrees, 2.4142.
  struct WindowCase
  {
    int width;
    float vertical;
  };
  for (const WindowCase& window : {WindowCase{64, 1.0f}, WindowCase{128, 2.41421f}}) {
    mqImplementation::SetScreenSize(window.width, kHeight);
    ProbeScene scene;
    RenderFrame(scene);
    EXPECT_NEAR(scene.mProjectionSeen[5], window.vertical, 1e-4f) << "width " << window.width;
    EXPECT_NEAR(scene.mProjectionSeen[0], window.vertical * kHeight / window.width, 1e-4f) << "width " << window.width;
  }
}

// A file counts as changed when its time moves on; these move it a
// second ahead rather than wait for the clock.
void Rewrite(const std::string& path, const std::string& content)
{
  const auto before = std::filesystem::last_write_time(path);
  WriteFile(path, content);
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
}

TEST_F(PerspectiveSceneTest, TheReloadHookReadsChangedShaderMeshAndConfigurationFiles)
{
  const std::string data = std::string(DUNEHOWLER_SOURCE_DIR) + "/data/";
  TemporaryDirectory folder;
  const std::string root = folder.Path() + "/";
  const std::string fragmentSource = ReadFile(data + "shaders/visualizer_shader.frag");
  WriteFile(root + "probe.vert", ReadFile(data + "shaders/visualizer_shader.vert"));
  WriteFile(root + "probe.frag", fragmentSource);
  WriteFile(root + "probe.json", "{\"probeValue\": 1}");
  WriteFile(root + "probe.msh", ReadFile(data + "meshes/color_tile.msh"));

  const Brasswick::ShaderHandle shader =
      theShaderManager.CreateShaderFromFile(root + "probe.vert", root + "probe.frag");
  ASSERT_NE(shader, -1) << mErrors.AllMessages();
  const GLuint programBefore = bwkImplementation::FindShaderData(shader)->mProgram;
  const Brasswick::MeshHandle mesh = Brasswick::theMeshManager.CreateMeshFromFile(root + "probe.msh");
  ASSERT_NE(mesh, Brasswick::InvalidMeshHandle()) << mErrors.AllMessages();
  const std::size_t verticesBefore = bwkImplementation::GetMesh(mesh)->GetVertexCount();
  Moonquill::Development::LoadConfigurationFile(root + "probe.json");
  const Moonquill::Development::ConfigObject value("probeValue");
  ASSERT_EQ(value.AsInteger(), 1);

  Rewrite(root + "probe.frag", fragmentSource + "\n// edited\n");
  Rewrite(root + "probe.msh", ReadFile(data + "meshes/cube.msh"));
  Rewrite(root + "probe.json", "{\"probeValue\": 2}");
  ProbeScene scene;
  scene.OnInterval();

  EXPECT_NE(bwkImplementation::FindShaderData(shader)->mProgram, programBefore) << "a new program";
  EXPECT_NE(bwkImplementation::GetMesh(mesh)->GetVertexCount(), verticesBefore) << "the cube's vertices";
  EXPECT_EQ(value.AsInteger(), 2);
  theShaderManager.DestroyShader(shader);
  Brasswick::theMeshManager.DestroyMesh(mesh);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(PerspectiveSceneTest, AnUnbalancedBeginOrEndIsReported)
{
  class UnbalancedScene : public ProbeScene
  {
  public:
    void BeginTwice()
    {
      BeginPerspectiveRender();
      BeginPerspectiveRender();
      EndPerspectiveRender();
      EndPerspectiveRender();
    }
  };
  UnbalancedScene scene;
  Begin2D();
  scene.BeginTwice();
  End2D();
  ASSERT_EQ(mErrors.Messages().size(), 2u) << mErrors.AllMessages();
  EXPECT_EQ(mErrors.Messages()[0], "Attempting to BeginPerspectiveRender, already setup!");
  EXPECT_EQ(mErrors.Messages()[1], "Attempting to EndPerspectiveRender, not currently setup!");
}

}  // namespace
