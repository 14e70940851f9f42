// The parallax backdrop drawn on a 64 x 64 screen and read back. The front
// layer is a 200 x 100 image of four quadrants (red, green on top; white,
// yellow below), so each read pixel tells which part of which tile lies
// there; the back layer is plain blue.

#include "../../graphics/graphics_fixture.h"

#include "moonquill/express/graphics/parallax_backdrop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MoonquillExpress::Graphics::ParallaxBackdrop;
using Moonquill::Math::Vector2;
using TestSupport::kBlack;
using TestSupport::kBlue;
using TestSupport::kGreen;
using TestSupport::kRed;
using TestSupport::kWhite;
using TestSupport::Rgba;

constexpr Rgba kYellow = {255, 255, 0, 255};

class ParallaxBackdropDrawing : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  // The images are written before the fixture's SetUp reloads the textures
  // that earlier cases cached under the same names.
  ParallaxBackdropDrawing()
  {
    std::vector<Rgba> quadrants;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        quadrants.push_back(y < 50 ? (x < 100 ? kRed : kGreen) : (x < 100 ? kWhite : kYellow));
      }
    }
    TestSupport::WriteFile("quadrants.png", TestImages::Png(200, 100, quadrants));
    TestSupport::WriteFile("blue.png", TestImages::Png(100, 100, std::vector<Rgba>(100 * 100, kBlue)));
  }

  void Show(ParallaxBackdrop& backdrop) { DrawFrame([&backdrop] { backdrop.Render(); }); }

  // The tiles a frame of the backdrop drew, counted by the GL (two
  // triangles each).
  static GLuint TilesDrawnBy(ParallaxBackdrop& backdrop)
  {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    DrawFrame([&backdrop] { backdrop.Render(); });
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint triangles = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);
    return triangles / 2;
  }
};

TEST_F(ParallaxBackdropDrawing, LayersScrollByTheirFactorAndTileFromTheWrappedStart)
{
  struct Case
  {
    const char* name;
    ParallaxBackdrop::RepeatMode mode;
    Vector2 position;
    // Pixels (10, 10), (60, 10), (10, 60) and (60, 60).
    std::vector<Rgba> corners;
  };
  // The front layer moves by half the position: x 300 starts the row at
  // 150 - 200 = -50, so the red half of the first tile fills x 0..49.
  const std::vector<Case> cases = {
      {"row start -50", ParallaxBackdrop::kRepeatHorizontally, Vector2(300, 0), {kRed, kGreen, kWhite, kYellow}},
      {"row start 0 stays", ParallaxBackdrop::kRepeatHorizontally, Vector2(0, 0), {kRed, kRed, kWhite, kWhite}},
      {"row start -200 stays", ParallaxBackdrop::kRepeatHorizontally, Vector2(-400, 0), {kRed, kRed, kWhite, kWhite}},
      {"row start -250 wraps to -50", ParallaxBackdrop::kRepeatHorizontally, Vector2(-500, 0),
          {kRed, kGreen, kWhite, kYellow}},
      // 1e12 in floats is 999999995904, which leaves 104 over 200: start -96.
      {"huge position", ParallaxBackdrop::kRepeatHorizontally, Vector2(2e12f, 0),
          {kGreen, kGreen, kYellow, kYellow}},
      {"columns start -50", ParallaxBackdrop::kRepeatVertically, Vector2(0, 100), {kWhite, kWhite, kRed, kRed}},
      {"both", ParallaxBackdrop::kRepeatBoth, Vector2(300, 100), {kWhite, kYellow, kRed, kGreen}},
      {"no repeat, once", ParallaxBackdrop::kNoRepeat, Vector2(300, 0), {kBlue, kBlue, kBlue, kBlue}},
  };
  for (const Case& testCase : cases) {
    ParallaxBackdrop backdrop(testCase.mode);
    backdrop.AddLayer("blue.png", 0.0f, Vector2());
    backdrop.AddLayer("quadrants.png", 0.5f, Vector2());
    backdrop.SetPosition(testCase.position);
    Show(backdrop);
    const std::vector<Rgba> corners = {Pixel(10, 10), Pixel(60, 10), Pixel(10, 60), Pixel(60, 60)};
    EXPECT_EQ(corners, testCase.corners) << testCase.name;
  }
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ParallaxBackdropDrawing, AScaledBackdropStillCoversTheScreen)
{
  // Scaled by 2 the screen is 32 units wide. Position 10 starts the row at
  // -190: its first tile ends at unit 10 (pixel 20), and the next one must
  // be drawn to fill the rest.
  ParallaxBackdrop backdrop(ParallaxBackdrop::kRepeatBoth);
  backdrop.AddLayer("quadrants.png", 1.0f, Vector2());
  backdrop.SetScale(2.0f);
  backdrop.SetPosition(10, 0);
  Show(backdrop);
  EXPECT_EQ(Pixel(19, 10), kGreen);
  EXPECT_EQ(Pixel(20, 10), kRed);
  EXPECT_EQ(Pixel(63, 63), kRed) << "the second tile reaches the screen's right edge";
}

