// Step tables of the express behaviours: each case pushes behaviours onto a
// plain entity and counts simulation steps at the default 10 ms step.

#include "moonquill/express/behaviors/action_behaviors.h"
#include "moonquill/express/behaviors/delay_behaviors.h"
#include "moonquill/express/behaviors/fade_behaviors.h"
#include "moonquill/express/behaviors/flicker_behaviors.h"
#include "moonquill/express/behaviors/rotate_behaviors.h"
#include "moonquill/express/behaviors/scale_behaviors.h"
#include "moonquill/express/behaviors/translate_behaviors.h"
#include "moonquill/game/entity.h"
#include "moonquill/game/entity_manager.h"
#include "moonquill/game/game_timer.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Moonquill::Game::Entity;
using Moonquill::Game::EntityBehaviorInterface;
using Moonquill::Game::GameTimer;
using Moonquill::Graphics::Color;
using Moonquill::Math::InterpolationMode;
using Moonquill::Math::Vector2;
using namespace MoonquillExpress::Behaviors;

// A concrete Entity of type "thing", the name that the KillBehavior error quotes.
class Thing : public Entity
{
public:
  Thing() : Entity("thing") {}
  ~Thing() override = default;
};

// Managers and entities here are never drawn.
class Manager : public Moonquill::Game::EntityManager
{
public:
  ~Manager() override = default;
};

// Stays under the behaviour being timed, so the stack never runs empty.
class Idle : public EntityBehaviorInterface
{
public:
  // Only a marker: tests compare the active behaviour against it to see that the timed one has
  // gone.
  explicit Idle(Entity& entity) : EntityBehaviorInterface(entity) {}
};

