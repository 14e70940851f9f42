// The speed text, the boost bar and the score display drawn by the
// framework's 2D pass at a game window's size and read back.

#include "score.h"
#include "score_display.h"
#include "screen_framebuffer.h"
#include "speed_and_boost_display.h"

#include "moonquill/graphics/graphic_list.h"
#include "moonquill/graphics/graphics_fixture.h"

#include <memory>

namespace {

using namespace TestSupport;

// The bar's sky blue 0xFF2E9FFF and its black border, opaque.
constexpr Rgba kSkyBlue = {0x2E, 0x9F, 0xFF, 0xFF};
constexpr Rgba kOpaqueBlack = {0, 0, 0, 255};

// The texture manager's blank texture, which shapes draw with, made as the
// game application makes it.
class OverlayDrawingTest : public GraphicsFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture<GLContextFixture>::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    mScreen = std::make_unique<ScreenFramebuffer>();
  }

  void TearDown() override
  {
    mScreen.reset();
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  // The scene's frame after the display's update: the 2D list updated,
  // then drawn in the 2D pass.
  static void ShowFrame(Moonquill::Graphics::GraphicList& list)
  {
    list.Update(0.016f);
    Clear();
    Begin2D();
    list.Render();
    End2D();
  }

  // Whether any pixel of the rectangle [left, right) x [top, bottom) was
  // drawn.
  bool AnyDrawn(int left, int top, int right, int bottom) const
  {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (mScreen->Pixel(x, y) != kBlack) {
          return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<ScreenFramebuffer> mScreen;
};

TEST_F(OverlayDrawingTest, FullBoostFillsTheBarAtTheBottomCentreAndTheSpeedSitsBottomLeft)
{
  SpeedAndBoostDisplay display;
  Moonquill::Graphics::GraphicList list;
  display.AddTo(list);
  CarReadOut car;
  car.velocity = Moonquill::Math::Vector3(26.8224f, -3, 0);
  car.boost = 1000;
  car.boostPercentage = 1.0f;
  display.Update(&car, true);
  ShowFrame(list);

  // 800 x 50 with its bottom centre at (640, 670): columns 240 to 1039,
  // rows 620 to 669, a one-pixel black border around the fill.
  EXPECT_EQ(mScreen->Pixel(640, 645), kSkyBlue);
  EXPECT_EQ(mScreen->Pixel(241, 621), kSkyBlue);
  EXPECT_EQ(mScreen->Pixel(1038, 668), kSkyBlue);
  EXPECT_EQ(mScreen->Pixel(240, 645), kOpaqueBlack);
  EXPECT_EQ(mScreen->Pixel(1039, 645), kOpaqueBlack);
  EXPECT_EQ(mScreen->Pixel(640, 620), kOpaqueBlack);
  EXPECT_EQ(mScreen->Pixel(640, 669), kOpaqueBlack);
  EXPECT_EQ(mScreen->Pixel(239, 645), kBlack);
  EXPECT_EQ(mScreen->Pixel(1040, 645), kBlack);
  EXPECT_EQ(mScreen->Pixel(640, 619), kBlack);
  EXPECT_EQ(mScreen->Pixel(640, 670), kBlack);

  // "60 mph" ends 25 pixels above the bottom, starting 25 pixels in.
  const auto& text = display.GetSpeedText();
  ASSERT_GT(text.GetPixelWidth(), 0);
  EXPECT_TRUE(AnyDrawn(25, 695 - text.GetPixelHeight(), 25 + text.GetPixelWidth(), 695));
  EXPECT_FALSE(AnyDrawn(0, 600, 25, 720)) << "left of the text";
  EXPECT_FALSE(AnyDrawn(0, 695, 240, 720)) << "below the text";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(OverlayDrawingTest, PartBoostFillsPartOfTheBarAndNoBoostHidesIt)
{
  SpeedAndBoostDisplay display;
  Moonquill::Graphics::GraphicList list;
  display.AddTo(list);
  CarReadOut car;
  car.boost = 250;
  car.boostPercentage = 0.25f;
  display.Update(&car, true);
  ShowFrame(list);
  // 7500 of 30000: a quarter of the 798 inner columns from column 241,
  // 199.5 of them.
  EXPECT_EQ(mScreen->Pixel(241 + 198, 645), kSkyBlue);
  EXPECT_EQ(mScreen->Pixel(241 + 200, 645), kOpaqueBlack);

  car.boost = 0;
  car.boostPercentage = 0.0f;
  display.Update(&car, true);
  ShowFrame(list);
  EXPECT_FALSE(AnyDrawn(230, 610, 1050, 680));
}

TEST_F(OverlayDrawingTest, ScoreDisplayShowsTheScoreTopLeftAndTheBestRightAligned)
{
  ResetScore(true);
  AddToScore(1234);
  ScoreDisplay scores;
  ShowFrame(scores);
  EXPECT_EQ(scores.GetScoreText().GetText(), "Score: 1234");
  EXPECT_EQ(scores.GetBestText().GetText(), "Best: 1234");
  const auto& best = scores.GetBestText();
  ASSERT_GT(best.GetPixelWidth(), 0);
  EXPECT_EQ(best.GetPosition().x, 1280.0f - (best.GetWidth() + 20.0f));
  // The texts were placed in the update, then drawn.
  EXPECT_TRUE(AnyDrawn(20, 20, 60, 20 + scores.GetScoreText().GetPixelHeight()));
  EXPECT_TRUE(AnyDrawn(1240, 20, 1260, 20 + best.GetPixelHeight()));
  EXPECT_FALSE(AnyDrawn(1260, 0, 1280, 60)) << "the right margin";
  ResetScore(true);
}

}  // namespace
