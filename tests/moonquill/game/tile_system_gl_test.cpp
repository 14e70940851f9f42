// Tile systems: where cells are stored and how SetTile changes them, layers
// whose lengths do not fit, tile and map properties, and the property
// queries with their order and the geometry of what they find.

#include "../graphics/graphics_fixture.h"

#include "moonquill/game/tile_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Game;
using Moonquill::Core::DynamicStructure;
using Moonquill::Graphics::SpriteMap;
using Moonquill::Graphics::theTextureManager;

// Each test gets a GL context from the fixture, a blank 128 x 128 texture for tile set frames and
// a fresh TileSystem; the tile system reports problems into mErrors, and tests clear it before
// each check whose message count matters.
class TileSystemTest : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture::SetUp();
    // Created after the base SetUp and destroyed before the base TearDown, so the texture's
    // lifetime sits inside the fixture's.
    mTexture = theTextureManager.CreateBlankTexture(128, 128);
  }

  void TearDown() override
  {
    theTextureManager.DestroyTexture(mTexture);
    GraphicsFixture::TearDown();
  }

  // Frames of frameSize pixels square over the 128 x 128 texture.
  SpriteMap Frames(Moonquill::Graphics::PixelSpace frameSize) const
  {
    // At a frame size of 32 the texture holds 4 x 4 frames; at 16 it holds 8 x 8. The query test
    // relies on this, because a tile's geometry follows its set's frame size.
    return SpriteMap(mTexture, frameSize, frameSize, 0, 0, 0, 0);
  }

  // Wraps one named member in a structure. Tests pass string literals, integers and bools as the
  // value, which relies on DynamicStructure converting from each of them.
  static DynamicStructure Properties(const std::string& name, const DynamicStructure& value)
  {
    DynamicStructure properties;
    properties.AddMember(name, value);
    return properties;
  }

  Moonquill::Graphics::TextureHandle mTexture = Moonquill::Graphics::InvalidTextureHandle();
  TileSystem mTiles;
};

TEST_F(TileSystemTest, SetTileWritesTheCellAtColumnPlusRowTimesColumnsAndNothingOutsideTheLayer)
{
  mTiles.AddTileSet("ground", Frames(32), DynamicStructure());
  mTiles.AddTileSet("water", Frames(32), DynamicStructure());
  // Given a set name, the layer stores a single set index for all its cells, as the final check on
  // "shared" shows.
  mTiles.AddTileLayer("shared", std::vector<TileIndex>(6, 0), "ground", 3, 2);
  // Given a vector of set indices, this layer keeps one index per cell, so SetTile may change a
  // cell's set.
  mTiles.AddTileLayer("cells", std::vector<TileIndex>(6, 0), std::vector<TileSetIndex>(6, 0), 3, 2);
  ASSERT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // The cell index is column + row x columns: (2, 1) in a 3-column layer is 2 + 1 x 3 = 5, which
  // gets tile 7 and set 1. The next call writes (0, 1), which is cell 3.
  mTiles.SetTile("cells", 2, 1, 7, 1);
  mTiles.SetTile("cells", 0, 1, 9, kNoTileSet);  // keeps the cell's set
  const TileSystem::TileLayer& cells = mTiles.GetLayers().at("cells");
  EXPECT_EQ(cells.tiles, (std::vector<TileIndex>{0, 0, 0, 9, 0, 7}));
  EXPECT_EQ(cells.tileSetIndices, (std::vector<TileSetIndex>{0, 0, 0, 0, 0, 1}));

  struct Refused
  {
    const char* layer;
    Moonquill::Graphics::PixelSpace column, row;
    TileSetIndex set;
    const char* reported;
  };
  // Bounds are exclusive. Column 3 equals the column count and row 2 equals the row count, so both
  // are refused. A layer built with one shared set refuses any explicit set, and an unknown layer
  // name is reported by name.
  const Refused refused[] = {
      {"cells", 3, 0, kNoTileSet, "tile location (column) was out of bounds of the layer: \"cells\""},
      {"cells", 0, 2, kNoTileSet, "tile location (row) was out of bounds of the layer: \"cells\""},
      {"shared", 0, 0, 1, "TileLayer \"shared\" uses one TileSet for all tiles"},
      {"absent", 0, 0, kNoTileSet, "A TileLayer with the name \"absent\" was not found in the system."},
  };
  for (const Refused& test : refused) {
    mErrors.Clear();
    // Every refused call writes tile 5, so a write that slipped through would show up in the
    // vector checks after the loop.
    mTiles.SetTile(test.layer, test.column, test.row, 5, test.set);
    // Each refused call must report exactly one message; a second message would mean the call went
    // on after failing.
    ASSERT_EQ(mErrors.Messages().size(), 1u) << test.reported << "\n" << mErrors.AllMessages();
    EXPECT_TRUE(mErrors.Contains(test.reported)) << mErrors.AllMessages();
  }
  EXPECT_EQ(mTiles.GetLayers().at("cells").tiles, (std::vector<TileIndex>{0, 0, 0, 9, 0, 7}));
  EXPECT_EQ(mTiles.GetLayers().at("shared").tiles, std::vector<TileIndex>(6, 0));
  // The shared layer still has exactly one set index, so the refused set-changing call did not
  // grow it into one index per cell.
  EXPECT_EQ(mTiles.GetLayers().at("shared").tileSetIndices, std::vector<TileSetIndex>{0});
}

