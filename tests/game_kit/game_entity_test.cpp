// The kit's 3D entities: the behaviour stack and who deletes behaviours,
// the active and visible flags, bounding volumes and type names.

#include "game_kit/game_entity.h"

#include "support/recording_error_handler.h"

#include "moonquill/math/mq_angle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using GameKit::BoundingVolume;
using GameKit::Vector3;
using GameKit::Game::Entity;
using GameKit::Game::EntityBehaviorInterface;
using Moonquill::Math::Degrees;
using Moonquill::Math::Matrix4;

using Journal = std::vector<std::string>;

// Writes "<name> <hook>" for its own hooks into a shared journal.
class JournalEntity : public Entity
{
public:
  // "journal" is the type name handed to Entity. The journal is held by reference, so it must
  // outlive the entity and every behaviour that writes into it.
  JournalEntity(std::string name, Journal& journal) : Entity("journal"), mName(std::move(name)), mJournal(journal)
  {
  }

  void OnSimulate() override { mJournal.push_back(mName + " OnSimulate"); }
  void OnUpdate(float) override { mJournal.push_back(mName + " OnUpdate"); }
  void OnRender() const override { mJournal.push_back(mName + " OnRender"); }

private:
  std::string mName;
  Journal& mJournal;
};

// Writes "<name> <hook>" for every hook it receives, its deletion included,
// and runs an optional action at the end of OnSimulate, OnUpdate and
// OnCollide.
class JournalBehavior : public EntityBehaviorInterface
{
public:
  JournalBehavior(Entity& entity, std::string name, Journal& journal) :
    EntityBehaviorInterface(entity), mName(std::move(name)), mJournal(journal)
  {
  }
  // The destructor's line is how the tests see when, and in what order, the entity deletes a
  // behaviour it holds.
  ~JournalBehavior() override { Write("deleted"); }

  void OnAdd() override { Write("OnAdd"); }
  void OnRemove() override { Write("OnRemove"); }
  void OnPause() override { Write("OnPause"); }
  void OnResume() override { Write("OnResume"); }
  void OnSimulate() override { Act("OnSimulate"); }
  void OnUpdate(float) override { Act("OnUpdate"); }
  // OnRender is const and runs no action, so it can never pop. mJournal is a reference, so pushing
  // into it is allowed from a const method.
  void OnRender() const override { mJournal.push_back(mName + " OnRender"); }
  void OnCollide(Entity&) override { Act("OnCollide"); }

  // Public so a test can set it after construction, once the behaviour's own pointer is known, as
  // the self-popping test does.
  std::function<void()> mAction;

private:
  void Write(const char* hook) { mJournal.push_back(mName + " " + hook); }

  // The journal line is written after the action, so a behaviour deleted
  // too early shows up as a use after free in the sanitizer build.
  void Act(const char* hook)
  {
    if (mAction) {
      mAction();
    }
    Write(hook);
  }

  std::string mName;
  Journal& mJournal;
};

class GameEntityBehaviors : public ::testing::Test
{
protected:
  // Each behaviour is made for mEntity and handed over as a raw pointer. Once pushed, the entity
  // deletes it, so the tests never delete one themselves.
  JournalBehavior* Make(const std::string& name) { return new JournalBehavior(mEntity, name, mJournal); }

  Journal mJournal;
  // Declared after mJournal so the journal is built first and destroyed last. The entity's
  // destructor deletes the behaviours it still holds, and their destructors write to the journal.
  JournalEntity mEntity{"entity", mJournal};
};

// Each behaviour's hook writes before the entity's own hook in every expected journal below, which
// is how these tests see the order in which the entity runs them.
TEST_F(GameEntityBehaviors, PushPausesTheTopAndPopResumesItWhileDeletionWaitsForTheStep)
{
  JournalBehavior* a = Make("A");
  mEntity.PushBehavior(a);
  mEntity.PushBehavior(Make("B"));
  // Pop without an argument removes the top. B gets OnRemove and the uncovered A gets OnResume,
  // but B's deletion is not yet in the journal.
  mEntity.PopBehavior();
  EXPECT_EQ(mEntity.GetActiveBehavior(), a);
  EXPECT_EQ(mJournal, (Journal{"A OnAdd", "A OnPause", "B OnAdd", "B OnRemove", "A OnResume"}));

  mJournal.clear();
  // The step runs the top behaviour's hook, then the entity's own hook, and only then deletes the
  // behaviour popped earlier.
  mEntity.Simulate();
  EXPECT_EQ(mJournal, (Journal{"A OnSimulate", "entity OnSimulate", "B deleted"}));
}

