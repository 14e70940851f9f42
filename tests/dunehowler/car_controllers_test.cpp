// The car's drivers, fed through the step-based key table the way the game
// loop feeds it: a pass of the run loop sets the held keys, then one sample
// and one control update per fixed step.

#include "null_rocket_car_controller.h"
#include "player_rocket_car_controller.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/game/input.h"

#include "support/input_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Application;
namespace GameInput = Moonquill::Game::Input;

// Step sets each of these keys up or down on every step, so a key left out of a step's list is
// released; any key not listed here is never touched by Step.
constexpr Key kCarKeys[] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyZ, KeyX, KeySpace};

// A player controller whose controls a test can pose before it ramps them.
class PosedPlayerController : public PlayerRocketCarController
{
public:
  // Sets the starting values through the base's setters, so a ramp case can begin mid-travel
  // (steering 0.5, pedals 1.0) without first driving there through steps.
  void Pose(float steering, float throttle, float brake)
  {
    SetSteering(steering);
    SetThrottle(throttle);
    SetBrake(brake);
  }
};

class CarControllerTest : public TestSupport::InputFixture
{
protected:
  // One fixed step with exactly these keys held.
  void Step(const std::vector<Key>& held)
  {
    // The new pass opens before any key changes. The controller update comes after the game-side
    // sample, so each step's expectations see that step's keys.
    Input::UpdateInputState();
    for (Key key : kCarKeys) {
      if (std::find(held.begin(), held.end(), key) != held.end()) {
        Input::SetKeyDown(key);
      }
      else {
        Input::SetKeyUp(key);
      }
    }
    GameInput::UpdateKeyStates();
    mController.UpdateControls();
  }

  // The actions learn their keys at their first query, which answers
  // "up"; a step with nothing held gets that behind us.
  void SetUp() override { Step({}); }

  // Google Test builds a fresh fixture for each test, so a pose or ramp never carries over into
  // the next test.
  PosedPlayerController mController;
};

TEST_F(CarControllerTest, EveryControlIsAtRestBeforeTheFirstUpdate)
{
  // These two controllers are never updated, unlike the fixture's, which SetUp has already stepped
  // once; this checks the state straight after construction.
  const PlayerRocketCarController player;
  const NullRocketCarController null;
  for (const RocketCarControllerInterface* controller :
       std::vector<const RocketCarControllerInterface*>{&player, &null}) {
    EXPECT_EQ(controller->GetSteering(), 0.0f);
    EXPECT_EQ(controller->GetThrottle(), 0.0f);
    EXPECT_EQ(controller->GetBrake(), 0.0f);
    EXPECT_FALSE(controller->IsDriftPressed());
    EXPECT_FALSE(controller->IsFirePressed());
    EXPECT_FALSE(controller->IsResetPressed());
  }
}

struct RampCase
{
  const char* name;
  float startSteering;
  float startPedal;  // throttle and brake alike
  // Held on every step of the case; an empty list means every car key is up.
  std::vector<Key> held;
  // Steering, then the pedals, after each step.
  std::vector<float> steering;
  // An empty list leaves that control unchecked, so a steering case says nothing about the pedals.
  std::vector<float> pedals;
};

// Google Test prints a failing parameter through this, so a failure shows the case's name instead
// of the struct's bytes.
void PrintTo(const RampCase& ramp, std::ostream* stream)
{
  *stream << ramp.name;
}

class CarControllerRamps : public CarControllerTest, public ::testing::WithParamInterface<RampCase>
{
};

TEST_P(CarControllerRamps, MoveAFixedAmountPerStep)
{
  const RampCase& ramp = GetParam();
  // One list checks both pedals, so both start from the same value.
  mController.Pose(ramp.startSteering, ramp.startPedal, ramp.startPedal);
  // Runs as many steps as the longer list has; the shorter list simply stops being checked.
  for (std::size_t step = 0; step < std::max(ramp.steering.size(), ramp.pedals.size()); ++step) {
    Step(ramp.held);
    // The trace lasts until the end of the loop body, so only this step's expectations carry its
    // number.
    SCOPED_TRACE("step " + std::to_string(step + 1));
    if (step < ramp.steering.size()) {
      // The 1e-5 tolerance absorbs float drift from adding 0.08 again and again.
      EXPECT_NEAR(mController.GetSteering(), ramp.steering[step], 1e-5f);
    }
    if (step < ramp.pedals.size()) {
      EXPECT_NEAR(mController.GetThrottle(), ramp.pedals[step], 1e-5f);
      EXPECT_NEAR(mController.GetBrake(), ramp.pedals[step], 1e-5f);
    }
  }
}

