#ifndef MOONQUILL_GAME_TILE_SYSTEM_H
#define MOONQUILL_GAME_TILE_SYSTEM_H

// A 2D tile map held as a graphic: named tile sets (each a sprite map cut
// from one texture, with per-tile and per-set properties), named layers of
// tiles that point into those sets, map properties, queries that find tiles
// by property, the drawing of the layers and the collision boxes of solid
// tiles. Its position, scale and the camera apply to all layers through the
// usual graphic transform; the collision boxes do not follow them. Main
// thread only.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/sprite_map.h"
#include "moonquill/math/mq_vector.h"
#include "moonquill/math/unstable/bounding_volume.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mqImplementation {
class TileSystemRenderer;
}

namespace Moonquill::Game {

class Entity;

namespace Unstable {
class TileSystemCollider;
}

// A frame of a tile set's sprite map; 65535 marks an empty cell.
using TileIndex = std::uint16_t;
// The position of a tile set in the order added; 255 means no set, so such
// a cell is never drawn, queried or made solid.
using TileSetIndex = std::uint8_t;

constexpr TileIndex kNoTile = 0xFFFF;
constexpr TileSetIndex kNoTileSet = 0xFF;

// One tile found by a property query, in the tile system's pixel space.
struct AboutTile
{
  std::uint16_t row;
  std::uint16_t column;
  TileIndex tileIndex;
  std::string tileSetName;
  std::string layerName;
  Math::Vector2 centre;
  float top;
  float left;
  float width;
  float height;
  Core::DynamicStructure value;
};

class TileSystem : public Graphics::Graphic
{
public:
  struct TileSet
  {
    Graphics::SpriteMap spriteMap;
    std::map<TileIndex, Core::DynamicStructure> tileProperties;
    Core::DynamicStructure properties;
  };

  struct TileLayer
  {
    Math::Vector2 offset;
    Graphics::PixelSpace columns = 0;
    Graphics::PixelSpace rows = 0;
    std::vector<TileIndex> tiles;               // row by row
    std::vector<TileSetIndex> tileSetIndices;  // one for all tiles, or one per tile
    bool visible = true;
  };

  TileSystem();
  ~TileSystem() override;
  TileSystem(const TileSystem&) = delete;
  TileSystem& operator=(const TileSystem&) = delete;

  // Building. Every failed check is reported and leaves the system as it was.
  void AddTileSet(const std::string& tileSetName, const Graphics::SpriteMap& spriteMap,
                  const Core::DynamicStructure& properties);
  // A layer whose tiles all use one set.
  void AddTileLayer(const std::string& layerName, const std::vector<TileIndex>& tiles,
                    const std::string& tileSetName, const Graphics::PixelSpace& columns,
                    const Graphics::PixelSpace& rows);
  // A layer with one set per tile (kNoTileSet for an empty cell).
  void AddTileLayer(const std::string& layerName, const std::vector<TileIndex>& tiles,
                    const std::vector<TileSetIndex>& tileSetIndices, const Graphics::PixelSpace& columns,
                    const Graphics::PixelSpace& rows);
  // Removes sets and layers; the map properties, the layer renderers and the
  // collider's boxes stay until UpdateCollider.
  void ClearMap();
  void SetMapProperties(const Core::DynamicStructure& properties);
  void SetLayerVisible(const std::string& layerName, bool visible);
  // kNoTileSet leaves the cell's set as it is; another set index needs a
  // layer with one set per tile.
  void SetTile(const std::string& layerName, const Graphics::PixelSpace& column, const Graphics::PixelSpace& row,
               const TileIndex& tileIndex, const TileSetIndex& tileSetIndex);
  void SetPropertiesForTile(const std::string& tileSetName, const TileIndex& tileIndex,
                            const Core::DynamicStructure& properties);
  void SetTileProperty(const std::string& tileSetName, const TileIndex& tileIndex, const std::string& propertyName,
                       const std::string& value);
  void SetTileProperty(const std::string& tileSetName, const TileIndex& tileIndex, const std::string& propertyName,
                       int value);
  void SetTileProperty(const std::string& tileSetName, const TileIndex& tileIndex, const std::string& propertyName,
                       bool value);

