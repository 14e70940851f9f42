// A factory adds what it makes to its manager, which then owns it.

#include "moonquill/game/unstable/entity_factory_interface.h"

#include "moonquill/game/entity.h"
#include "moonquill/game/entity_manager.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Game::Entity;
using Moonquill::Game::EntityManager;

// Sets the caller's flag from its destructor, so the test can tell when the manager deletes it.
class Crate : public Entity
{
public:
  explicit Crate(bool& deleted) : Entity("crate"), mDeleted(deleted) {}
  ~Crate() override { mDeleted = true; }

private:
  bool& mDeleted;
};

// A concrete manager for the test, with a defaulted destructor.
class Manager : public EntityManager
{
public:
  ~Manager() override = default;
};

class CrateFactory : public Moonquill::Game::Unstable::EntityFactoryInterface
{
public:
  CrateFactory(EntityManager& manager, bool& deleted) : EntityFactoryInterface(manager), mDeleted(deleted) {}

protected:
  // Makes a Crate only for the name "crate" and returns null for any other name; the data argument
  // is ignored.
  Entity* CreateEntity(const std::string& entityName, const DynamicStructure&) override
  {
    return (entityName == "crate") ? new Crate(mDeleted) : nullptr;
  }

private:
  bool& mDeleted;
};

TEST(EntityFactory, KnownNamesBecomeOwnedEntitiesOfTheManager)
{
  bool deleted = false;
  Manager manager;
  CrateFactory factory(manager, deleted);

  // A null product is returned as null and leaves the manager without entities.
  EXPECT_EQ(factory.CreateAndAddEntity("unknown", DynamicStructure()), nullptr);
  EXPECT_TRUE(manager.GetAllEntities().empty());

  Entity* crate = factory.CreateAndAddEntity("crate", DynamicStructure());
  ASSERT_NE(crate, nullptr);
  // The created entity is linked back to this manager and is listed under its type name "crate".
  EXPECT_EQ(crate->GetEntityManager(), &manager);
  EXPECT_EQ(manager.GetEntitiesByType("crate"), (std::list<Entity*>{crate}));

  // Removing the entity deletes it, as the flag shows. The crate pointer dangles from here on.
  manager.RemoveEntity(crate);
  EXPECT_TRUE(deleted);
}

}  // namespace
