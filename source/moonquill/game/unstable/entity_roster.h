#ifndef MOONQUILL_GAME_UNSTABLE_ENTITY_ROSTER_H
#define MOONQUILL_GAME_UNSTABLE_ENTITY_ROSTER_H

// The bookkeeping of an entity manager, whatever its kind of entity: the
// entities in the order added, the ones it owns, the lists by type name, the
// simulation walk with its pairwise collision pass, and removal deferred
// while a walk runs. The framework's 2D manager and the entity kit's 3D
// manager each keep one, so their rules of adding and removing cannot drift
// apart. What a kind does besides (a 2D entity is also a child graphic of
// its manager) comes in as the joined and leaving hooks. The entity grants
// the roster access to its manager pointer, which the roster alone sets.
// Main thread only.

#include "moonquill/core/error.h"
#include "moonquill/core/noncopyable.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Moonquill::Game::Unstable {

template<typename Manager, typename EntityType>
class EntityRoster : public Core::Noncopyable
{
public:
  using Entities = std::list<EntityType*>;
  using EntityHook = std::function<void(EntityType&)>;

  // Entities added here get manager as theirs. sameEntityReport is the
  // manager's own text for the collision pass meeting one entity twice.
  // joined runs after an entity is listed and before it learns its manager;
  // leaving runs before an entity is unlisted, and before an owned one is
  // deleted with the roster.
  EntityRoster(Manager& manager, const char* sameEntityReport, EntityHook joined = {}, EntityHook leaving = {}) :
    mManager(manager),
    mSameEntityReport(sameEntityReport),
    mJoined(std::move(joined)),
    mLeaving(std::move(leaving)),
    mMayRemoveNow(true)
  {
  }

  // Deletes the entities it still owns (they get no OnRemove). Entities it
  // holds without owning are left alone: their owner may already have
  // destroyed them.
  ~EntityRoster()
  {
    for (EntityType* entity : mOwnedEntities) {
      Leaving(*entity);
      entity->mEntityManager = nullptr;
      delete entity;
    }
  }

  // Adds without owning; an entity that already has a manager is reported
  // and left where it is.
  void AddEntity(EntityType& entity) { AddEntity(entity, false); }

  // Adds and owns: the entity is deleted on removal. Null is reported.
  void AddEntity(EntityType* entity)
  {
    if (nullptr == entity) {
      mq_error_if(true, "mqExternalError: Cannot add a null entity to an entity manager.");
      return;
    }
    AddEntity(*entity, true);
  }

  // Removes the entity now, or when the outermost running walk ends. An
  // entity this roster does not hold (null included) is reported; one whose
  // removal is under way is left to it.
  void RemoveEntity(EntityType* entity)
  {
    // An entity held elsewhere would otherwise lose its manager pointer, and
    // an owned one would be deleted by the wrong owner.
    if (nullptr == entity || entity->mEntityManager != &mManager) {
      mq_error_if(true, "mqExternalError: Cannot remove this entity, it is not managed by this entity manager.");
      return;
    }
    // It keeps its manager while its OnRemove runs, so two entities that
    // remove each other there would otherwise remove each other for ever.
    if (mBeingRemoved.count(entity) != 0) {
      return;
    }
    if (mMayRemoveNow) {
      RemoveEntityNow(entity);
    }
    else {
      mPendingRemovals.insert(entity);
    }
  }

  // Every entity of the type; the empty string means every entity.
  void RemoveEntities(const std::string& type)
  {
    const Entities& source = type.empty() ? mEntities : mEntitiesByType[type];
    mPendingRemovals.insert(source.begin(), source.end());
    if (mMayRemoveNow) {
      RemovePendingEntities();
    }
  }

  // Moves entity between the per-type lists after its types changed from
  // oldTypes.
  void EntityTypeChanged(EntityType& entity, const std::list<std::string>& oldTypes)
  {
    for (const std::string& type : oldTypes) {
      mEntitiesByType[type].remove(&entity);
    }
    for (const std::string& type : entity.GetEntityTypes()) {
      mEntitiesByType[type].push_back(&entity);
    }
  }

  // Runs pass with removal deferred; the pending removals happen when the
  // outermost pass ends, so a pass nested in another (a hook that simulates
  // or updates the manager) cannot delete what the outer one still walks.
  template<typename Pass>
  void DeferRemovalDuring(Pass pass)
  {
    const bool outermost = mMayRemoveNow;
    mMayRemoveNow = false;
    pass();
    mMayRemoveNow = outermost;
    if (outermost) {
      RemovePendingEntities();
    }
  }

