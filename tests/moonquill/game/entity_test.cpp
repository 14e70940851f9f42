// 2D entities: the behaviour stack, collision shapes and type names.

#include "moonquill/game/entity.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/entity_manager.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Moonquill::Game::Entity;
using Moonquill::Game::EntityBehaviorInterface;
using Moonquill::Math::Vector2;

class TestEntity : public Entity
{
public:
  // The type defaults to "test".
  explicit TestEntity(const std::string& type = "test") : Entity(type) {}
  ~TestEntity() override = default;
};

// Writes "<name> <hook>" into a shared journal for every hook it receives,
// including its deletion, and runs an optional action in OnSimulate.
class JournalBehavior : public EntityBehaviorInterface
{
public:
  // Pushing hands the behaviour to the entity, which deletes it:
  // DestroyingTheEntityRemovesAndDeletesEveryBehavior shows this for every behaviour left on the
  // stack.
  JournalBehavior(Entity& entity, std::string name, std::vector<std::string>& journal) :
    EntityBehaviorInterface(entity), mName(std::move(name)), mJournal(journal)
  {
  }
  // The "deleted" entry separates the actual deletion, which the entity defers to the end of a
  // step, from OnRemove.
  ~JournalBehavior() override { Write("deleted"); }

  void OnAdd() override { Write("OnAdd"); }
  void OnRemove() override { Write("OnRemove"); }
  void OnPause() override { Write("OnPause"); }
  void OnResume() override { Write("OnResume"); }
  void OnUpdate(float) override { Write("OnUpdate"); }
  void OnCollide(Entity&) override { Write("OnCollide"); }
  void OnSimulate() override
  {
    Write("OnSimulate");
    if (mOnSimulate) {
      mOnSimulate();
    }
  }

  std::function<void()> mOnSimulate;

private:
  void Write(const char* hook) { mJournal.push_back(mName + " " + hook); }

  std::string mName;
  std::vector<std::string>& mJournal;
};

class EntityBehaviors : public ::testing::Test
{
protected:
  // mJournal is declared before mEntity, so it outlives the entity, whose destruction deletes the
  // behaviours and so writes into the journal.
  JournalBehavior* Make(const std::string& name) { return new JournalBehavior(mEntity, name, mJournal); }

  std::vector<std::string> mJournal;
  TestEntity mEntity;
};

TEST_F(EntityBehaviors, PushPausesTheTopAndPopResumesItWhileDeletionWaitsForTheStep)
{
  JournalBehavior* a = Make("A");
  mEntity.PushBehavior(a);
  mEntity.PushBehavior(Make("B"));
  mEntity.PopBehavior();
  EXPECT_EQ(mEntity.GetActiveBehavior(), a);
  // A push pauses the old top before the new one's OnAdd; a pop sends OnRemove to the popped
  // behaviour before OnResume to the one below it.
  EXPECT_EQ(mJournal, (std::vector<std::string>{"A OnAdd", "A OnPause", "B OnAdd", "B OnRemove", "A OnResume"}));

  mJournal.clear();
  mEntity.Simulate();
  EXPECT_EQ(mJournal, (std::vector<std::string>{"A OnSimulate", "B deleted"}));
}

TEST_F(EntityBehaviors, BehaviorPoppingItselfFinishesItsHookAndIsDeletedAtTheEndOfThatStep)
{
  mEntity.PushBehavior(Make("below"));
  JournalBehavior* top = Make("top");
  // top pops itself during its own OnSimulate. Its hook still finishes; then top gets OnRemove and
  // below gets OnResume; top is deleted at the end of the step. below does not simulate in that
  // step.
  top->mOnSimulate = [this, top] { mEntity.PopBehavior(top); };
  mEntity.PushBehavior(top);
  mJournal.clear();

  mEntity.Simulate();
  EXPECT_EQ(mJournal,
      (std::vector<std::string>{"top OnSimulate", "top OnRemove", "below OnResume", "top deleted"}));
}

TEST_F(EntityBehaviors, OnlyTheTopBehaviorRunsAndPoppingAnotherChangesNothing)
{
  JournalBehavior* below = Make("below");
  mEntity.PushBehavior(below);
  mEntity.PushBehavior(Make("top"));
  mJournal.clear();

  // Popping a behaviour that is not on top writes nothing; afterwards only the top one still
  // receives update and collide hooks.
  mEntity.PopBehavior(below);
  mEntity.Update(0.016f);
  TestEntity other;
  mEntity.OnCollide(other);
  EXPECT_EQ(mJournal, (std::vector<std::string>{"top OnUpdate", "top OnCollide"}));
}

TEST_F(EntityBehaviors, InactiveEntityDoesNotSimulate)
{
  mEntity.PushBehavior(Make("A"));
  mEntity.SetActive(false);
  mJournal.clear();
  mEntity.Simulate();
  EXPECT_TRUE(mJournal.empty());
}

TEST_F(EntityBehaviors, PoppingAnEmptyStackIsReported)
{
  TestSupport::RecordingErrorHandler errors;
  mEntity.PopBehavior();
  mEntity.PopBehavior(nullptr);
  // Both forms of pop report the same error, once each, when the stack is empty.
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>(2, "mqExternalError: There is no behavior to pop off.")));
}

TEST_F(EntityBehaviors, DestroyingTheEntityRemovesAndDeletesEveryBehavior)
{
  std::vector<std::string> journal;
  {
    TestEntity entity;
    entity.PushBehavior(new JournalBehavior(entity, "A", journal));
    entity.PushBehavior(new JournalBehavior(entity, "B", journal));
    journal.clear();
  }
  // Destruction pops from the top down, so A is resumed before its own removal; both deletions
  // come after all removals.
  EXPECT_EQ(journal,
      (std::vector<std::string>{"B OnRemove", "A OnResume", "A OnRemove", "B deleted", "A deleted"}));
}

