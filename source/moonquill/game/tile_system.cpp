/*
 * Keeps named tile sets (a sprite map, properties per tile and properties for the whole set) and
 * named layers of tile indices. A layer refers to sets by their position in mTileSetNames, using
 * either one index for the whole layer or one per cell. Every add and set call reports bad input
 * through mq_error_if and then returns without changing anything. OnRender walks layers in the
 * order they were added, refilling each layer's own TileSystemRenderer every frame. Property
 * searches and collider rebuilds walk mLayers in its own order. IsPointSolid and MoveAndCollide
 * read only the collider as UpdateCollider last built it, so UpdateCollider must be called again
 * after the map changes.
 */
#include "moonquill/game/tile_system.h"

#include "moonquill/core/error.h"
#include "moonquill/game/entity.h"
#include "moonquill/game/implementation/tile_system_renderer.h"
#include "moonquill/game/unstable/tile_system_collider.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Moonquill::Game {

namespace {

constexpr const char* kLayerNotFound = "mqExternalError: A TileLayer with the name \"%s\" was not found in the system.";
constexpr const char* kSetNotInTileSystem =
    "mqExternalError: A TileSet with the name \"%s\" was not found in the TileSystem.";

// A layer with a single set index shares it across all cells. Any other layer has one entry per
// cell, as AddTileLayer guarantees.
TileSetIndex TileSetIndexOfCell(const TileSystem::TileLayer& layer, std::size_t cellIndex)
{
  return layer.tileSetIndices.size() == 1 ? layer.tileSetIndices[0] : layer.tileSetIndices[cellIndex];
}

// For example, column 3 with 16-pixel frames and a layer offset of 8 gives a left edge of 3 * 16 +
// 8 = 56.
Math::Vector2 TopLeftOfCell(const TileSystem::TileLayer& layer, const Graphics::SpriteMap& spriteMap,
                            std::size_t column, std::size_t row)
{
  return Math::Vector2(static_cast<float>(column * spriteMap.GetFrameWidth()) + layer.offset.x,
                       static_cast<float>(row * spriteMap.GetFrameHeight()) + layer.offset.y);
}

}  // namespace

// The collider is created here, so it exists for the whole life of the system.
TileSystem::TileSystem() : mCollider(std::make_unique<Unstable::TileSystemCollider>()) {}

TileSystem::~TileSystem()
{
  ClearMap();
}

void TileSystem::AddTileSet(const std::string& tileSetName, const Graphics::SpriteMap& spriteMap,
                            const Core::DynamicStructure& properties)
{
  // A duplicate name is reported and ignored, so the first set added under that name stays.
  const bool exists = mTileSets.count(tileSetName) != 0;
  mq_error_if(exists, "mqExternalError: A TileSet with the name \"%s\" has already been added to system.",
              tileSetName.c_str());
  if (exists) {
    return;
  }
  mTileSets.emplace(tileSetName, TileSet{spriteMap, {}, properties});
  // A set's index is its position in this list. Only ClearMap empties the list, so indices given
  // out stay valid until then.
  mTileSetNames.push_back(tileSetName);
}

void TileSystem::AddTileLayer(const std::string& layerName, const std::vector<TileIndex>& tiles,
                              const std::string& tileSetName, const Graphics::PixelSpace& columns,
                              const Graphics::PixelSpace& rows)
{
  const bool exists = mLayers.count(layerName) != 0;
  mq_error_if(exists, "mqExternalError: A TileLayer with the name \"%s\" has already been added to system.",
              layerName.c_str());
  const bool unknownSet = mTileSets.count(tileSetName) == 0;
  // The unknown-set error is reported only when the layer name is free, so one call never raises
  // two errors.
  mq_error_if(!exists && unknownSet, "mqExternalError: A TileSet with the name \"%s\" does not exist in the TileSystem.",
              tileSetName.c_str());
  if (exists || unknownSet) {
    return;
  }
  const auto position = std::find(mTileSetNames.begin(), mTileSetNames.end(), tileSetName);
  const auto setIndex = static_cast<std::size_t>(position - mTileSetNames.begin());
  // kNoTileSet is excluded because SetTile uses that value to mean leave the cell's set alone.
  const bool outOfBounds = position == mTileSetNames.end() || setIndex >= kNoTileSet;
  mq_error_if(outOfBounds, "mqInternalError: TileSet Index is out of bounds.");
  if (outOfBounds) {
    return;
  }
  // The layer starts with the default offset, a single set index and visible set to true.
  AddLayer(layerName, TileLayer{{}, columns, rows, tiles, {static_cast<TileSetIndex>(setIndex)}, true});
}

