// The kit's ready-made behaviours, step by step at the default 10 ms step:
// how long each holds the stack, where the moving ones put the entity, and
// what is left of the entity when one pops or is popped early.

#include "game_kit/behaviors/basic_behaviors.h"
#include "game_kit/behaviors/translate_behaviors.h"
#include "game_kit/game_entity.h"
#include "game_kit/game_entity_manager.h"

#include "support/recording_error_handler.h"

#include "moonquill/math/mq_angle.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

namespace {

using namespace GameKit::Behaviors;
using GameKit::Game::Entity;
using GameKit::Game::EntityBehaviorInterface;
using GameKit::Game::EntityManager;
using Moonquill::Math::Degrees;
using Moonquill::Math::InterpolationMode;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// Counts its own steps; stays at the bottom of the stack, so a test sees
// exactly when the behaviour above it has gone.
class CountingBehavior : public EntityBehaviorInterface
{
public:
  // Runs the kit's behaviours on entities stepped one Simulate at a time, each step worth the
  // default 10 ms, and watches the behaviour stack. CountingBehavior sits at the bottom of every
  // stack and counts its own steps and resumes. StepsUntilOnTop uses it to find the step in which
  // the behaviour above it popped, and mSteps shows whether the bottom itself ran in that step.
  // The KitBehaviors fixture builds one such entity with a RecordingErrorHandler; tests that loop
  // over cases build a fresh entity for each case. The tests cover delays, the four moving
  // behaviours, flicker, and KillBehavior both inside and outside an EntityManager.
  explicit CountingBehavior(Entity& entity) : EntityBehaviorInterface(entity) {}
  void OnSimulate() override { ++mSteps; }
  void OnResume() override { ++mResumes; }

  int mSteps = 0;
  int mResumes = 0;
};

// Steps the entity until bottom is its top behaviour again; the step in
// which that happened, or 0 when it had not after maximumSteps. afterStep
// runs after every step.
int StepsUntilOnTop(Entity& entity, const EntityBehaviorInterface* bottom, int maximumSteps,
    const std::function<void()>& afterStep = [] {})
{
  // Steps are counted from 1, so a result of 1 means the very first Simulate popped the behaviour
  // above, and 0 is left free to mean it never did.
  for (int step = 1; step <= maximumSteps; ++step) {
    entity.Simulate();
    afterStep();
    if (entity.GetActiveBehavior() == bottom) {
      return step;
    }
  }
  return 0;
}

class KitBehaviors : public ::testing::Test
{
protected:
  KitBehaviors() { mEntity.PushBehavior(mBottom); }

  // Pushes behavior over the counting one.
  void Start(EntityBehaviorInterface* behavior) { mEntity.PushBehavior(behavior); }

  bool TopHasPopped() const { return mEntity.GetActiveBehavior() == mBottom; }

  int StepsUntilPopped(int maximumSteps) { return StepsUntilOnTop(mEntity, mBottom, maximumSteps); }

  Vector3 Position() const { return mEntity.GetTransform().GetPosition(); }

  TestSupport::RecordingErrorHandler mErrors;
  Entity mEntity{"test"};
  // Declared after mEntity, so the entity already exists when this initialiser hands it to the
  // behaviour.
  CountingBehavior* mBottom = new CountingBehavior(mEntity);
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* where)
{
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << where << ", axis " << axis;
  }
}

TEST_F(KitBehaviors, DelayHoldsTheBehaviorsBelowForWholeSteps)
{
  struct Case
  {
    std::uint32_t delay;
    int poppingStep;
  };
  // The delay pops in the step in which the elapsed time reaches it, rounded up to whole 10 ms
  // steps: 35 ms needs 4 steps (40 ms), 105 needs 11, and both 0 and 10 pop in the first step.
  for (const Case& item : {Case{35, 4}, Case{100, 10}, Case{105, 11}, Case{0, 1}, Case{10, 1}}) {
    Entity entity("delayed");
    auto* bottom = new CountingBehavior(entity);
    entity.PushBehavior(bottom);
    entity.PushBehavior(new DelayBehavior(entity, item.delay));
    EXPECT_EQ(StepsUntilOnTop(entity, bottom, 20), item.poppingStep) << "delay " << item.delay;
    // The step in which the delay pops does not go on to run the behaviour below it.
    EXPECT_EQ(bottom->mSteps, 0) << "delay " << item.delay;
  }
}

