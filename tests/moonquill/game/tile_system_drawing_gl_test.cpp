// Drawing tile layers: a tile lands on its cell's pixels, empty cells and
// invisible layers draw nothing, and a layer's tiles are batched into one
// triangle list per texture, in ascending texture-handle order.

#include "../graphics/graphics_fixture.h"

#include "moonquill/game/implementation/tile_system_renderer.h"
#include "moonquill/game/tile_system.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using namespace Moonquill::Game;
using Moonquill::Core::DynamicStructure;
using Moonquill::Graphics::SpriteFrame;
using Moonquill::Graphics::SpriteMap;
using Moonquill::Graphics::TextureHandle;
using Moonquill::Graphics::theTextureManager;
using Moonquill::Math::Vector2;
using TestSupport::kBlack;
using TestSupport::kGreen;
using TestSupport::kRed;

// Fully opaque red and green packed as ARGB, used to fill the test texture.
constexpr std::uint32_t kRedARGB = 0xFFFF0000;
constexpr std::uint32_t kGreenARGB = 0xFF00FF00;

class TileSystemDrawingTest : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  // Fills a 32 x 16 texture. Columns 0 to 15 of each row are red and columns 16 to 31 are green,
  // so frame 0 is red and frame 1 is green.
  void SetUp() override
  {
    GraphicsFixture::SetUp();
    // Two 16 x 16 frames side by side: frame 0 red, frame 1 green.
    std::vector<std::uint32_t> pixels(32 * 16);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
      pixels[index] = index % 32 < 16 ? kRedARGB : kGreenARGB;
    }
    mTexture = theTextureManager.CreateTextureFromPixels(pixels.data(), 32, 16);
    // A second texture, which the batching test reads back as white.
    mOther = theTextureManager.CreateBlankTexture(16, 16);
    mTiles.AddTileSet("pair", SpriteMap(mTexture, 16, 16, 0, 0, 0, 0), DynamicStructure());
  }

  void TearDown() override
  {
    // Textures are destroyed before the base teardown so the GL context is still there when they
    // are released.
    theTextureManager.DestroyTexture(mOther);
    theTextureManager.DestroyTexture(mTexture);
    GraphicsFixture::TearDown();
  }

  // The triangles the draw produced, counted by the GL.
  static GLuint TrianglesDrawnBy(const std::function<void()>& draw)
  {
    GLuint query = 0;
    glGenQueries(1, &query);
    // GL_PRIMITIVES_GENERATED counts the triangles produced by everything drawn between begin and
    // end.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    DrawFrame(draw);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint triangles = 0;
    // Asking for GL_QUERY_RESULT waits until the count is ready, so the returned number is final.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);
    return triangles;
  }

  TextureHandle mTexture = Moonquill::Graphics::InvalidTextureHandle();
  TextureHandle mOther = Moonquill::Graphics::InvalidTextureHandle();
  TileSystem mTiles;
};