void TileSystem::AddTileLayer(const std::string& layerName, const std::vector<TileIndex>& tiles,
                              const std::vector<TileSetIndex>& tileSetIndices, const Graphics::PixelSpace& columns,
                              const Graphics::PixelSpace& rows)
{
  const bool exists = mLayers.count(layerName) != 0;
  mq_error_if(exists, "mqExternalError: A TileLayer with the name \"%s\" has already been added to system.",
              layerName.c_str());
  // One entry stands for every tile, as in the single-set form.
  const bool setsMismatch = !exists && tileSetIndices.size() != 1 && tileSetIndices.size() != tiles.size();
  mq_error_if(setsMismatch,
              "mqExternalError: TileLayer \"%s\" has %zu tile set indices for %zu tiles; expected one, or one per tile.",
              layerName.c_str(), tileSetIndices.size(), tiles.size());
  if (exists || setsMismatch) {
    return;
  }
  AddLayer(layerName, TileLayer{{}, columns, rows, tiles, tileSetIndices, true});
}

// Every draw and query reads columns x rows cells, so a layer of another
// length would read past its tiles: it is refused here, once, instead.
void TileSystem::AddLayer(const std::string& layerName, TileLayer layer)
{
  // For example, 20 columns by 15 rows must come with exactly 300 tiles.
  const std::size_t cells = static_cast<std::size_t>(layer.columns) * layer.rows;
  const bool wrongLength = layer.tiles.size() != cells;
  mq_error_if(wrongLength, "mqExternalError: TileLayer \"%s\" has %zu tiles; expected columns x rows = %u x %u = %zu.",
              layerName.c_str(), layer.tiles.size(), static_cast<unsigned>(layer.columns),
              static_cast<unsigned>(layer.rows), cells);
  if (wrongLength) {
    return;
  }
  mLayers.emplace(layerName, std::move(layer));
  // mLayerOrder records the order in which OnRender draws the layers.
  mLayerOrder.push_back(layerName);
  // Renderers are keyed by layer name and are not removed by ClearMap. A layer added again under
  // the same name reuses its renderer and that renderer's buffers.
  std::unique_ptr<mqImplementation::TileSystemRenderer>& renderer = mRenderers[layerName];
  if (!renderer) {
    renderer = std::make_unique<mqImplementation::TileSystemRenderer>();
  }
}

void TileSystem::ClearMap()
{
  // Map properties, renderers and the collider are left as they are.
  mTileSets.clear();
  mTileSetNames.clear();
  mLayers.clear();
  mLayerOrder.clear();
}

void TileSystem::SetMapProperties(const Core::DynamicStructure& properties)
{
  mMapProperties = properties;
}

void TileSystem::SetLayerVisible(const std::string& layerName, bool visible)
{
  const auto found = mLayers.find(layerName);
  mq_error_if(found == mLayers.end(), kLayerNotFound, layerName.c_str());
  if (found != mLayers.end()) {
    found->second.visible = visible;
  }
}