TEST_F(GameEntityBehaviors, BehaviorPoppingItselfIsDeletedOnlyAfterItsHookReturns)
{
  struct Case
  {
    const char* hook;
    std::function<void(Entity&)> drive;
    Journal expected;
  };
  // A second entity with no behaviours, used only as the collision partner.
  JournalEntity other("other", mJournal);
  const std::vector<Case> cases = {
      {"simulate", [](Entity& entity) { entity.Simulate(); },
          {"top OnRemove", "below OnResume", "top OnSimulate", "entity OnSimulate", "top deleted"}},
      {"update", [](Entity& entity) { entity.Update(0.01f); },
          {"top OnRemove", "below OnResume", "top OnUpdate", "entity OnUpdate", "top deleted"}},
      {"collide", [&other](Entity& entity) { entity.OnCollide(other); },
          {"top OnRemove", "below OnResume", "top OnCollide", "top deleted"}},
  };
  for (const Case& c : cases) {
    // Clearing and then stepping lets the previous case's behaviours be deleted, writing their
    // lines, before the journal is cleared below.
    mEntity.ClearBehaviors();
    mEntity.Simulate();
    mEntity.PushBehavior(Make("below"));
    JournalBehavior* top = Make("top");
    // The pop runs inside the top's hook, before that hook's own journal line, so OnRemove and
    // OnResume come first. The deletion must wait until the hook has returned. The collide case
    // has no entity line because JournalEntity doesn't override OnCollide.
    top->mAction = [this, top] { mEntity.PopBehavior(top); };
    mEntity.PushBehavior(top);
    mJournal.clear();

    c.drive(mEntity);
    EXPECT_EQ(mJournal, c.expected) << c.hook;
  }
}

TEST_F(GameEntityBehaviors, OnlyTheTopRunsAndPoppingAnotherChangesNothing)
{
  JournalBehavior* below = Make("below");
  mEntity.PushBehavior(below);
  mEntity.PushBehavior(Make("top"));
  mJournal.clear();

  // below is not the top, so this pop changes nothing. There is no OnRemove, and below never
  // appears in the journal.
  mEntity.PopBehavior(below);
  mEntity.Update(0.01f);
  mEntity.Render();
  EXPECT_EQ(mJournal, (Journal{"top OnUpdate", "entity OnUpdate", "top OnRender", "entity OnRender"}));
}

TEST_F(GameEntityBehaviors, ActiveGatesSimulateAndUpdateAndVisibleGatesRender)
{
  mEntity.PushBehavior(Make("A"));
  // While inactive, Simulate and Update write nothing, yet Render still reaches both the behaviour
  // and the entity.
  mEntity.SetActive(false);
  mJournal.clear();
  mEntity.Simulate();
  mEntity.Update(0.01f);
  mEntity.Render();
  EXPECT_EQ(mJournal, (Journal{"A OnRender", "entity OnRender"}));

  mEntity.SetActive(true);
  // The reverse case: invisible but active. Render writes nothing while Simulate runs as usual.
  mEntity.SetVisible(false);
  mJournal.clear();
  mEntity.Render();
  mEntity.Simulate();
  EXPECT_EQ(mJournal, (Journal{"A OnSimulate", "entity OnSimulate"}));
}

TEST_F(GameEntityBehaviors, PoppingAnEmptyStackIsReportedAndPopsNothing)
{
  TestSupport::RecordingErrorHandler errors;
  mEntity.PopBehavior();
  // A null argument on an empty stack gives the same report as the argument-free pop, once per
  // call.
  mEntity.PopBehavior(nullptr);
  EXPECT_EQ(errors.Messages(), (Journal(2, "mqExternalError: There is no behavior to pop off.")));
  EXPECT_EQ(mEntity.GetActiveBehavior(), nullptr);
  // A step with an empty stack and nothing queued for deletion must simply return.
  mEntity.Simulate();
}

