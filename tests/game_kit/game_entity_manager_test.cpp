// The kit's entity manager: walk order, the collision pass, removals that
// wait for the walk, type lists, and who deletes which entity.

#include "game_kit/game_entity_manager.h"
#include "game_kit/game_entity.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using GameKit::Vector3;
using GameKit::Game::Entity;
using GameKit::Game::EntityManager;
using Moonquill::Math::Matrix4;
using TestSupport::RecordingErrorHandler;

using Journal = std::vector<std::string>;

// Writes "<name> <hook>" for its hooks and its deletion into a shared
// journal, and runs an optional action at the start of OnSimulate, OnUpdate
// and OnRemove.
class JournalEntity : public Entity
{
public:
  // Checks the kit's EntityManager through JournalEntity, which writes one line per hook and per
  // deletion into a shared Journal, so each test compares the exact order of calls. Simulate walks
  // the entities in the order they were added and then runs a collision pass over overlapping
  // pairs. A removal asked for during any walk waits until that walk ends, whether the walk is
  // simulate, update, render, or a Simulate nested inside an Update; then OnRemove runs and owned
  // entities are deleted. Entities added by pointer are deleted by the manager, while those added
  // by reference are only removed. The fixture's Owned gives each entity a unit sphere at its
  // origin, so any two that are left unmoved overlap.
  JournalEntity(std::string name, Journal& journal) : Entity("journal"), mName(std::move(name)), mJournal(journal)
  {
  }
  ~JournalEntity() override { Write("deleted"); }

  void OnSimulate() override { Act(mOnSimulate, "OnSimulate"); }
  void OnUpdate(float) override { Act(mOnUpdate, "OnUpdate"); }
  void OnCollide(Entity& other) override
  {
    // Every entity collided in these tests is a JournalEntity, which this static_cast relies on.
    Write("OnCollide " + static_cast<JournalEntity&>(other).mName);
    Entity::OnCollide(other);
  }
  void OnRender() const override { Write("OnRender"); }
  void OnAdd() override { Write("OnAdd"); }
  void OnRemove() override { Act(mOnRemove, "OnRemove"); }

  std::function<void()> mOnSimulate;
  std::function<void()> mOnUpdate;
  std::function<void()> mOnRemove;

private:
  void Write(const std::string& what) const { mJournal.push_back(mName + " " + what); }

  // The action runs before the line is written, so whatever it causes appears ahead of this hook's
  // own line; the explosion's OnAdd comes before the missile's OnSimulate for this reason.
  void Act(const std::function<void()>& action, const char* hook)
  {
    if (action) {
      action();
    }
    Write(hook);
  }

  std::string mName;
  Journal& mJournal;
};

// Runs an action from its render hook.
class RenderActionBehavior : public GameKit::Game::EntityBehaviorInterface
{
public:
  RenderActionBehavior(Entity& entity, std::function<void()> action) :
    EntityBehaviorInterface(entity), mAction(std::move(action))
  {
  }
  void OnRender() const override { mAction(); }

private:
  std::function<void()> mAction;
};

class GameEntityManager : public ::testing::Test
{
protected:
  // An owned entity with a unit sphere at the origin.
  JournalEntity* Owned(const std::string& name)
  {
    auto* entity = new JournalEntity(name, mJournal);
    // Radius 1 at the origin: two unmoved entities from here overlap, and one moved 10 away
    // overlaps neither.
    entity->AddBoundingSphere(1.0f, Vector3());
    mManager.AddEntity(entity);
    return entity;
  }

  Journal mJournal;
  EntityManager mManager;
};

TEST_F(GameEntityManager, OverlappingEntitiesHearOfEachPairOnceTheEarlierFirst)
{
  Owned("A");
  Owned("B");
  Owned("C");
  JournalEntity* apart = Owned("apart");
  apart->SetTransform(Matrix4::Translation(10, 0, 0));
  mJournal.clear();

  mManager.Simulate();
  // Each overlapping pair is reported to both entities, the one added earlier first, in pair order
  // A and B, A and C, B and C; apart overlaps nothing and hears nothing.
  EXPECT_EQ(mJournal,
      (Journal{"A OnSimulate", "B OnSimulate", "C OnSimulate", "apart OnSimulate", "A OnCollide B", "B OnCollide A",
          "A OnCollide C", "C OnCollide A", "B OnCollide C", "C OnCollide B"}));
}