void TileSystem::SetTile(const std::string& layerName, const Graphics::PixelSpace& column,
                         const Graphics::PixelSpace& row, const TileIndex& tileIndex, const TileSetIndex& tileSetIndex)
{
  const auto found = mLayers.find(layerName);
  mq_error_if(found == mLayers.end(), kLayerNotFound, layerName.c_str());
  if (found == mLayers.end()) {
    return;
  }
  TileLayer& layer = found->second;
  const bool columnOutside = column >= layer.columns;
  const bool rowOutside = row >= layer.rows;
  mq_error_if(columnOutside, "mqExternalError: The specified tile location (column) was out of bounds of the layer: \"%s\".",
              layerName.c_str());
  // The row error is raised only when the column is fine, so one bad call reports one error.
  mq_error_if(!columnOutside && rowOutside,
              "mqExternalError: The specified tile location (row) was out of bounds of the layer: \"%s\".",
              layerName.c_str());
  // A layer with one set for all tiles has a single entry: a per-cell set
  // would be written past it.
  const bool setHasNoCell = tileSetIndex != kNoTileSet && layer.tileSetIndices.size() != layer.tiles.size();
  mq_error_if(!columnOutside && !rowOutside && setHasNoCell,
              "mqExternalError: TileLayer \"%s\" uses one TileSet for all tiles; tile set index %u cannot be set per tile.",
              layerName.c_str(), static_cast<unsigned>(tileSetIndex));
  if (columnOutside || rowOutside || setHasNoCell) {
    return;
  }
  // Cells are stored row by row. In a 10-column layer, column 2 of row 1 is cell 12.
  const std::size_t cell = column + static_cast<std::size_t>(row) * layer.columns;
  layer.tiles[cell] = tileIndex;
  // kNoTileSet changes only the tile and keeps the cell's current set.
  if (tileSetIndex != kNoTileSet) {
    layer.tileSetIndices[cell] = tileSetIndex;
  }
}

void TileSystem::SetPropertiesForTile(const std::string& tileSetName, const TileIndex& tileIndex,
                                      const Core::DynamicStructure& properties)
{
  const auto found = mTileSets.find(tileSetName);
  mq_error_if(found == mTileSets.end(), "mqExternalError: A TileSet with the name \"%s\" was not found in the system.",
              tileSetName.c_str());
  if (found == mTileSets.end()) {
    return;
  }
  // emplace never overwrites, so a second call for the same tile keeps the first properties and
  // reports an error.
  const bool inserted = found->second.tileProperties.emplace(tileIndex, properties).second;
  mq_error_if(!inserted, "mqExternalError: The properties have already been set for Tile(%d) in TileSet \"%s\".",
              static_cast<int>(tileIndex), tileSetName.c_str());
}

namespace {

template<typename Value>
void SetMemberOfTile(std::map<std::string, TileSystem::TileSet>& tileSets, const std::string& tileSetName,
                     const TileIndex& tileIndex, const std::string& propertyName, const Value& value)
{
  const auto found = tileSets.find(tileSetName);
  mq_error_if(found == tileSets.end(), kSetNotInTileSystem, tileSetName.c_str());
  if (found != tileSets.end()) {
    // Unlike SetPropertiesForTile, operator[] creates an empty entry for a tile that has none, and
    // SetMember replaces only the one named member.
    found->second.tileProperties[tileIndex].SetMember(propertyName, Core::DynamicStructure(value));
  }
}

}  // namespace

void TileSystem::SetTileProperty(const std::string& tileSetName, const TileIndex& tileIndex,
                                 const std::string& propertyName, const std::string& value)
{
  SetMemberOfTile(mTileSets, tileSetName, tileIndex, propertyName, value);
}

void TileSystem::SetTileProperty(const std::string& tileSetName, const TileIndex& tileIndex,
                                 const std::string& propertyName, int value)
{
  SetMemberOfTile(mTileSets, tileSetName, tileIndex, propertyName, value);
}

void TileSystem::SetTileProperty(const std::string& tileSetName, const TileIndex& tileIndex,
                                 const std::string& propertyName, bool value)
{
  SetMemberOfTile(mTileSets, tileSetName, tileIndex, propertyName, value);
}

const TileSystem::TileSet* TileSystem::FindTileSet(const std::string& tileSetName, const char* notFoundFormat) const
{
  const auto found = mTileSets.find(tileSetName);
  // The caller chooses the error text. A miss yields null.
  mq_error_if(found == mTileSets.end(), notFoundFormat, tileSetName.c_str());
  return found == mTileSets.end() ? nullptr : &found->second;
}