TEST_F(KitBehaviors, TranslateToMovesAtItsSpeedAndLandsExactlyOnTheTarget)
{
  const Vector3 start(1.0f, 2.0f, 3.0f);
  // At a speed of 1 per second a 10 ms step moves 0.01: the first step reaches 1.01, and the
  // second, which would go past the target to 1.02, lands on 1.015 and pops.
  const Vector3 target(1.015f, 2.0f, 3.0f);
  mEntity.GetTransform().SetPosition(start);
  Start(new TranslateToBehavior(mEntity, target, 1.0f));

  mEntity.Simulate();
  EXPECT_FALSE(TopHasPopped());
  ExpectNear(Position(), Vector3(1.01f, 2.0f, 3.0f), "first step");

  mEntity.Simulate();
  EXPECT_TRUE(TopHasPopped());
  EXPECT_EQ(Position(), target);
  EXPECT_EQ(Position().x, target.x);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(KitBehaviors, TranslateToAlreadyThereLandsAndPopsInTheFirstStep)
{
  mEntity.GetTransform().SetPosition(4.0f, 5.0f, 6.0f);
  Start(new TranslateToBehavior(mEntity, Vector3(4.0f, 5.0f, 6.0f), 2.0f));
  // Starting at the target, the first step already pops.
  EXPECT_EQ(StepsUntilPopped(5), 1);
  EXPECT_EQ(Position(), Vector3(4.0f, 5.0f, 6.0f));
}

// Pins down the boundary: a speed of exactly 0.1 gives no report, and 0.09 gives exactly one.
TEST_F(KitBehaviors, TranslateToAcceptsASpeedOfExactlyATenthAndReportsLess)
{
  TranslateToBehavior accepted(mEntity, Vector3(1.0f, 0.0f, 0.0f), 0.1f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  TranslateToBehavior rejected(mEntity, Vector3(1.0f, 0.0f, 0.0f), 0.09f);
  EXPECT_EQ(mErrors.Messages(),
      std::vector<std::string>{"mqExternalError: Invalid movement speed for TranslateToBehavior. Must be > 0.1"});
}

TEST_F(KitBehaviors, LinearTweenMovesATenthPerStepAndEndsOnTheTarget)
{
  const Vector3 target(1.0f, -2.0f, 30.0f);
  // 100 ms is ten 10 ms steps, so linear interpolation from the origin puts the entity at step/10
  // of the target after each step, and the tenth step pops it exactly on the target.
  Start(new TranslateTweenBehavior(mEntity, target, 100, InterpolationMode::Linear));
  for (int step = 1; step <= 9; ++step) {
    mEntity.Simulate();
    ASSERT_FALSE(TopHasPopped()) << "step " << step;
    ExpectNear(Position(), target * (step / 10.0f), "tween step");
  }
  mEntity.Simulate();
  EXPECT_TRUE(TopHasPopped());
  EXPECT_EQ(Position().x, target.x);
  EXPECT_EQ(Position().y, target.y);
  EXPECT_EQ(Position().z, target.z);
}

TEST_F(KitBehaviors, ResumedTweenEasesOnFromWhereTheEntityNowIs)
{
  Start(new TranslateTweenBehavior(mEntity, Vector3(1.0f, 0.0f, 0.0f), 100, InterpolationMode::Linear));
  for (int step = 0; step < 5; ++step) {
    mEntity.Simulate();
  }
  ExpectNear(Position(), Vector3(0.5f, 0.0f, 0.0f), "half way");

  // Something else holds the entity for a step, in which it is moved.
  mEntity.PushBehavior(new DelayBehavior(mEntity, 10));
  mEntity.GetTransform().SetPosition(0.7f, 0.0f, 0.0f);
  // The first step runs only the 10 ms delay, which pops without moving anything, so the entity
  // stays at 0.7; the second step runs the resumed tween.
  mEntity.Simulate();
  mEntity.Simulate();

  // Half the time was left, and one step of it is gone: 0.7 + 0.3 x 0.6.
  ExpectNear(Position(), Vector3(0.88f, 0.0f, 0.0f), "after resuming");
}

TEST_F(KitBehaviors, TranslateForMovesInEveryStepOfItsTimeThenPops)
{
  struct Case
  {
    std::uint32_t duration;
    int poppingStep;
  };
  // 30 ms takes three steps, 0 still moves once before popping, and 25 rounds up to three. Each
  // step adds a hundredth of the per-second motion (10, 0, -20), which is (0.1, 0, -0.2), so the
  // final position is that times the popping step.
  for (const Case& item : {Case{30, 3}, Case{0, 1}, Case{25, 3}}) {
    Entity entity("moved");
    auto* bottom = new CountingBehavior(entity);
    entity.PushBehavior(bottom);
    entity.PushBehavior(new TranslateForBehavior(entity, Vector3(10.0f, 0.0f, -20.0f), item.duration));
    const int step = StepsUntilOnTop(entity, bottom, 20);
    EXPECT_EQ(step, item.poppingStep) << "duration " << item.duration;
    ExpectNear(entity.GetTransform().GetPosition(), Vector3(0.1f, 0.0f, -0.2f) * static_cast<float>(step),
        "after popping");
  }
}

TEST_F(KitBehaviors, MovingBehaviorsKeepTheRotationAndScaleOfTheTransform)
{
  const std::vector<std::function<EntityBehaviorInterface*(Entity&)>> makers = {
      [](Entity& entity) { return new TranslateBehavior(entity, Vector3(1.0f, 2.0f, 3.0f)); },
      [](Entity& entity) { return new TranslateForBehavior(entity, Vector3(1.0f, 2.0f, 3.0f), 50); },
      [](Entity& entity) { return new TranslateToBehavior(entity, Vector3(1.0f, 2.0f, 3.0f), 10.0f); },
      [](Entity& entity) {
        return new TranslateTweenBehavior(entity, Vector3(1.0f, 2.0f, 3.0f), 50, InterpolationMode::CubicOut);
      },
  };
  // Scale and rotation fill elements 0 to 11. After three steps of each moving behaviour these
  // must be unchanged while the position has moved.
  const Matrix4 turnedAndScaled = Matrix4::Scaling(2.0f, 3.0f, 4.0f) * Matrix4::RotationY(Degrees(30.0f));
  for (std::size_t index = 0; index < makers.size(); ++index) {
    Entity entity("moved");
    entity.SetTransform(turnedAndScaled);
    entity.PushBehavior(makers[index](entity));
    for (int step = 0; step < 3; ++step) {
      entity.Simulate();
    }
    EXPECT_NE(entity.GetTransform().GetPosition(), Vector3(0.0f, 0.0f, 0.0f)) << "behaviour " << index;
    for (int element = 0; element < 12; ++element) {
      EXPECT_EQ(entity.GetTransform()[element], turnedAndScaled[element])
          << "behaviour " << index << ", element " << element;
    }
  }
}

// A toggle every 20 ms for 50 ms: the visibility seen after each step reads true, false, false,
// true, and in the fifth step, where the flicker pops, it is set to visibleWhenDone.
TEST_F(KitBehaviors, FlickerTogglesAtItsRateAndLeavesTheVisibilityAskedFor)
{
  for (bool visibleWhenDone : {true, false}) {
    Entity entity("flickering");
    auto* bottom = new CountingBehavior(entity);
    entity.PushBehavior(bottom);
    entity.PushBehavior(new FlickerForBehavior(entity, 20, 50, visibleWhenDone));
    std::vector<bool> seen;
    StepsUntilOnTop(entity, bottom, 20, [&] { seen.push_back(entity.IsVisible()); });
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true, visibleWhenDone}))
        << "visibleWhenDone " << visibleWhenDone;
  }
}

