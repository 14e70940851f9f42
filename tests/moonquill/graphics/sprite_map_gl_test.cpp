// Sprite maps: grid counts, frames cut by index and by column and row,
// grids that fail their checks, and blocks of tiles drawn from a map.

#include "graphics_fixture.h"

#include "moonquill/graphics/sprite_map.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

class SpriteMapTest : public GraphicsFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture<GLContextFixture>::SetUp();
    mTexture = theTextureManager.CreateBlankTexture(256, 256);
  }

  void TearDown() override
  {
    theTextureManager.DestroyTexture(mTexture);
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  TextureHandle mTexture = InvalidTextureHandle();
};

struct GridCase
{
  PixelSpace frameWidth, frameHeight, offsetX, offsetY;
  std::size_t columns, rows;
  std::size_t index;
  float expectedX, expectedY;
};

// Each case builds a map with no spacing, then checks the grid counts and the corner of one frame
// cut by index. The column count is the number of whole frames that fit between the offset and the
// texture's right edge, and the row count likewise down to the bottom edge. Frames are numbered
// along each row, left to right, before moving to the next row.
TEST_F(SpriteMapTest, CountsWholeFramesBesideTheOffsetAndNumbersThemRowByRow)
{
  // Case three: (256 - 16) / 32 = 7.5, so there are 7 columns, and index 7 is the first frame of
  // row 1, at (16, 32). Last case: (256 - 8) / 16 = 15 columns and (256 - 32) / 64 = 3 rows, so
  // index 16 is column 1 of row 1, at (8 + 16, 32 + 64) = (24, 96).
  const GridCase cases[] = {
      {32, 32, 0, 0, 8, 8, 9, 32, 32},
      {32, 32, 0, 0, 8, 8, 63, 224, 224},
      {32, 32, 16, 0, 7, 8, 7, 16, 32},  // the last 16 pixels hold no frame
      {32, 32, 16, 0, 7, 8, 6, 208, 0},
      {256, 256, 0, 0, 1, 1, 0, 0, 0},  // one frame as large as the texture
      {16, 64, 8, 32, 15, 3, 16, 24, 96},
  };
  for (const GridCase& test : cases) {
    // The arguments are texture, frame width and height, spacing x and y, then offset x and y.
    // Spacing stays 0 here because nonzero spacing is refused, as the broken-grid test shows.
    const SpriteMap map(mTexture, test.frameWidth, test.frameHeight, 0, 0, test.offsetX, test.offsetY);
    EXPECT_EQ(map.GetColumnCount(), test.columns) << test.frameWidth << " at " << test.offsetX;
    EXPECT_EQ(map.GetRowCount(), test.rows) << test.frameHeight << " at " << test.offsetY;
    EXPECT_EQ(map.GetIndexCount(), test.columns * test.rows);
    const SpriteFrame frame = map.GetSpriteFrame(test.index);
    EXPECT_EQ(frame.x, test.expectedX) << "index " << test.index;
    EXPECT_EQ(frame.y, test.expectedY) << "index " << test.index;
    EXPECT_EQ(frame.width, test.frameWidth);
    EXPECT_EQ(frame.height, test.frameHeight);
    EXPECT_EQ(frame.texture, mTexture);

    // A copy cuts the same frames.
    const SpriteMap copy(map);
    const SpriteFrame copied = copy.GetSpriteFrame(test.index);
    EXPECT_EQ(copied.x, frame.x);
    EXPECT_EQ(copied.y, frame.y);
    // Comparing the right UV edge also checks that the copy keeps the same frame size relative to
    // the texture, not only the same pixel corner.
    EXPECT_EQ(copied.GetUVRight(), frame.GetUVRight());
  }
  // No valid grid may raise any report, including for the copies.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

struct OutsideCase
{
  std::size_t column, row;
  const char* reported;
};

// Positions are computed wide: a column or row whose position would wrap a
// 32-bit product back onto the texture is reported like any other outside
// the grid.
TEST_F(SpriteMapTest, ReportsEveryFrameOutsideTheGrid)
{
  // A 32 x 32 grid on the 256 x 256 texture has 8 columns and 8 rows.
  const SpriteMap map(mTexture, 32, 32, 0, 0, 0, 0);
  // Column 8 puts x at 256, so the frame would start on the texture's edge. Column 2047 gives x =
  // 65504, which is still reported as not fitting. Column 2048 gives x = 65536, which is reported
  // as out of PixelSpace range instead.
  const OutsideCase cases[] = {
      {8, 0, "mqExternalError: Expected frameX location to allow frame (width) to fit on texture."},
      {0, 8, "mqExternalError: Expected frameY location to allow frame (height) to fit on texture."},
      {2047, 0, "mqExternalError: Expected frameX location to allow frame (width) to fit on texture."},
      {2048, 0, "mqInternalError: Expected frameX value to fall within PixelSpace range."},
      {134217728, 0, "mqInternalError: Expected frameX value to fall within PixelSpace range."},  // 32 x 2^27 = 2^32
      {0, 134217728, "mqInternalError: Expected frameY value to fall within PixelSpace range."},
      {SIZE_MAX, 0, "mqInternalError: Expected frameX value to fall within PixelSpace range."},
  };
  for (const OutsideCase& test : cases) {
    // Cleared per case so each cut must raise exactly one report of its own.
    mErrors.Clear();
    const SpriteFrame frame = map.GetSpriteFrame(test.column, test.row);
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.reported}) << test.column << ", " << test.row;
    // Any frame outside the grid comes back holding the invalid texture handle.
    EXPECT_EQ(frame.texture, InvalidTextureHandle());
  }

  // By index: 64 lies on row 8, below the texture; 2^30 on row 2^27.
  for (const std::size_t index : {std::size_t{64}, std::size_t{1073741824}, std::size_t{4294967295}}) {
    // With 8 columns, 4294967295 lies in column 7 of row 536870911, far below the texture like the
    // other two indexes.
    mErrors.Clear();
    EXPECT_EQ(map.GetSpriteFrame(index).texture, InvalidTextureHandle()) << index;
    EXPECT_EQ(mErrors.Messages().size(), 1u) << index;
  }
}