const Core::DynamicStructure& TileSystem::GetTileSetProperties(const std::string& tileSetName) const
{
  const TileSet* tileSet = FindTileSet(tileSetName, kSetNotInTileSystem);
  // A missing set yields the shared null value instead of failing.
  return tileSet == nullptr ? Core::NullValue : tileSet->properties;
}

const Core::DynamicStructure& TileSystem::GetTileProperties(const std::string& tileSetName,
                                                            const TileIndex& tileIndex) const
{
  const TileSet* tileSet = FindTileSet(tileSetName, kSetNotInTileSystem);
  if (tileSet == nullptr) {
    return Core::NullValue;
  }
  const auto found = tileSet->tileProperties.find(tileIndex);
  return found == tileSet->tileProperties.end() ? Core::NullValue : found->second;
}

Core::DynamicStructure& TileSystem::GetTileProperties(const std::string& tileSetName, const TileIndex& tileIndex)
{
  // A caller may write through the reference, so a miss hands out a private
  // nil that is reset on every miss rather than the shared constant.
  static Core::DynamicStructure missing;
  const auto foundSet = mTileSets.find(tileSetName);
  mq_error_if(foundSet == mTileSets.end(), kSetNotInTileSystem, tileSetName.c_str());
  if (foundSet != mTileSets.end()) {
    const auto found = foundSet->second.tileProperties.find(tileIndex);
    if (found != foundSet->second.tileProperties.end()) {
      return found->second;
    }
  }
  // Clearing on each miss drops anything a caller wrote through an earlier miss, so the miss
  // always reads as empty.
  missing.Clear();
  return missing;
}

bool TileSystem::GetTilePropertyAsBoolean(const std::string& tileSetName, const TileIndex& tileIndex,
                                          const std::string& propertyName) const
{
  return GetTileProperties(tileSetName, tileIndex)[propertyName].AsBoolean(true);
}

int TileSystem::GetTilePropertyAsInteger(const std::string& tileSetName, const TileIndex& tileIndex,
                                         const std::string& propertyName) const
{
  // The allowed range is the whole of int, so the check only rejects values that do not fit an
  // int.
  return GetTileProperties(tileSetName, tileIndex)[propertyName].AsRangedInteger<int>(
      "mqDataError: GetTilePropertyAsInteger, out of range.", std::numeric_limits<int>::min(),
      std::numeric_limits<int>::max(), true);
}

std::string TileSystem::GetTilePropertyAsString(const std::string& tileSetName, const TileIndex& tileIndex,
                                                const std::string& propertyName) const
{
  return GetTileProperties(tileSetName, tileIndex)[propertyName].AsString(true);
}

bool TileSystem::GetMapPropertyAsBoolean(const std::string& propertyName) const
{
  return mMapProperties[propertyName].AsBoolean(true);
}

int TileSystem::GetMapPropertyAsInteger(const std::string& propertyName) const
{
  return mMapProperties[propertyName].AsRangedInteger<int>(
      "mqDataError: TileSystem::MapProperty(\"" + propertyName + "\") is Out of Range",
      std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true);
}

std::string TileSystem::GetMapPropertyAsString(const std::string& propertyName) const
{
  return mMapProperties[propertyName].AsString(true);
}

const TileSystem::TileSet* TileSystem::FindTileSetOfCell(const TileLayer& layer, std::size_t cellIndex) const
{
  const TileSetIndex setIndex = TileSetIndexOfCell(layer, cellIndex);
  // Indices past the known sets give null, so those cells are skipped by drawing, queries and the
  // collider alike.
  if (setIndex >= mTileSetNames.size()) {
    return nullptr;
  }
  // at() finds the set because mTileSetNames and mTileSets are filled and cleared together.
  return &mTileSets.at(mTileSetNames[setIndex]);
}