TEST_F(ParallaxBackdropDrawing, AFrameDrawsABoundedNumberOfTilesAtEveryScale)
{
  struct Case
  {
    float scale;
    GLuint tiles;  // of both layers
  };
  // The plain layer stays at (0, 0); the quadrants move by half of
  // (100, 100) and start at (-150, -50). Scaled by 0.5 the screen is 128
  // units across: 2 x 2 plain tiles and 2 x 2 quadrant tiles. At 0.01 it is
  // 6400 units across and the plain tiles a pixel: 64 x 64 of them, and
  // 33 x 65 quadrant tiles. Further down a layer would need more tiles than
  // a frame may draw and is left out. The scales go down as a tween towards
  // 0 does, so that a frame that draws far too many stops the walk before
  // the scales where a row never ends.
  const Case cases[] = {{1.0f, 1 + 4},    {0.5f, 4 + 4}, {0.01f, 64 * 64 + 33 * 65},
                        {0.001f, 0},      {1e-6f, 0},    {1e-9f, 0}};
  for (const Case& testCase : cases) {
    ParallaxBackdrop backdrop(ParallaxBackdrop::kRepeatBoth);
    backdrop.AddLayer("blue.png", 0.0f, Vector2());
    backdrop.AddLayer("quadrants.png", 0.5f, Vector2());
    backdrop.SetScale(testCase.scale);
    backdrop.SetPosition(100, 100);
    ASSERT_EQ(TilesDrawnBy(backdrop), testCase.tiles) << "scale " << testCase.scale;
  }

  // The picture at an ordinary scale: quadrant tiles of 100 x 50 pixels
  // from (-75, -25) on screen.
  ParallaxBackdrop backdrop(ParallaxBackdrop::kRepeatBoth);
  backdrop.AddLayer("quadrants.png", 0.5f, Vector2());
  backdrop.SetScale(0.5f);
  backdrop.SetPosition(100, 100);
  Show(backdrop);
  const std::vector<Rgba> pixels = {Pixel(10, 10), Pixel(30, 10), Pixel(10, 30), Pixel(30, 30), Pixel(10, 60),
                                    Pixel(60, 60)};
  EXPECT_EQ(pixels, (std::vector<Rgba>{kYellow, kWhite, kGreen, kRed, kYellow, kWhite}));
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ParallaxBackdropDrawing, NothingToDrawOrNoWayToTileDrawsNothingAndEnds)
{
  ParallaxBackdrop empty(ParallaxBackdrop::kRepeatBoth);
  Show(empty);
  EXPECT_EQ(Pixel(10, 10), kBlack);

  // A scale of 0 makes the visible size infinite.
  ParallaxBackdrop flat(ParallaxBackdrop::kRepeatBoth);
  flat.AddLayer("blue.png", 1.0f, Vector2());
  flat.SetScale(0.0f, 1.0f);
  Show(flat);
  EXPECT_EQ(Pixel(10, 10), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());

  // A layer of no width is reported, added, and drawn once without tiles.
  Moonquill::Graphics::Sprite blue("blue.png", 0, 0, 0, 0);
  Moonquill::Graphics::SpriteFrame frame = blue.GetSpriteFrame();
  frame.width = 0.0f;
  ParallaxBackdrop thin(ParallaxBackdrop::kRepeatBoth);
  thin.AddLayer(Moonquill::Graphics::Sprite(frame), 1.0f);
  thin.AddLayer("quadrants.png", 0.0f, Vector2(-150, -50));
  Show(thin);
  EXPECT_EQ(Pixel(10, 10), kYellow) << "the layer after it is still drawn";
  EXPECT_EQ(mErrors.Messages(),
            (std::vector<std::string>{
              "mqExternalError: ParallaxBackdrop requires all layer sprites to be at least 100px wide and tall."}));
}
}  // namespace
