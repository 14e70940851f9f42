// Collision against a tile system's solid tiles: which layers and tiles
// become boxes, where the boxes lie, and an entity of two shapes moved out
// of them shape by shape.

#include "../graphics/graphics_fixture.h"

#include "moonquill/game/entity.h"
#include "moonquill/game/tile_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Moonquill::Game;
using Moonquill::Core::DynamicStructure;
using Moonquill::Graphics::SpriteMap;
using Moonquill::Graphics::theTextureManager;
using Moonquill::Math::Vector2;
using Moonquill::Math::Unstable::BoundingVolume;

class Crate : public Entity
{
public:
  Crate() : Entity("crate") {}
  ~Crate() override = default;
};

class TileSystemCollisionTest : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  // 16 x 16 frames; tile 1 of the set is marked "solid": true.
  void SetUp() override
  {
    GraphicsFixture::SetUp();
    mTexture = theTextureManager.CreateBlankTexture(64, 64);
    mTiles.AddTileSet("ground", SpriteMap(mTexture, 16, 16, 0, 0, 0, 0), DynamicStructure());
    mTiles.SetTileProperty("ground", 1, "solid", true);
  }

  void TearDown() override
  {
    theTextureManager.DestroyTexture(mTexture);
    GraphicsFixture::TearDown();
  }

  // A 4 x 4 layer of tile 0 with tile at column, row.
  static std::vector<TileIndex> OneTile(std::size_t column, std::size_t row, TileIndex tile)
  {
    std::vector<TileIndex> tiles(16, 0);
    tiles[column + row * 4] = tile;
    return tiles;
  }

  Moonquill::Graphics::TextureHandle mTexture = Moonquill::Graphics::InvalidTextureHandle();
  TileSystem mTiles;
};

TEST_F(TileSystemCollisionTest, SolidLayersBlockEvenWhenHiddenAndMarkedTilesOnlyWhenVisible)
{
  // Every cell of "solid" blocks, but its set-less cells do not.
  std::vector<TileSetIndex> sets(16, kNoTileSet);
  sets[1 + 2 * 4] = 0;
  mTiles.AddTileLayer("solid", std::vector<TileIndex>(16, 0), sets, 4, 4);
  mTiles.SetLayerVisible("solid", false);
  mTiles.AddTileLayer("marked", OneTile(3, 0, 1), "ground", 4, 4);
  mTiles.AddTileLayer("hidden marked", OneTile(0, 3, 1), "ground", 4, 4);
  mTiles.SetLayerVisible("hidden marked", false);
  mTiles.UpdateCollider();

  // Column 1, row 2 of the "solid" layer: a box from (16, 32) to (32, 48).
  EXPECT_TRUE(mTiles.IsPointSolid(Vector2(24.0f, 40.0f)));
  EXPECT_TRUE(mTiles.IsPointSolid(Vector2(17.0f, 47.0f)));
  EXPECT_FALSE(mTiles.IsPointSolid(Vector2(32.0f, 40.0f)));
  EXPECT_FALSE(mTiles.IsPointSolid(Vector2(8.0f, 8.0f)));   // tile 0 of a visible layer
  EXPECT_TRUE(mTiles.IsPointSolid(Vector2(56.0f, 8.0f)));   // the marked tile
  EXPECT_FALSE(mTiles.IsPointSolid(Vector2(8.0f, 56.0f)));  // marked, but its layer is hidden

  // The boxes stay as built until the collider is rebuilt.
  mTiles.ClearMap();
  EXPECT_TRUE(mTiles.IsPointSolid(Vector2(24.0f, 40.0f)));
  mTiles.UpdateCollider();
  EXPECT_FALSE(mTiles.IsPointSolid(Vector2(24.0f, 40.0f)));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TileSystemCollisionTest, AnEntityOfTwoShapesIsMovedOutShapeByShape)
{
  // A wall in column 2 (x 32..48) of rows 0..3.
  std::vector<TileIndex> wall(16, kNoTile);
  std::vector<TileSetIndex> sets(16, kNoTileSet);
  for (std::size_t row = 0; row < 4; ++row) {
    wall[2 + row * 4] = 0;
    sets[2 + row * 4] = 0;
  }
  mTiles.AddTileLayer("solid", wall, sets, 4, 4);
  mTiles.UpdateCollider();

  // A box at the position and a second box 24 pixels to its right.
  Crate crate;
  crate.AddBoundingBox(8.0f, 8.0f, Vector2(0.0f, 0.0f));
  crate.AddBoundingBox(8.0f, 8.0f, Vector2(24.0f, 0.0f));

  // The first shape is free at x 8, the second (at 28..36) reaches 4
  // pixels into the wall and is pushed back, taking the entity along.
  EXPECT_TRUE(mTiles.MoveAndCollide(crate, Vector2(8.0f, 24.0f)));
  EXPECT_FLOAT_EQ(crate.GetPosition().x, 4.0f);
  EXPECT_FLOAT_EQ(crate.GetPosition().y, 24.0f);

  // Both shapes inside the wall: none free.
  EXPECT_FALSE(mTiles.MoveAndCollide(crate, Vector2(37.0f, 24.0f)));

  // A lone volume works the same way.
  Vector2 position(30.0f, 8.0f);
  EXPECT_FALSE(mTiles.MoveAndCollide(position, BoundingVolume(8.0f, 8.0f)));
  EXPECT_FLOAT_EQ(position.x, 28.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
