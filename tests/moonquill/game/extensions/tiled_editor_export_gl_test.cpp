// Loading maps that the Tiled editor itself exported (tools/tiledmaps/export
// remakes them from the TMX files beside them): what the editor writes for
// two tile sets, properties, a hidden "solid" layer and objects arrives as
// drawn and placed in the editor, and what the loader would misread (its
// newer layout, base64 data, moved layers, groups, object templates) is
// refused naming the map.

#include "../../graphics/graphics_fixture.h"
#include "crate_factory.h"

#include "moonquill/game/extensions/tiled_map_loader.h"
#include "moonquill/game/tile_system.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Game;
using Moonquill::Math::Vector2;
using TestSupport::Rgba;

const std::string kMaps = TEST_DATA_DIR "/tiled_maps/";

// A 6 x 4 map of 16 x 16 tiles over "ground" (64 frames, firstgid 1, tile
// 63 rock and solid) and "props" (a crate and a solid cactus, firstgid 65).
// Its first row holds gids 0, 64, 65, 1, 2 and 66; a hidden "solid" layer
// covers column 5 of row 2 and columns 4 and 5 of row 3.
const std::string kDunes = kMaps + "dunes.json";

class TiledEditorExportTest : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  void TearDown() override
  {
    // The sets' textures are cached by file name: let them go, so that no
    // later case meets them.
    for (const char* image : {"ground.png", "props.png"}) {
      using Moonquill::Graphics::theTextureManager;
      theTextureManager.DestroyTexture(theTextureManager.CreateTextureFromFile(kMaps + image));
    }
    GraphicsFixture::TearDown();
  }

  TileSystem mTiles;
};

TEST_F(TiledEditorExportTest, GidsOfTwoSetsAndPropertiesOfMapSetsAndTilesArriveAsWritten)
{
  ASSERT_TRUE(LoadTiledMap(mTiles, kDunes)) << mErrors.AllMessages();

  EXPECT_EQ(mTiles.GetTileSetNames(), (std::vector<std::string>{"ground", "props"}));
  const TileSystem::TileLayer& floor = mTiles.GetLayers().at("floor");
  // Gid 64 is the last frame of "ground", gid 65 the first of "props".
  EXPECT_EQ(floor.tiles, (std::vector<TileIndex>{kNoTile, 63, 0, 0, 1, 1,  //
                                                 8, 9, 10, 11, 12, 13,      //
                                                 16, 17, 18, 19, 20, 21,    //
                                                 24, 25, 26, 27, 28, 29}));
  std::vector<TileSetIndex> sets(24, 0);
  sets[0] = kNoTileSet;
  sets[2] = sets[5] = 1;
  EXPECT_EQ(floor.tileSetIndices, sets);
  EXPECT_TRUE(floor.visible);
  EXPECT_FALSE(mTiles.GetLayers().at("solid").visible);
  EXPECT_EQ(mTiles.GetLayers().size(), 2u);

  EXPECT_EQ(mTiles.GetMapPropertyAsString("title"), "Dune Sea");
  EXPECT_EQ(mTiles.GetMapPropertyAsInteger("laps"), 3);
  EXPECT_TRUE(mTiles.GetMapPropertyAsBoolean("night"));
  EXPECT_EQ(mTiles.GetTileSetProperties("ground")["kind"].AsString(false), "sand");
  EXPECT_EQ(mTiles.GetTileSetProperties("ground")["friction"].AsFloat(false), 0.75f);
  EXPECT_EQ(mTiles.GetTileSetProperties("props")["kind"].AsString(false), "props");
  EXPECT_EQ(mTiles.GetTilePropertyAsString("ground", 0, "name"), "sand");
  EXPECT_EQ(mTiles.GetTilePropertyAsString("ground", 63, "name"), "rock");
  EXPECT_EQ(mTiles.GetTilePropertyAsString("props", 1, "name"), "cactus");
  EXPECT_TRUE(mTiles.GetTileProperties("ground", 1).IsNil());

  // The solid tiles of the visible floor, found through either set.
  const std::vector<AboutTile> solid = mTiles.FindTilesWithPropertyValue("solid", true, true);
  ASSERT_EQ(solid.size(), 2u);
  EXPECT_EQ(solid[0].tileSetName, "ground");
  EXPECT_EQ(solid[0].column, 1);
  EXPECT_EQ(solid[1].tileSetName, "props");
  EXPECT_EQ(solid[1].column, 5);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TiledEditorExportTest, TheHiddenSolidLayerAndSolidTilesBlock)
{
  ASSERT_TRUE(LoadTiledMap(mTiles, kDunes)) << mErrors.AllMessages();
  struct Point
  {
    const char* what;
    Vector2 point;
    bool solid;
  };
  const Point points[] = {
      {"the rock, gid 64", Vector2(24.0f, 8.0f), true},
      {"the crate, gid 65", Vector2(40.0f, 8.0f), false},
      {"the cactus, gid 66", Vector2(88.0f, 8.0f), true},
      {"an empty cell", Vector2(8.0f, 8.0f), false},
      {"sand under the hidden solid layer", Vector2(88.0f, 40.0f), true},
      {"sand under the hidden solid layer", Vector2(72.0f, 56.0f), true},
      {"sand beside it", Vector2(56.0f, 56.0f), false},
  };
  for (const Point& test : points) {
    EXPECT_EQ(mTiles.IsPointSolid(test.point), test.solid) << test.what;
  }

  // A box moved 2 pixels into the rock is pushed back against its left edge.
  Vector2 position(14.0f, 8.0f);
  EXPECT_FALSE(mTiles.MoveAndCollide(position, Moonquill::Math::Unstable::BoundingVolume(8.0f, 8.0f)));
  EXPECT_FLOAT_EQ(position.x, 12.0f);
  EXPECT_FLOAT_EQ(position.y, 8.0f);
}