class BehaviorSteps : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Every step count and per-step distance below assumes 10 ms steps, so 100 ms is 10 steps.
    ASSERT_EQ(GameTimer::GetMillisecondsPerStep(), 10u);
    mEntity.PushBehavior(new Idle(mEntity));
    // Kept so tests can check that the stack is back to Idle once the timed behaviour has popped.
    mIdle = mEntity.GetActiveBehavior();
  }

  // Pushes behavior and simulates until it leaves the top; the number of
  // steps that took, or 0 when it is still there after limit steps.
  int StepsUntilPopped(EntityBehaviorInterface* behavior, int limit = 1000)
  {
    mEntity.PushBehavior(behavior);
    for (int step = 1; step <= limit; ++step) {
      mEntity.Simulate();
      // Any change of the top counts, whether the behaviour popped itself or something was pushed
      // over it.
      if (mEntity.GetActiveBehavior() != behavior) {
        return step;
      }
    }
    return 0;
  }

  void Steps(int count)
  {
    for (int step = 0; step < count; ++step) {
      mEntity.Simulate();
    }
  }

  bool IsOnTop(const EntityBehaviorInterface* behavior) const { return mEntity.GetActiveBehavior() == behavior; }

  Thing mEntity;
  EntityBehaviorInterface* mIdle = nullptr;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(BehaviorSteps, DelayPopsAfterItsTimeInWholeSteps)
{
  const struct {
    std::uint32_t milliseconds;
    int steps;
  } cases[] = {{0, 1}, {10, 1}, {100, 10}, {105, 11}};
  for (const auto& delay : cases) {
    // Time rounds up to whole steps: 105 ms is 10.5 steps and takes 11, and 0 ms still takes one
    // step.
    EXPECT_EQ(StepsUntilPopped(new DelayBehavior(mEntity, delay.milliseconds)), delay.steps)
      << delay.milliseconds << " ms";
  }
  EXPECT_TRUE(IsOnTop(mIdle));
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(BehaviorSteps, KillRemovesItsEntityAtTheEndOfTheManagersWalk)
{
  Manager manager;
  Thing* doomed = new Thing;
  Thing* after = new Thing;
  manager.AddEntity(doomed);
  manager.AddEntity(after);
  doomed->PushBehavior(new KillBehavior(*doomed));
  // One walk over both entities: the kill is asked for during the walk, yet afterwards only the
  // second entity remains, at the front.
  manager.Simulate();
  EXPECT_EQ(manager.GetAllEntities().size(), 1u);
  EXPECT_EQ(manager.GetAllEntities().front(), after);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(BehaviorSteps, KillOnAnUnmanagedEntityReportsOnceAndPops)
{
  EXPECT_EQ(StepsUntilPopped(new KillBehavior(mEntity)), 1);
  // Three more steps with Idle on top show that the error is not repeated: the list holds exactly
  // one message.
  Steps(3);
  EXPECT_EQ(mErrors.Messages(),
            (std::vector<std::string>{
              "mqExternalError: KillBehavior cannot remove an entity of type 'thing': no entity manager holds it."}));
}

TEST_F(BehaviorSteps, FlickerTogglesPerIntervalAndEndsWithVisibleAfter)
{
  // 20 ms interval: a toggle every second step; 50 ms: pops on the fifth.
  auto* flicker = new FlickerForBehavior(mEntity, 20, 50, false);
  mEntity.PushBehavior(flicker);
  std::vector<bool> visibility;
  for (int step = 0; step < 5; ++step) {
    // Checked before each step, so the flicker stays on top through all five steps and pops only
    // in the fifth.
    EXPECT_TRUE(IsOnTop(flicker)) << "step " << step + 1;
    mEntity.Simulate();
    visibility.push_back(mEntity.IsVisible());
  }
  // Steps 1 and 3 keep the state that the last toggle left, steps 2 and 4 toggle at 20 and 40 ms,
  // and step 5 reaches 50 ms, pops and sets visibleAfter, false.
  EXPECT_EQ(visibility, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_TRUE(IsOnTop(mIdle));
}

TEST_F(BehaviorSteps, FlickerPoppedEarlyLeavesVisibleAfter)
{
  for (const bool visibleAfter : {false, true}) {
    for (const int steps : {1, 2}) {
      // Reset each round, since the previous round left the entity at visibleAfter.
      mEntity.SetVisible(true);
      // After one or two steps the toggled visibility may differ; either way the early pop must
      // leave visibleAfter.
      mEntity.PushBehavior(new FlickerForBehavior(mEntity, 0, 1000, visibleAfter));
      Steps(steps);
      mEntity.PopBehavior();
      EXPECT_EQ(mEntity.IsVisible(), visibleAfter) << steps << " steps";
    }
  }
}

TEST_F(BehaviorSteps, FadeBlendsLinearlyAndReachesItsTargetExactly)
{
  // Color's first argument is alpha here, so the fade takes red from 0 to 1 and alpha from 1 to
  // 0.5 over 100 ms, which is 10 steps.
  mEntity.SetColor(Color(1.0f, 0.0f, 0.0f, 0.0f));
  const Color target(0.5f, 1.0f, 0.2f, 0.6f);
  auto* fade = new FadeColorBehavior(mEntity, mEntity, target, 100);
  mEntity.PushBehavior(fade);
  Steps(5);
  // Halfway, after 5 of 10 steps, red is 0 + 0.5 x 1 = 0.5 and alpha is 1 - 0.5 x 0.5 = 0.75.
  EXPECT_NEAR(mEntity.GetColor().GetRed(), 0.5f, 1e-5f);
  EXPECT_NEAR(mEntity.GetColor().GetAlpha(), 0.75f, 1e-5f);
  Steps(5);
  EXPECT_TRUE(IsOnTop(mIdle));
  // Compared exactly, so the last step must land on the target with no rounding left over.
  EXPECT_EQ(mEntity.GetColor().GetColorARGB(), target.GetColorARGB());
  EXPECT_EQ(mEntity.GetColor().GetBlue(), target.GetBlue());
}

TEST_F(BehaviorSteps, RotationsTurnBySpeedPerStep)
{
  // 100 degrees a second at 10 ms a step is 1 degree a step, so three steps give 3.
  mEntity.PushBehavior(new RotateBehavior(mEntity, 100.0f));
  Steps(3);
  EXPECT_NEAR(mEntity.GetOrientation(), 3.0f, 1e-5f);
  mEntity.PopBehavior();

  mEntity.SetOrientation(0.0f);
  // -100 degrees a second for 100 ms gives 10 steps of -1 degree.
  EXPECT_EQ(StepsUntilPopped(new RotateForBehavior(mEntity, -100.0f, 100)), 10);
  EXPECT_NEAR(mEntity.GetOrientation(), -10.0f, 1e-4f) << "the last step still turns";
}

TEST_F(BehaviorSteps, RotateToTurnsTheShorterWayOnTheRealLine)
{
  mEntity.SetOrientation(350.0f);
  auto* rotate = new RotateToBehavior(mEntity, 10.0f, 1000.0f);
  mEntity.PushBehavior(rotate);
  mEntity.Simulate();
  // At 1000 degrees a second the turn is 10 degrees a step, and the first step goes down from 350
  // to 340 rather than up past 360.
  EXPECT_FLOAT_EQ(mEntity.GetOrientation(), 340.0f);
  Steps(33);
  EXPECT_EQ(mEntity.GetOrientation(), 10.0f);
  EXPECT_TRUE(IsOnTop(mIdle)) << "340 degrees down at 10 degrees a step take 34 steps";
}

TEST_F(BehaviorSteps, LinearTranslateTweenStepTable)
{
  // 100 units over 100 ms gives 10 steps of 10 units each with linear easing.
  auto* tween = new TranslateTweenBehavior(mEntity, Vector2(100.0f, 0.0f), 100, InterpolationMode::Linear);
  mEntity.PushBehavior(tween);
  std::vector<float> xs;
  for (int step = 0; step < 10; ++step) {
    EXPECT_TRUE(IsOnTop(tween));
    mEntity.Simulate();
    xs.push_back(mEntity.GetPosition().x);
  }
  EXPECT_NEAR(xs[0], 10.0f, 1e-4f);
  EXPECT_NEAR(xs[8], 90.0f, 1e-4f);
  EXPECT_EQ(mEntity.GetPosition(), Vector2(100.0f, 0.0f));
  EXPECT_TRUE(IsOnTop(mIdle));
}

TEST_F(BehaviorSteps, TweensOfNoTimeWriteTheirFinalValueOnTheFirstStep)
{
  // Each tween of 0 ms writes its final value outright on step 1 and pops.
  EXPECT_EQ(StepsUntilPopped(new RotateTweenBehavior(mEntity, 45.0f, 0, InterpolationMode::QuadraticIn)), 1);
  EXPECT_EQ(mEntity.GetOrientation(), 45.0f);
  EXPECT_EQ(StepsUntilPopped(new ScaleTweenBehavior(mEntity, 3.0f, 0, InterpolationMode::Linear)), 1);
  EXPECT_EQ(mEntity.GetScale(), Vector2(3.0f, 3.0f));
  EXPECT_EQ(StepsUntilPopped(new TranslateTweenBehavior(mEntity, Vector2(7.0f, -2.0f), 0, InterpolationMode::Linear)),
            1);
  EXPECT_EQ(mEntity.GetPosition(), Vector2(7.0f, -2.0f));
  EXPECT_TRUE(mErrors.Messages().empty()) << "no division by the zero total";
}

TEST_F(BehaviorSteps, TweensRemovedEarly)
{
  // The move completes; rotation and scale stay where they are.
  mEntity.PushBehavior(new TranslateTweenBehavior(mEntity, Vector2(100.0f, 50.0f), 1000, InterpolationMode::Linear));
  mEntity.PushBehavior(new RotateTweenBehavior(mEntity, 90.0f, 1000, InterpolationMode::Linear));
  mEntity.PushBehavior(new ScaleTweenBehavior(mEntity, 2.0f, 1000, InterpolationMode::Linear));
  // Only the scale tween, which is on top, runs this step; the rotate and translate tweens under
  // it have never been active.
  mEntity.Simulate();
  const Vector2 scale = mEntity.GetScale();
  mEntity.ClearBehaviors();
  EXPECT_EQ(mEntity.GetScale(), scale);
  EXPECT_NE(scale, Vector2(2.0f, 2.0f));
  EXPECT_EQ(mEntity.GetOrientation(), 0.0f);
  // The translation completes on removal even though it never ran a step.
  EXPECT_EQ(mEntity.GetPosition(), Vector2(100.0f, 50.0f));
}

TEST_F(BehaviorSteps, ResumedTweenEasesOnFromWhereTheEntityIs)
{
  auto* tween = new TranslateTweenBehavior(mEntity, Vector2(100.0f, 0.0f), 100, InterpolationMode::Linear);
  mEntity.PushBehavior(tween);
  Steps(5);
  // 10000 units a second is 100 a step, enough to cover the 50 back to 0 in one step, in which it
  // arrives and pops.
  mEntity.PushBehavior(new TranslateToBehavior(mEntity, Vector2(0.0f, 0.0f), 10000.0f));
  Steps(1);
  EXPECT_TRUE(IsOnTop(tween));
  EXPECT_EQ(mEntity.GetPosition(), Vector2(0.0f, 0.0f));
  Steps(1);
  EXPECT_NEAR(mEntity.GetPosition().x, 60.0f, 1e-4f) << "from 0 towards 100 at 60% of the time";
}

TEST_F(BehaviorSteps, TranslationsMoveByVelocityPerStep)
{
  // (100, -200) a second is (1, -2) a step, so two steps give (2, -4).
  mEntity.PushBehavior(new TranslateBehavior(mEntity, Vector2(100.0f, -200.0f)));
  Steps(2);
  EXPECT_NEAR(mEntity.GetPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(mEntity.GetPosition().y, -4.0f, 1e-5f);
  mEntity.PopBehavior();

  mEntity.SetPosition(0.0f, 0.0f);
  EXPECT_EQ(StepsUntilPopped(new TranslateForBehavior(mEntity, Vector2(100.0f, 0.0f), 50)), 5);
  EXPECT_NEAR(mEntity.GetPosition().x, 5.0f, 1e-4f);
}

TEST_F(BehaviorSteps, TranslateToArrivesExactly)
{
  mEntity.SetPosition(3.0f, 4.0f);
  // Uses the lowest accepted speed, 0.1, and still pops in its first step.
  EXPECT_EQ(StepsUntilPopped(new TranslateToBehavior(mEntity, Vector2(3.0f, 4.0f), 0.1f)), 1) << "already there";
  // From (3, 4) to (0, 0) is 5 units; at 120 a second, 1.2 a step, that is 4.17 steps, so 5, and
  // the last one lands exactly.
  EXPECT_EQ(StepsUntilPopped(new TranslateToBehavior(mEntity, Vector2(0.0f, 0.0f), 120.0f)), 5);
  EXPECT_EQ(mEntity.GetPosition(), Vector2(0.0f, 0.0f));

  // 500 units at 1 unit a step would take 500 steps; it is popped after one.
  mEntity.PushBehavior(new TranslateToBehavior(mEntity, Vector2(500.0f, 0.0f), 100.0f));
  mEntity.Simulate();
  mEntity.PopBehavior();
  EXPECT_EQ(mEntity.GetPosition(), Vector2(500.0f, 0.0f)) << "removed early, the move completes";
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(BehaviorSteps, ScaleToArrivesExactly)
{
  // With the scale starting at 1, y has 0.3 to cover at 12 a second, which is 0.12 a step: 2.5
  // steps, so 3.
  EXPECT_EQ(StepsUntilPopped(new ScaleToBehavior(mEntity, Vector2(1.0f, 1.3f), 12.0f)), 3);
  EXPECT_EQ(mEntity.GetScale(), Vector2(1.0f, 1.3f));
  // The single float form sets both axes; only x still has 0.3 to go, which again takes 3 steps.
  EXPECT_EQ(StepsUntilPopped(new ScaleToBehavior(mEntity, 1.3f, 12.0f)), 3);
  EXPECT_EQ(mEntity.GetScale(), Vector2(1.3f, 1.3f));
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(BehaviorSteps, BadSpeedsAreReportedAtConstruction)
{
  // Each pair is just under and exactly at the lowest speed: 0.0009 and 0.09 are reported, 0.001
  // and 0.1 are not, which gives exactly two messages.
  const ScaleToBehavior slowScale(mEntity, 2.0f, 0.0009f);
  const ScaleToBehavior slowestScale(mEntity, 2.0f, 0.001f);
  const TranslateToBehavior slowMove(mEntity, Vector2(), 0.09f);
  const TranslateToBehavior slowestMove(mEntity, Vector2(), 0.1f);
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
                                  "mqExternalError: Invalid value for parameter scaleSpeed, expected >= 0.001",
                                  "mqExternalError: Invalid movement speed for TranslateToBehavior. Must be > 0.1",
                                }));
}

TEST_F(BehaviorSteps, BadTweensAreReportedAndStillEnd)
{
  // An unknown easing mode eases by 0: the entity stays until the last step.
  const auto unknownMode = static_cast<InterpolationMode>(99);
  // 30 ms is 3 steps: in the first two the entity is held at 0 and the error is reported, and the
  // last one writes the target.
  auto* tween = new TranslateTweenBehavior(mEntity, Vector2(100.0f, 0.0f), 30, unknownMode);
  mEntity.PushBehavior(tween);
  Steps(2);
  EXPECT_EQ(mEntity.GetPosition(), Vector2(0.0f, 0.0f));
  EXPECT_FALSE(mErrors.Messages().empty());
  Steps(1);
  EXPECT_EQ(mEntity.GetPosition(), Vector2(100.0f, 0.0f));
  EXPECT_TRUE(IsOnTop(mIdle));

  mErrors.Clear();
  // A negative scale does not stop the tween: it still pops after its 3 steps.
  EXPECT_EQ(StepsUntilPopped(new ScaleTweenBehavior(mEntity, -1.0f, 30, InterpolationMode::Linear)), 3);
  EXPECT_FALSE(mErrors.Messages().empty()) << "a negative scale is the graphic's to report";
}

TEST_F(BehaviorSteps, ShakeShakesTheActiveCameraAndPops)
{
  Moonquill::Graphics::Camera& camera = Moonquill::Graphics::GetActiveCamera();
  // The shake behaviour only starts the shake, then pops in its first step.
  EXPECT_EQ(StepsUntilPopped(new ShakeScreenBehavior(mEntity, Moonquill::Graphics::IntensityLevel::High, 1.0f)), 1);
  camera.Update(0.01f);
  EXPECT_NE(camera.GetPositionWithShake(), camera.GetPosition());
  // The active camera outlives this test, so the shake is stopped with no intensity for 0 s and
  // the camera is updated, which leaves it still for later tests.
  camera.ShakeScreen(Moonquill::Graphics::IntensityLevel::None, 0.0f);
  camera.Update(0.0f);
  EXPECT_EQ(camera.GetPositionWithShake(), camera.GetPosition());
}

}  // namespace
