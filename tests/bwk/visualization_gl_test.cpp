// Debug shapes drawn on an OpenGL 3.2 core context inside the 2D pass (so
// positions are pixels, y down), with a program that paints each vertex's
// colour as it arrives; pixels read back.

#include "bwk/shader_files_fixture.h"
#include "bwk/visualization.h"

namespace {

using namespace TestSupport;
using Brasswick::ShaderHandle;
using Brasswick::theShaderManager;
using Brasswick::Visualization;

class VisualizationDrawingTest : public ShaderFilesFixture
{
protected:
  void SetUp() override
  {
    ShaderFilesFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    mProgram = CreatePaintingPair("visualizer", "color");
    Visualization::SetShader(mProgram);
  }

  void TearDown() override
  {
    Visualization::SetShader(-1);
    theShaderManager.DestroyShader(mProgram);
    ShaderFilesFixture::TearDown();
  }

  // The 2D pass moved half a pixel, so lines run along pixel centres.
  template<typename DrawShapes>
  void DrawInPass(DrawShapes drawShapes)
  {
    Clear();
    Begin2D();
    Translate(0.5f, 0.5f, 0.0f);
    drawShapes();
    End2D();
  }

  ShaderHandle mProgram = -1;
  Visualization mShapes;
};

TEST_F(VisualizationDrawingTest, ALineAndATriangleLandOnTheirPixels)
{
  // Green as ARGB arrives as (0, 1, 0, 1); the triangle runs clockwise on
  // the y-down screen, so the pass's culling keeps it.
  mShapes.TemporaryLine({4, 40, 0}, {20, 40, 0}, 0xFF00FF00);
  mShapes.PersistentTriangle({30, 10, 0}, {50, 10, 0}, {30, 30, 0}, 0xFFFF0000);
  DrawInPass([this] { mShapes.Render(); });
  for (int x = 4; x < 20; ++x) {
    EXPECT_EQ(Pixel(x, 40), kGreen) << "line pixel " << x;
  }
  for (const auto& [x, y] : {std::pair{3, 40}, {20, 40}, {10, 39}, {10, 41}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << "beside the line " << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{31, 11}, {40, 15}, {35, 20}}) {
    EXPECT_EQ(Pixel(x, y), kRed) << "inside the triangle " << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{45, 25}, {29, 20}, {40, 8}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << "outside the triangle " << x << ", " << y;
  }
  EXPECT_EQ(theShaderManager.GetBoundShader(), -1);
  EXPECT_EQ(CurrentProgram(), mBuiltInProgram) << "the program before is bound again";

  // Cleared for the next frame, the persistent triangle stays.
  mShapes.Clear(false);
  DrawInPass([this] { mShapes.Render(); });
  EXPECT_EQ(Pixel(10, 40), kBlack);
  EXPECT_EQ(Pixel(35, 20), kRed);

  mShapes.SetVisible(false);
  DrawInPass([this] { mShapes.Render(); });
  EXPECT_EQ(Pixel(35, 20), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(VisualizationDrawingTest, AxesGoRightAndDownOnTheScreenAndTheirNegativesShowOnRequest)
{
  // Screen y runs down, so the y axis points down here; z points out of the
  // screen and shows as (at most) the origin's pixel.
  const Rgba darkRed = {0x88, 0, 0, 255};
  const Rgba darkGreen = {0, 0x88, 0, 255};
  for (const bool includeNegative : {false, true}) {
    DrawInPass([includeNegative] {
      Translate(32, 32, 0);
      Visualization::DrawAxes(10, includeNegative);
    });
    EXPECT_EQ(Pixel(38, 32), kRed);
    EXPECT_EQ(Pixel(32, 38), kGreen);
    EXPECT_EQ(Pixel(26, 32), includeNegative ? darkRed : kBlack);
    EXPECT_EQ(Pixel(32, 26), includeNegative ? darkGreen : kBlack);
    EXPECT_EQ(Pixel(45, 32), kBlack) << "beyond the length";
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