TEST_F(TileSystemDrawingTest, ATileIsDrawnOverItsCellsPixelsOnly)
{
  // In a 3-wide layer the index is column + row * 3, so cell (1, 2) covers pixels x 16 to 31 and y
  // 32 to 47. One tile draws as two triangles.
  std::vector<TileIndex> tiles(9, kNoTile);
  tiles[1 + 2 * 3] = 1;  // column 1, row 2
  mTiles.AddTileLayer("floor", tiles, "pair", 3, 3);
  EXPECT_EQ(TrianglesDrawnBy([&] { mTiles.Render(); }), 2u);

  for (const auto& [x, y] : {std::pair{16, 32}, {31, 32}, {16, 47}, {31, 47}}) {
    EXPECT_EQ(Pixel(x, y), kGreen) << x << ", " << y;
  }
  // One pixel outside each edge of the cell, and the origin, stay black.
  for (const auto& [x, y] : {std::pair{15, 32}, {32, 32}, {16, 31}, {16, 48}, {0, 0}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
  }

  // Later layers over earlier ones; the tile system's colour does not tint.
  mTiles.AddTileLayer("over", std::vector<TileIndex>(9, 0), "pair", 3, 3);
  // The layer added later draws red frame 0 over the green tile. The blue colour set on the system
  // leaves those pixels red.
  mTiles.SetColor(Moonquill::Graphics::Color(0, 0, 255, 255));
  DrawFrame([&] { mTiles.Render(); });
  EXPECT_EQ(Pixel(16, 32), kRed);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TileSystemDrawingTest, EmptyCellsAndInvisibleLayersDrawNothing)
{
  // An all-empty layer, cells with no tile set, frame 2 past the two frames of "pair", and a
  // hidden layer each add no triangles.
  mTiles.AddTileLayer("empty", std::vector<TileIndex>(9, kNoTile), "pair", 3, 3);
  mTiles.AddTileLayer("no set", std::vector<TileIndex>(9, 0), std::vector<TileSetIndex>(9, kNoTileSet), 3, 3);
  mTiles.AddTileLayer("past the frames", std::vector<TileIndex>(9, 2), "pair", 3, 3);
  mTiles.AddTileLayer("hidden", std::vector<TileIndex>(9, 0), "pair", 3, 3);
  mTiles.SetLayerVisible("hidden", false);
  EXPECT_EQ(TrianglesDrawnBy([&] { mTiles.Render(); }), 0u);
  EXPECT_EQ(Pixel(8, 8), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TileSystemDrawingTest, TilesAreBatchedPerTextureInHandleOrder)
{
  // Frame 0 of the two-frame texture is red, and the blank texture supplies the white frame.
  const SpriteFrame red = SpriteMap(mTexture, 16, 16, 0, 0, 0, 0).GetSpriteFrame(0);
  const SpriteFrame white = SpriteMap(mOther, 16, 16, 0, 0, 0, 0).GetSpriteFrame(0);
  mqImplementation::TileSystemRenderer renderer;
  // White is added first, yet the batches come out in ascending texture-handle order.
  renderer.AddTile(white, Vector2(16.0f, 0.0f));
  renderer.AddTile(red, Vector2(0.0f, 0.0f));
  renderer.AddQuad(red, Vector2(16.0f, 32.0f), Vector2(32.0f, 48.0f));

  const auto& batches = renderer.GetBatches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_LT(batches.begin()->first, batches.rbegin()->first);
  // One tile gives six vertices. The red batch holds a tile and a quad, 12 vertices, and the
  // quad's six start at index 6.
  EXPECT_EQ(batches.at(mOther).size(), 6u);
  const std::vector<mqImplementation::Renderer::Vertex2D>& reds = batches.at(mTexture);
  ASSERT_EQ(reds.size(), 12u);
  // Two triangles, corners bottom-left, top-left, bottom-right, then
  // top-left, top-right, bottom-right; UVs follow the frame's edges.
  const float expected[6][4] = {{16, 48, 0.0f, 1.0f}, {16, 32, 0.0f, 0.0f}, {32, 48, 0.5f, 1.0f},
                                {16, 32, 0.0f, 0.0f}, {32, 32, 0.5f, 0.0f}, {32, 48, 0.5f, 1.0f}};
  for (std::size_t corner = 0; corner < 6; ++corner) {
    const mqImplementation::Renderer::Vertex2D& vertex = reds[6 + corner];
    EXPECT_EQ(vertex.x, expected[corner][0]) << corner;
    EXPECT_EQ(vertex.y, expected[corner][1]) << corner;
    EXPECT_FLOAT_EQ(vertex.u, expected[corner][2] + red.GetUVLeft()) << corner;
    EXPECT_FLOAT_EQ(vertex.v, expected[corner][3] * red.GetUVHeight() + red.GetUVTop()) << corner;
    // Each vertex carries opaque white, so the texture colour passes through unchanged.
    EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
  }
  // Three quads make 6 triangles: red at (0, 0) covers pixel (4, 4) and white at (16, 0) covers
  // (20, 4).
  EXPECT_EQ(TrianglesDrawnBy([&] { renderer.Render(); }), 6u);
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(Pixel(20, 4), TestSupport::kWhite);

  // Clearing keeps nothing to draw.
  renderer.Clear();
  // After Clear the renderer holds no batches, so a render draws no triangles.
  EXPECT_EQ(TrianglesDrawnBy([&] { renderer.Render(); }), 0u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