TEST_F(TiledEditorExportTest, TheDrawnMapShowsEachCellsFrame)
{
  ASSERT_TRUE(LoadTiledMap(mTiles, kDunes)) << mErrors.AllMessages();
  DrawFrame([&] { mTiles.Render(); });
  // The tile sets' colours (tools/tiledmaps/draw_tilesets.py): "ground" tile
  // n is (160 + 8 column, 120 + 8 row, 60 + 4 (column + row)) of its image,
  // tile 63 rock; "props" frame 0 is a crate. Cell centres, left to right.
  EXPECT_EQ(Pixel(8, 8), TestSupport::kBlack);          // gid 0
  EXPECT_EQ(Pixel(24, 8), (Rgba{70, 60, 55, 255}));     // gid 64, the rock
  EXPECT_EQ(Pixel(40, 8), (Rgba{150, 90, 40, 255}));    // gid 65, the crate
  EXPECT_EQ(Pixel(56, 8), (Rgba{160, 120, 60, 255}));   // gid 1
  EXPECT_EQ(Pixel(8, 24), (Rgba{160, 128, 64, 255}));   // gid 9, the second row's first frame
  EXPECT_EQ(Pixel(40, 56), (Rgba{176, 144, 80, 255}));  // gid 27
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TiledEditorExportTest, EntityObjectsComeBackPlacedAndOthersAreSkipped)
{
  TestSupport::CrateManager manager;
  TestSupport::CrateFactory factory(manager);
  ASSERT_TRUE(LoadTiledMap(mTiles, factory, kDunes)) << mErrors.AllMessages();

  // The "tumbleweed" is asked for and not made; the start point has no
  // "entity" and is not asked for.
  const std::vector<TestSupport::CrateFactory::Request>& requests = factory.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].entityName, "crate");
  EXPECT_EQ(requests[0].data["weight"].AsInteger(false), 12);
  EXPECT_EQ(requests[1].entityName, "crate");
  EXPECT_EQ(requests[2].entityName, "tumbleweed");

  const std::list<Entity*> crates = manager.GetAllEntities();
  ASSERT_EQ(crates.size(), 2u);
  const Entity& turned = *crates.front();
  EXPECT_EQ(turned.GetPosition(), Vector2(40.0f, 24.0f));
  EXPECT_EQ(turned.GetOrientation(), 30.0f);
  EXPECT_TRUE(turned.IsVisible());
  const Entity& hidden = *crates.back();
  EXPECT_EQ(hidden.GetPosition(), Vector2(72.5f, 8.0f));
  EXPECT_EQ(hidden.GetOrientation(), 0.0f);
  EXPECT_FALSE(hidden.IsVisible());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TiledEditorExportTest, WhatTheLoaderWouldMisreadIsRefusedNamingTheMapWithNothingLoaded)
{
  struct Refused
  {
    const char* file;
    std::string reported;
  };
  const Refused cases[] = {
      // The editor's default export: a string version, properties as
      // arrays, tile properties under "tiles".
      {"newer_layout.json", "Expected Tiled map \"" + kMaps + "newer_layout.json\" to be \"version\" 1."},
      {"base64_layer.json",
       "Expected Tiled map \"" + kMaps + "base64_layer.json\" layer \"floor\" to have an array field \"data\""},
      {"offset_layer.json",
       "Currently expecting Tiled map \"" + kMaps + "offset_layer.json\" layer \"floor\" field \"offsetx\" to be 0"},
      {"group_layer.json", "Expected Tiled map \"" + kMaps + "group_layer.json\" to keep its layers out of groups; "
                           "the layers of group \"ground floor\" are not read."},
      {"template_object.json", "Expected Tiled map \"" + kMaps + "template_object.json\" to be exported with its "
                               "object templates detached; the template \"crate.tx\" is not read."},
  };
  TestSupport::CrateManager manager;
  TestSupport::CrateFactory factory(manager);
  for (const Refused& test : cases) {
    ASSERT_TRUE(LoadTiledMap(mTiles, kDunes)) << mErrors.AllMessages();  // something to lose
    mErrors.Clear();
    EXPECT_FALSE(LoadTiledMap(mTiles, factory, kMaps + test.file)) << test.file;
    EXPECT_TRUE(mErrors.Contains(test.reported)) << test.file << "\n" << mErrors.AllMessages();
    EXPECT_TRUE(mTiles.GetLayers().empty()) << test.file;
    EXPECT_TRUE(mTiles.GetTileSetNames().empty()) << test.file;
    EXPECT_TRUE(factory.Requests().empty()) << test.file;
  }

  // Loaded for its tiles alone, the map's objects do not matter.
  mErrors.Clear();
  EXPECT_TRUE(LoadTiledMap(mTiles, kMaps + "template_object.json")) << mErrors.AllMessages();
  EXPECT_EQ(mTiles.GetLayers().size(), 1u);
}

}  // namespace
