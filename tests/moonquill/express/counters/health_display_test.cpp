// Health values of the express displays, and the butterfly behaviour's
// path. Nothing is drawn here.

#include "moonquill/express/counters/butterfly_behavior.h"
#include "moonquill/express/counters/counter.h"
#include "moonquill/express/counters/health_bar.h"
#include "moonquill/express/counters/health_icons.h"
#include "moonquill/game/entity.h"

#include "moonquill/core/log.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Moonquill::Graphics::Color;
using MoonquillExpress::Counters::ButterflyBehavior;
using MoonquillExpress::Counters::Counter;
using MoonquillExpress::Counters::HealthBar;
using MoonquillExpress::Counters::HealthIcons;

// The warning is logged rather than sent to the error handler, so tests look for it in the log
// file and expect no recorded errors.
const char* const kClampWarning = "mqExternalWarning: currentHealth must be less than or equal to Total Health.\n";

class HealthValues : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  static std::string LogText()
  {
    // Saved first so that the warning just logged is in the file that is read back.
    Moonquill::Core::SaveLog();
    return TestSupport::ReadFile("log.txt");
  }

  TestSupport::TemporaryDirectory mDirectory;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(HealthValues, CurrentHealthAboveTheTotalIsClampedWithAWarning)
{
  HealthBar bar{Color(), Color()};
  bar.SetCurrentHealth(150);
  // The total is 100 here, so 150 is clamped to 100.
  EXPECT_EQ(bar.GetCurrentHealth(), 100);
  EXPECT_NE(LogText().find(kClampWarning), std::string::npos);

  bar.SetCurrentHealth(40);
  // Lowering the total to 30 under a current health of 40 drags the current health down with it.
  bar.SetTotalHealth(30);
  EXPECT_EQ(bar.GetTotalHealth(), 30);
  EXPECT_EQ(bar.GetCurrentHealth(), 30) << "a lower total lowers the current health";
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(HealthValues, ZeroTotalHealthIsReportedByEveryDisplay)
{
  // No texture exists without a context; the icons are never drawn here.
  Moonquill::Graphics::Sprite icon(Moonquill::Graphics::InvalidTextureHandle(), 0, 0, 16, 16);
  HealthIcons icons(icon, icon);
  // Cleared so that only what follows is counted: one report from the bar and one from the icons.
  mErrors.Clear();

  HealthBar bar{Color(), Color()};
  bar.SetTotalHealth(0);
  bar.Update(0.0f);  // rebuilding with no total must not divide by zero
  icons.SetTotalHealth(0);
  EXPECT_EQ(icons.GetCurrentHealth(), 0);
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>(2, "mqExternalError: total must be greater than 0.")));
}

TEST_F(HealthValues, CounterCountsOneUnitPerFourMillisecondsAndNeverOvershoots)
{
  // Without a context the text is kept but not drawn, which is all that is
  // read here.
  Counter counter(10);
  counter.SetTotalHealth(20);
  counter.SetCurrentHealth(13);
  counter.Update(0.0f);
  EXPECT_EQ(counter.GetText(), "10");
  // 4.1 ms covers one 4 ms unit, so the text goes from 10 to 11.
  counter.Update(0.0041f);
  EXPECT_EQ(counter.GetText(), "11");
  counter.Update(0.0041f);
  EXPECT_EQ(counter.GetText(), "12");
  // A whole second would be 250 units, but the count stops at 13.
  counter.Update(1.0f);
  EXPECT_EQ(counter.GetText(), "13");

  counter.SetCurrentHealth(5);
  // 8.1 ms is two units down from 13 towards 5.
  counter.Update(0.0081f);
  EXPECT_EQ(counter.GetText(), "11") << "counts down as well";
  // The jump shows on the next Update.
  counter.JumpToCurrentHealth();
  counter.Update(0.0f);
  EXPECT_EQ(counter.GetText(), "5");

  counter.SetCurrentHealth(25);
  EXPECT_EQ(counter.GetCurrentHealth(), 20);
  EXPECT_NE(LogText().find(kClampWarning), std::string::npos);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

class Butterfly : public Moonquill::Game::Entity
{
public:
  Butterfly() : Entity("butterfly") {}
  ~Butterfly() override = default;
};

TEST(ButterflyPath, CirclesAnEllipseAroundWhereItWasPushed)
{
  Butterfly entity;
  entity.SetPosition(100, 100);
  entity.PushBehavior(new ButterflyBehavior(entity));
  entity.Simulate();
  // After one 10 ms step the angle is 0.01 rad: x = 100 + 300 sin t and y = 100 + 100 cos t, an
  // ellipse with half-widths 300 and 100 around the start.
  EXPECT_NEAR(entity.GetPosition().x, 100.0f + 300.0f * std::sin(0.01f), 1e-3f);
  EXPECT_NEAR(entity.GetPosition().y, 100.0f + 100.0f * std::cos(0.01f), 1e-3f);

  // A quarter turn later (pi / 2 s, 157 steps) it is near the right end.
  for (int step = 1; step < 157; ++step) {
    entity.Simulate();
  }
  EXPECT_NEAR(entity.GetPosition().x, 400.0f, 0.1f);
  EXPECT_NEAR(entity.GetPosition().y, 100.0f, 0.1f);
}

}  // namespace