TEST_F(TileSystemTest, LayersAndSetsThatDoNotFitAreReportedByNameAndNotAdded)
{
  mTiles.AddTileSet("ground", Frames(32), DynamicStructure());
  mTiles.AddTileLayer("kept", std::vector<TileIndex>(4, 0), "ground", 2, 2);
  ASSERT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  struct Case
  {
    std::function<void()> add;
    const char* reported;
  };
  // Accepted lengths are tiles = columns x rows and set indices of count 1 or of the tile count.
  // "short" has 5 tiles against 3 x 2 = 6; "empty" has 0 against a message that carries the full
  // product, 65536; "sets" has 5 indices for 6 tiles. A repeated layer or set name is refused even
  // when the frames differ, and an unknown set name is refused.
  const Case cases[] = {
      {[&] { mTiles.AddTileLayer("short", std::vector<TileIndex>(5, 0), "ground", 3, 2); },
       "TileLayer \"short\" has 5 tiles; expected columns x rows = 3 x 2 = 6."},
      {[&] { mTiles.AddTileLayer("empty", {}, std::vector<TileSetIndex>{}, 512, 128); },
       "TileLayer \"empty\" has 0 tiles; expected columns x rows = 512 x 128 = 65536."},
      {[&] { mTiles.AddTileLayer("sets", std::vector<TileIndex>(6, 0), std::vector<TileSetIndex>(5, 0), 3, 2); },
       "TileLayer \"sets\" has 5 tile set indices for 6 tiles; expected one, or one per tile."},
      {[&] { mTiles.AddTileLayer("kept", std::vector<TileIndex>(4, 0), "ground", 2, 2); },
       "A TileLayer with the name \"kept\" has already been added to system."},
      {[&] { mTiles.AddTileLayer("unknown", std::vector<TileIndex>(4, 0), "lava", 2, 2); },
       "A TileSet with the name \"lava\" does not exist in the TileSystem."},
      {[&] { mTiles.AddTileSet("ground", Frames(16), DynamicStructure()); },
       "A TileSet with the name \"ground\" has already been added to system."},
  };
  // Each case starts from an empty error list and must add exactly one message.
  for (const Case& test : cases) {
    mErrors.Clear();
    test.add();
    ASSERT_EQ(mErrors.Messages().size(), 1u) << test.reported << "\n" << mErrors.AllMessages();
    EXPECT_TRUE(mErrors.Contains(test.reported)) << mErrors.AllMessages();
  }
  // Only the first "kept" layer and the first "ground" set remain; the columns check shows the
  // duplicate did not replace the original.
  EXPECT_EQ(mTiles.GetLayers().size(), 1u);
  EXPECT_EQ(mTiles.GetTileSetNames(), std::vector<std::string>{"ground"});
  EXPECT_EQ(mTiles.GetLayers().at("kept").columns, 2);
}