TEST(EntityCollision, ShapesCollideAtTheirOffsetsFromThePosition)
{
  struct Case
  {
    const char* name;
    std::function<void(Entity&)> shapeFirst;
    std::function<void(Entity&)> shapeSecond;
    Vector2 secondPosition;
    bool colliding;
  };
  // The helpers return shaping functions, so each case gives its own shapes to fresh entities.
  auto circle = [](float radius, Vector2 offset) {
    return [=](Entity& entity) { entity.AddBoundingCircle(radius, offset); };
  };
  auto box = [](float width, float height, Vector2 offset) {
    return [=](Entity& entity) { entity.AddBoundingBox(width, height, offset); };
  };
  // Radius-10 circles 15 apart overlap, while 20 apart they only touch and do not collide; 10-wide
  // boxes 10 apart touch and do collide. An offset of -30 puts the first circle 45 from the
  // second; an offset of +30 puts it at 30, only 15 from the second at 45.
  const std::vector<Case> cases = {
      {"overlapping circles", circle(10, {0, 0}), circle(10, {0, 0}), {15, 0}, true},
      {"touching circles do not collide", circle(10, {0, 0}), circle(10, {0, 0}), {20, 0}, false},
      {"touching boxes collide", box(10, 10, {0, 0}), box(10, 10, {0, 0}), {10, 0}, true},
      {"offset moves the shape away", circle(10, {-30, 0}), circle(10, {0, 0}), {15, 0}, false},
      {"offset moves the shape onto the other", circle(10, {30, 0}), circle(10, {0, 0}), {45, 0}, true},
  };
  for (const Case& testCase : cases) {
    TestEntity first;
    TestEntity second;
    testCase.shapeFirst(first);
    testCase.shapeSecond(second);
    second.SetPosition(testCase.secondPosition);
    EXPECT_EQ(first.IsCollidingWith(second), testCase.colliding) << testCase.name;
    // Both directions are checked, so the result must not depend on which entity asks.
    EXPECT_EQ(second.IsCollidingWith(first), testCase.colliding) << testCase.name;
  }
}

TEST(EntityCollision, OnlyCollidableEntitiesCollide)
{
  TestEntity first;
  TestEntity second;
  // A fresh entity is not collidable; after a bounding circle is added, it collides.
  EXPECT_FALSE(first.IsCollidable());
  first.AddBoundingCircle(10, {0, 0});
  second.AddBoundingCircle(10, {0, 0});
  EXPECT_TRUE(first.IsCollidingWith(second));

  second.SetCollidable(false);
  EXPECT_FALSE(first.IsCollidingWith(second));

  first.SetCollidable(true);
  // Clearing the volumes makes the entity non-collidable again, even though SetCollidable(true)
  // was called first.
  first.ClearBoundingVolumes();
  EXPECT_FALSE(first.IsCollidable());
  EXPECT_FALSE(first.HasBoundingVolumes());
}

TEST(EntityCollision, CircleAndBoxQueriesIgnoreTheCollidableFlag)
{
  TestEntity bare;
  bare.SetPosition(100, 100);
  // With no shapes, the entity counts as its position alone: a radius-6 circle 5 away contains it,
  // while a radius-5 circle does not.
  EXPECT_TRUE(bare.IsCollidingWith(Vector2(105, 100), 6.0f));
  EXPECT_FALSE(bare.IsCollidingWith(Vector2(105, 100), 5.0f)) << "the position must lie strictly inside";
  EXPECT_TRUE(bare.IsCollidingWith(Vector2(100, 100), 4.0f, 4.0f));

  TestEntity shaped;
  shaped.SetPosition(100, 100);
  shaped.AddBoundingBox(20, 20, {0, 0});
  shaped.SetCollidable(false);
  // Going by these numbers, the 20 by 20 box spans 90 to 110 on each axis, so the circle reaching
  // x = 109 overlaps it, and 109 lies inside while 111 does not; the non-collidable flag changes
  // none of this.
  EXPECT_TRUE(shaped.IsCollidingWith(Vector2(115, 100), 6.0f));
  EXPECT_TRUE(shaped.ContainsPoint(Vector2(109, 109)));
  EXPECT_FALSE(shaped.ContainsPoint(Vector2(111, 100)));
}

TEST(EntityCollision, InvalidShapeSizesAreReportedAndTheShapeIsStillAdded)
{
  TestSupport::RecordingErrorHandler errors;
  TestEntity entity;
  // A zero radius is reported, yet the circle is still added.
  entity.AddBoundingCircle(0.0f, {0, 0});
  EXPECT_TRUE(entity.HasBoundingVolumes());
  EXPECT_FALSE(errors.Messages().empty());
}

TEST(EntityTypes, TypesAreListedInOrderAndTheFirstIsTheEntityType)
{
  TestEntity entity("ship");
  entity.AddEntityType("enemy");
  EXPECT_EQ(entity.GetEntityType(), "ship");
  EXPECT_TRUE(entity.IsEntityOfType("enemy"));
  EXPECT_EQ(entity.GetEntityTypes(), (std::list<std::string>{"ship", "enemy"}));

  // Once every type is removed, GetEntityType returns "" and the entity is no longer of type
  // "ship".
  entity.RemoveEntityType("ship");
  entity.RemoveEntityType("enemy");
  EXPECT_EQ(entity.GetEntityType(), "");
  EXPECT_FALSE(entity.IsEntityOfType("ship"));
}

}  // namespace