TEST_F(KitBehaviors, FlickerPoppedEarlyStillLeavesTheVisibilityAskedFor)
{
  // With a rate of 0 the first step already hides the entity; popping the behaviour by hand still
  // sets the visibility asked for.
  Start(new FlickerForBehavior(mEntity, 0, 1000, true));
  mEntity.Simulate();
  ASSERT_FALSE(mEntity.IsVisible());
  mEntity.PopBehavior();
  EXPECT_TRUE(mEntity.IsVisible());
}

// Notes when its entity simulates, so a test sees that a removal waits.
class SteppingEntity : public Entity
{
public:
  // The counter is held by reference so that the test can still read it after the manager has
  // deleted the entity.
  SteppingEntity(int& steps) : Entity("stepping"), mSteps(steps) {}
  void OnSimulate() override { ++mSteps; }

private:
  int& mSteps;
};

TEST_F(KitBehaviors, KillRemovesTheEntityAtTheEndOfTheManagersWalk)
{
  EntityManager manager;
  int steps = 0;
  auto* doomed = new SteppingEntity(steps);
  auto* survivor = new Entity("survivor");
  manager.AddEntity(doomed);
  manager.AddEntity(survivor);
  // The kill takes effect only after the manager's walk: the doomed entity still simulates once in
  // that step, and it is gone from the list by the time Simulate returns.
  doomed->PushBehavior(new KillBehavior(*doomed));

  manager.Simulate();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(manager.GetAllEntities(), std::list<Entity*>{survivor});
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Outside a manager the kill is reported and pops in its own step, and the entity carries on: the
// next Simulate reaches the counting behaviour.
TEST_F(KitBehaviors, KillOnAnUnmanagedEntityIsReportedAndPops)
{
  Start(new KillBehavior(mEntity));
  EXPECT_EQ(StepsUntilPopped(1), 1);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{
      "mqExternalError: KillBehavior cannot remove an entity that belongs to no entity manager."});
  mEntity.Simulate();
  EXPECT_EQ(mBottom->mSteps, 1);
}

}  // namespace
