/*
 * Builds an entity through the subclass's CreateEntity and hands each one it makes to the entity
 * manager given at construction, which then owns it.
 */
#include "moonquill/game/unstable/entity_factory_interface.h"

#include "moonquill/game/entity.h"
#include "moonquill/game/entity_manager.h"

namespace Moonquill::Game::Unstable {

EntityFactoryInterface::EntityFactoryInterface(EntityManager& entityManager) :
  mEntityManager(entityManager)
{
}

EntityFactoryInterface::~EntityFactoryInterface() = default;

Entity* EntityFactoryInterface::CreateAndAddEntity(const std::string& entityName,
    const Moonquill::Core::DynamicStructure& data)
{
  Entity* entity = CreateEntity(entityName, data);
  // Null means the name was unknown; the manager is left untouched and null is returned.
  if (nullptr != entity) {
    mEntityManager.AddEntity(entity);
  }
  return entity;
}

}  // namespace Moonquill::Game::Unstable