// The tables expect a held key to move a control 0.08 per step, clamped at 1, so twelve steps
// reach 0.96 and the 13th reaches 1.0. Released, it moves 0.16 back per step: from -1.0, six steps
// give -0.04 and the seventh stops at 0. From 0.1 the first step already reaches 0. The lambda
// turns each case's name into the test's suffix, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CarControllerRamps,
    ::testing::Values(
        RampCase{"LeftFromTheCentreReachesFullLockOnThe13thStep",
                 0.0f,
                 0.0f,
                 {KeyLeft},
                 {-0.08f, -0.16f, -0.24f, -0.32f, -0.40f, -0.48f, -0.56f, -0.64f, -0.72f, -0.80f, -0.88f, -0.96f, -1.0f,
                  -1.0f},
                 {}},
        RampCase{"RightFromTheCentre", 0.0f, 0.0f, {KeyRight}, {0.08f, 0.16f, 0.24f}, {}},
        RampCase{"LeftWinsWhenBothArrowsAreHeld", 0.5f, 0.0f, {KeyLeft, KeyRight}, {0.42f, 0.34f}, {}},
        RampCase{"ReleasedAtHalfLockReturnsToTheCentre", 0.5f, 0.0f, {}, {0.34f, 0.18f, 0.02f, 0.0f, 0.0f}, {}},
        RampCase{"ReleasedNearTheCentreRightSnapsToIt", 0.1f, 0.0f, {}, {0.0f}, {}},
        RampCase{"ReleasedNearTheCentreLeftSnapsToIt", -0.1f, 0.0f, {}, {0.0f}, {}},
        RampCase{"ReleasedAtFullLockLeftCentresInSevenSteps",
                 -1.0f,
                 0.0f,
                 {},
                 {-0.84f, -0.68f, -0.52f, -0.36f, -0.20f, -0.04f, 0.0f},
                 {}},
        RampCase{"BothPedalsRiseTogetherToAFullPedalOnThe13thStep",
                 0.0f,
                 0.0f,
                 {KeyUp, KeyDown},
                 {},
                 {0.08f, 0.16f, 0.24f, 0.32f, 0.40f, 0.48f, 0.56f, 0.64f, 0.72f, 0.80f, 0.88f, 0.96f, 1.0f, 1.0f}},
        RampCase{"ReleasedPedalsFallBackInSevenSteps",
                 0.0f,
                 1.0f,
                 {},
                 {},
                 {0.84f, 0.68f, 0.52f, 0.36f, 0.20f, 0.04f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<RampCase>& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, ButtonsFollowTheirKeysStepByStep)
{
  // Z is drift, X is fire and Space is reset. These are plain on/off values with no ramp, so each
  // step reflects only that step's keys.
  Step({KeyZ, KeySpace});
  EXPECT_TRUE(mController.IsDriftPressed());
  EXPECT_FALSE(mController.IsFirePressed());
  EXPECT_TRUE(mController.IsResetPressed());
  Step({KeyX});
  EXPECT_FALSE(mController.IsDriftPressed());
  EXPECT_TRUE(mController.IsFirePressed());
  EXPECT_FALSE(mController.IsResetPressed());
  Step({});
  EXPECT_FALSE(mController.IsFirePressed());
}

TEST_F(CarControllerTest, ClearingPutsEveryControlBackToRest)
{
  // After five steps the ramped controls are well off rest: steering -0.40 and both pedals 0.40 by
  // the ramp tables.
  for (int step = 0; step < 5; ++step) {
    Step({KeyLeft, KeyUp, KeyDown, KeyZ, KeyX, KeySpace});
  }
  // No step runs after clearing; the values are read straight away.
  mController.ClearControls();
  EXPECT_EQ(mController.GetSteering(), 0.0f);
  EXPECT_EQ(mController.GetThrottle(), 0.0f);
  EXPECT_EQ(mController.GetBrake(), 0.0f);
  EXPECT_FALSE(mController.IsDriftPressed() || mController.IsFirePressed() || mController.IsResetPressed());
}

// The null driver leaves the controls where they are, whatever is held.
TEST_F(CarControllerTest, TheNullControllerNeverMovesAControl)
{
  NullRocketCarController null;
  for (int step = 0; step < 3; ++step) {
    Step({KeyLeft, KeyUp, KeyX});
    // Called after each Step, so the null controller sees the same sampled keys the player
    // controller would.
    null.UpdateControls();
  }
  EXPECT_EQ(null.GetSteering(), 0.0f);
  EXPECT_EQ(null.GetThrottle(), 0.0f);
  EXPECT_FALSE(null.IsFirePressed());
}

}  // namespace