TEST_F(GameEntityManager, SelfRemovalInSimulateWaitsForTheCollisionPass)
{
  JournalEntity* leaving = Owned("leaving");
  leaving->mOnSimulate = [this, leaving] {
    mManager.RemoveEntity(leaving);
    // The second request in the same step still gives only one OnRemove and one deletion, and both
    // come after a collision pass in which the leaving entity still takes part.
    mManager.RemoveEntity(leaving);
  };
  Owned("staying");
  mJournal.clear();

  mManager.Simulate();
  EXPECT_EQ(mJournal,
      (Journal{"leaving OnSimulate", "staying OnSimulate", "leaving OnCollide staying", "staying OnCollide leaving",
          "leaving OnRemove", "leaving deleted"}));
  EXPECT_EQ(mManager.GetAllEntities().size(), 1u);
}

TEST_F(GameEntityManager, EntityAddedDuringSimulateSimulatesAndCollidesInThatStep)
{
  JournalEntity* missile = Owned("missile");
  missile->mOnSimulate = [this, missile] {
    missile->mOnSimulate = nullptr;
    // Added in the middle of the walk, the explosion gets OnAdd at once, is simulated later in the
    // same walk, and joins that step's collision pass.
    Owned("explosion");
  };
  mJournal.clear();

  mManager.Simulate();
  EXPECT_EQ(mJournal,
      (Journal{"explosion OnAdd", "missile OnSimulate", "explosion OnSimulate", "missile OnCollide explosion",
          "explosion OnCollide missile"}));
}

TEST_F(GameEntityManager, RemovingEverythingDuringAWalkWaitsForItsEndAndGoesInAddressOrder)
{
  std::map<const Entity*, std::string> names;
  for (const char* name : {"A", "B", "C"}) {
    // The map is keyed on the entity's address, so walking it gives the entities in address order.
    names[Owned(name)] = name;
  }
  // The first entity's update clears the manager, yet B and C still get OnUpdate; the removals
  // then run in address order, which is why the expected lines come from the map.
  static_cast<JournalEntity*>(mManager.GetAllEntities().front())->mOnUpdate = [this] { mManager.ClearEntities(); };
  mJournal.clear();

  mManager.Update(0.01f);
  Journal expected = {"A OnUpdate", "B OnUpdate", "C OnUpdate"};
  for (const auto& entry : names) {
    expected.push_back(entry.second + " OnRemove");
    expected.push_back(entry.second + " deleted");
  }
  EXPECT_EQ(mJournal, expected);
  EXPECT_TRUE(mManager.GetAllEntities().empty());
  EXPECT_TRUE(mManager.GetEntitiesByType("journal").empty());
}

// A step run from inside the update walk must not delete what that walk has
// still to reach.
TEST_F(GameEntityManager, RemovalInAStepRunDuringTheUpdateWalkWaitsForThatWalk)
{
  JournalEntity* stepper = Owned("stepper");
  stepper->SetTransform(Matrix4::Translation(10, 0, 0));
  // Kept apart so it collides with nothing; its update runs a whole Simulate inside the update
  // walk.
  stepper->mOnUpdate = [this] { mManager.Simulate(); };
  JournalEntity* leaving = Owned("leaving");
  leaving->mOnSimulate = [this, leaving] { mManager.RemoveEntity(leaving); };
  mJournal.clear();

  mManager.Update(0.01f);
  // leaving asks to go during the nested Simulate, yet it still gets its OnUpdate in the outer
  // walk before OnRemove and deletion.
  EXPECT_EQ(mJournal,
      (Journal{"stepper OnSimulate", "leaving OnSimulate", "stepper OnUpdate", "leaving OnUpdate", "leaving OnRemove",
          "leaving deleted"}));
  EXPECT_EQ(mManager.GetAllEntities(), std::list<Entity*>{stepper});
}

