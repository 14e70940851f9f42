// Loading Tiled maps: global tile ids over two tile sets, properties on the
// map, the sets and single tiles, solid tiles, entities made from objects,
// maps loaded one after another into one tile system, gids written as
// text, and a table of broken maps, each refused in its first report naming
// the map, with nothing loaded, whether reports return or throw; maps with
// values of any kind put anywhere are loaded or refused naming the map.

#include "../../graphics/graphics_fixture.h"
#include "crate_factory.h"

#include "moonquill/core/json_file.h"
#include "moonquill/game/extensions/tiled_map_loader.h"
#include "moonquill/game/tile_system.h"
#include "support/mutation_fuzzer.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Game;
using Moonquill::Core::DynamicStructure;

// A 3 x 2 map over a 64-frame set (firstgid 1, tile 63 solid, drawn at its
// cell: a zero "tileoffset") and a 2-frame set (firstgid 65), and an object
// layer.
constexpr const char* kMap = R"({
  "version": 1.1, "renderorder": "right-down", "orientation": "orthogonal",
  "tilewidth": 16, "tileheight": 16, "width": 3, "height": 2,
  "properties": {"title": "Dunes"},
  "tilesets": [
    {"name": "ground", "firstgid": 1, "margin": 0, "spacing": 0, "tilewidth": 16, "tileheight": 16,
     "image": "tiles.png", "properties": {"kind": "sand"}, "tileproperties": {"63": {"solid": true}},
     "tileoffset": {"x": 0, "y": 0}},
    {"name": "more", "firstgid": 65, "margin": 0, "spacing": 0, "tilewidth": 16, "tileheight": 16,
     "image": "more.png"}],
  "layers": [
    {"name": "floor", "type": "tilelayer", "width": 3, "height": 2, "x": 0, "y": 0, "opacity": 1,
     "visible": true, "data": [0, 64, 65, 1, 2, 66]},
    {"name": "things", "type": "objectgroup", "x": 0, "y": 0, "opacity": 1, "visible": true, "objects": [
      {"x": 10, "y": 20, "rotation": 45, "visible": false, "properties": {"entity": "crate"}},
      {"x": 1, "y": 2, "properties": {"entity": "unknown"}},
      {"x": 5, "y": 5}]}]
})";

// Each case gets a new fixture, so mTiles starts empty and mMap is a fresh parse of kMap. A case
// edits mMap, or a copy of it, and saves it as map.json before loading. mErrors gathers the
// reports that the checks read.
class TiledMapLoaderTest : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  // The images lie in the case's folder before the fixture's set-up reloads
  // the textures that earlier cases' maps left cached by file name.
  TiledMapLoaderTest()
  {
    using TestSupport::Rgba;
    // 128 x 128 pixels cut into 16 x 16 tiles gives 8 x 8 = 64 frames. The "ground" set therefore
    // covers gids 1 to 64, and the "more" set starts right after it at 65.
    TestSupport::WriteFile("tiles.png", TestImages::Png(128, 128, std::vector<Rgba>(128 * 128, TestSupport::kRed)));
    // 32 x 16 pixels gives two 16 x 16 frames, so "more" covers gids 65 and 66. Gid 67 is the
    // first gid past it.
    TestSupport::WriteFile("more.png", TestImages::Png(32, 16, std::vector<Rgba>(32 * 16, TestSupport::kGreen)));
    // The file exists but holds no image. The "unloadable image" case therefore fails while
    // reading the image, not while looking for the file as "absent.png" does.
    TestSupport::WriteFile("broken.png", "not an image");
    // Parsed once per case, so edits made by one case never reach the next.
    mMap = Moonquill::Core::ParseJson(kMap);
  }

  void TearDown() override
  {
    // The maps' textures are cached by file name: let a case's one load of
    // them go, so that a later case loads them anew.
    for (const char* image : {"tiles.png", "more.png"}) {
      using Moonquill::Graphics::theTextureManager;
      // Creating by file name reaches the texture cached under that name. Destroying the handle it
      // returns lets that load go.
      theTextureManager.DestroyTexture(theTextureManager.CreateTextureFromFile(image));
    }
    GraphicsFixture::TearDown();
  }

  // Saves the map as map.json and loads it back. Without a factory the plain overload is used, and
  // it reads no objects. Returns what LoadTiledMap returns: false when the map is refused.
  bool Load(const DynamicStructure& map, Unstable::EntityFactoryInterface* factory = nullptr)
  {
    Moonquill::Core::SaveJsonFile("map.json", map);
    return factory == nullptr ? LoadTiledMap(mTiles, "map.json") : LoadTiledMap(mTiles, *factory, "map.json");
  }

  // The parsed kMap that cases edit or copy.
  DynamicStructure mMap;
  // The tile system that Load fills. It starts empty in every case.
  TileSystem mTiles;
};

