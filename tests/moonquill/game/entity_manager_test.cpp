// The entity manager: ownership, deferred removal, the collision pass and
// the per-type lists.

#include "moonquill/game/entity.h"
#include "moonquill/game/entity_behavior_interface.h"
#include "moonquill/game/entity_manager.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Moonquill::Game::Entity;
using Moonquill::Game::EntityManager;

// Drawing here records what is drawn instead of touching GL: managers and
// entities leave the matrix stack alone.
class Manager : public EntityManager
{
public:
  ~Manager() override = default;
  void ApplyTransform() override {}
  void PopTransform() override {}
};

// Writes "<name> <event>" into a shared journal and runs optional actions
// from its hooks.
class JournalEntity : public Entity
{
public:
  // The type defaults to "thing", which the type-filtered query in
  // QueriesFilterByTypeAndCollidability relies on. The journal is held by reference, so it must
  // outlive the entity, whose destructor still writes to it.
  JournalEntity(std::string name, std::vector<std::string>& journal, const std::string& type = "thing") :
    Entity(type), mName(std::move(name)), mJournal(journal)
  {
  }
  // Writing "deleted" from the destructor tells apart the manager's removal (OnRemove) from its
  // actual deletion of an owned entity.
  ~JournalEntity() override { Write("deleted"); }

  void OnSimulate() override
  {
    Write("simulate");
    if (mOnSimulate) {
      mOnSimulate();
    }
    // The hook runs first and the base call follows, so an entity added from mOnSimulate is
    // already in the manager before this entity's own step finishes.
    Entity::OnSimulate();
  }
  void OnUpdate(float deltaTime) override
  {
    if (mOnUpdate) {
      mOnUpdate();
    }
    Entity::OnUpdate(deltaTime);
  }
  void OnCollide(Entity& other) override
  {
    // The static_cast requires every entity in a collision pass to be a JournalEntity; each case
    // in this file adds only those.
    Write("collides with " + static_cast<JournalEntity&>(other).mName);
    if (mOnCollide) {
      mOnCollide();
    }
  }
  void OnRender() override
  {
    Write("draw");
    // The render case relies on this base call: it is what reaches a pushed RenderActionBehavior.
    Entity::OnRender();
  }
  // "added" shows up in a journal only for entities added after it was cleared, such as the
  // spawned child.
  void OnAdd() override { Write("added"); }
  void OnRemove() override
  {
    Write("removed");
    if (mOnRemove) {
      mOnRemove();
    }
  }
  void ApplyTransform() override {}
  void PopTransform() override {}

  std::function<void()> mOnSimulate;
  std::function<void()> mOnUpdate;
  std::function<void()> mOnCollide;
  std::function<void()> mOnRemove;

private:
  void Write(const std::string& event) { mJournal.push_back(mName + " " + event); }

  std::string mName;
  std::vector<std::string>& mJournal;
};

// Runs an action from its render hook.
class RenderActionBehavior : public Moonquill::Game::EntityBehaviorInterface
{
public:
  RenderActionBehavior(Entity& entity, std::function<void()> action) :
    EntityBehaviorInterface(entity), mAction(std::move(action))
  {
  }
  void OnRender() override { mAction(); }

private:
  std::function<void()> mAction;
};

class EntityManagerTest : public ::testing::Test
{
protected:
  // An owned entity with a circle of radius 10 at (x, 0).
  JournalEntity* AddOwned(const std::string& name, float x)
  {
    // An entity added by pointer is owned by the manager, which deletes it on removal. With
    // radius-10 circles on the x axis, two entities collide when their centres are less than 20
    // apart: A at 0, B at 5 and C at 10 all overlap each other, while far at 500 touches none.
    auto* entity = new JournalEntity(name, mJournal);
    entity->SetPosition(x, 0.0f);
    entity->AddBoundingCircle(10.0f, {0, 0});
    mManager.AddEntity(entity);
    return entity;
  }

  // mJournal is declared before mManager, so it is destroyed after it; the manager's destructor
  // deletes owned entities, whose destructors write "deleted" into the journal.
  std::vector<std::string> mJournal;
  Manager mManager;
};

