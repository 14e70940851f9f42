#ifndef MOONQUILL_GAME_UNSTABLE_ENTITY_FACTORY_INTERFACE_H
#define MOONQUILL_GAME_UNSTABLE_ENTITY_FACTORY_INTERFACE_H

// Creates 2D entities by name from data (a map loader hands it each object
// it reads) and adds them to one entity manager, which owns them.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/core/noncopyable.h"

#include <string>

namespace Moonquill::Game {
class Entity;
class EntityManager;
}  // namespace Moonquill::Game

namespace Moonquill::Game::Unstable {

class EntityFactoryInterface : public Moonquill::Core::Noncopyable
{
public:
  // Entities made here are added to entityManager (not owned).
  explicit EntityFactoryInterface(EntityManager& entityManager);
  virtual ~EntityFactoryInterface();

  // CreateEntity, then, when it made one, adds it to the manager with
  // ownership. Returns the entity, or null when none was made.
  Entity* CreateAndAddEntity(const std::string& entityName, const Moonquill::Core::DynamicStructure& data);

protected:
  // A new entity for the name and data, or null for names the factory does
  // not know. The caller takes ownership.
  virtual Entity* CreateEntity(const std::string& entityName, const Moonquill::Core::DynamicStructure& data) = 0;

private:
  EntityManager& mEntityManager;
};

}  // namespace Moonquill::Game::Unstable

#endif
