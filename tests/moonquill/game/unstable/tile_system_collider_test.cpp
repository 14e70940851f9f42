// The tile collider: points on the edge two neighbouring tiles share are
// outside both, and a box half inside a tile is pushed out along the axis
// of the smaller overlap.

#include "moonquill/game/unstable/tile_system_collider.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Game::Unstable::TileSystemCollider;
using Moonquill::Math::Vector2;
using Moonquill::Math::Unstable::BoundingVolume;

class TileSystemColliderTest : public ::testing::Test
{
protected:
  // Two 16 x 16 tiles side by side: x 0..16 and 16..32, y 0..16.
  void SetUp() override
  {
    mCollider.AddObject(BoundingVolume(16.0f, 16.0f), Vector2(8.0f, 8.0f));
    mCollider.AddObject(BoundingVolume(16.0f, 16.0f), Vector2(24.0f, 8.0f));
  }

  TileSystemCollider mCollider;
};

TEST_F(TileSystemColliderTest, TheSharedEdgeIsNotSolidButOnePixelInsideIs)
{
  EXPECT_FALSE(mCollider.IsPointInside(Vector2(16.0f, 8.0f)));
  EXPECT_TRUE(mCollider.IsPointInside(Vector2(15.0f, 8.0f)));
  EXPECT_TRUE(mCollider.IsPointInside(Vector2(17.0f, 8.0f)));
  EXPECT_FALSE(mCollider.IsPointInside(Vector2(40.0f, 8.0f)));

  mCollider.ClearObjects();
  EXPECT_FALSE(mCollider.IsPointInside(Vector2(8.0f, 8.0f)));
}

TEST_F(TileSystemColliderTest, AnOverlappingBoxIsPushedAlongTheSmallerOverlap)
{
  // An 8 x 8 box centred at (28, 18): 2 pixels into the right tile from
  // below and all 8 across inside it, so it goes down by 2.
  Vector2 position(28.0f, 18.0f);
  EXPECT_FALSE(mCollider.ResolveCollisions(position, BoundingVolume(8.0f, 8.0f)));
  EXPECT_FLOAT_EQ(position.x, 28.0f);
  EXPECT_FLOAT_EQ(position.y, 20.0f);

  // 2 pixels into the right tile's right side, all 8 down inside it: goes right.
  position = Vector2(34.0f, 10.0f);
  EXPECT_FALSE(mCollider.ResolveCollisions(position, BoundingVolume(8.0f, 8.0f)));
  EXPECT_FLOAT_EQ(position.x, 36.0f);
  EXPECT_FLOAT_EQ(position.y, 10.0f);

  Vector2 free(60.0f, 60.0f);
  EXPECT_TRUE(mCollider.ResolveCollisions(free, BoundingVolume(8.0f, 8.0f)));
  EXPECT_EQ(free.x, 60.0f);
  EXPECT_EQ(free.y, 60.0f);
}

}  // namespace