  // Every entity simulates in list order, then each collidable pair is
  // tested once, in list order: A's OnCollide(B), then B's OnCollide(A).
  // Nothing leaves the list meanwhile, and a list's end stays put when an
  // entity is appended, so one that a hook adds is reached by the same walk.
  void Simulate()
  {
    DeferRemovalDuring([this] {
      for (EntityType* entity : mEntities) {
        entity->Simulate();
      }
      RunCollisionPass();
    });
  }

  const Entities& GetAllEntities() const { return mEntities; }

  Entities GetEntitiesByType(const std::string& type) const
  {
    const auto found = mEntitiesByType.find(type);
    return (found == mEntitiesByType.end()) ? Entities() : found->second;
  }

  // The entities of the type (all of them for the empty string) that pass
  // test, in list order; with collidableOnly the others are skipped.
  template<typename Test>
  Entities Query(const std::string& type, bool collidableOnly, Test test) const
  {
    Entities result;
    for (EntityType* entity : QuerySource(type)) {
      if ((entity->IsCollidable() || !collidableOnly) && test(*entity)) {
        result.push_back(entity);
      }
    }
    return result;
  }

private:
  void AddEntity(EntityType& entity, bool owned)
  {
    // Added twice, it would be walked twice and deleted twice.
    if (nullptr != entity.mEntityManager) {
      mq_error_if(true,
          "mqExternalError: Cannot add this entity to an entity manager, it is already being managed.");
      return;
    }
    if (owned) {
      mOwnedEntities.push_back(&entity);
    }
    mEntities.push_back(&entity);
    EntityTypeChanged(entity, {});
    if (mJoined) {
      mJoined(entity);
    }
    entity.mEntityManager = &mManager;
    entity.OnAdd();
  }

  void RemovePendingEntities()
  {
    // One at a time, lowest address first: an OnRemove hook may remove
    // further entities, which then leave the set too.
    while (!mPendingRemovals.empty()) {
      RemoveEntityNow(*mPendingRemovals.begin());
    }
  }

  void RemoveEntityNow(EntityType* entity)
  {
    mPendingRemovals.erase(entity);
    Leaving(*entity);
    mEntities.remove(entity);
    for (const std::string& type : entity->GetEntityTypes()) {
      mEntitiesByType[type].remove(entity);
    }
    mBeingRemoved.insert(entity);
    entity->OnRemove();
    mBeingRemoved.erase(entity);
    entity->mEntityManager = nullptr;
    const auto owned = std::find(mOwnedEntities.begin(), mOwnedEntities.end(), entity);
    if (owned != mOwnedEntities.end()) {
      mOwnedEntities.erase(owned);
      delete entity;
    }
  }

  void Leaving(EntityType& entity)
  {
    if (mLeaving) {
      mLeaving(entity);
    }
  }

  void RunCollisionPass()
  {
    for (auto first = mEntities.begin(); first != mEntities.end(); ++first) {
      if (!(*first)->IsCollidable()) {
        continue;
      }
      for (auto second = std::next(first); second != mEntities.end(); ++second) {
        if (!(*second)->IsCollidable()) {
          continue;
        }
        mq_error_if(*first == *second, "%s", mSameEntityReport);
        if ((*first)->IsCollidingWith(**second)) {
          (*first)->OnCollide(**second);
          (*second)->OnCollide(**first);
        }
      }
    }
  }

  // The entities a query looks at: all of them, or those of one type.
  const Entities& QuerySource(const std::string& type) const
  {
    static const Entities kNone;
    if (type.empty()) {
      return mEntities;
    }
    const auto found = mEntitiesByType.find(type);
    return (found == mEntitiesByType.end()) ? kNone : found->second;
  }

  Manager& mManager;
  const char* mSameEntityReport;
  EntityHook mJoined;
  EntityHook mLeaving;
  Entities mEntities;
  Entities mOwnedEntities;
  std::set<EntityType*> mPendingRemovals;
  std::set<EntityType*> mBeingRemoved;
  std::map<std::string, Entities> mEntitiesByType;
  bool mMayRemoveNow;
};

}  // namespace Moonquill::Game::Unstable

#endif