TEST_F(TileSystemTest, TilePropertiesAreSetOnceAndThenChangedMemberByMember)
{
  mTiles.AddTileSet("ground", Frames(32), DynamicStructure());
  // A tile with no entry reads as nil, not as an error.
  EXPECT_TRUE(mTiles.GetTileProperties("ground", 3).IsNil());

  mTiles.SetPropertiesForTile("ground", 3, Properties("kind", "grass"));
  // A second whole-set call on the same tile is refused and reported, and the first value stays,
  // as the "grass" check shows.
  mTiles.SetPropertiesForTile("ground", 3, Properties("kind", "sand"));
  EXPECT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_TRUE(mErrors.Contains("The properties have already been set for Tile(3) in TileSet \"ground\"."));
  EXPECT_EQ(mTiles.GetTilePropertyAsString("ground", 3, "kind"), "grass");

  // Unlike SetPropertiesForTile, SetTileProperty replaces or adds a single member and may be
  // called any number of times.
  mTiles.SetTileProperty("ground", 3, "kind", std::string("mud"));
  mTiles.SetTileProperty("ground", 3, "speed", 4);
  mTiles.SetTileProperty("ground", 4, "solid", true);  // a tile without an entry gets one
  EXPECT_EQ(mTiles.GetTilePropertyAsString("ground", 3, "kind"), "mud");
  EXPECT_EQ(mTiles.GetTilePropertyAsInteger("ground", 3, "speed"), 4);
  EXPECT_TRUE(mTiles.GetTilePropertyAsBoolean("ground", 4, "solid"));
  // Tile 3 has "kind" and "speed" but no "solid".
  EXPECT_FALSE(mTiles.GetTilePropertyAsBoolean("ground", 3, "solid"));  // a missing member reads as nil

  EXPECT_TRUE(mTiles.GetTileSetProperties("ground").IsNil());  // added without set properties

  mErrors.Clear();
  // An unknown set name reports an error as well as returning nil.
  EXPECT_TRUE(mTiles.GetTileSetProperties("lava").IsNil());
  EXPECT_TRUE(mErrors.Contains("A TileSet with the name \"lava\" was not found in the TileSystem.")) << mErrors.AllMessages();
  mErrors.Clear();
  mTiles.SetTileProperty("lava", 0, "hot", true);
  EXPECT_TRUE(mErrors.Contains("A TileSet with the name \"lava\" was not found in the TileSystem.")) << mErrors.AllMessages();
  // mErrors is not cleared before this call, so the check searches every message collected since
  // the last clear. Note the wording here ends in "system" where the two calls above end in
  // "TileSystem".
  mTiles.SetPropertiesForTile("lava", 0, Properties("hot", true));
  EXPECT_TRUE(mErrors.Contains("A TileSet with the name \"lava\" was not found in the system.")) << mErrors.AllMessages();
}

