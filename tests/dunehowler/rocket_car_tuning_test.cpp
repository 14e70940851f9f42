// The car's tuning record, its developer panel in a real ImGui context (no
// drawing needed: ImGui lays out and takes input without a renderer), and
// the small sums the driving model makes with its ranges.

#include "rocket_car_tuning.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Moonquill::Math::Degrees;

struct RatioCase
{
  float value;
  float low;
  float high;
  float expected;
};

TEST(RatioInRange, IsZeroBelowOneAboveAndLinearBetweenForEveryPairOfBounds)
{
  const RatioCase cases[] = {
      {10.0f, 20.0f, 40.0f, 0.0f},
      {20.0f, 20.0f, 40.0f, 0.0f},
      {30.0f, 20.0f, 40.0f, 0.5f},
      {40.0f, 20.0f, 40.0f, 1.0f},
      {90.0f, 20.0f, 40.0f, 1.0f},
      // The panel's sliders can make the bounds equal or swap them.
      {19.0f, 20.0f, 20.0f, 0.0f},
      {20.0f, 20.0f, 20.0f, 0.0f},
      {21.0f, 20.0f, 20.0f, 1.0f},
      {30.0f, 40.0f, 20.0f, 0.0f},
      {40.0f, 40.0f, 20.0f, 0.0f},
      {41.0f, 40.0f, 20.0f, 1.0f},
      {0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const RatioCase& test : cases) {
    const float ratio = RatioInRange(test.value, test.low, test.high);
    EXPECT_FLOAT_EQ(ratio, test.expected) << test.value << " in " << test.low << ".." << test.high;
    EXPECT_TRUE(std::isfinite(ratio));
  }
}

TEST(SmoothInterpolateAngle, GivesTheSecondAngleAtZeroTheFirstAtOneAndBlendsSmoothly)
{
  EXPECT_FLOAT_EQ(SmoothStep(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(SmoothStep(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(SmoothStep(1.0f), 1.0f);
  // The steering lock: 30 degrees up to the lower speed, 21.133 from the upper.
  EXPECT_FLOAT_EQ(SmoothInterpolateAngle(0.0f, Degrees(21.133f), Degrees(30.0f)).AsDegrees(), 30.0f);
  EXPECT_FLOAT_EQ(SmoothInterpolateAngle(1.0f, Degrees(21.133f), Degrees(30.0f)).AsDegrees(), 21.133f);
  EXPECT_NEAR(SmoothInterpolateAngle(0.5f, Degrees(21.133f), Degrees(30.0f)).AsDegrees(), 25.5665f, 1e-4f);
}

TEST(MetersPerSecondToMilesPerHour, ConvertsAMileInAnHourExactlyEnough)
{
  EXPECT_NEAR(MetersPerSecondToMilesPerHour(26.8224f), 60.0f, 1e-4f);
  EXPECT_EQ(MetersPerSecondToMilesPerHour(0.0f), 0.0f);
}

// A real ImGui context, one window open for the panel, and the tuning put
// back afterwards: the record is the whole program's.
class RocketCarTuningPanelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mSaved = theRocketCarTuning;
    mContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.DeltaTime = 0.01f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }

  void TearDown() override
  {
    ImGui::DestroyContext(mContext);
    theRocketCarTuning = mSaved;
  }

  // One frame with the panel in the window "Tuning" at the top left; gives
  // where the panel's first row started and how far the rows went down.
  void Frame(ImVec2& firstRow, float& height)
  {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(600.0f, 700.0f));
    ImGui::Begin("Tuning");
    firstRow = ImGui::GetCursorScreenPos();
    mItemWidth = ImGui::CalcItemWidth();
    if (mShowPanel) {
      ShowRocketCarTuningPanel();
    }
    height = ImGui::GetCursorScreenPos().y - firstRow.y;
    ImGui::End();
    ImGui::EndFrame();
  }

  RocketCarTuning mSaved;
  ImGuiContext* mContext = nullptr;
  float mItemWidth = 0.0f;
  bool mShowPanel = true;
};

TEST_F(RocketCarTuningPanelTest, DrawsTwentyRowsIntoTheCurrentWindowAndChangesNothingUntouched)
{
  ImVec2 firstRow;
  float height = 0.0f;
  mShowPanel = false;
  Frame(firstRow, height);
  Frame(firstRow, height);
  const int windowsWithoutPanel = ImGui::GetIO().MetricsActiveWindows;
  mShowPanel = true;
  Frame(firstRow, height);
  Frame(firstRow, height);
  // Nineteen sliders and a checkbox, one row each; no header of its own (a
  // collapsing header or a window would add a row or a window).
  EXPECT_FLOAT_EQ(height, 20.0f * ImGui::GetFrameHeightWithSpacing());
  EXPECT_EQ(ImGui::GetIO().MetricsActiveWindows, windowsWithoutPanel);
  const RocketCarTuning defaults;
  EXPECT_EQ(theRocketCarTuning.frontTireFriction, defaults.frontTireFriction);
  EXPECT_EQ(theRocketCarTuning.steerAngle.x, defaults.steerAngle.x);
  EXPECT_EQ(theRocketCarTuning.landingAngle, defaults.landingAngle);
  EXPECT_EQ(theRocketCarTuning.flattenDriftVectors, defaults.flattenDriftVectors);
}

// Holding the mouse at the right end of the first slider drags it to its
// top, 10: the panel edits the record the car reads, live.
TEST_F(RocketCarTuningPanelTest, DraggingTheFirstSliderToItsEndSetsTheFrontTireFriction)
{
  ImVec2 firstRow;
  float height = 0.0f;
  Frame(firstRow, height);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(firstRow.x + mItemWidth - 1.0f, firstRow.y + ImGui::GetFrameHeight() / 2.0f);
  Frame(firstRow, height);
  io.MouseDown[0] = true;
  Frame(firstRow, height);
  Frame(firstRow, height);
  io.MouseDown[0] = false;
  Frame(firstRow, height);
  EXPECT_NEAR(theRocketCarTuning.frontTireFriction, 10.0f, 0.1f);
  EXPECT_EQ(theRocketCarTuning.rearTireFriction, RocketCarTuning{}.rearTireFriction);
}

}  // namespace
