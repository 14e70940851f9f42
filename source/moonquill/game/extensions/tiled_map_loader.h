#ifndef MOONQUILL_GAME_EXTENSIONS_TILED_MAP_LOADER_H
#define MOONQUILL_GAME_EXTENSIONS_TILED_MAP_LOADER_H

// Fills a tile system from a map saved by the Tiled map editor in its JSON
// layout of version 1.1 (the "json1" export: properties as objects, tile
// properties per set under "tileproperties"): an orthogonal map of tile
// sets embedded in the map, each one image of equal frames, tile layers as
// arrays of global tile ids, and object layers whose "entity" objects a
// factory creates; layers at the map's origin, none inside a group, and
// objects with their templates detached. Every deviation is reported naming
// the map file and the load stops there: the tile system and the factory
// receive the map whole or not at all. Main thread only.

#include "moonquill/core/dynamic_structure.h"

#include <string>

namespace Moonquill::Game {

class TileSystem;

namespace Unstable {
class EntityFactoryInterface;
}

// Clears the tile system, then reads and loads the file. False when the
// file cannot be read, is of another version or breaks a check.
bool LoadTiledMap(TileSystem& tileSystem, const std::string& filepath);
// As above, then creates the map objects' entities through the factory.
bool LoadTiledMap(TileSystem& tileSystem, Unstable::EntityFactoryInterface& factory, const std::string& filepath);

// From a map already read, without clearing first: the map's sets follow
// those already in the tile system and its gids draw from its own sets;
// its set and layer names must be new there. filepath names the map in
// reports and anchors its relative image paths.
bool LoadTiledMap(TileSystem& tileSystem, const Core::DynamicStructure& tiledMap, const std::string& filepath);
bool LoadTiledMap(TileSystem& tileSystem, Unstable::EntityFactoryInterface& factory,
                  const Core::DynamicStructure& tiledMap, const std::string& filepath);

// Reads the file into tiledMap; true when it parsed and its "version" is
// the number 1 (1.1 counts as 1).
bool ParseTiledMapFile(const std::string& filepath, Core::DynamicStructure& tiledMap);

}  // namespace Moonquill::Game

#endif