TEST_F(EntityManagerTest, OverlappingEntitiesCollidePairwiseInListOrder)
{
  AddOwned("A", 0);
  AddOwned("B", 5);
  AddOwned("C", 10);
  JournalEntity* far = AddOwned("far", 500);
  (void)far;
  JournalEntity* ghost = AddOwned("ghost", 0);
  ghost->SetCollidable(false);
  mJournal.clear();

  mManager.Simulate();
  // Every entity is simulated before any collision. Each overlapping pair is reported in both
  // directions, with pairs taken in list order (A-B, A-C, B-C). ghost overlaps A, B and C but is
  // not collidable, so it never appears.
  EXPECT_EQ(mJournal, (std::vector<std::string>{"A simulate", "B simulate", "C simulate", "far simulate",
                          "ghost simulate", "A collides with B", "B collides with A", "A collides with C",
                          "C collides with A", "B collides with C", "C collides with B"}));
}

TEST_F(EntityManagerTest, EntityRemovingItselfDuringCollisionStaysUntilThePassEnds)
{
  JournalEntity* a = AddOwned("A", 0);
  AddOwned("B", 5);
  AddOwned("C", 10);
  // A asks for its own removal from inside its collision hook, yet it still collides with C later
  // in the same pass; its removal and deletion come only after the pass.
  a->mOnCollide = [this, a] { mManager.RemoveEntity(a); };
  mJournal.clear();

  mManager.Simulate();
  EXPECT_EQ(mJournal, (std::vector<std::string>{"A simulate", "B simulate", "C simulate", "A collides with B",
                          "B collides with A", "A collides with C", "C collides with A", "B collides with C",
                          "C collides with B", "A removed", "A deleted"}));
  EXPECT_EQ(mManager.GetAllEntities().size(), 2u);
}

TEST_F(EntityManagerTest, EntitiesAddedDuringSimulationRunInTheSamePass)
{
  JournalEntity* spawner = AddOwned("spawner", 0);
  // Clearing the hook makes the spawner add just one child. The child is added mid-pass, is
  // simulated in that same pass, and collides with the spawner 5 units away.
  spawner->mOnSimulate = [this, spawner] {
    spawner->mOnSimulate = nullptr;
    AddOwned("child", 5);
  };
  mJournal.clear();

  mManager.Simulate();
  EXPECT_EQ(mJournal, (std::vector<std::string>{"spawner simulate", "child added", "child simulate",
                          "spawner collides with child", "child collides with spawner"}));
}

TEST_F(EntityManagerTest, RemovalDuringUpdateWaitsForTheUpdateToEnd)
{
  JournalEntity* a = AddOwned("A", 0);
  JournalEntity* b = AddOwned("B", 100);
  // A is updated before B, yet removing B from A's update does not stop B's update; B is removed
  // and deleted only after the update ends.
  a->mOnUpdate = [this, b] { mManager.RemoveEntity(b); };
  b->mOnUpdate = [this] { mJournal.push_back("B updated"); };
  mJournal.clear();

  mManager.Update(0.01f);
  EXPECT_EQ(mJournal, (std::vector<std::string>{"B updated", "B removed", "B deleted"}));
}

TEST_F(EntityManagerTest, RemovalFromARenderHookWaitsForTheDrawingToEnd)
{
  JournalEntity* a = AddOwned("A", 0);
  AddOwned("B", 100);
  JournalEntity* c = AddOwned("C", 200);
  a->PushBehavior(new RenderActionBehavior(*a, [this, a, c] {
    mManager.RemoveEntity(a);
    mManager.RemoveEntity(c);
  }));
  mJournal.clear();

  mManager.Render();
  // Seven entries: three draws, then a removed and a deleted entry for each of A and C. Their
  // order is not fixed, so they are sorted before comparing.
  ASSERT_EQ(mJournal.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(mJournal.begin(), mJournal.begin() + 3),
      (std::vector<std::string>{"A draw", "B draw", "C draw"}));
  std::vector<std::string> removals(mJournal.begin() + 3, mJournal.end());
  std::sort(removals.begin(), removals.end());
  EXPECT_EQ(removals, (std::vector<std::string>{"A deleted", "A removed", "C deleted", "C removed"}));
  EXPECT_EQ(mManager.GetAllEntities().size(), 1u);
}

