// The physics library's debug picture through the engine's debug lines:
// colours packed as the engine takes them, the library's warnings in the
// log, and lines only while the drawing is not hidden. The world's debug
// render also shows the tuning panels, so those cases run inside an ImGui
// frame.

#include "bullet_visualizer.h"
#include "physics_fixture.h"

#include "moonquill/core/log.h"

#include <imgui.h>

namespace {

using namespace TestSupport;

TEST(BulletVisualizer, PacksColoursAsTruncatedMaskedBytes)
{
  struct ColorCase
  {
    btVector3 color;
    float alpha;
    std::uint32_t packed;
  };
  const ColorCase cases[] = {
      {{1, 0.5f, 0}, 1, 0xFFFF7F00},
      {{0, 0, 1}, 1, 0xFF0000FF},
      {{0.2f, 0.4f, 0.6f}, 0.5f, 0x7F336699},
      {{1.2f, 0, 0}, 1, 0xFF320000},  // 306 keeps its low byte
      {{0, 0, 0}, 0, 0x00000000},
  };
  for (const ColorCase& test : cases) {
    EXPECT_EQ(ToVisualizerColor(test.color, test.alpha), test.packed)
        << test.color.x() << ", " << test.color.y() << ", " << test.color.z() << " alpha " << test.alpha;
  }
}

TEST(BulletVisualizer, LogsTheLibrarysWarningsAsBulletLines)
{
  TemporaryDirectory folder;
  Moonquill::Core::OpenLog("debug_log.txt", false);
  theBulletVisualizer.reportErrorWarning("a warning from the solver");
  Moonquill::Core::CloseLog();
  EXPECT_NE(ReadFile("debug_log.txt").find("Bullet: a warning from the solver\n"), std::string::npos)
      << ReadFile("debug_log.txt");
}

TEST(BulletVisualizer, KeepsEachLineWithItsColourUntilCleared)
{
  theBulletVisualizer.Clear();
  theBulletVisualizer.drawLine(btVector3(1, 2, 3), btVector3(4, 5, 6), btVector3(1, 0.5f, 0));
  const std::vector<Brasswick::MeshVertex>& lines = theBulletVisualizer.GetVisualization().GetTemporaryShapes().mLines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].position, Vector3(1, 2, 3));
  EXPECT_EQ(lines[1].position, Vector3(4, 5, 6));
  EXPECT_EQ(lines[0].color, 0xFF007FFFu) << "the vertex word has red in the low byte";
  theBulletVisualizer.Clear();
  EXPECT_TRUE(theBulletVisualizer.GetVisualization().GetTemporaryShapes().mLines.empty());
}

// An ImGui context with its font atlas built and one frame open inside a
// window, as the gameplay scene has it when it calls the debug render.
class WorldDebugRender : public PhysicsFixture
{
protected:
  void SetUp() override
  {
    PhysicsFixture::SetUp();
    mContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::NewFrame();
    ImGui::Begin("Physics");
    theBulletVisualizer.Clear();
  }

  void TearDown() override
  {
    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext(mContext);
    theBulletVisualizer.Clear();
    PhysicsFixture::TearDown();
  }

  static std::size_t LineCount() { return theBulletVisualizer.GetVisualization().GetTemporaryShapes().mLines.size(); }

  ImGuiContext* mContext = nullptr;
};

TEST_F(WorldDebugRender, DrawsTheWorldOnlyWhileNotHidden)
{
  thePhysicalWorld->Create(*mTerrain);
  Step(1);
  thePhysicalWorld->DebugRender(true);
  EXPECT_EQ(LineCount(), 0u);
  thePhysicalWorld->DebugRender(false);
  EXPECT_GT(LineCount(), 100u) << "the track's triangles, the chassis's capsules and sphere";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(WorldDebugRender, ShowsThePanelsWithoutAWorld)
{
  thePhysicalWorld->DebugRender(false);
  EXPECT_EQ(LineCount(), 0u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