// The hook runs inside the entity's Render, inside the manager's walk:
// neither may lose the entity under it, whoever owns it.
TEST_F(GameEntityManager, RemovalFromARenderHookWaitsForTheWalkToEnd)
{
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "owned" : "added by reference");
    auto* leaving = new JournalEntity("leaving", mJournal);
    // In the by-reference case this unique_ptr deletes the entity at the end of the iteration,
    // since the manager only removes it; in the owned case it holds null.
    const std::unique_ptr<JournalEntity> keptByTheTest(owned ? nullptr : leaving);
    if (owned) {
      mManager.AddEntity(leaving);
    }
    else {
      mManager.AddEntity(*leaving);
    }
    Owned("after");
    leaving->PushBehavior(new RenderActionBehavior(*leaving, [this, leaving] { mManager.RemoveEntity(leaving); }));
    mJournal.clear();

    mManager.Render();
    // The deleted line is expected only for the owned entity; the other one is deleted by
    // keptByTheTest after this check.
    Journal expected = {"leaving OnRender", "after OnRender", "leaving OnRemove"};
    if (owned) {
      expected.push_back("leaving deleted");
    }
    EXPECT_EQ(mJournal, expected);
    EXPECT_EQ(mManager.GetAllEntities().size(), 1u);
    // Takes out the remaining "after" before the next iteration.
    mManager.ClearEntities();
  }
}

// Each still has its manager while its OnRemove runs, so the second removal
// of the first one must be recognised as already under way.
TEST_F(GameEntityManager, EntitiesThatRemoveEachOtherOnRemovalGoOnceEach)
{
  const std::vector<std::pair<const char*, std::function<void(JournalEntity&)>>> removals = {
      {"at once", [this](JournalEntity& a) { mManager.RemoveEntity(&a); }},
      {"after an update", [this](JournalEntity& a) {
         a.mOnUpdate = [this, &a] { mManager.RemoveEntity(&a); };
         mManager.Update(0.01f);
       }},
      {"all together", [this](JournalEntity&) { mManager.ClearEntities(); }},
  };
  for (const auto& removal : removals) {
    SCOPED_TRACE(removal.first);
    // A fresh handler for each case, so a report of a repeated removal fails only that case.
    RecordingErrorHandler errors;
    JournalEntity* a = Owned("A");
    JournalEntity* b = Owned("B");
    a->mOnRemove = [this, b] { mManager.RemoveEntity(b); };
    b->mOnRemove = [this, a] { mManager.RemoveEntity(a); };
    mJournal.clear();

    removal.second(*a);
    Journal removed;
    // Drops the OnUpdate lines left by the second case and sorts the rest, because only the set of
    // removals and deletions, each exactly once, is checked, not their order.
    std::copy_if(mJournal.begin(), mJournal.end(), std::back_inserter(removed),
        [](const std::string& line) { return line.find("OnUpdate") == std::string::npos; });
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (Journal{"A OnRemove", "A deleted", "B OnRemove", "B deleted"}));
    EXPECT_TRUE(mManager.GetAllEntities().empty());
    EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
  }
}

TEST_F(GameEntityManager, TypeListsFollowTheEntitiesTypes)
{
  JournalEntity* car = Owned("car");
  car->AddEntityType("car");
  JournalEntity* other = Owned("other");
  EXPECT_EQ(mManager.GetEntitiesByType("journal"), (std::list<Entity*>{car, other}));
  EXPECT_EQ(mManager.GetEntitiesByType("car"), (std::list<Entity*>{car}));

  car->AddEntityType("car");
  // Adding a type twice lists the entity twice, yet the single RemoveEntityType below takes out
  // both entries.
  EXPECT_EQ(mManager.GetEntitiesByType("car"), (std::list<Entity*>{car, car})) << "a repeated type is listed twice";
  car->RemoveEntityType("car");
  // Removes the type the constructor gave, so other drops out of the journal list.
  other->RemoveEntityType("journal");
  EXPECT_TRUE(mManager.GetEntitiesByType("car").empty());
  EXPECT_EQ(mManager.GetEntitiesByType("journal"), (std::list<Entity*>{car}));
  EXPECT_TRUE(mManager.GetEntitiesByType("never seen").empty());

  // RemoveEntities goes by the type lists, so other, no longer listed under journal, stays.
  mManager.RemoveEntities("journal");
  EXPECT_EQ(mManager.GetAllEntities(), (std::list<Entity*>{other}));
}