// A grid that fails one check in its constructor, and the single report that failure must raise.
struct BrokenGridCase
{
  const char* name;
  bool validTexture;
  PixelSpace frameWidth, frameHeight;
  std::uint16_t spacingX, spacingY;
  PixelSpace offsetX, offsetY;
  const char* reported;
};

TEST_F(SpriteMapTest, ReportsABrokenGridOnceAndLeavesItWithoutFrames)
{
  // An offset x of 225 leaves 31 pixels, less than one 32-pixel column. An offset y of 300 lies
  // past the 256-pixel texture altogether.
  const BrokenGridCase cases[] = {
      {"invalid texture", false, 32, 32, 0, 0, 0, 0,
       "mqExternalError: Expected parameter texture to be a valid texture."},
      {"frame wider than the texture", true, 257, 32, 0, 0, 0, 0,
       "mqExternalError: Expected texture width to be greater than frameWidth"},
      {"frame taller than the texture", true, 32, 300, 0, 0, 0, 0,
       "mqExternalError: Expected texture height to be greater than frameHeight"},
      {"frame width 0", true, 0, 32, 0, 0, 0, 0,
       "mqExternalError: Expected parameter frameWidth to be within range: (1 <= frameWidth <= textureWidth)."},
      {"frame height 0", true, 32, 0, 0, 0, 0, 0,
       "mqExternalError: Expected parameter frameHeight to be within range: (1 <= frameHeight <= textureHeight)."},
      {"offset x past the last column", true, 32, 32, 0, 0, 225, 0,
       "mqExternalError: Expected parameter offsetX to allow enough room for at least one column of frames."},
      {"offset y past the last row", true, 32, 32, 0, 0, 0, 300,
       "mqExternalError: Expected parameter offsetY to allow enough room for at least one row of frames."},
      {"spacing x", true, 32, 32, 1, 0, 0, 0,
       "mqInternalError: Currently SpriteMap does not support spacing between the SpriteFrames."},
      {"spacing y", true, 32, 32, 0, 2, 0, 0,
       "mqInternalError: Currently SpriteMap does not support spacing between the SpriteFrames."},
  };
  for (const BrokenGridCase& test : cases) {
    mErrors.Clear();
    const TextureHandle texture = test.validTexture ? mTexture : InvalidTextureHandle();
    const SpriteMap map(texture, test.frameWidth, test.frameHeight, test.spacingX, test.spacingY, test.offsetX,
                        test.offsetY);
    // Construction must raise exactly this one report, not one per failed check.
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.reported}) << test.name;

    // Cleared so the lookups and draw below are checked apart from the constructor's report.
    mErrors.Clear();
    EXPECT_EQ(map.GetIndexCount(), 0u) << test.name;
    EXPECT_EQ(map.GetColumnCount(), 0u) << test.name;
    EXPECT_EQ(map.GetRowCount(), 0u) << test.name;
    EXPECT_EQ(map.GetSpriteFrame(0).texture, InvalidTextureHandle()) << test.name;
    EXPECT_EQ(map.GetSpriteFrame(0, 0).texture, InvalidTextureHandle()) << test.name;
    const std::uint16_t tiles[2] = {0, 1};
    // Two tiles laid 2 wide and 1 tall at the origin; a broken map must leave the pixel black and
    // still raise a report.
    DrawFrame([&] { map.RenderTiles(tiles, 2, 1, Vector2(0.0f, 0.0f)); });
    EXPECT_EQ(Pixel(0, 0), kBlack) << test.name;
    EXPECT_FALSE(mErrors.Messages().empty()) << test.name;
  }
}

