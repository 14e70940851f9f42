// The health bar and the health icons drawn on a 64 x 64 screen and read
// back. The bar is 60 x 10 at (0, 0): a one-pixel blue border around an
// inner 58 x 8 area whose left part is the green fill.

#include "../../graphics/graphics_fixture.h"

#include "moonquill/express/counters/health_bar.h"
#include "moonquill/express/counters/health_icons.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using MoonquillExpress::Counters::HealthBar;
using MoonquillExpress::Counters::HealthIcons;
using Moonquill::Graphics::Color;
using TestSupport::kBlack;
using TestSupport::kBlue;
using TestSupport::kGreen;
using TestSupport::kRed;

class HealthDisplayDrawing : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  // Updates (which rebuilds) and draws the graphic in one frame.
  void Show(Moonquill::Graphics::Graphic& graphic)
  {
    graphic.Update(0.016f);
    DrawFrame([&graphic] { graphic.Render(); });
  }
};

TEST_F(HealthDisplayDrawing, BarFillsInProportionToHealthInsideItsBorder)
{
  struct Case
  {
    const char* name;
    std::function<void(HealthBar&)> setUp;
    // How many of the 58 inner columns, counted from x 1, are green.
    int filledColumns;
  };
  // The fill is 58 x current / total, rounded down: 50 of 100 gives 29, and 10000 of 30000 gives
  // 19.33, so 19. Both clamped cases come out full: 150 becomes 100, and a total of 50 pulls the
  // current 100 down to 50.
  const std::vector<Case> cases = {
      {"full", [](HealthBar&) {}, 58},
      {"half", [](HealthBar& bar) { bar.SetCurrentHealth(50); }, 29},
      {"empty", [](HealthBar& bar) { bar.SetCurrentHealth(0); }, 0},
      {"a third of 30000", [](HealthBar& bar) { bar.SetTotalHealth(30000); bar.SetCurrentHealth(10000); }, 19},
      {"above the total is clamped", [](HealthBar& bar) { bar.SetCurrentHealth(150); }, 58},
      {"a lower total lowers the current health",
          [](HealthBar& bar) { bar.SetTotalHealth(50); }, 58},
  };
  for (const Case& testCase : cases) {
    HealthBar bar(Color(0xFF00FF00u), Color(0xFF0000FFu));
    bar.SetSize(60, 10);
    testCase.setUp(bar);
    Show(bar);
    // Columns 0 and 59 are the border, and 60 and 61 lie past the 60-wide bar and stay black.
    for (int x = 0; x < 62; ++x) {
      const bool inside = x >= 1 && x <= 58;
      // Green runs from column 1 up to filledColumns, so 0 leaves the whole inside blue.
      const bool filled = inside && x <= testCase.filledColumns;
      const TestSupport::Rgba expected = (x >= 60) ? kBlack : (filled ? kGreen : kBlue);
      ASSERT_EQ(Pixel(x, 5), expected) << testCase.name << ", column " << x;
    }
    EXPECT_EQ(Pixel(1, 0), kBlue) << testCase.name << ": top border";
    EXPECT_EQ(Pixel(1, 9), kBlue) << testCase.name << ": bottom border";
    // Row 10 is just below the 10-high bar.
    EXPECT_EQ(Pixel(1, 10), kBlack) << testCase.name << ": below the bar";
  }
}

TEST_F(HealthDisplayDrawing, BarFollowsItsPositionAndLaterChanges)
{
  HealthBar bar(Color(0xFF00FF00u), Color(0xFF0000FFu));
  // A 20 x 4 bar at (10, 20) has border columns 10 and 29 and inner columns 11 to 28, 18 of them,
  // all green at full health.
  bar.SetSize(20, 4);
  bar.SetPosition(10, 20);
  Show(bar);
  EXPECT_EQ(Pixel(9, 21), kBlack);
  EXPECT_EQ(Pixel(10, 21), kBlue);
  EXPECT_EQ(Pixel(11, 21), kGreen);
  EXPECT_EQ(Pixel(28, 21), kGreen);
  EXPECT_EQ(Pixel(29, 21), kBlue);

  bar.SetFillColor(Color(0xFFFF0000u));
  // Half of the 18 inner columns is 9, columns 11 to 19, now red; from column 20 on it is the blue
  // background.
  bar.SetCurrentHealth(50);
  Show(bar);
  EXPECT_EQ(Pixel(19, 21), kRed);
  EXPECT_EQ(Pixel(20, 21), kBlue);
}

TEST_F(HealthDisplayDrawing, IconsDrawOneBackingPerSlotAndFillingsForCurrentHealth)
{
  using Moonquill::Graphics::Sprite;
  using Moonquill::Graphics::kBlankTexture;
  Sprite filling(kBlankTexture, 0, 0, 16, 16);
  filling.SetColor(Color(0xFF00FF00u));
  Sprite backing(kBlankTexture, 0, 0, 16, 16);
  backing.SetColor(Color(0xFFFF0000u));
  HealthIcons icons(filling, backing);
  // One health point fills only the first slot; the others show just their backing.
  icons.SetCurrentHealth(1);
  Show(icons);

  // Slots 24 pixels apart: 16 wide plus 8 of spacing.
  EXPECT_EQ(Pixel(8, 8), kGreen);
  // x 16 to 23 is the gap between slot 0 and slot 1.
  EXPECT_EQ(Pixel(20, 8), kBlack);
  EXPECT_EQ(Pixel(24, 8), kRed);
  EXPECT_EQ(Pixel(39, 8), kRed);
  EXPECT_EQ(Pixel(48, 8), kRed);
  EXPECT_EQ(Pixel(63, 8), kRed);
  // Row 16 is below the 16-high icons.
  EXPECT_EQ(Pixel(8, 16), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