TEST_F(GameEntityManager, EntityAddedByReferenceOutlivesItsRemovalAndCanComeBack)
{
  // A local held by reference, so the journal never gets a deleted line from the manager.
  JournalEntity held("held", mJournal);
  mManager.AddEntity(held);
  EXPECT_EQ(held.GetEntityManager(), &mManager);
  mManager.RemoveEntity(&held);
  EXPECT_EQ(held.GetEntityManager(), nullptr);
  mManager.AddEntity(held);
  EXPECT_EQ(mManager.GetAllEntities(), (std::list<Entity*>{&held}));
  mManager.RemoveEntity(&held);
  EXPECT_EQ(mJournal, (Journal{"held OnAdd", "held OnRemove", "held OnAdd", "held OnRemove"}));
}

TEST_F(GameEntityManager, AddingAManagedEntityOrRemovingAStrangerIsRefused)
{
  RecordingErrorHandler errors;
  EntityManager other;
  JournalEntity* mine = Owned("mine");
  JournalEntity stranger("stranger", mJournal);
  other.AddEntity(stranger);
  mJournal.clear();

  // None of these calls writes to the journal: mine is already held, whether passed by reference
  // or by pointer, and stranger belongs to other; removing stranger or null gives the not-managed
  // report.
  mManager.AddEntity(*mine);
  mManager.AddEntity(mine);
  mManager.AddEntity(stranger);
  mManager.RemoveEntity(&stranger);
  mManager.RemoveEntity(nullptr);
  mManager.AddEntity(nullptr);

  const std::string added =
      "mqExternalError: Cannot add this entity to an entity manager, it is already being managed.";
  const std::string notHeld =
      "mqExternalError: Cannot remove this entity, it is not managed by this entity manager.";
  EXPECT_EQ(errors.Messages(), (Journal{added, added, added, notHeld, notHeld,
                                   "mqExternalError: Cannot add a null entity to an entity manager."}));
  EXPECT_TRUE(mJournal.empty());
  EXPECT_EQ(mManager.GetAllEntities(), (std::list<Entity*>{mine}));
  EXPECT_EQ(stranger.GetEntityManager(), &other);
  // Removed by hand because stranger, declared after other, is destroyed first while other would
  // still list it.
  other.RemoveEntity(&stranger);
}

TEST_F(GameEntityManager, DestroyingTheManagerDeletesWhatItOwnsAndTouchesNothingElse)
{
  Journal journal;
  {
    EntityManager manager;
    // Destroyed before the manager, as a scene's member car is.
    JournalEntity member("member", journal);
    manager.AddEntity(member);
    manager.AddEntity(new JournalEntity("owned", journal));
    journal.clear();
  }
  // Exactly two lines: the member's own destructor and the manager deleting the entity it owns,
  // with no second deletion of member.
  EXPECT_EQ(journal, (Journal{"member deleted", "owned deleted"}));
}

TEST_F(GameEntityManager, QueriesKeepCollidableEntitiesThatMatch)
{
  JournalEntity* near = Owned("near");
  near->AddEntityType("car");
  JournalEntity* far = Owned("far");
  far->SetTransform(Matrix4::Translation(0, 0, 10));
  JournalEntity* ghost = Owned("ghost");
  ghost->SetCollidable(false);

  // The point lies inside both near's and ghost's spheres, but ghost is not collidable; far sits
  // at z 10.
  EXPECT_EQ(mManager.GetEntitiesAt(Vector3(0, 0.5f, 0), "", false), (std::list<Entity*>{near}));
  // Radius 5.5 around (0, 0, 5) reaches the unit spheres at z 0 and z 10, each of which is 5 away.
  EXPECT_EQ(mManager.GetEntitiesWithin(Vector3(0, 0, 5), 5.5f, "", true), (std::list<Entity*>{near, far}));
  // Restricted to the car type, only near qualifies.
  EXPECT_EQ(mManager.GetEntitiesWithin(Vector3(0, 0, 5), 1, 1, 11, "car", false), (std::list<Entity*>{near}));
  // A type that no entity has matches nothing.
  EXPECT_TRUE(mManager.GetEntitiesWithin(Vector3(0, 0, 5), 5.5f, "truck", false).empty());
}

}  // namespace