  // Reading. A tile or set without properties reads as nil.
  const Core::DynamicStructure& GetTileSetProperties(const std::string& tileSetName) const;
  const Core::DynamicStructure& GetTileProperties(const std::string& tileSetName, const TileIndex& tileIndex) const;
  Core::DynamicStructure& GetTileProperties(const std::string& tileSetName, const TileIndex& tileIndex);
  bool GetTilePropertyAsBoolean(const std::string& tileSetName, const TileIndex& tileIndex,
                                const std::string& propertyName) const;
  int GetTilePropertyAsInteger(const std::string& tileSetName, const TileIndex& tileIndex,
                               const std::string& propertyName) const;
  std::string GetTilePropertyAsString(const std::string& tileSetName, const TileIndex& tileIndex,
                                      const std::string& propertyName) const;
  bool GetMapPropertyAsBoolean(const std::string& propertyName) const;
  int GetMapPropertyAsInteger(const std::string& propertyName) const;
  std::string GetMapPropertyAsString(const std::string& propertyName) const;

  // Layers in name order, each row by row; set 255 is skipped.
  std::vector<AboutTile> FindTilesWithProperty(const std::string& propertyName, bool visibleLayersOnly) const;
  std::vector<AboutTile> FindTilesWithPropertyValue(const std::string& propertyName, const std::string& value,
                                                    bool visibleLayersOnly) const;
  std::vector<AboutTile> FindTilesWithPropertyValue(const std::string& propertyName, int value,
                                                    bool visibleLayersOnly) const;
  std::vector<AboutTile> FindTilesWithPropertyValue(const std::string& propertyName, bool value,
                                                    bool visibleLayersOnly) const;

  const std::map<std::string, TileLayer>& GetLayers() const { return mLayers; }
  const std::vector<std::string>& GetTileSetNames() const { return mTileSetNames; }

  // Draws the layers in the order added, each batched per texture.
  void OnRender() override;

  // Rebuilds the boxes: every tile of a layer named "solid" (visible or
  // not) and tiles marked "solid": true in other visible layers.
  void UpdateCollider();
  bool IsPointSolid(const Math::Vector2& point) const;
  bool MoveAndCollide(Math::Vector2& position, const Math::Unstable::BoundingVolume& volume) const;
  // Moves the entity to newPosition and out of the solid tiles shape by
  // shape; true when at least one shape was free.
  bool MoveAndCollide(Entity& entity, const Math::Vector2& newPosition) const;

private:
  // Calls visit(layerName, layer, column, row, cellIndex, tileSet) for every
  // cell whose set exists, layers in name order, rows then columns.
  template<typename Visitor>
  void ForEachTileInNameOrder(bool visibleLayersOnly, Visitor visit) const;
  const TileSet* FindTileSetOfCell(const TileLayer& layer, std::size_t cellIndex) const;
  const TileSet* FindTileSet(const std::string& tileSetName, const char* notFoundFormat) const;
  void AddLayer(const std::string& layerName, TileLayer layer);
  template<typename Matches>
  std::vector<AboutTile> KeepMatching(const std::string& propertyName, bool visibleLayersOnly, Matches matches) const;

  std::map<std::string, TileLayer> mLayers;
  std::vector<std::string> mLayerOrder;
  std::vector<std::string> mTileSetNames;
  std::map<std::string, TileSet> mTileSets;
  Core::DynamicStructure mMapProperties;
  std::map<std::string, std::unique_ptr<mqImplementation::TileSystemRenderer>> mRenderers;
  std::unique_ptr<Unstable::TileSystemCollider> mCollider;
};

}  // namespace Moonquill::Game

#endif