// A custom 8 x 4 texture gives a grid of 2 columns and 1 row, so only indexes 0 and 1 are frames.
TEST_F(SpriteMapTest, DrawsBlocksOfTilesAndLeavesCellsPastTheLastFrameEmpty)
{
  // Two 4 x 4 frames: red, then green.
  std::vector<std::uint32_t> pixels(8 * 4);
  for (std::size_t index = 0; index < pixels.size(); ++index) {
    pixels[index] = index % 8 < 4 ? 0xFFFF0000 : 0xFF00FF00;
  }
  const TextureHandle texture = theTextureManager.CreateTextureFromPixels(pixels.data(), 8, 4);
  const SpriteMap map(texture, 4, 4, 0, 0, 0, 0);
  // Laid 3 wide and 2 tall, row 0 is 0, 65535, 1 and row 1 is 2, 1, 0. Both 65535 and 2 are past
  // the last frame.
  const std::uint16_t tiles[6] = {0, 65535, 1, 2, 1, 0};
  DrawFrame([&] { map.RenderTiles(tiles, 3, 2, Vector2(10.0f, 20.0f)); });

  // Each cell is 4 pixels, so cell (c, r) starts at (10 + 4c, 20 + 4r). (14, 20) is the 65535 cell
  // and (10, 24) the index-2 cell, both black. (18, 27) is index 0, red. (22, 20) lies beyond the
  // block's third column.
  const std::vector<std::pair<std::pair<int, int>, Rgba>> expected = {
      {{10, 20}, kRed},   {{13, 23}, kRed},   {{14, 20}, kBlack}, {{17, 23}, kBlack}, {{18, 20}, kGreen},
      {{21, 23}, kGreen}, {{10, 24}, kBlack}, {{14, 24}, kGreen}, {{18, 27}, kRed},   {{22, 20}, kBlack},
  };
  for (const auto& [place, color] : expected) {
    EXPECT_EQ(Pixel(place.first, place.second), color) << place.first << ", " << place.second;
  }
  // Cells past the last frame are left empty without any report.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  // This texture is not the fixture's, so the test destroys it itself.
  theTextureManager.DestroyTexture(texture);
}

}  // namespace
