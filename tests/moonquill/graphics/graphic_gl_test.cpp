// Graphics drawn for real on an OpenGL 3.2 core context: their transform
// (position, origin, rotation, scale), the camera with its factors and its
// shake, and the drawing order of a graphic list.

#include "pass_2d_fixture.h"

#include "moonquill/graphics/camera.h"
#include "moonquill/graphics/graphic_list.h"
#include "moonquill/math/random.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;
using Moonquill::Math::Vector2;

// A width x height quad of the graphic's colour from local (0, 0), drawn
// over the fixture's white texture.
class QuadGraphic : public Graphic
{
public:
  QuadGraphic(PixelSpace width, PixelSpace height, std::uint32_t argb) : mWidth(width), mHeight(height)
  {
    SetColor(Color(argb));
  }
  PixelSpace GetPixelWidth() const override { return mWidth; }
  PixelSpace GetPixelHeight() const override { return mHeight; }
  void OnRender() override
  {
    RenderQuad(Vector2(0, 0), Vector2(mWidth, mHeight), GetColor().GetColorABGR(), 0, 0, 1, 1);
  }

private:
  PixelSpace mWidth;
  PixelSpace mHeight;
};

class GraphicTest : public Pass2DFixture<GLContextFixture>
{
protected:
  void TearDown() override
  {
    SetActiveCamera(nullptr);
    Pass2DFixture<GLContextFixture>::TearDown();
  }

  void Draw(Graphic& graphic)
  {
    Clear();
    Begin2D();
    graphic.Render();
    End2D();
  }

  // Pixels inside x0..x1 by y0..y1 (inclusive) are colored, the ring just
  // around them is not.
  void ExpectRectangle(int x0, int y0, int x1, int y1, const Rgba& colored, const char* what)
  {
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
      EXPECT_EQ(Pixel(x, y), colored) << what << ": corner " << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y0}, {x0, y0 - 1}, {x0, y1 + 1}}) {
      EXPECT_EQ(Pixel(x, y), kBlack) << what << ": outside " << x << ", " << y;
    }
  }
};

TEST_F(GraphicTest, PutsTheOriginOnThePositionAndTurnsAndScalesAboutIt)
{
  QuadGraphic quad(8, 4, 0xFFFF0000);
  quad.SetPosition(20, 20);
  quad.SetOrigin(AnchorLocation::Center, Vector2(0, 0));
  Draw(quad);
  ExpectRectangle(16, 18, 23, 21, kRed, "centred");

  // A quarter turn clockwise about the centre: 4 wide, 8 high.
  quad.SetOrientation(90.0f);
  Draw(quad);
  ExpectRectangle(18, 16, 21, 23, kRed, "turned");

  quad.SetOrientation(0.0f);
  quad.SetScale(2.0f, 1.0f);
  Draw(quad);
  ExpectRectangle(12, 18, 27, 21, kRed, "scaled");

  // Invisible graphics draw nothing.
  quad.SetVisible(false);
  Draw(quad);
  EXPECT_EQ(Pixel(20, 20), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(GraphicTest, SubtractsTheCameraPositionScaledByTheCameraFactor)
{
  Camera camera;
  camera.SetPosition(Vector2(10.0f, 4.0f));
  SetActiveCamera(camera);
  QuadGraphic quad(4, 4, 0xFF00FF00);
  quad.SetPosition(30, 30);

  Draw(quad);
  ExpectRectangle(20, 26, 23, 29, kGreen, "factor 1");
  quad.SetCameraFactor(0.5f);
  Draw(quad);
  ExpectRectangle(25, 28, 28, 31, kGreen, "factor 0.5");
  quad.SetCameraFactor(0.0f);
  Draw(quad);
  ExpectRectangle(30, 30, 33, 33, kGreen, "fixed on screen");
}

TEST_F(GraphicTest, MovesWithTheSeededCameraShakeAndBackWhenItEnds)
{
  Moonquill::Math::SetRandomSeed(99u);
  Camera camera;
  SetActiveCamera(camera);
  camera.ShakeScreen(IntensityLevel::High, 0.05f);
  camera.Update(0.1f);
  const Vector2 shake = camera.GetPositionWithShake();
  ASSERT_TRUE(shake.x != 0.0f || shake.y != 0.0f);

  QuadGraphic quad(8, 8, 0xFF0000FF);
  quad.SetPosition(24, 24);
  Draw(quad);
  // The quad's left and top edges lie at 24 - shake; the pixel whose centre
  // is the first one past each edge is covered, the one two before is not.
  const int left = static_cast<int>(std::floor(24.0f - shake.x + 0.5f));
  const int top = static_cast<int>(std::floor(24.0f - shake.y + 0.5f));
  EXPECT_EQ(Pixel(left, top), kBlue);
  EXPECT_EQ(Pixel(left + 7, top + 7), kBlue);
  EXPECT_EQ(Pixel(left - 1, top + 3), kBlack);
  EXPECT_EQ(Pixel(left + 8, top + 3), kBlack);

  camera.Update(0.1f);
  Draw(quad);
  ExpectRectangle(24, 24, 31, 31, kBlue, "shake over");
}

TEST_F(GraphicTest, DrawsChildrenInsideTheListsTransformOnceOffsetByTheCamera)
{
  Camera camera;
  camera.SetPosition(Vector2(3.0f, 0.0f));
  SetActiveCamera(camera);
  GraphicList list;
  list.SetPosition(10, 10);
  QuadGraphic child(4, 4, 0xFFFF0000);
  child.SetPosition(5, 5);
  list.AddGraphic(child);
  Draw(list);
  ExpectRectangle(12, 15, 15, 18, kRed, "child");
}

TEST_F(GraphicTest, DrawsAListBackToFrontByDepth)
{
  // Half-transparent red at depth 0.25 and blue at depth 0.5, added blue
  // first. (The 2D pass keeps depths within -1..1.)
  GraphicList list;
  list.AddGraphic(new QuadGraphic(8, 8, 0x800000FF));
  list.AddGraphic(new QuadGraphic(8, 8, 0x80FF0000));
  GraphicList sorted;
  QuadGraphic blue(8, 8, 0x800000FF);
  QuadGraphic red(8, 8, 0x80FF0000);
  blue.SetDepth(0.5f);
  red.SetDepth(0.25f);
  sorted.AddGraphic(blue);
  sorted.AddGraphic(red);

  // Red first, then blue over it: (0, 0, 128, 128) + (128, 0, 0, 128) x
  // (1 - 128 / 255) = (63.75, 0, 128, 191.75).
  Draw(sorted);
  const Rgba blended = Pixel(4, 4);
  const Rgba expected = {64, 0, 128, 192};
  for (std::size_t channel = 0; channel < 4; ++channel) {
    EXPECT_LE(std::abs(blended[channel] - expected[channel]), 1) << "channel " << channel;
  }
  // Equal depths draw in the order added: here red last.
  Draw(list);
  const Rgba reversed = Pixel(4, 4);
  const Rgba expectedReversed = {128, 0, 64, 192};
  for (std::size_t channel = 0; channel < 4; ++channel) {
    EXPECT_LE(std::abs(reversed[channel] - expectedReversed[channel]), 1) << "channel " << channel;
  }
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