// Each still has its manager while its OnRemove runs, so the second removal
// of the first one must be recognised as already under way.
TEST_F(EntityManagerTest, EntitiesThatRemoveEachOtherOnRemovalGoOnceEach)
{
  // The three routes start a removal directly, through a removal requested during Simulate, or
  // through ClearEntities.
  const std::vector<std::pair<const char*, std::function<void(JournalEntity&)>>> removals = {
      {"at once", [this](JournalEntity& a) { mManager.RemoveEntity(&a); }},
      {"after a step", [this](JournalEntity& a) {
         a.mOnSimulate = [this, &a] { mManager.RemoveEntity(&a); };
         mManager.Simulate();
       }},
      {"all together", [this](JournalEntity&) { mManager.ClearEntities(); }},
  };
  for (const auto& removal : removals) {
    SCOPED_TRACE(removal.first);
    TestSupport::RecordingErrorHandler errors;
    JournalEntity* a = AddOwned("A", 0);
    JournalEntity* b = AddOwned("B", 100);
    // Each entity's OnRemove removes the other, so whichever goes first triggers a second removal
    // of itself while its own removal is still running.
    a->mOnRemove = [this, b] { mManager.RemoveEntity(b); };
    b->mOnRemove = [this, a] { mManager.RemoveEntity(a); };
    mJournal.clear();

    removal.second(*a);
    std::vector<std::string> removed;
    // The "after a step" route also journals simulate lines, which are filtered out before
    // comparing.
    std::copy_if(mJournal.begin(), mJournal.end(), std::back_inserter(removed),
        [](const std::string& line) { return line.find("simulate") == std::string::npos; });
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"A deleted", "A removed", "B deleted", "B removed"}));
    EXPECT_TRUE(mManager.GetAllEntities().empty());
    // The nested second removal of an entity that is already being removed must report no error.
    EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
  }
}

TEST_F(EntityManagerTest, OwnedEntityIsDeletedOnceAndAnUnownedOneIsLeftAlive)
{
  // An entity added by reference is not owned: removing it calls OnRemove but never deletes it,
  // and clears its manager pointer.
  JournalEntity kept("kept", mJournal);
  mManager.AddEntity(kept);
  JournalEntity* owned = AddOwned("owned", 0);
  mJournal.clear();

  mManager.RemoveEntity(owned);
  mManager.RemoveEntity(&kept);
  EXPECT_EQ(mJournal, (std::vector<std::string>{"owned removed", "owned deleted", "kept removed"}));
  EXPECT_EQ(kept.GetEntityManager(), nullptr);
  EXPECT_TRUE(mManager.GetAllEntities().empty());
}

TEST_F(EntityManagerTest, RemovingAnEntityItDoesNotHoldIsReportedAndChangesNothing)
{
  TestSupport::RecordingErrorHandler errors;
  Manager other;
  // elsewhere stays owned by other, which deletes it when other is destroyed at the end of the
  // case.
  JournalEntity* elsewhere = new JournalEntity("elsewhere", mJournal);
  other.AddEntity(elsewhere);
  JournalEntity loose("loose", mJournal);
  mJournal.clear();

  mManager.RemoveEntity(elsewhere);
  mManager.RemoveEntity(&loose);
  mManager.RemoveEntity(nullptr);
  EXPECT_TRUE(mJournal.empty());
  EXPECT_EQ(elsewhere->GetEntityManager(), &other);
  // Three refused removals, for another manager's entity, an unmanaged entity and nullptr, give
  // three reports.
  EXPECT_EQ(errors.Messages().size(), 3u) << errors.AllMessages();
  EXPECT_TRUE(errors.Contains("mqExternalError: Cannot remove this entity, it is not managed by this entity manager."));
}