// A destroyed entity's behaviours are not popped: their hooks (a sound
// waiting under a delay) would act for an entity that is going away.
TEST_F(GameEntityBehaviors, DestroyingTheEntityDeletesTheBehaviorsStillHeldWithoutTheirHooks)
{
  // Declared outside the block so it is still alive when the entity's destructor deletes
  // behaviours that write into it.
  Journal journal;
  {
    JournalEntity entity("gone", journal);
    entity.PushBehavior(new JournalBehavior(entity, "popped", journal));
    entity.PopBehavior();
    entity.PushBehavior(new JournalBehavior(entity, "A", journal));
    entity.PushBehavior(new JournalBehavior(entity, "B", journal));
    // Clearing drops the OnAdd, OnPause, OnRemove and OnResume lines, so only the lines written
    // during destruction remain.
    journal.clear();
  }
  // The popped behaviour, still waiting for a step, is deleted first. The held ones follow from
  // the top down, B before A, and none gets OnRemove.
  EXPECT_EQ(journal, (Journal{"popped deleted", "B deleted", "A deleted"}));
}

class Probe : public Entity
{
public:
  Probe() : Entity("probe") {}
};

TEST(GameEntityCollision, VolumesCollideAtTheirOffsetsFromThePosition)
{
  struct Case
  {
    const char* name;
    std::function<void(Entity&)> shapeFirst;
    std::function<void(Entity&)> shapeSecond;
    Matrix4 secondTransform;
    bool colliding;
  };
  // sphere and box return shaping actions, so each case can describe both entities' volumes before
  // the entities exist. The offset is taken from the entity's position.
  auto sphere = [](float radius, Vector3 offset) {
    return [=](Entity& entity) { entity.AddBoundingSphere(radius, offset); };
  };
  auto box = [](float width, float height, float depth, Vector3 offset) {
    return [=](Entity& entity) { entity.AddBoundingBox(width, height, depth, offset); };
  };
  // Unturned, the 2 long box spans x from 0.5 to 2.5 around its position 1.5 along x. The 0.6
  // sphere at the origin reaches x = 0.6, so the two overlap.
  const Matrix4 turned = Matrix4::RotationY(Degrees(90.0f)) * Matrix4::Translation(1.5f, 0, 0);
  // For spheres, the sum of the radii decides: 1 + 1 = 2 collides at a distance of 1.5 but not at
  // exactly 2. Boxes of width 2 placed 2 apart meet at the face z = 1 and do collide. An offset of
  // -3 leaves 4.5 between the centres. An offset of 4 undone by a move of -4 puts both centres at
  // the origin.
  const std::vector<Case> cases = {
      {"overlapping spheres", sphere(1, {}), sphere(1, {}), Matrix4::Translation(1.5f, 0, 0), true},
      {"touching spheres do not collide", sphere(1, {}), sphere(1, {}), Matrix4::Translation(0, 2, 0), false},
      {"touching boxes collide", box(2, 2, 2, {}), box(2, 2, 2, {}), Matrix4::Translation(0, 0, 2), true},
      {"offset moves the volume away", sphere(1, {-3, 0, 0}), sphere(1, {}), Matrix4::Translation(1.5f, 0, 0),
          false},
      {"offset moves the volume onto the other", sphere(1, {}), sphere(1, {4, 0, 0}),
          Matrix4::Translation(-4, 0, 0), true},
      // A long thin box turned by 90 degrees about y would miss; unturned it
      // reaches the sphere 1.5 m along x.
      {"rotation is ignored", sphere(0.6f, {}), box(2, 0.2f, 0.2f, {}), turned, true},
      {"the second of several volumes collides", sphere(1, {}),
          [](Entity& entity) {
            // The far sphere at x = 10 misses. The unit box around a position 1.4 up spans y from
            // 0.9 to 1.9, and the first sphere reaches y = 1.
            entity.AddBoundingSphere(1, {10, 0, 0});
            entity.AddBoundingBox(1, 1, 1, {0, 0, 0});
          },
          Matrix4::Translation(0, 1.4f, 0), true},
  };
  for (const Case& c : cases) {
    Probe first;
    Probe second;
    c.shapeFirst(first);
    c.shapeSecond(second);
    // Only the second entity is moved; the first keeps its initial transform.
    second.SetTransform(c.secondTransform);
    EXPECT_EQ(first.IsCollidingWith(second), c.colliding) << c.name;
    // Each case is checked both ways round, so the result must not depend on which entity asks.
    EXPECT_EQ(second.IsCollidingWith(first), c.colliding) << c.name << ", other way round";
  }
}