TEST_F(TiledMapLoaderTest, GidsPropertiesSolidTilesAndEntitiesArriveWhole)
{
  // The factory makes its entities in this manager. The counts below show how many entities the
  // object layer yielded.
  TestSupport::CrateManager manager;
  TestSupport::CrateFactory factory(manager);
  Moonquill::Core::SaveJsonFile("map.json", mMap);
  // The factory overload, so the object layer is read as well as the tiles.
  ASSERT_TRUE(LoadTiledMap(mTiles, factory, "map.json")) << mErrors.AllMessages();

  // at() throws if no layer named "floor" arrived, so the test fails here instead of reading past
  // a missing layer.
  const TileSystem::TileLayer& floor = mTiles.GetLayers().at("floor");
  // Gid 64 is tile 63 of the first set, gid 65 tile 0 of the second; gid 0
  // is an empty cell.
  EXPECT_EQ(floor.tiles, (std::vector<TileIndex>{kNoTile, 63, 0, 0, 1, 1}));
  // Each cell's gid is matched to the last set whose firstgid is not above it. Data [0, 64, 65, 1,
  // 2, 66] gives no set, then ground (64 - 1 = 63), more (65 - 65 = 0), ground (0), ground (1),
  // more (1).
  EXPECT_EQ(floor.tileSetIndices, (std::vector<TileSetIndex>{kNoTileSet, 0, 1, 0, 0, 1}));
  // Only the tile layer becomes a layer; the object group "things" adds none.
  EXPECT_EQ(mTiles.GetLayers().size(), 1u);
  EXPECT_EQ(mTiles.GetMapPropertyAsString("title"), "Dunes");
  // The key "63" in "tileproperties" is a tile index within the set, not a gid. Gid 64 in cell 1
  // is that tile.
  EXPECT_TRUE(mTiles.GetTilePropertyAsBoolean("ground", 63, "solid"));
  // With 16-pixel tiles, (24, 8) falls in column 1, row 0, which is cell 1. That cell holds gid
  // 64, which is solid tile 63.
  EXPECT_TRUE(mTiles.IsPointSolid(Moonquill::Math::Vector2(24.0f, 8.0f)));
  // (8, 8) is cell 0, whose gid 0 leaves the cell empty, so it is not solid.
  EXPECT_FALSE(mTiles.IsPointSolid(Moonquill::Math::Vector2(8.0f, 8.0f)));
  // (8, 24) is column 0, row 1, which is cell 3 holding gid 1. That is tile 0, which has no
  // "solid" property.
  EXPECT_FALSE(mTiles.IsPointSolid(Moonquill::Math::Vector2(8.0f, 24.0f)));

  // Only the first object names "crate". The "unknown" entity and the object without properties
  // make nothing, as the total of one entity shows.
  const std::list<Entity*> crates = manager.GetEntitiesByType("crate");
  ASSERT_EQ(crates.size(), 1u);
  EXPECT_EQ(manager.GetAllEntities().size(), 1u);
  const Entity& crate = *crates.front();
  // Position comes from the object's "x" and "y", orientation from "rotation", and visibility from
  // "visible".
  EXPECT_EQ(crate.GetPosition().x, 10.0f);
  EXPECT_EQ(crate.GetPosition().y, 20.0f);
  EXPECT_EQ(crate.GetOrientation(), 45.0f);
  EXPECT_FALSE(crate.IsVisible());
  // The object of unknown entity and the one without properties are skipped without any report.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// One row of the broken-map table. breakMap damages a copy of the good map, and reported must be
// found as a substring of the first report.
struct BrokenMap
{
  // Names the case in failure messages, with the report mode appended.
  const char* what;
  std::function<void(DynamicStructure&)> breakMap;
  // Found in the first report, which is the one the game shows.
  const char* reported;
  // Objects are read only when a factory is given.
  bool withFactory = false;
};

// The tile layer, first in "layers". The reference lets a case edit the map in place.
DynamicStructure& Floor(DynamicStructure& map)
{
  return map["layers"][0];
}

// The crate object, first object of the object group, which is second in "layers".
DynamicStructure& CrateObject(DynamicStructure& map)
{
  return map["layers"][1]["objects"][0];
}

// The 64-frame "ground" set, first in "tilesets".
DynamicStructure& Ground(DynamicStructure& map)
{
  return map["tilesets"][0];
}

// Text reads as the number it holds, as the number written so would.
TEST_F(TiledMapLoaderTest, GidsWrittenAsTextReadAsTheNumbersTheyHold)
{
  // Text gids read as numbers. "1e1" is 10, tile 9 of ground; "2.5e1" is 25, tile 24; "6.6e1" is
  // 66, tile 1 of more; "64" is tile 63; "1" is tile 0; "0" is an empty cell.
  Floor(mMap).SetMember("data", Moonquill::Core::ParseJson(R"(["1e1", "2.5e1", "6.6e1", "64", "1", "0"])"));
  ASSERT_TRUE(Load(mMap)) << mErrors.AllMessages();
  const TileSystem::TileLayer& floor = mTiles.GetLayers().at("floor");
  EXPECT_EQ(floor.tiles, (std::vector<TileIndex>{9, 24, 1, 63, 0, kNoTile}));
  EXPECT_EQ(floor.tileSetIndices, (std::vector<TileSetIndex>{0, 0, 1, 0, 0, kNoTileSet}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Sets the same width and height on the map and on the floor layer, since a layer whose size
// differs from the map's is refused. It then fills the layer with gids copies of gid 1.
void Resize(DynamicStructure& map, int width, int height, std::size_t gids)
{
  for (DynamicStructure* sized : {&map, &Floor(map)}) {
    sized->SetMember("width", width);
    sized->SetMember("height", height);
  }
  DynamicStructure data;
  for (std::size_t index = 0; index < gids; ++index) {
    data.PushValue(1);
  }
  // With no gids the loop leaves data a default value, which is no array. An empty array is given
  // instead, so the case is refused by the count check and not by the "array field" check.
  Floor(map).SetMember("data", gids == 0 ? Moonquill::Core::ParseJson("[]") : data);
}

TEST_F(TiledMapLoaderTest, BrokenMapsAreRefusedInTheFirstReportNamingTheMapWithNothingLoaded)
{
  using Moonquill::Core::ParseJson;
  // Each row breaks one thing in a map that otherwise loads. Its expected text is sought in the
  // first report.
  const BrokenMap cases[] = {
      {"data as base64", [](DynamicStructure& map) { Floor(map).SetMember("data", "AQAAAA=="); },
       "Tiled map \"map.json\" layer \"floor\" to have an array field \"data\""},
      {"an infinite map",
       [](DynamicStructure& map) {
         // The cells live in "chunks" with "data" left a default value, as an infinite map is
         // saved.
         Floor(map).SetMember("data", DynamicStructure());
         Floor(map).SetMember("chunks", ParseJson("[]"));
       },
       "Tiled map \"map.json\" layer \"floor\" to have an array field \"data\""},
      {"300 x 300 cells", [](DynamicStructure& map) { Resize(map, 300, 300, 90000); },
       "Tiled map \"map.json\" layer \"floor\" \"data\" array to contain width * height elements."},
      {"512 x 128 cells and no data", [](DynamicStructure& map) { Resize(map, 512, 128, 0); },
       "Tiled map \"map.json\" layer \"floor\" \"data\" array to contain width * height elements."},
      {"a map 70000 wide", [](DynamicStructure& map) { map.SetMember("width", 70000); },
       "mqDataError: \"width\" is out of range on tilemap: map.json (Expected: 0 <= _value(70000)_ <= 65535"},
      {"a map -1 high", [](DynamicStructure& map) { map.SetMember("height", -1); },
       "mqDataError: \"height\" is out of range on tilemap: map.json (Expected: 0 <= _value(-1)_ <= 65535"},
      {"a flipped gid", [](DynamicStructure& map) { Floor(map)["data"][1].SetInteger(std::int64_t{0x80000001}, true); },
       "Tiled map \"map.json\" layer \"floor\" cell 1 (column 1, row 0), tileset and tile index data to be within "
       "bounds"},
      {"a gid below the first set",
       [](DynamicStructure& map) {
         // Moving ground to start at 5 makes gids 1 to 4 belong to no set.
         Ground(map).SetMember("firstgid", 5);
         // 69 = 5 + 64 keeps "more" right after ground's 64 ids, so only gid 3 is out of range.
         map["tilesets"][1].SetMember("firstgid", 69);
         // Gid 3 is below ground's firstgid of 5, so no set holds cell 1.
         Floor(map)["data"][1].SetInteger(3, true);
       },
       "Tiled map \"map.json\" layer \"floor\" cell 1 (column 1, row 0), tileset and tile index data to be within "
       "bounds"},
      {"a gid one past the last frame of a set", [](DynamicStructure& map) { Floor(map)["data"][5].SetInteger(67, true); },
       "Tiled map \"map.json\" layer \"floor\" cell 5 (column 2, row 1) gid 67 to be a frame of tileset \"more\", "
       "which has 2 frames."},
      {"a gid far past the last frame in a layer named solid",
       [](DynamicStructure& map) {
         Floor(map).SetMember("name", "solid");
         // Cell 3 of a 3-wide map is column 3 % 3 = 0, row 3 / 3 = 1. Gid 60000 is matched to the
         // last set, "more", whose two frames end at 66.
         Floor(map)["data"][3].SetInteger(60000, true);
       },
       "Tiled map \"map.json\" layer \"solid\" cell 3 (column 0, row 1) gid 60000 to be a frame of tileset \"more\""},
      {"a negative gid", [](DynamicStructure& map) { Floor(map)["data"][1].SetInteger(-1, true); },
       "mqDataError: TileIndex is out of range in Tiled map \"map.json\" layer \"floor\". (Expected: 0 <= _value(-1)_"},
      {"a gid that is an array", [](DynamicStructure& map) { Floor(map)["data"][1] = ParseJson("[1]"); },
       "mqDataError: TileIndex is out of range in Tiled map \"map.json\" layer \"floor\". (Expected a number, not an "
       "array, a structure or text that holds none)"},
      {"a gid of text that is no number", [](DynamicStructure& map) { Floor(map)["data"][1].SetString("abc", true); },
       "mqDataError: TileIndex is out of range in Tiled map \"map.json\" layer \"floor\". (Expected a number, not an "
       "array, a structure or text that holds none)"},
      {"a gid of text past every integer",
       [](DynamicStructure& map) { Floor(map)["data"][1].SetString("99999999999999999999", true); },
       "mqDataError: TileIndex is out of range in Tiled map \"map.json\" layer \"floor\". (Expected: 0 <= "
       "_value(9223372036854775807)_ <= 4294967295"},
      {"a width of empty text", [](DynamicStructure& map) { map.SetMember("width", ""); },
       "mqDataError: \"width\" is out of range on tilemap: map.json (Expected a number, not an array, a structure or "
       "text that holds none)"},
      {"firstgid 0", [](DynamicStructure& map) { Ground(map).SetMember("firstgid", 0); },
       "Tiled map \"map.json\" tileset \"ground\" field \"firstgid\" to be in range"},
      {"sets out of order", [](DynamicStructure& map) { map["tilesets"][1].SetMember("firstgid", 10); },
       "Tiled map \"map.json\" tileset \"more\" field \"firstgid\" (10) to follow the ids of tileset \"ground\", at least 65."},
      {"a 256th set",
       [](DynamicStructure& map) {
         // Adds sets 2 to 255 to the original two, making 256 in all. The last one added,
         // "more255", is the first past the limit of 255.
         for (int set = 2; set < 256; ++set) {
           // A copy of "more", so every added set cuts two frames from more.png.
           DynamicStructure more = map["tilesets"][1];
           more.SetMember("name", "more" + std::to_string(set));
           // Each added set starts right after the previous one's two ids. Set 2 gets 65 + 2 = 67;
           // set 255 gets 65 + 508 = 573.
           more.SetMember("firstgid", 65 + 2 * (set - 1));
           map["tilesets"].PushValue(more);
         }
       },
       "Tiled map \"map.json\" tileset \"more255\" to be one of at most 255 tilesets, tileset index data to be within "
       "bounds 0 < index < max uint8."},
      {"two sets of one name", [](DynamicStructure& map) { map["tilesets"][1].SetMember("name", "ground"); },
       "Tiled map \"map.json\" to name each tileset once; tileset \"ground\" is named twice."},
      {"two layers of one name", [](DynamicStructure& map) { map["layers"].PushValue(DynamicStructure(Floor(map))); },
       "Tiled map \"map.json\" to name each layer once; layer \"floor\" is named twice."},
      {"tile properties named 1 and 01",
       [](DynamicStructure& map) {
         // "1" and "01" both read as tile 1, so the second key names a tile that is already named.
         Ground(map)["tileproperties"].AddMember("1", ParseJson(R"({"solid": true})"));
         Ground(map)["tileproperties"].AddMember("01", ParseJson(R"({"solid": false})"));
       },
       "Tiled map \"map.json\" tileset \"ground\" to name each tile once in \"tileproperties\"; tile property \"1\" "
       "names tile 1 again."},
      {"a tile property name that is no number",
       [](DynamicStructure& map) { Ground(map)["tileproperties"].AddMember("x1", DynamicStructure()); },
       "Tiled map \"map.json\" tileset \"ground\" tile properties to contain valid tile indices."},
      {"tile properties that are no structure",
       [](DynamicStructure& map) { Ground(map)["tileproperties"].SetMember("63", 5); },
       "Tiled map \"map.json\" tileset \"ground\" properties of tile 63 to be a structure."},
      {"a tile solid that is an array",
       [](DynamicStructure& map) { Ground(map)["tileproperties"]["63"].SetMember("solid", ParseJson("[]")); },
       "Tiled map \"map.json\" tileset \"ground\" tile 63 field \"solid\" to be text"},
      {"a tileproperties that is no structure", [](DynamicStructure& map) { Ground(map).SetMember("tileproperties", 5); },
       "Tiled map \"map.json\" tileset \"ground\" field \"tileproperties\" to be a structure if exists."},
      {"a set drawn 4 pixels below its cells",
       [](DynamicStructure& map) { Ground(map).SetMember("tileoffset", ParseJson(R"({"x": 0, "y": 4})")); },
       "Tiled map \"map.json\" tileset \"ground\" field \"tileoffset\" to be 0"},
      {"a tileoffset that is no structure", [](DynamicStructure& map) { Ground(map).SetMember("tileoffset", 4); },
       "Tiled map \"map.json\" tileset \"ground\" field \"tileoffset\" to be 0"},
      {"a set of tile width 0", [](DynamicStructure& map) { Ground(map).SetMember("tilewidth", 0); },
       "Tiled map \"map.json\" tileset \"ground\" to cut 0 x 16 frames from image \"tiles.png\" of 128 x 128 pixels"},
      {"tiles wider than the image", [](DynamicStructure& map) { Ground(map).SetMember("tilewidth", 256); },
       "Tiled map \"map.json\" tileset \"ground\" to cut 256 x 16 frames from image \"tiles.png\" of 128 x 128 pixels"},
      {"a margin that leaves no room for a tile", [](DynamicStructure& map) { Ground(map).SetMember("margin", 120); },
       "Tiled map \"map.json\" tileset \"ground\" to cut 16 x 16 frames from image \"tiles.png\" of 128 x 128 pixels "
       "after a margin of 120"},
      {"spacing between the tiles", [](DynamicStructure& map) { Ground(map).SetMember("spacing", 2); },
       "Tiled map \"map.json\" tileset \"ground\" field \"spacing\" to be 0"},
      {"an unloadable image", [](DynamicStructure& map) { Ground(map).SetMember("image", "broken.png"); },
       "broken.png"},
      {"a missing image", [](DynamicStructure& map) { Ground(map).SetMember("image", "absent.png"); },
       "Tiled map  \"map.json\" tileset \"ground\" field \"image\" to be a valid filepath"},
      {"an external set", [](DynamicStructure& map) { Ground(map) = ParseJson(R"({"firstgid": 1, "source": "ground.tsx"})"); },
       "Tiled map \"map.json\" to embed its tilesets; the external tileset \"ground.tsx\" is not read."},
      {"properties as an array",
       [](DynamicStructure& map) {
         // A list of name, type and value entries instead of the structure the loader wants.
         map.SetMember("properties", ParseJson(R"([{"name": "title", "type": "string", "value": "Dunes"}])"));
       },
       "Tiled map \"map.json\" field \"properties\" to be a structure."},
      {"a string version", [](DynamicStructure& map) { map.SetMember("version", "1.8"); },
       "Expected Tiled map \"map.json\" to be \"version\" 1."},
      {"version 2", [](DynamicStructure& map) { map.SetMember("version", 2); },
       "Expected Tiled map \"map.json\" to be \"version\" 1."},
      {"no version", [](DynamicStructure& map) { map = ParseJson(R"({"width": 3})"); },
       "Expected Tiled map \"map.json\" to be \"version\" 1; it has no \"version\"."},
      {"a layer narrower than the map", [](DynamicStructure& map) { Floor(map).SetMember("width", 2); },
       "Tiled map \"map.json\" layer \"floor\" field \"width\" to match"},
      {"a layer at x 16", [](DynamicStructure& map) { Floor(map).SetMember("x", 16); },
       "Tiled map \"map.json\" layer \"floor\" field \"x\" to be 0"},
      {"a renderorder that is an array", [](DynamicStructure& map) { map.SetMember("renderorder", ParseJson("[1]")); },
       "Tiled map \"map.json\" to be saved with renderorder: \"right-down\""},
      {"an orientation that is a structure", [](DynamicStructure& map) { map.SetMember("orientation", ParseJson("{}")); },
       "Tiled map \"map.json\" to be saved with \"orientation\": \"orthogonal\""},
      {"an external set named by an array", [](DynamicStructure& map) { Ground(map).SetMember("source", ParseJson("[1]")); },
       "Tiled map \"map.json\" tileset field \"source\" to be text"},
      {"a layer name that is an array",
       [](DynamicStructure& map) { map["layers"][1].SetMember("name", ParseJson(R"(["things"])")); },
       "Tiled map \"map.json\" layer \"name\" field to contain a valid name."},
      {"a layer type that is an array", [](DynamicStructure& map) { Floor(map).SetMember("type", ParseJson("[1]")); },
       "Tiled map \"map.json\" layer \"floor\" field \"type\" to be text"},
      {"an opacity of empty text", [](DynamicStructure& map) { Floor(map).SetMember("opacity", ""); },
       "Tiled map \"map.json\" layer \"floor\" to have \"opacity\" field set to 1."},
      {"a layer visible that is an array", [](DynamicStructure& map) { Floor(map).SetMember("visible", ParseJson("[1]")); },
       "Tiled map \"map.json\" layer \"floor\" field \"visible\" to be text"},
      {"an object x that is an array", [](DynamicStructure& map) { CrateObject(map).SetMember("x", ParseJson("[1]")); },
       "Tiled map \"map.json\" layer \"things\" object 0 field \"x\" to be a number", true},
      {"an object rotation of empty text", [](DynamicStructure& map) { CrateObject(map).SetMember("rotation", ""); },
       "Tiled map \"map.json\" layer \"things\" object 0 field \"rotation\" to be a number", true},
      {"an object visible that is a structure",
       [](DynamicStructure& map) { CrateObject(map).SetMember("visible", ParseJson("{}")); },
       "Tiled map \"map.json\" layer \"things\" object 0 field \"visible\" to be text", true},
      {"an object template that is an array",
       [](DynamicStructure& map) { CrateObject(map).SetMember("template", ParseJson("[1]")); },
       "Tiled map \"map.json\" layer \"things\" object 0 field \"template\" to be text", true},
      {"an object that is no structure", [](DynamicStructure& map) { CrateObject(map) = DynamicStructure(5); },
       "Tiled map \"map.json\" to contain structures for each object in \"objects\" array.", true},
      {"an entity that is no string", [](DynamicStructure& map) { CrateObject(map)["properties"].SetMember("entity", 7); },
       "Tiled map \"map.json\" contains object with property \"entity\" that is not a string.", true},
  };
  // One manager and factory serve every case. Requests() must stay empty throughout, since no
  // refused map may ask for an entity.
  TestSupport::CrateManager manager;
  TestSupport::CrateFactory factory(manager);
  for (const BrokenMap& test : cases) {
    // Every case runs twice: once with reports collected and returned, once with the first report
    // thrown.
    for (const bool throwing : {false, true}) {
      const std::string what = std::string(test.what) + (throwing ? ", reports throwing" : ", reports returning");
      // A new tile system per run, so one run's leftovers cannot hide another's.
      TileSystem tiles;
      Moonquill::Core::SaveJsonFile("map.json", mMap);
      // A good map goes in first. The checks below then show that a refused load leaves the tile
      // system empty, not holding what was there before.
      ASSERT_TRUE(LoadTiledMap(tiles, "map.json")) << mErrors.AllMessages();  // something to lose
      // Clears the reports, so the first report left is the broken map's.
      mErrors.Clear();
      // A copy, which keeps mMap whole for the next case and mode.
      DynamicStructure broken = mMap;
      // Properties the map would bring, to see that they do not arrive.
      broken["properties"].SetMember("title", "Broken");
      test.breakMap(broken);
      Moonquill::Core::SaveJsonFile("map.json", broken);

      // Stays empty if no report comes, and then the find below fails.
      std::string firstReport;
      bool loaded = false;
      {
        // The mode holds only for the load. It ends before the checks, so the checks never throw.
        const Moonquill::Core::Error::ThrowOnErrorScope mode(throwing);
        try {
          // When the load throws, the assignment never happens and loaded stays false.
          loaded = test.withFactory ? LoadTiledMap(tiles, factory, "map.json") : LoadTiledMap(tiles, "map.json");
        }
        catch (const Moonquill::Core::Error::ErroredException& exception) {
          // In throwing mode the thrown report is the first report.
          firstReport = exception.what();
        }
      }
      if (!throwing) {
        // In returning mode the first collected message is the one checked.
        firstReport = mErrors.Messages().empty() ? std::string() : mErrors.Messages().front();
      }
      EXPECT_FALSE(loaded) << what;
      EXPECT_NE(firstReport.find(test.reported), std::string::npos)
          << what << "\nfirst report: " << firstReport << "\nall: " << mErrors.AllMessages();
      EXPECT_TRUE(tiles.GetLayers().empty()) << what;
      EXPECT_TRUE(tiles.GetTileSetNames().empty()) << what;
      // The broken map's "title" never reaches the tile system, even when its error lies deeper in
      // the map.
      EXPECT_NE(tiles.GetMapPropertyAsString("title"), "Broken") << what;
      // No entity was requested, even in cases that load with the factory.
      EXPECT_TRUE(factory.Requests().empty()) << what;
    }
  }
}

// A value somewhere in the map: each step goes into a member or element,
// and stops there a third of the time or where there is no deeper value.
DynamicStructure& SomeValue(DynamicStructure& map, TestSupport::ByteMutator& random)
{
  // Starts at the root. Since kMap's root always has members, at least one step is taken and the
  // root itself is never returned.
  DynamicStructure* value = &map;
  while (value->Size() > 0) {
    // An index below the current value's size, used for an element or a member alike.
    const auto at = static_cast<std::uint32_t>(random.Below(static_cast<std::uint32_t>(value->Size())));
    // Arrays are indexed directly. For structures the iterator is advanced at members, and the
    // member's value is taken.
    value = value->IsArray() ? &(*value)[std::size_t{at}] : &std::next(value->BeginStructure(), at)->second;
    // One chance in three to stop at this depth, so shallow and deep values are both picked.
    if (random.Below(3) == 0) {
      break;
    }
  }
  return *value;
}

// Twelve kinds of values, each returned for one result of Below(12). They cover no value, the
// integers -1 and 70000 just outside a 0 to 65535 range, a float, a boolean, empty text, text that
// is no number, text that is a number, text past every integer, an empty array, an array and a
// structure.
DynamicStructure ValueOfSomeKind(TestSupport::ByteMutator& random)
{
  using Moonquill::Core::ParseJson;
  switch (random.Below(12)) {
  case 0: return DynamicStructure();
  case 1: return DynamicStructure(-1);
  case 2: return DynamicStructure(70000);
  case 3: return DynamicStructure(1.5f);
  case 4: return DynamicStructure(true);
  case 5: return DynamicStructure("");
  case 6: return DynamicStructure("abc");
  case 7: return DynamicStructure("1e1");
  case 8: return DynamicStructure("99999999999999999999");
  case 9: return ParseJson("[]");
  case 10: return ParseJson("[1]");
  default: return ParseJson(R"({"x": 1})");
  }
}

// The game shows the first report only: whatever kind of value stands
// anywhere in a map, the map loads without a report or is refused in a
// first report that names it.
TEST_F(TiledMapLoaderTest, MapsWithValuesOfAnyKindAnywhereAreLoadedOrRefusedNamingTheMap)
{
  // A fixed seed, so the map numbered in a failure is the same on every run.
  TestSupport::ByteMutator random(0x711E);
  TestSupport::CrateManager manager;
  TestSupport::CrateFactory factory(manager);
  int loadedCount = 0;
  const int mapCount = TestSupport::FuzzInputCount(1000, 2000);
  for (int index = 0; index < mapCount; ++index) {
    DynamicStructure map = mMap;
    // The first edit number is 0, 1 or 2, so each map gets three, two or one edits.
    for (std::uint32_t edit = random.Below(3); edit < 3; ++edit) {
      // The chosen value is replaced in place through the returned reference.
      SomeValue(map, random) = ValueOfSomeKind(random);
    }
    // Clears the reports, so those checked belong to this map alone.
    mErrors.Clear();
    // With the factory, so the edits also reach the reading of objects.
    if (Load(map, &factory)) {
      ++loadedCount;
      // A map that loads must do so without any report.
      EXPECT_TRUE(mErrors.Messages().empty()) << "map " << index << ": " << map << "\n" << mErrors.AllMessages();
    }
    else {
      // A refused map must leave at least one report, and the first must name map.json.
      ASSERT_FALSE(mErrors.Messages().empty()) << "map " << index << ": " << map;
      EXPECT_NE(mErrors.Messages().front().find("map.json"), std::string::npos)
          << "map " << index << ": " << map << "\n" << mErrors.AllMessages();
    }
  }
  // At least one edited map loads, so the run also exercised the loading path, not only refusal.
  EXPECT_GT(loadedCount, 0);
}

// Each map's gids name its own sets, wherever they land among the sets of
// the maps loaded before it; a map whose names are taken there already is
// refused whole.
TEST_F(TiledMapLoaderTest, MapsLoadedOneAfterAnotherDrawFromTheirOwnSets)
{
  // This overload takes the parsed map directly. It appends to mTiles and uses "map.json" only to
  // name the map in reports.
  ASSERT_TRUE(LoadTiledMap(mTiles, mMap, "map.json")) << mErrors.AllMessages();
  // The same map with new names for both sets and the layer, so nothing clashes with the first
  // load.
  DynamicStructure second = mMap;
  Ground(second).SetMember("name", "ground2");
  second["tilesets"][1].SetMember("name", "more2");
  Floor(second).SetMember("name", "floor2");
  ASSERT_TRUE(LoadTiledMap(mTiles, second, "second.json")) << mErrors.AllMessages();

  EXPECT_EQ(mTiles.GetTileSetNames(), (std::vector<std::string>{"ground", "more", "ground2", "more2"}));
  const TileSystem::TileLayer& floor2 = mTiles.GetLayers().at("floor2");
  EXPECT_EQ(floor2.tiles, (std::vector<TileIndex>{kNoTile, 63, 0, 0, 1, 1}));
  // The second map's sets land at indices 2 and 3, after ground and more. Its gid 64 resolves to
  // tile 63 of ground2, not of ground.
  EXPECT_EQ(floor2.tileSetIndices, (std::vector<TileSetIndex>{kNoTileSet, 2, 3, 2, 2, 3}));
  const std::vector<AboutTile> solid = mTiles.FindTilesWithPropertyValue("solid", true, true);
  // One solid tile per map, listed in load order.
  ASSERT_EQ(solid.size(), 2u);
  EXPECT_EQ(solid[0].layerName, "floor");
  EXPECT_EQ(solid[0].tileSetName, "ground");
  EXPECT_EQ(solid[1].layerName, "floor2");
  EXPECT_EQ(solid[1].tileSetName, "ground2");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // A third map that takes one name already in the tile system, and the text its first report must
  // hold.
  struct TakenName
  {
    const char* what;
    std::function<void(DynamicStructure&)> rename;
    const char* reported;
  };
  const TakenName cases[] = {
      {"a set named as one loaded", [](DynamicStructure& map) { map["tilesets"][1].SetMember("name", "more"); },
       "Tiled map \"third.json\" tileset \"more\" to be new to the tile system it loads into, which has a tileset of "
       "that name already."},
      {"a layer named as one loaded", [](DynamicStructure& map) { Floor(map).SetMember("name", "floor2"); },
       "Tiled map \"third.json\" layer \"floor2\" to be new to the tile system it loads into, which has a layer of "
       "that name already."},
  };
  // Each third map starts from names not yet loaded (ground3, more3, floor3). Only the one rename
  // then clashes.
  for (const TakenName& test : cases) {
    mErrors.Clear();
    DynamicStructure third = mMap;
    Ground(third).SetMember("name", "ground3");
    third["tilesets"][1].SetMember("name", "more3");
    Floor(third).SetMember("name", "floor3");
    test.rename(third);
    // The load is refused.
    EXPECT_FALSE(LoadTiledMap(mTiles, third, "third.json")) << test.what;
    ASSERT_FALSE(mErrors.Messages().empty()) << test.what;
    EXPECT_NE(mErrors.Messages().front().find(test.reported), std::string::npos)
        << test.what << "\n" << mErrors.AllMessages();
    // Still the four sets and two layers of the first two maps. None of the third map's new names
    // were added, so the map was refused whole.
    EXPECT_EQ(mTiles.GetTileSetNames().size(), 4u) << test.what;
    EXPECT_EQ(mTiles.GetLayers().size(), 2u) << test.what;
  }
}

}  // namespace