TEST_F(EntityManagerTest, AddingAManagedEntityIsRefused)
{
  TestSupport::RecordingErrorHandler errors;
  JournalEntity entity("twice", mJournal);
  mManager.AddEntity(entity);
  Manager other;
  other.AddEntity(entity);
  EXPECT_TRUE(errors.Contains(
      "mqExternalError: Cannot add this entity to an entity manager, it is already being managed."));
  EXPECT_EQ(entity.GetEntityManager(), &mManager);
  EXPECT_TRUE(other.GetAllEntities().empty());
  // entity is a local of the case while mManager outlives it, so the entity must be cleared out
  // before it goes out of scope.
  mManager.ClearEntities();
}

TEST_F(EntityManagerTest, DestroyingTheManagerDeletesTheEntitiesItOwns)
{
  // A local journal and a kept entity declared outside the block both outlive the inner manager;
  // its destruction deletes only the entity it owns.
  std::vector<std::string> journal;
  JournalEntity kept("kept", journal);
  {
    Manager manager;
    manager.AddEntity(new JournalEntity("owned", journal));
    manager.AddEntity(kept);
    journal.clear();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"owned deleted"}));
}

TEST_F(EntityManagerTest, TypeListsFollowTheEntitiesTypes)
{
  JournalEntity* ship = new JournalEntity("ship", mJournal, "ship");
  mManager.AddEntity(ship);
  ship->AddEntityType("enemy");
  // Adding the same type twice lists the ship twice under "enemy"; duplicates are kept.
  ship->AddEntityType("enemy");
  JournalEntity* rock = new JournalEntity("rock", mJournal, "rock");
  mManager.AddEntity(rock);

  EXPECT_EQ(mManager.GetEntitiesByType("enemy"), (std::list<Entity*>{ship, ship}));
  const std::list<Entity*> ships = mManager.GetEntitiesByType("ship");
  EXPECT_TRUE(mManager.GetEntitiesByType("never seen").empty());

  // Removing by "enemy" takes the ship out of every list, including "ship", while the copy taken
  // earlier still holds one entry.
  mManager.RemoveEntities("enemy");
  EXPECT_TRUE(mManager.GetEntitiesByType("ship").empty());
  EXPECT_TRUE(mManager.GetEntitiesByType("enemy").empty());
  EXPECT_EQ(ships.size(), 1u) << "the returned list is a copy";
  EXPECT_EQ(mManager.GetAllEntities(), (std::list<Entity*>{rock}));

  mManager.RemoveEntities("no such type");
  EXPECT_EQ(mManager.GetAllEntities().size(), 1u);
  mManager.ClearEntities();
  EXPECT_TRUE(mManager.GetAllEntities().empty());
}

TEST_F(EntityManagerTest, QueriesFilterByTypeAndCollidability)
{
  JournalEntity* near = AddOwned("near", 0);
  JournalEntity* ghost = AddOwned("ghost", 5);
  ghost->SetCollidable(false);
  AddOwned("far", 500);

  // The point (2, 0) lies 2 from near's centre and 3 from ghost's, inside both radius-10 circles;
  // the true flag drops the non-collidable ghost.
  EXPECT_EQ(mManager.GetEntitiesAt({2, 0}, "", true), (std::list<Entity*>{near}));
  EXPECT_EQ(mManager.GetEntitiesAt({2, 0}, "", false), (std::list<Entity*>{near, ghost}));
  // A radius-6 circle at (-15, 0) is 15 from near, less than 10 + 6 = 16, so it overlaps; ghost is
  // 20 away.
  EXPECT_EQ(mManager.GetEntitiesWithin({-15, 0}, 6.0f, "thing", true), (std::list<Entity*>{near}));
  // A 10 by 10 box at (18, 0) is expected to reach ghost's circle, which extends to x = 15, but
  // not near's, which ends at x = 10.
  EXPECT_EQ(mManager.GetEntitiesWithin({18, 0}, 10.0f, 10.0f, "", false), (std::list<Entity*>{ghost}));
  EXPECT_TRUE(mManager.GetEntitiesWithin({0, 0}, 6.0f, "other", false).empty());
}

}  // namespace