template<typename Visitor>
void TileSystem::ForEachTileInNameOrder(bool visibleLayersOnly, Visitor visit) const
{
  // This follows mLayers' own iteration order, not the add order kept in mLayerOrder.
  for (const auto& [layerName, layer] : mLayers) {
    if (visibleLayersOnly && !layer.visible) {
      continue;
    }
    for (std::size_t row = 0; row < layer.rows; ++row) {
      for (std::size_t column = 0; column < layer.columns; ++column) {
        // This uses the same row-by-row cell index as SetTile.
        const std::size_t cell = column + row * layer.columns;
        const TileSet* tileSet = FindTileSetOfCell(layer, cell);
        if (tileSet != nullptr) {
          visit(layerName, layer, column, row, cell, *tileSet);
        }
      }
    }
  }
}

std::vector<AboutTile> TileSystem::FindTilesWithProperty(const std::string& propertyName, bool visibleLayersOnly) const
{
  std::vector<AboutTile> found;
  ForEachTileInNameOrder(visibleLayersOnly, [&](const std::string& layerName, const TileLayer& layer,
                                                std::size_t column, std::size_t row, std::size_t cell,
                                                const TileSet& tileSet) {
    const TileIndex tileIndex = layer.tiles[cell];
    const auto properties = tileSet.tileProperties.find(tileIndex);
    // A tile with no property entry in its set cannot have the property, so it is skipped.
    if (properties == tileSet.tileProperties.end()) {
      return;
    }
    // A member that is missing or nil means the tile does not carry the property.
    const Core::DynamicStructure& value = properties->second[propertyName];
    if (value.IsNil()) {
      return;
    }
    const Graphics::SpriteMap& spriteMap = tileSet.spriteMap;
    const Math::Vector2 topLeft = TopLeftOfCell(layer, spriteMap, column, row);
    const auto width = static_cast<float>(spriteMap.GetFrameWidth());
    const auto height = static_cast<float>(spriteMap.GetFrameHeight());
    // The centre is the top-left corner plus half the frame. A 16x16 tile whose top-left is (32,
    // 48) has its centre at (40, 56).
    found.push_back(AboutTile{static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column), tileIndex,
                              mTileSetNames[TileSetIndexOfCell(layer, cell)], layerName,
                              topLeft + Math::Vector2(width / 2.0f, height / 2.0f), topLeft.y, topLeft.x, width,
                              height, value});
  });
  return found;
}

template<typename Matches>
std::vector<AboutTile> TileSystem::KeepMatching(const std::string& propertyName, bool visibleLayersOnly,
                                                Matches matches) const
{
  std::vector<AboutTile> tiles = FindTilesWithProperty(propertyName, visibleLayersOnly);
  // The erase-remove idiom drops non-matching tiles and keeps the rest in walk order.
  tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [&](const AboutTile& tile) { return !matches(tile.value); }),
              tiles.end());
  return tiles;
}

std::vector<AboutTile> TileSystem::FindTilesWithPropertyValue(const std::string& propertyName,
                                                              const std::string& value, bool visibleLayersOnly) const
{
  // Values are compared after conversion to a string.
  return KeepMatching(propertyName, visibleLayersOnly,
                      [&](const Core::DynamicStructure& found) { return found.AsString(true) == value; });
}

std::vector<AboutTile> TileSystem::FindTilesWithPropertyValue(const std::string& propertyName, int value,
                                                              bool visibleLayersOnly) const
{
  return KeepMatching(propertyName, visibleLayersOnly,
                      [&](const Core::DynamicStructure& found) { return found.AsInteger(true) == value; });
}

std::vector<AboutTile> TileSystem::FindTilesWithPropertyValue(const std::string& propertyName, bool value,
                                                              bool visibleLayersOnly) const
{
  return KeepMatching(propertyName, visibleLayersOnly,
                      [&](const Core::DynamicStructure& found) { return found.AsBoolean(true) == value; });
}

