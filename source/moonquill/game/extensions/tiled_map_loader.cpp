#include "moonquill/game/extensions/tiled_map_loader.h"

#include "moonquill/core/error.h"
#include "moonquill/core/json_file.h"
#include "moonquill/game/entity.h"
#include "moonquill/game/tile_system.h"
#include "moonquill/game/unstable/entity_factory_interface.h"
#include "moonquill/graphics/screen.h"
#include "moonquill/graphics/sprite_map.h"
#include "moonquill/graphics/texture_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Reports and makes the enclosing reader return false: a load stops at its
// first fault, before anything reaches the tile system.
#define TILED_REFUSE_IF(condition, ...) \
  do { \
    if (condition) { \
      ::Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, __VA_ARGS__); \
      return false; \
    } \
  } while (false)

namespace Moonquill::Game {

namespace {

using Core::DynamicStructure;

constexpr std::int64_t kMaxUint16 = std::numeric_limits<std::uint16_t>::max();
constexpr std::int64_t kMaxUint32 = std::numeric_limits<std::uint32_t>::max();
// A layer's cells are counted as the loader's 16-bit cell count was.
constexpr std::size_t kMaxLayerCells = 65535;

// The set's record for turning global tile ids into tile system cells.
struct TiledTileSetInfo
{
  std::string name;
  std::uint16_t firstGid;
  std::uint16_t endGid;
};

struct ReadTileSet
{
  TiledTileSetInfo info;
  // Where the set lands in the tile system: after the sets of the maps
  // loaded into it before.
  TileSetIndex index;
  Graphics::SpriteMap spriteMap;
  DynamicStructure properties;
  DynamicStructure tileProperties;
};

struct ReadLayer
{
  std::string name;
  Graphics::PixelSpace columns;
  Graphics::PixelSpace rows;
  std::vector<TileIndex> tiles;
  std::vector<TileSetIndex> tileSetIndices;
  bool visible;
};

// An object with an "entity" property, to be handed to the factory.
struct ReadObject
{
  std::string entityType;
  DynamicStructure properties;
  Math::Vector2 position;
  float rotation;
  bool visible;
};

struct ReadMap
{
  DynamicStructure properties;
  std::vector<ReadTileSet> tileSets;
  std::vector<ReadLayer> layers;
  std::vector<ReadObject> objects;
};

// What implicit conversion reads as a number without a report of its own,
// which would name neither the map nor the field, or a silent 0 ("abc").
// Nil reads as 0.
bool IsNumberLike(const DynamicStructure& value)
{
  return value.IsNil() || value.HoldsNumber();
}

// Text and flags read from any value but an array or a structure, which
// the getters would report without naming the map.
bool IsPlainValue(const DynamicStructure& value)
{
  return !value.IsArray() && !value.IsStructure();
}

// place says where the key is read: "" for the map itself, or, say,
// " layer \"floor\"". expected names what the key takes.
bool CheckKind(bool fits, const std::string& path, const std::string& place, const char* key, const char* expected)
{
  TILED_REFUSE_IF(!fits, "mqDataError: Expected Tiled map \"%s\"%s field \"%s\" to be %s.", path.c_str(), place.c_str(),
                  key, expected);
  return true;
}

bool CheckPlainValue(const DynamicStructure& value, const std::string& path, const std::string& place, const char* key)
{
  return CheckKind(IsPlainValue(value), path, place, key, "text, a number or a boolean, not an array or a structure");
}

bool CheckNumber(const DynamicStructure& value, const std::string& path, const std::string& place, const char* key)
{
  return CheckKind(IsNumberLike(value), path, place, key, "a number, not an array, a structure or text that holds none");
}

std::string LayerPlace(const std::string& name)
{
  return " layer \"" + name + "\"";
}

// value read as an integer (implicit conversion) within minimum..maximum;
// outside it the range report named name fires.
bool ReadRanged(const DynamicStructure& value, const std::string& name, std::int64_t minimum, std::int64_t maximum,
                std::int64_t& result)
{
  TILED_REFUSE_IF(!IsNumberLike(value), "%s (Expected a number, not an array, a structure or text that holds none)",
                  name.c_str());
  result = value.AsInteger(true);
  mqImplementation::CheckIntegerRange(result, false, minimum, maximum, name);
  return minimum <= result && result <= maximum;
}

// The version must be a number: the newer layout writes it as a string and
// keeps tile properties where this loader would not see them.
bool CheckVersion(const DynamicStructure& tiledMap, const std::string& filepath)
{
  const DynamicStructure& version = tiledMap["version"];
  TILED_REFUSE_IF(version.IsNil(), "mqDataError: Expected Tiled map \"%s\" to be \"version\" 1; it has no \"version\".",
                  filepath.c_str());
  const bool isOne = (version.IsInteger() || version.IsFloat()) && version.AsInteger(true) == 1;
  TILED_REFUSE_IF(!isOne, "mqDataError: Expected Tiled map \"%s\" to be \"version\" 1.", filepath.c_str());
  return true;
}

bool CheckMapFields(const DynamicStructure& tiledMap, const std::string& path, std::int64_t& width,
                    std::int64_t& height)
{
  const char* file = path.c_str();
  const DynamicStructure& renderOrder = tiledMap["renderorder"];
  TILED_REFUSE_IF(!IsPlainValue(renderOrder) || renderOrder.AsString(true) != "right-down",
                  "mqDataError: Expected Tiled map \"%s\" to be saved with renderorder: \"%s\"", file, "right-down");
  const DynamicStructure& orientation = tiledMap["orientation"];
  TILED_REFUSE_IF(!IsPlainValue(orientation) || orientation.AsString(true) != "orthogonal",
                  "mqDataError: Expected Tiled map \"%s\" to be saved with \"orientation\": \"%s\"", file, "orthogonal");
  std::int64_t tileWidth = 0;
  std::int64_t tileHeight = 0;
  if (!ReadRanged(tiledMap["tilewidth"], "mqDataError: \"tilewidth\" out of range on tilemap: " + path, 0, kMaxUint16,
                  tileWidth) ||
      !ReadRanged(tiledMap["tileheight"], "mqDataError: \"tileheight\" out of range on tilemap: " + path, 0,
                  kMaxUint16, tileHeight)) {
    return false;
  }
  TILED_REFUSE_IF(tileWidth == 0 || tileHeight == 0,
                  "mqDataError: Expected Tiled map \"%s\" to have non-zero \"tilewidth\" / \"tileheight\" fields.", file);
  if (!ReadRanged(tiledMap["width"], "mqDataError: \"width\" is out of range on tilemap: " + path, 0, kMaxUint16,
                  width) ||
      !ReadRanged(tiledMap["height"], "mqDataError: \"height\" is out of range on tilemap: " + path, 0, kMaxUint16,
                  height)) {
    return false;
  }
  TILED_REFUSE_IF(width == 0 || height == 0,
                  "mqDataError: Expected Tiled map \"%s\" to have non-zero \"width\" / \"height\" map size fields.", file);
  TILED_REFUSE_IF(!tiledMap["layers"].IsArray() || tiledMap["layers"].Size() == 0,
                  "mqDataError: Expected Tiled map \"%s\" to have array field \"layers\" with at least one item.", file);
  TILED_REFUSE_IF(!tiledMap["tilesets"].IsArray() || tiledMap["tilesets"].Size() == 0,
                  "mqDataError: Expected Tiled map \"%s\" to have array field \"tilesets\" with at least one item.", file);
  const DynamicStructure& properties = tiledMap["properties"];
  TILED_REFUSE_IF(!properties.IsNil() && !properties.IsStructure(),
                  "mqDataError: Expected Tiled map \"%s\" field \"properties\" to be a structure.", file);
  return true;
}

// A tile number as Tiled writes it: decimal digits only, within 16 bits.
bool IsTileNumber(const std::string& text)
{
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  return std::stol(text) <= kMaxUint16;
}

// Set and layer names are the tile system's keys: it would refuse a second
// one after loading all before it, and the gids of every set after a
// refused one would draw from the wrong set. Maps loaded into one tile
// system share its names.
bool CheckNameIsNew(bool inMap, bool inTileSystem, const std::string& path, const char* kind, const std::string& name)
{
  TILED_REFUSE_IF(inMap, "mqDataError: Expected Tiled map \"%s\" to name each %s once; %s \"%s\" is named twice.",
                  path.c_str(), kind, kind, name.c_str());
  TILED_REFUSE_IF(inTileSystem,
                  "mqDataError: Expected Tiled map \"%s\" %s \"%s\" to be new to the tile system it loads into, which "
                  "has a %s of that name already.",
                  path.c_str(), kind, name.c_str(), kind);
  return true;
}

// A missing offset counts as 0.
bool IsZero(const DynamicStructure& value)
{
  return value.IsNil() || (IsNumberLike(value) && value.AsFloat(true) == 0.0f);
}

// Whole frames fit beside the margin, as the sprite map checks them.
bool FramesFit(std::int64_t frameSize, std::int64_t margin, std::int64_t imageSize)
{
  return frameSize > 0 && margin + frameSize <= imageSize;
}

bool ReadTileSetSize(const DynamicStructure& set, const std::string& path, const std::string& name, const char* key,
                     std::int64_t& result)
{
  return ReadRanged(set[key],
                    "mqDataError: Expected Tiled map \"" + path + "\" tileset \"" + name + "\" field \"" + key +
                        "\" to be within range of a PixelSpace value, 0 < value < max uint16.",
                    0, kMaxUint16, result);
}

bool ReadTileSetEntry(const DynamicStructure& set, const std::string& path, const TileSystem& tileSystem,
                      std::vector<ReadTileSet>& tileSets)
{
  const char* file = path.c_str();
  TILED_REFUSE_IF(!set.IsStructure(), "mqDataError: Expected Tiled map \"%s\" tileset \"name\" field to contain a valid name.",
                  file);
  if (!CheckPlainValue(set["source"], path, " tileset", "source")) {
    return false;
  }
  TILED_REFUSE_IF(!set["source"].IsNil(),
                  "mqDataError: Expected Tiled map \"%s\" to embed its tilesets; the external tileset \"%s\" is not read.",
                  file, set["source"].AsString(true).c_str());
  const std::string name = set["name"].IsString() ? set["name"].AsString(false) : std::string();
  TILED_REFUSE_IF(name.empty(), "mqDataError: Expected Tiled map \"%s\" tileset \"name\" field to contain a valid name.",
                  file);
  const std::vector<std::string>& loadedNames = tileSystem.GetTileSetNames();
  const std::size_t index = loadedNames.size() + tileSets.size();
  // Position 255 means "no set" in the tile system.
  TILED_REFUSE_IF(index >= kNoTileSet,
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" to be one of at most 255 tilesets, tileset "
                  "index data to be within bounds 0 < index < max uint8.",
                  file, name.c_str());
  const bool inMap = std::any_of(tileSets.begin(), tileSets.end(),
                                 [&](const ReadTileSet& read) { return read.info.name == name; });
  if (!CheckNameIsNew(inMap, std::find(loadedNames.begin(), loadedNames.end(), name) != loadedNames.end(), path,
                      "tileset", name)) {
    return false;
  }
  std::int64_t margin = 0;
  std::int64_t spacing = 0;
  std::int64_t firstGid = 0;
  std::int64_t frameWidth = 0;
  std::int64_t frameHeight = 0;
  if (!ReadTileSetSize(set, path, name, "margin", margin) || !ReadTileSetSize(set, path, name, "spacing", spacing) ||
      !ReadRanged(set["firstgid"],
                  "mqDataError: Expected Tiled map \"" + path + "\" tileset \"" + name +
                      "\" field \"firstgid\" to be in range: 0 < id < max uint16",
                  1, kMaxUint16, firstGid) ||
      !ReadTileSetSize(set, path, name, "tilewidth", frameWidth) ||
      !ReadTileSetSize(set, path, name, "tileheight", frameHeight)) {
    return false;
  }
  // Gids are mapped to sets by searching the firstgids downward, which
  // holds only when each set starts past the ids of the one before.
  const ReadTileSet* previous = tileSets.empty() ? nullptr : &tileSets.back();
  TILED_REFUSE_IF(previous != nullptr && firstGid < previous->info.endGid,
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" field \"firstgid\" (%lld) to follow the ids of "
                  "tileset \"%s\", at least %u.",
                  file, name.c_str(), static_cast<long long>(firstGid), previous->info.name.c_str(),
                  static_cast<unsigned>(previous->info.endGid));
  // The sprite map cuts frames side by side only.
  TILED_REFUSE_IF(spacing != 0,
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" field \"spacing\" to be 0; tiles spaced apart "
                  "in their image are not supported.",
                  file, name.c_str());
  // The tile system draws and collides every tile at its cell, where the
  // editor shows a set's tiles moved by its "tileoffset".
  const DynamicStructure& tileOffset = set["tileoffset"];
  TILED_REFUSE_IF(!tileOffset.IsNil() &&
                      !(tileOffset.IsStructure() && IsZero(tileOffset["x"]) && IsZero(tileOffset["y"])),
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" field \"tileoffset\" to be 0 in \"x\" and "
                  "\"y\"; tiles are drawn and collided at their cells.",
                  file, name.c_str());
  const DynamicStructure& properties = set["properties"];
  TILED_REFUSE_IF(!properties.IsNil() && !properties.IsStructure(),
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" field \"properties\" to be a structure.", file,
                  name.c_str());
  const std::string image = set["image"].IsString()
                                ? Core::ResolveRelativePath(path, set["image"].AsString(false))
                                : std::string();
  TILED_REFUSE_IF(image.empty(),
                  "mqDataError: Expected Tiled map  \"%s\" tileset \"%s\" field \"image\" to be a valid filepath "
                  "relative to app or map file.",
                  file, name.c_str());
  const DynamicStructure& tileProperties = set["tileproperties"];
  TILED_REFUSE_IF(!tileProperties.IsNil() && !tileProperties.IsStructure(),
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" field \"tileproperties\" to be a structure if "
                  "exists.",
                  file, name.c_str());
  if (tileProperties.IsStructure()) {
    std::set<long> tileNumbers;
    for (auto member = tileProperties.BeginStructure(); member != tileProperties.EndStructure(); ++member) {
      TILED_REFUSE_IF(!IsTileNumber(member->first),
                      "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" tile properties to contain valid tile "
                      "indices.",
                      file, name.c_str());
      // "1" and "01" name one tile.
      TILED_REFUSE_IF(!tileNumbers.insert(std::stol(member->first)).second,
                      "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" to name each tile once in "
                      "\"tileproperties\"; tile property \"%s\" names tile %ld again.",
                      file, name.c_str(), member->first.c_str(), std::stol(member->first));
      TILED_REFUSE_IF(!member->second.IsStructure(),
                      "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" properties of tile %s to be a structure.",
                      file, name.c_str(), member->first.c_str());
      // The tile system reads it as a flag once the map is in.
      if (!CheckPlainValue(member->second["solid"], path, " tileset \"" + name + "\" tile " + member->first,
                           "solid")) {
        return false;
      }
    }
  }
  const Graphics::TextureHandle texture = Graphics::theTextureManager.CreateTextureFromFile(image);
  // The sprite map would report a grid it cannot cut without naming the
  // map; an image that did not load has been reported naming itself.
  const Graphics::PixelSpace imageWidth = Graphics::theTextureManager.GetTextureWidth(texture);
  const Graphics::PixelSpace imageHeight = Graphics::theTextureManager.GetTextureHeight(texture);
  TILED_REFUSE_IF(texture == Graphics::InvalidTextureHandle() || !FramesFit(frameWidth, margin, imageWidth) ||
                      !FramesFit(frameHeight, margin, imageHeight),
                  "mqDataError: Expected Tiled map \"%s\" tileset \"%s\" to cut %lld x %lld frames from image \"%s\" of "
                  "%u x %u pixels after a margin of %lld.",
                  file, name.c_str(), static_cast<long long>(frameWidth), static_cast<long long>(frameHeight),
                  image.c_str(), static_cast<unsigned>(imageWidth), static_cast<unsigned>(imageHeight),
                  static_cast<long long>(margin));
  const Graphics::SpriteMap spriteMap(texture, static_cast<Graphics::PixelSpace>(frameWidth),
                                      static_cast<Graphics::PixelSpace>(frameHeight), 0, 0,
                                      static_cast<Graphics::PixelSpace>(margin), static_cast<Graphics::PixelSpace>(margin));
  const std::int64_t endGid = std::min<std::int64_t>(firstGid + static_cast<std::int64_t>(spriteMap.GetIndexCount()),
                                                     kMaxUint16);
  tileSets.push_back(ReadTileSet{{name, static_cast<std::uint16_t>(firstGid), static_cast<std::uint16_t>(endGid)},
                                 static_cast<TileSetIndex>(index), spriteMap, properties, tileProperties});
  return true;
}

// Fills the layer's cell from the gid. Gid 0 is an empty cell; otherwise
// the last set whose firstgid is at most the gid, or the first set.
bool ConvertGid(std::int64_t gid, std::size_t cell, const std::vector<ReadTileSet>& tileSets, const std::string& path,
                ReadLayer& layer)
{
  TILED_REFUSE_IF(tileSets.empty(), "mqExternalError: Expected at least one tile set when loading a Tiled map.");
  if (gid == 0) {
    layer.tiles[cell] = kNoTile;
    layer.tileSetIndices[cell] = kNoTileSet;
    return true;
  }
  std::size_t position = tileSets.size() - 1;
  while (position > 0 && tileSets[position].info.firstGid > gid) {
    --position;
  }
  const ReadTileSet& set = tileSets[position];
  const std::int64_t index = gid - set.info.firstGid;
  // Flip flags in the high bits land here too: they are not supported.
  TILED_REFUSE_IF(index < 0 || index > kMaxUint16,
                  "mqDataError: Expected Tiled map \"%s\" layer \"%s\" cell %zu (column %zu, row %zu), tileset and tile "
                  "index data to be within bounds 0 < index < max uint16.",
                  path.c_str(), layer.name.c_str(), cell, cell % layer.columns, cell / layer.columns);
  // A frame past the set's last would draw nothing, and in a layer named
  // "solid" block as an invisible wall.
  TILED_REFUSE_IF(static_cast<std::size_t>(index) >= set.spriteMap.GetIndexCount(),
                  "mqDataError: Expected Tiled map \"%s\" layer \"%s\" cell %zu (column %zu, row %zu) gid %lld to be a "
                  "frame of tileset \"%s\", which has %zu frames.",
                  path.c_str(), layer.name.c_str(), cell, cell % layer.columns, cell / layer.columns,
                  static_cast<long long>(gid), set.info.name.c_str(), set.spriteMap.GetIndexCount());
  layer.tiles[cell] = static_cast<TileIndex>(index);
  layer.tileSetIndices[cell] = set.index;
  return true;
}

bool ReadLayerSize(const DynamicStructure& layer, const std::string& path, const std::string& name, const char* key,
                   std::int64_t mapSize)
{
  std::int64_t size = 0;
  if (!ReadRanged(layer[key],
                  "mqDataError: Expected Tiled map \"" + path + "\" layer \"" + name + "\" field \"" + key +
                      "\" to be in range: 0 < " + key + " < 16bit uvalue.",
                  0, kMaxUint16, size)) {
    return false;
  }
  TILED_REFUSE_IF(size != mapSize,
                  "mqInternalError: Currently expecting Tiled map \"%s\" layer \"%s\" field \"%s\" to match the with all "
                  "tile layers and maps.",
                  path.c_str(), name.c_str(), key);
  return true;
}

// The editor keeps "x" and "y" at 0 and writes a layer moved in it as
// "offsetx" / "offsety"; the tile system and the objects sit at the map's
// origin, so a moved layer would be drawn, collided and placed elsewhere
// than in the editor.
bool CheckLayerAtOrigin(const DynamicStructure& layer, const std::string& path, const std::string& name)
{
  for (const char* key : {"x", "y", "offsetx", "offsety"}) {
    TILED_REFUSE_IF(!IsZero(layer[key]),
                    "mqInternalError: Currently expecting Tiled map \"%s\" layer \"%s\" field \"%s\" to be 0 on all tile "
                    "layers and maps.",
                    path.c_str(), name.c_str(), key);
  }
  return true;
}

bool ReadTileLayer(const DynamicStructure& layer, const std::string& path, std::int64_t width, std::int64_t height,
                   const TileSystem& tileSystem, ReadMap& map)
{
  const char* file = path.c_str();
  const std::string name = layer["name"].IsString() ? layer["name"].AsString(false) : std::string();
  TILED_REFUSE_IF(name.empty(), "mqDataError: Expected Tiled map \"%s\" layer \"name\" field to contain a valid name.",
                  file);
  const bool inMap = std::any_of(map.layers.begin(), map.layers.end(),
                                 [&](const ReadLayer& read) { return read.name == name; });
  if (!CheckNameIsNew(inMap, tileSystem.GetLayers().count(name) != 0, path, "layer", name)) {
    return false;
  }
  if (!ReadLayerSize(layer, path, name, "width", width) || !ReadLayerSize(layer, path, name, "height", height)) {
    return false;
  }
  if (!CheckLayerAtOrigin(layer, path, name)) {
    return false;
  }
  const DynamicStructure& opacity = layer["opacity"];
  TILED_REFUSE_IF(!IsNumberLike(opacity) || std::fabs(opacity.AsFloat(true) - 1.0f) > 0.00001f,
                  "mqInternalError: Expected Tiled map \"%s\" layer \"%s\" to have \"opacity\" field set to 1.", file,
                  name.c_str());
  if (!CheckPlainValue(layer["visible"], path, LayerPlace(name), "visible")) {
    return false;
  }
  const DynamicStructure& data = layer["data"];
  TILED_REFUSE_IF(!data.IsArray(), "mqDataError: Expected Tiled map \"%s\" layer \"%s\" to have an array field \"data\"",
                  file, name.c_str());
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  TILED_REFUSE_IF(cells > kMaxLayerCells || data.Size() != cells,
                  "mqDataError: Expected Tiled map \"%s\" layer \"%s\" \"data\" array to contain width * height elements.",
                  file, name.c_str());
  ReadLayer read{name, static_cast<Graphics::PixelSpace>(width), static_cast<Graphics::PixelSpace>(height),
                 std::vector<TileIndex>(cells), std::vector<TileSetIndex>(cells),
                 layer["visible"].AsBooleanWithDefault(true, true)};
  const std::string gidRangeName = "mqDataError: TileIndex is out of range in Tiled map \"" + path + "\" layer \"" +
                                   name + "\".";
  for (std::size_t cell = 0; cell < cells; ++cell) {
    std::int64_t gid = 0;
    if (!ReadRanged(data[cell], gidRangeName, 0, kMaxUint32, gid) ||
        !ConvertGid(gid, cell, map.tileSets, path, read)) {
      return false;
    }
  }
  map.layers.push_back(std::move(read));
  return true;
}

// The objects of one layer that carry an "entity" property, in order.
bool ReadEntityObjects(const DynamicStructure& layer, const std::string& path, std::vector<ReadObject>& objects)
{
  const char* file = path.c_str();
  const DynamicStructure& layerObjects = layer["objects"];
  if (!layerObjects.IsArray() || layerObjects.Size() == 0) {
    return true;
  }
  const std::string layerName = layer["name"].AsString(true);
  if (!CheckLayerAtOrigin(layer, path, layerName)) {
    return false;
  }
  const Math::Vector2 centre = Graphics::ScreenCenter();
  for (std::size_t index = 0; index < layerObjects.Size(); ++index) {
    const DynamicStructure& object = layerObjects[index];
    TILED_REFUSE_IF(!object.IsStructure(),
                    "mqDataError: Expected Tiled map \"%s\" to contain structures for each object in \"objects\" "
                    "array.",
                    file);
    const std::string place = LayerPlace(layerName) + " object " + std::to_string(index);
    if (!CheckPlainValue(object["template"], path, place, "template")) {
      return false;
    }
    // The editor writes an object made from a template without the
    // template's properties, so its "entity" would be lost without a word.
    TILED_REFUSE_IF(!object["template"].IsNil(),
                    "mqDataError: Expected Tiled map \"%s\" to be exported with its object templates detached; the "
                    "template \"%s\" is not read.",
                    file, object["template"].AsString(true).c_str());
    const DynamicStructure& properties = object["properties"];
    const DynamicStructure& entityType = properties.IsStructure() ? properties["entity"] : Core::NullValue;
    if (entityType.IsNil()) {
      continue;
    }
    TILED_REFUSE_IF(!entityType.IsString(),
                    "mqDataError: Tiled map \"%s\" contains object with property \"entity\" that is not a string.", file);
    if (!CheckNumber(object["x"], path, place, "x") || !CheckNumber(object["y"], path, place, "y") ||
        !CheckNumber(object["rotation"], path, place, "rotation") ||
        !CheckPlainValue(object["visible"], path, place, "visible")) {
      return false;
    }
    objects.push_back(ReadObject{entityType.AsString(false), properties,
                                 Math::Vector2(object["x"].AsFloatWithDefault(centre.x, true),
                                               object["y"].AsFloatWithDefault(centre.y, true)),
                                 object["rotation"].AsFloatWithDefault(0.0f, true),
                                 object["visible"].AsBooleanWithDefault(true, true)});
  }
  return true;
}

// Objects are read only for a factory, so a map loaded for its tiles alone
// is not refused for objects it would never use.
bool ReadWholeMap(const DynamicStructure& tiledMap, const std::string& path, bool readObjects,
                  const TileSystem& tileSystem, ReadMap& map)
{
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (!CheckVersion(tiledMap, path) || !CheckMapFields(tiledMap, path, width, height)) {
    return false;
  }
  map.properties = tiledMap["properties"];
  const DynamicStructure& sets = tiledMap["tilesets"];
  for (std::size_t position = 0; position < sets.Size(); ++position) {
    if (!ReadTileSetEntry(sets[position], path, tileSystem, map.tileSets)) {
      return false;
    }
  }
  const DynamicStructure& layers = tiledMap["layers"];
  for (std::size_t position = 0; position < layers.Size(); ++position) {
    const DynamicStructure& layer = layers[position];
    // Every report about a layer names it.
    TILED_REFUSE_IF(!layer.IsStructure() || !IsPlainValue(layer["name"]),
                    "mqDataError: Expected Tiled map \"%s\" layer \"name\" field to contain a valid name.", path.c_str());
    if (!CheckPlainValue(layer["type"], path, LayerPlace(layer["name"].AsString(true)), "type")) {
      return false;
    }
    const std::string type = layer["type"].AsString(true);
    // The tiles and objects of the layers inside a group would be lost
    // without a word.
    TILED_REFUSE_IF(type == "group",
                    "mqDataError: Expected Tiled map \"%s\" to keep its layers out of groups; the layers of group "
                    "\"%s\" are not read.",
                    path.c_str(), layer["name"].AsString(true).c_str());
    if ((type == "tilelayer" && !ReadTileLayer(layer, path, width, height, tileSystem, map)) ||
        (readObjects && !ReadEntityObjects(layer, path, map.objects))) {
      return false;
    }
  }
  return true;
}

void FillTileSystem(TileSystem& tileSystem, const ReadMap& map)
{
  if (!map.properties.IsNil()) {
    tileSystem.SetMapProperties(map.properties);
  }
  for (const ReadTileSet& set : map.tileSets) {
    tileSystem.AddTileSet(set.info.name, set.spriteMap, set.properties);
    if (set.tileProperties.IsStructure()) {
      for (auto member = set.tileProperties.BeginStructure(); member != set.tileProperties.EndStructure(); ++member) {
        tileSystem.SetPropertiesForTile(set.info.name, static_cast<TileIndex>(std::stol(member->first)),
                                        member->second);
      }
    }
  }
  for (const ReadLayer& layer : map.layers) {
    tileSystem.AddTileLayer(layer.name, layer.tiles, layer.tileSetIndices, layer.columns, layer.rows);
    tileSystem.SetLayerVisible(layer.name, layer.visible);
  }
  tileSystem.UpdateCollider();
}

void CreateEntities(Unstable::EntityFactoryInterface& factory, const std::vector<ReadObject>& objects)
{
  for (const ReadObject& object : objects) {
    Entity* entity = factory.CreateAndAddEntity(object.entityType, object.properties);
    if (entity != nullptr) {
      entity->SetPosition(object.position);
      entity->SetOrientation(object.rotation);
      entity->SetVisible(object.visible);
    }
  }
}

// The whole map is read and checked first: a refused map reaches neither
// the tile system nor the factory.
bool LoadReadMap(TileSystem& tileSystem, Unstable::EntityFactoryInterface* factory, const DynamicStructure& tiledMap,
                 const std::string& filepath)
{
  ReadMap map;
  if (!ReadWholeMap(tiledMap, filepath, factory != nullptr, tileSystem, map)) {
    return false;
  }
  FillTileSystem(tileSystem, map);
  if (factory != nullptr) {
    CreateEntities(*factory, map.objects);
  }
  return true;
}

}  // namespace

bool ParseTiledMapFile(const std::string& filepath, DynamicStructure& tiledMap)
{
  tiledMap = Core::LoadJsonFile(filepath);
  TILED_REFUSE_IF(tiledMap.IsNil(), "mqDataError: Was unable to load or parse the Tiled json file.");
  return CheckVersion(tiledMap, filepath);
}

bool LoadTiledMap(TileSystem& tileSystem, const DynamicStructure& tiledMap, const std::string& filepath)
{
  return LoadReadMap(tileSystem, nullptr, tiledMap, filepath);
}

bool LoadTiledMap(TileSystem& tileSystem, Unstable::EntityFactoryInterface& factory, const DynamicStructure& tiledMap,
                  const std::string& filepath)
{
  return LoadReadMap(tileSystem, &factory, tiledMap, filepath);
}

bool LoadTiledMap(TileSystem& tileSystem, const std::string& filepath)
{
  tileSystem.ClearMap();
  DynamicStructure tiledMap;
  return ParseTiledMapFile(filepath, tiledMap) && LoadTiledMap(tileSystem, tiledMap, filepath);
}

bool LoadTiledMap(TileSystem& tileSystem, Unstable::EntityFactoryInterface& factory, const std::string& filepath)
{
  tileSystem.ClearMap();
  DynamicStructure tiledMap;
  return ParseTiledMapFile(filepath, tiledMap) && LoadTiledMap(tileSystem, factory, tiledMap, filepath);
}

}  // namespace Moonquill::Game