TEST_F(TileSystemTest, MapPropertiesOutliveClearMap)
{
  DynamicStructure properties = Properties("title", "Dunes");
  properties.AddMember("laps", 3);
  properties.AddMember("night", true);
  // Map properties are set before any tile set or layer exists, so they do not depend on either.
  mTiles.SetMapProperties(properties);
  mTiles.AddTileSet("ground", Frames(32), DynamicStructure());
  mTiles.AddTileLayer("floor", std::vector<TileIndex>(4, 0), "ground", 2, 2);

  // ClearMap removes every layer and tile set but keeps the map properties, and it reports
  // nothing.
  mTiles.ClearMap();
  EXPECT_TRUE(mTiles.GetLayers().empty());
  EXPECT_TRUE(mTiles.GetTileSetNames().empty());
  EXPECT_EQ(mTiles.GetMapPropertyAsString("title"), "Dunes");
  EXPECT_EQ(mTiles.GetMapPropertyAsInteger("laps"), 3);
  EXPECT_TRUE(mTiles.GetMapPropertyAsBoolean("night"));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // The names are free again.
  mTiles.AddTileSet("ground", Frames(32), DynamicStructure());
  // Adding a set and layer under the cleared names succeeds, so ClearMap also clears the records
  // used for duplicate-name checks.
  mTiles.AddTileLayer("floor", std::vector<TileIndex>(4, 0), "ground", 2, 2);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TileSystemTest, QueriesVisitLayersInNameOrderRowByRowAndSkipCellsWithoutASet)
{
  mTiles.AddTileSet("ground", Frames(32), DynamicStructure());
  mTiles.AddTileSet("small", Frames(16), DynamicStructure());
  mTiles.SetPropertiesForTile("ground", 1, Properties("kind", "rock"));
  mTiles.SetPropertiesForTile("ground", 2, Properties("kind", 2));
  mTiles.SetPropertiesForTile("small", 1, Properties("kind", true));
  // Added before "background", but "solid" sorts after it.
  mTiles.AddTileLayer("solid", {0, 0, 1, 0, 1, 0}, std::vector<TileSetIndex>{0, 0, 0, 0, 1, 0}, 3, 2);
  // Cell 5 (column 2, row 1) holds tile 2 of "ground", whose kind is 2. In "solid" above, cell 2
  // (column 2, row 0) is tile 1 of "ground" ("rock") and cell 4 (column 1, row 1) is tile 1 of
  // "small" (true); its tile 0 cells have no properties.
  mTiles.AddTileLayer("background", {0, 0, 0, 0, 0, 2}, "ground", 3, 2);
  // Every cell is tile 1, whose "ground" entry has a kind, but the layer's single set is
  // kNoTileSet, so none of its six cells is found.
  mTiles.AddTileLayer("nothing", std::vector<TileIndex>(6, 1), std::vector<TileSetIndex>{kNoTileSet}, 3, 2);
  ASSERT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // Layers are visited in name order: "background", then "nothing", then "solid". The second
  // argument limits the search to visible layers when true, as the counts after SetLayerVisible
  // show.
  const std::vector<AboutTile> found = mTiles.FindTilesWithProperty("kind", false);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].layerName, "background");
  EXPECT_EQ(found[1].layerName, "solid");
  EXPECT_EQ(found[2].layerName, "solid");

  // 32 x 32 frames: column 2, row 1.
  const AboutTile& last = found[0];
  // left = 2 x 32 = 64, top = 1 x 32 = 32, and the centre adds half a frame to each: (80, 48).
  EXPECT_EQ(last.column, 2);
  EXPECT_EQ(last.row, 1);
  EXPECT_EQ(last.tileIndex, 2);
  EXPECT_EQ(last.tileSetName, "ground");
  EXPECT_EQ(last.centre.x, 80.0f);
  EXPECT_EQ(last.centre.y, 48.0f);
  EXPECT_EQ(last.top, 32.0f);
  EXPECT_EQ(last.left, 64.0f);
  EXPECT_EQ(last.width, 32.0f);
  EXPECT_EQ(last.height, 32.0f);
  EXPECT_EQ(last.value.AsInteger(false), 2);

  // Row 0 before row 1; the 16 x 16 set places its tile by its own frames.
  EXPECT_EQ(found[1].column, 2);
  EXPECT_EQ(found[1].row, 0);
  EXPECT_EQ(found[1].value.AsString(false), "rock");
  EXPECT_EQ(found[2].tileSetName, "small");
  EXPECT_EQ(found[2].column, 1);
  EXPECT_EQ(found[2].row, 1);
  // On the 16-pixel set, cell (1, 1) has left and top of 16, so its centre is 16 + 8 = 24 on each
  // axis.
  EXPECT_EQ(found[2].centre.x, 24.0f);
  EXPECT_EQ(found[2].centre.y, 24.0f);

  // The counts fit each found value being read as the wanted value's type. Only "rock" matches the
  // string, only the integer 2 matches 2, and for true both 2 and true match.
  EXPECT_EQ(mTiles.FindTilesWithPropertyValue("kind", std::string("rock"), false).size(), 1u);
  EXPECT_EQ(mTiles.FindTilesWithPropertyValue("kind", 2, false).size(), 1u);
  const std::vector<AboutTile> truthful = mTiles.FindTilesWithPropertyValue("kind", true, false);
  ASSERT_EQ(truthful.size(), 2u);  // 2 reads as true, "rock" as false

  // Hiding "solid" leaves only background's tile for the visible-only query, while the query over
  // all layers still finds all three.
  mTiles.SetLayerVisible("solid", false);
  EXPECT_EQ(mTiles.FindTilesWithProperty("kind", true).size(), 1u);
  EXPECT_EQ(mTiles.FindTilesWithProperty("kind", false).size(), 3u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