void TileSystem::OnRender()
{
  // Layers are drawn in the order they were added.
  for (const std::string& layerName : mLayerOrder) {
    const auto found = mLayers.find(layerName);
    mq_error_if(found == mLayers.end(), kLayerNotFound, layerName.c_str());
    if (found == mLayers.end() || !found->second.visible) {
      continue;
    }
    const TileLayer& layer = found->second;
    // at() finds the renderer because AddLayer creates one for every layer it accepts.
    mqImplementation::TileSystemRenderer& renderer = *mRenderers.at(layerName);
    // Batches are rebuilt every frame, so changes from SetTile show without extra calls.
    renderer.Clear();
    for (std::size_t row = 0; row < layer.rows; ++row) {
      for (std::size_t column = 0; column < layer.columns; ++column) {
        const std::size_t cell = column + row * layer.columns;
        const TileSet* tileSet = FindTileSetOfCell(layer, cell);
        // A tile index at or past the sprite map's frame count is not drawn.
        if (tileSet == nullptr || layer.tiles[cell] >= tileSet->spriteMap.GetIndexCount()) {
          continue;
        }
        renderer.AddTile(tileSet->spriteMap.GetSpriteFrame(layer.tiles[cell]),
                         TopLeftOfCell(layer, tileSet->spriteMap, column, row));
      }
    }
    // There is one draw call per texture used by this layer.
    renderer.Render();
  }
}

void TileSystem::UpdateCollider()
{
  mq_error_if(!mCollider, "mqInternalError: Expected collision information to always be valid.");
  if (!mCollider) {
    return;
  }
  // The collider is rebuilt from scratch, so tiles that were removed or made non-solid drop out.
  mCollider->ClearObjects();
  ForEachTileInNameOrder(false, [&](const std::string& layerName, const TileLayer& layer, std::size_t column,
                                    std::size_t row, std::size_t cell, const TileSet& tileSet) {
    // Every tile of a layer named "solid" becomes solid, even when the layer is hidden. In other
    // layers, only visible tiles whose "solid" property reads true count.
    const bool solidLayer = layerName == "solid";
    if (!solidLayer && !layer.visible) {
      return;
    }
    const auto properties = tileSet.tileProperties.find(layer.tiles[cell]);
    const bool markedSolid =
        properties != tileSet.tileProperties.end() && properties->second["solid"].AsBoolean(true);
    if (!markedSolid && !solidLayer) {
      return;
    }
    const auto width = static_cast<float>(tileSet.spriteMap.GetFrameWidth());
    const auto height = static_cast<float>(tileSet.spriteMap.GetFrameHeight());
    // Each solid tile becomes a box of its frame size, placed at the tile's centre.
    mCollider->AddObject(Math::Unstable::BoundingVolume(width, height),
                         TopLeftOfCell(layer, tileSet.spriteMap, column, row) + Math::Vector2(width / 2.0f, height / 2.0f));
  });
}

bool TileSystem::IsPointSolid(const Math::Vector2& point) const
{
  // This answers from the collider as of the last UpdateCollider call.
  return mCollider->IsPointInside(point);
}

bool TileSystem::MoveAndCollide(Math::Vector2& position, const Math::Unstable::BoundingVolume& volume) const
{
  return mCollider->ResolveCollisions(position, volume);
}

bool TileSystem::MoveAndCollide(Entity& entity, const Math::Vector2& newPosition) const
{
  Math::Vector2 position = newPosition;
  bool anyFree = false;
  // Shapes are resolved one after another, each starting from the position the earlier shapes
  // left. The entity's position is then the last shape's resolved position minus that shape's
  // offset.
  for (const auto& [volume, offset] : entity.GetCollisionShapes()) {
    Math::Vector2 shapePosition = position + offset;
    if (mCollider->ResolveCollisions(shapePosition, volume)) {
      // The result is true when ResolveCollisions returned true for any shape.
      anyFree = true;
    }
    position = shapePosition - offset;
  }
  // The entity is moved even when no shape returned true.
  entity.SetPosition(position);
  return anyFree;
}

}  // namespace Moonquill::Game
