#ifndef TESTS_MOONQUILL_GAME_EXTENSIONS_CRATE_FACTORY_H
#define TESTS_MOONQUILL_GAME_EXTENSIONS_CRATE_FACTORY_H

// The entity factory the map loader's tests hand their maps' objects to:
// it makes crates only, and keeps the name and data of every entity it was
// asked for, made or not, so a test sees what the loader passed on.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/game/entity.h"
#include "moonquill/game/entity_manager.h"
#include "moonquill/game/unstable/entity_factory_interface.h"

#include <string>
#include <vector>

namespace TestSupport {

class Crate : public Moonquill::Game::Entity
{
public:
  Crate() : Entity("crate") {}
  ~Crate() override = default;
};

class CrateManager : public Moonquill::Game::EntityManager
{
public:
  ~CrateManager() override = default;
};

class CrateFactory : public Moonquill::Game::Unstable::EntityFactoryInterface
{
public:
  struct Request
  {
    std::string entityName;
    Moonquill::Core::DynamicStructure data;
  };

  explicit CrateFactory(Moonquill::Game::EntityManager& manager) : EntityFactoryInterface(manager) {}

  const std::vector<Request>& Requests() const { return mRequests; }

protected:
  Moonquill::Game::Entity* CreateEntity(const std::string& entityName,
                                        const Moonquill::Core::DynamicStructure& data) override
  {
    mRequests.push_back(Request{entityName, data});
    return entityName == "crate" ? new Crate() : nullptr;
  }

private:
  std::vector<Request> mRequests;
};

}  // namespace TestSupport

#endif
