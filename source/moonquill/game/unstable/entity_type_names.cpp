/*
 * Keeps an entity's ordered list of type names; Add and Remove each hand back a copy taken before
 * the change, and Contains scans the list from the front.
 */
#include "moonquill/game/unstable/entity_type_names.h"

#include <algorithm>

namespace Moonquill::Game::Unstable {

std::list<std::string> EntityTypeNames::Add(const std::string& type)
{
  // Copied before the push so the caller gets the list as it was.
  std::list<std::string> oldTypes = mTypes;
  mTypes.push_back(type);
  return oldTypes;
}

std::list<std::string> EntityTypeNames::Remove(const std::string& type)
{
  std::list<std::string> oldTypes = mTypes;
  mTypes.remove(type);
  return oldTypes;
}

bool EntityTypeNames::Contains(const std::string& type) const
{
  return std::find(mTypes.begin(), mTypes.end(), type) != mTypes.end();
}

}  // namespace Moonquill::Game::Unstable
