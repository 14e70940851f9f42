// The speed text and the boost bar as one frame of the gameplay scene
// leaves them, from the car's read-outs, on the default 1280 x 720 screen;
// the speed units; the score counters. Their drawing is checked in
// speed_and_boost_display_gl_test.cpp.

#include "score.h"
#include "speed_and_boost_display.h"
#include "speed_units.h"

#include "moonquill/graphics/screen.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

TEST(SpeedUnits, ConvertAndCountOnlyTheSpeedAlongTheGround)
{
  EXPECT_NEAR(MilesToKilometers(60.0f), 96.56064f, 1e-4f);
  EXPECT_NEAR(MetersPerSecondToMilesPerHour(26.8224f), 60.0f, 1e-4f);
  // 26.8224 m/s is 60 mph exactly; (16.09344, 21.45792) is as long.
  EXPECT_NEAR(HorizontalSpeedMPH(Vector3(26.8224f, 0, 0)), 60.0f, 1e-4f);
  // The vertical 40 m/s drops out: only x and z count, and 16.09344² + 21.45792² equals 26.8224²,
  // about 719.44.
  EXPECT_NEAR(HorizontalSpeedMPH(Vector3(16.09344f, 40, -21.45792f)), 60.0f, 1e-4f);
  EXPECT_EQ(HorizontalSpeedMPH(Vector3(0, -55, 0)), 0.0f);
}

class SpeedAndBoostDisplayTest : public ::testing::Test
{
protected:
  // Set before each case because the display places its text and bar from the screen size, which
  // is one value for the whole process.
  void SetUp() override { mqImplementation::SetScreenSize(1280, 720); }

  TestSupport::RecordingErrorHandler mErrors;
  SpeedAndBoostDisplay mDisplay;
};

TEST_F(SpeedAndBoostDisplayTest, ShowsTheSpeedAlongTheGroundInEitherUnit)
{
  struct Case
  {
    Vector3 velocity;
    bool milesPerHour;
    const char* text;
  };
  // 60 mph is 96.56 km/h and shows as "97", while 0.2 m/s is about 0.45 mph and shows as "0": the
  // number is rounded to the nearest whole one.
  const Case cases[] = {
      {Vector3(26.8224f, 0, 0), true, "60 mph"},
      {Vector3(26.8224f, 0, 0), false, "97 km/h"},
      {Vector3(0, 0, -26.8224f), true, "60 mph"},
      {Vector3(16.09344f, -30, 21.45792f), true, "60 mph"},
      {Vector3(0, 80, 0), true, "0 mph"},
      {Vector3(0, 0, 0), false, "0 km/h"},
      {Vector3(0.2f, 0, 0), true, "0 mph"},
  };
  for (const Case& test : cases) {
    CarReadOut car;
    car.velocity = test.velocity;
    mDisplay.Update(&car, test.milesPerHour);
    const SpeedText& text = mDisplay.GetSpeedText();
    EXPECT_EQ(text.GetText(), test.text);
    EXPECT_TRUE(text.IsVisible());
    // 695 is 720 − 25, so the position marks the text's bottom-left corner, 25 pixels in from the
    // left and up from the bottom.
    EXPECT_EQ(text.GetPosition(), Vector2(25, 695)) << test.text;
    EXPECT_EQ(text.GetPointSize(), 25.0f);
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SpeedAndBoostDisplayTest, BoostBarShowsOnlyWithBoostAndFillsByItsPercentage)
{
  const auto& bar = mDisplay.GetBoostBar();
  // These are the bar's sizes before any update. The first visible update makes it 50 high.
  EXPECT_EQ(bar.GetPixelWidth(), 800);
  EXPECT_EQ(bar.GetPixelHeight(), 40);

  struct Case
  {
    std::uint16_t boost;
    float percentage;
    bool visible;
    std::uint16_t health;
  };
  const Case cases[] = {
      {1000, 1.0f, true, 30000}, {500, 0.5f, true, 15000}, {1, 0.001f, true, 30},
      {0, 0.0f, false, 30},  // hidden, the fill left as it was
      // Read-outs outside 0..1 are held to it.
      {10, -0.5f, true, 0},      {10, 3.0f, true, 30000},  {10, std::numeric_limits<float>::quiet_NaN(), true, 0},
  };
  // Every case runs on the same display in order. The hidden row therefore checks that the fill of
  // 30 from the row before it is kept.
  for (const Case& test : cases) {
    CarReadOut car;
    car.boost = test.boost;
    car.boostPercentage = test.percentage;
    mDisplay.Update(&car, true);
    EXPECT_EQ(bar.IsVisible(), test.visible) << "boost " << test.boost;
    // The health is the percentage times 30000. For example, 0.001 gives 30. −0.5 and NaN are held
    // to 0, and 3.0 is held to 30000.
    EXPECT_EQ(bar.GetCurrentHealth(), test.health) << "boost " << test.boost << ", " << test.percentage;
    if (test.visible) {
      EXPECT_EQ(bar.GetTotalHealth(), 30000);
      EXPECT_EQ(bar.GetPixelWidth(), 800);
      EXPECT_EQ(bar.GetPixelHeight(), 50);
      // Bottom centre at (640, 670).
      EXPECT_EQ(bar.GetOrigin(), Vector2(400, 50));
      EXPECT_EQ(bar.GetPosition(), Vector2(640, 670));
    }
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SpeedAndBoostDisplayTest, WithoutACarBothAreHidden)
{
  CarReadOut car;
  car.boost = 300;
  car.boostPercentage = 0.3f;
  mDisplay.Update(&car, true);
  // A null car hides both items, even right after a frame that showed them.
  mDisplay.Update(nullptr, true);
  EXPECT_FALSE(mDisplay.GetSpeedText().IsVisible());
  EXPECT_FALSE(mDisplay.GetBoostBar().IsVisible());
}

TEST(Score, CountsAndKeepsTheBest)
{
  // The score is held for the whole process, so each case starts and ends with a full reset.
  ResetScore(true);
  EXPECT_EQ(GetScore(), 0u);
  EXPECT_EQ(GetBestScore(), 0u);
  AddToScore(5);
  AddToScore(3);
  EXPECT_EQ(GetScore(), 8u);
  EXPECT_EQ(GetBestScore(), 8u);
  // false keeps the best: the score starts again at 0, while the best stays at 8.
  ResetScore(false);
  AddToScore(2);
  EXPECT_EQ(GetScore(), 2u);
  EXPECT_EQ(GetBestScore(), 8u);
  ResetScore(true);
  EXPECT_EQ(GetScore(), 0u);
  EXPECT_EQ(GetBestScore(), 0u);

  // The counters wrap; the best stays the largest score seen.
  AddToScore(0xFFFFFFFFu);
  AddToScore(2);
  // 0xFFFFFFFF + 2 wraps to 1. The best keeps 0xFFFFFFFF because 1 is smaller.
  EXPECT_EQ(GetScore(), 1u);
  EXPECT_EQ(GetBestScore(), 0xFFFFFFFFu);
  AddToScore(5);
  // Only the best is cleared here. The score stays at 1 + 5 = 6.
  ResetBestScore();
  EXPECT_EQ(GetBestScore(), 0u);
  EXPECT_EQ(GetScore(), 6u);
  ResetScore(true);
}

}  // namespace
