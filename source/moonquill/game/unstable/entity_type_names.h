#ifndef MOONQUILL_GAME_UNSTABLE_ENTITY_TYPE_NAMES_H
#define MOONQUILL_GAME_UNSTABLE_ENTITY_TYPE_NAMES_H

// The type names by which an entity manager groups an entity, whatever its
// kind of entity. A change hands back the names as they were before it, for
// the entity to tell its manager, which moves it between its per-type lists.

#include <list>
#include <string>

namespace Moonquill::Game::Unstable {

class EntityTypeNames
{
public:
  // Appends a name (no duplicate check).
  std::list<std::string> Add(const std::string& type);

  // Removes every occurrence of the name.
  std::list<std::string> Remove(const std::string& type);

  bool Contains(const std::string& type) const;
  const std::list<std::string>& Get() const { return mTypes; }

private:
  std::list<std::string> mTypes;
};

}  // namespace Moonquill::Game::Unstable

#endif