TEST(GameEntityCollision, NothingCollidesWithAnEntityThatIsNotCollidable)
{
  Probe first;
  Probe second;
  // A new entity with no volumes is not collidable. The test below shows that adding a volume
  // turns this on.
  EXPECT_FALSE(first.IsCollidable());
  first.AddBoundingSphere(1, {});
  second.AddBoundingSphere(1, {});
  second.SetTransform(Matrix4::Translation(5, 0, 0));
  BoundingVolume there(1.0f);
  // The offset places this volume at the second entity's position, right on top of the second's
  // sphere.
  there.SetOffset(Vector3(5, 0, 0));
  EXPECT_TRUE(second.IsCollidingWith(there));
  // This centre is 1.5 above the second's centre, and the two radii sum to 2.
  EXPECT_TRUE(second.IsCollidingWith(Vector3(5, 1.5f, 0), 1.0f));
  EXPECT_TRUE(second.IsCollidingWith(Vector3(5, 1.5f, 0), 1.0f, 1.0f, 1.0f));
  // This point is 0.5 from the moved centre, inside radius 1. The next check uses the spot at the
  // origin that the volume left behind when the entity moved.
  EXPECT_TRUE(second.ContainsPoint(Vector3(5.5f, 0, 0)));
  EXPECT_FALSE(second.ContainsPoint(Vector3(0.5f, 0, 0))) << "the volume moves with the entity";

  second.SetCollidable(false);
  // At 0.5 along x the two spheres overlap by 1.5, so only the flag can make the checks below
  // fail.
  second.SetTransform(Matrix4::Translation(0.5f, 0, 0));
  EXPECT_FALSE(first.IsCollidingWith(second));
  EXPECT_FALSE(second.IsCollidingWith(first));
  EXPECT_FALSE(second.IsCollidingWith(Vector3(0, 0, 0), 1.0f));
  EXPECT_FALSE(second.ContainsPoint(Vector3(0.5f, 0, 0)));

  // The first entity has its volumes removed, but it was never made non-collidable.
  first.ClearBoundingVolumes();
  EXPECT_TRUE(first.IsCollidable()) << "clearing the volumes leaves the flag";
  EXPECT_FALSE(first.HasBoundingVolumes());
}

TEST(GameEntityCollision, VolumeSizesOfZeroOrLessAreReportedAndAdded)
{
  TestSupport::RecordingErrorHandler errors;
  Probe probe;
  // Both sizes are reported with the parameter's name and value, yet the volumes are still added
  // and make the entity collidable.
  probe.AddBoundingSphere(0.0f, {});
  probe.AddBoundingBox(1.0f, -2.0f, 1.0f, {});
  EXPECT_EQ(errors.Messages(), (Journal{"mqExternalError: Expected parameter radius(0.000) to be greater than 0.0",
                                   "mqExternalError: Expected parameter height(-2.000) to be greater than 0.0"}));
  EXPECT_TRUE(probe.HasBoundingVolumes());
  EXPECT_TRUE(probe.IsCollidable());
}

TEST(GameEntityTypes, TypesAreAListThatMayRepeat)
{
  Probe probe;
  // The constructor's "probe" is the first entry. Added names are appended, and duplicates are
  // kept.
  probe.AddEntityType("car");
  probe.AddEntityType("probe");
  EXPECT_EQ(probe.GetEntityTypes(), (std::list<std::string>{"probe", "car", "probe"}));
  EXPECT_TRUE(probe.IsEntityOfType("car"));
  // Removing a name takes out every copy of it.
  probe.RemoveEntityType("probe");
  EXPECT_EQ(probe.GetEntityTypes(), (std::list<std::string>{"car"}));
  EXPECT_FALSE(probe.IsEntityOfType("probe"));
}

}  // namespace
