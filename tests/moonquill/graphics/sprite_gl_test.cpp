// Sprite frames cut from textures and sprites drawn from them, mirrored or
// not, on an OpenGL 3.2 core context.

#include "graphics_fixture.h"
#include "test_images.h"

#include "moonquill/graphics/sprite.h"

#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

// SetUp builds a 2 × 2 quadrant texture and an 8 × 4 white one from raw pixels; TearDown destroys
// both before the base fixture's own teardown.
class SpriteTest : public GraphicsFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture<GLContextFixture>::SetUp();
    // Red, green in the first row; blue, white in the second.
    const std::uint32_t quadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // The handles are kept in members so TearDown destroys the textures even when a case stops
    // early on an ASSERT.
    mQuadrants = theTextureManager.CreateTextureFromPixels(quadrants, 2, 2);
    const std::vector<std::uint32_t> wide(8 * 4, 0xFFFFFFFF);
    // The 8 × 4 size makes frame UVs come out as quarters and halves.
    mWide = theTextureManager.CreateTextureFromPixels(wide.data(), 8, 4);
  }

  void TearDown() override
  {
    theTextureManager.DestroyTexture(mQuadrants);
    theTextureManager.DestroyTexture(mWide);
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  // The four pixels of a 1:1 sprite of the quadrant texture at (10, 10):
  // top-left, top-right, bottom-left, bottom-right.
  std::vector<Rgba> DrawnQuadrants(Sprite& sprite)
  {
    // A 1:1 sprite of the 2 × 2 texture at (10, 10) covers pixels 10 and 11 on both axes.
    sprite.SetPosition(10, 10);
    DrawFrame([&] { sprite.Render(); });
    return {Pixel(10, 10), Pixel(11, 10), Pixel(10, 11), Pixel(11, 11)};
  }

  TextureHandle mQuadrants = InvalidTextureHandle();
  TextureHandle mWide = InvalidTextureHandle();
};

// The requested rectangle, the expected frame rectangle, and the message expected, or nullptr when
// the frame is accepted.
struct FrameCase
{
  PixelSpace x, y, width, height;
  float expectedX, expectedY, expectedWidth, expectedHeight;
  const char* reported;  // nullptr: accepted
};

TEST_F(SpriteTest, CutsFramesThatFitTheTextureAndReportsTheRest)
{
  // A zero width or height takes the whole texture side, so (0, 0, 0, 0) gives 8 × 4; x 1 then
  // needs 1 + 8 > 8 and is refused. 4 + 4 = 8 and 2 + 2 = 4 just fit. Every refused frame falls
  // back to 0, 0, 64, 64.
  const FrameCase cases[] = {
      {0, 0, 0, 0, 0, 0, 8, 4, nullptr},
      {2, 1, 4, 2, 2, 1, 4, 2, nullptr},
      {4, 2, 4, 2, 4, 2, 4, 2, nullptr},  // flush with the right and bottom edges
      {1, 0, 0, 0, 0, 0, 64, 64, "mqExternalError: Expected frameX location to allow frame (width) to fit on texture."},
      {0, 3, 0, 2, 0, 0, 64, 64, "mqExternalError: Expected frameY location to allow frame (height) to fit on texture."},
      {0, 0, 9, 0, 0, 0, 64, 64, "mqExternalError: Expected frameWidth to be less than or equal to textureWidth"},
      {0, 0, 0, 5, 0, 0, 64, 64, "mqExternalError: Expected frameHeight to be less than or equal to textureHeight"},
  };
  for (const FrameCase& test : cases) {
    mErrors.Clear();
    const SpriteFrame frame = SpriteFrame::CreateWith(mWide, test.x, test.y, test.width, test.height);
    EXPECT_EQ(frame.x, test.expectedX);
    EXPECT_EQ(frame.y, test.expectedY);
    EXPECT_EQ(frame.width, test.expectedWidth);
    EXPECT_EQ(frame.height, test.expectedHeight);
    if (test.reported == nullptr) {
      EXPECT_TRUE(mErrors.Messages().empty()) << test.x << ", " << test.y;
      EXPECT_EQ(frame.texture, mWide);
    }
    else {
      EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.reported});
      // A refused frame carries the invalid handle, not the texture it was cut from.
      EXPECT_EQ(frame.texture, InvalidTextureHandle());
    }
  }

  // UVs divide the pixel edges by the texture size: left 2 / 8 = 0.25, top 1 / 4 = 0.25, right (2
  // + 4) / 8 = 0.75, bottom (1 + 2) / 4 = 0.75; the pixel edges are 6 and 3.
  const SpriteFrame frame = SpriteFrame::CreateWith(mWide, 2, 1, 4, 2);
  EXPECT_FLOAT_EQ(frame.GetUVLeft(), 0.25f);
  EXPECT_FLOAT_EQ(frame.GetUVTop(), 0.25f);
  EXPECT_FLOAT_EQ(frame.GetUVRight(), 0.75f);
  EXPECT_FLOAT_EQ(frame.GetUVBottom(), 0.75f);
  EXPECT_EQ(frame.GetPixelRight(), 6);
  EXPECT_EQ(frame.GetPixelBottom(), 3);
}

TEST_F(SpriteTest, GivesAPlaceholderForTheInvalidHandleAndReportsOnlyWhenCutting)
{
  // An invalid handle alone gives a silent 64 × 64 placeholder spanning the full UV range; only
  // cutting a rectangle from it is reported.
  const SpriteFrame placeholder = SpriteFrame::CreateWith(InvalidTextureHandle());
  EXPECT_EQ(placeholder.width, 64.0f);
  EXPECT_EQ(placeholder.height, 64.0f);
  EXPECT_EQ(placeholder.GetUVRight(), 1.0f);
  EXPECT_TRUE(mErrors.Messages().empty());
  SpriteFrame::CreateWith(InvalidTextureHandle(), 0, 0, 1, 1);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Expected texture handle to be valid when creating SpriteFrame."});
}

TEST_F(SpriteTest, DrawsTheFrameMirroredWithinTheSameRectangle)
{
  // Zero width and height take the whole 2 × 2 texture.
  Sprite sprite(mQuadrants, 0, 0, 0, 0);
  EXPECT_EQ(DrawnQuadrants(sprite), (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite}));
  // A horizontal flip swaps the columns, a vertical flip swaps the rows, and both together swap
  // the diagonals; the sprite still covers only pixels 10–11.
  sprite.SetFlippedHorizontally(true);
  EXPECT_EQ(DrawnQuadrants(sprite), (std::vector<Rgba>{kGreen, kRed, kWhite, kBlue}));
  sprite.SetFlippedHorizontally(false);
  sprite.SetFlippedVertically(true);
  EXPECT_EQ(DrawnQuadrants(sprite), (std::vector<Rgba>{kBlue, kWhite, kRed, kGreen}));
  sprite.SetFlippedHorizontally(true);
  EXPECT_EQ(DrawnQuadrants(sprite), (std::vector<Rgba>{kWhite, kBlue, kGreen, kRed}));
  EXPECT_EQ(Pixel(12, 10), kBlack);
  EXPECT_EQ(Pixel(10, 12), kBlack);

  // A copy draws the same, flips included.
  Sprite copy(sprite);
  // The copy keeps both flips.
  EXPECT_EQ(DrawnQuadrants(copy), (std::vector<Rgba>{kWhite, kBlue, kGreen, kRed}));
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(SpriteTest, DrawsOnlyItsFrameTintedByItsColour)
{
  // The frame is column 1 of the quadrants, two rows high: green above white.
  Sprite sprite(mQuadrants, 1, 0, 1, 2);
  EXPECT_EQ(sprite.GetPixelWidth(), 1);
  sprite.SetColor(Color(0xFF00FFFFu));
  sprite.SetPosition(10, 10);
  DrawFrame([&] { sprite.Render(); });
  // Green stays green under cyan; white becomes cyan.
  EXPECT_EQ(Pixel(10, 10), kGreen);
  EXPECT_EQ(Pixel(10, 11), (Rgba{0, 255, 255, 255}));
  // The frame is one pixel wide, so column 11 stays black.
  EXPECT_EQ(Pixel(11, 10), kBlack);
}

TEST_F(SpriteTest, KeepsItsFrameOnItsOwnTexture)
{
  Sprite sprite(mQuadrants, 0, 0, 1, 1);
  sprite.SetFlippedVertically(true);
  // A new frame on the same texture is accepted, and the flip flags are kept.
  sprite.SetSpriteFrame(SpriteFrame::CreateWith(mQuadrants, 1, 1, 1, 1));
  EXPECT_EQ(sprite.GetSpriteFrame().x, 1.0f);
  EXPECT_TRUE(sprite.IsFlippedVertically());
  // A frame on another texture is refused with an mqError, and the old frame stays in place.
  sprite.SetSpriteFrame(SpriteFrame::CreateWith(mWide));
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqError: Expected the new sprite frame to have the same texture handle."});
  EXPECT_EQ(sprite.GetSpriteFrame().texture, mQuadrants);
}

TEST_F(SpriteTest, LoadsItsImageFileOnceAndReportsAMissingOneOnce)
{
  // Two sprites from one 2 × 1 PNG share a single texture that is counted twice.
  WriteFile("logo.png", TestImages::Png(2, 1, {kRed, kGreen}));
  Sprite first("logo.png", 0, 0, 0, 0);
  Sprite second("logo.png", 1, 0, 1, 1);
  EXPECT_EQ(first.GetSpriteFrame().texture, second.GetSpriteFrame().texture);
  EXPECT_EQ(first.GetPixelWidth(), 2);
  EXPECT_EQ(mqImplementation::GetTextureData(first.GetSpriteFrame().texture).mReferenceCount, 2u);

  // A missing file is reported once and falls back to the 64-pixel-wide placeholder.
  Sprite missing("missing.png", 0, 0, 0, 0);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Texture \"missing.png\" could not be loaded from file."});
  EXPECT_EQ(missing.GetSpriteFrame().texture, InvalidTextureHandle());
  EXPECT_EQ(missing.GetPixelWidth(), 64);

  // The sprites' references stay with the texture manager; the case gives
  // them back.
  theTextureManager.DestroyTexture(first.GetSpriteFrame().texture);
  theTextureManager.DestroyTexture(second.GetSpriteFrame().texture);
}

TEST_F(SpriteTest, AsksForTheSizeAgainWhenASlotHoldsAnotherImage)
{
  // Destroying the 32 × 16 texture and then creating a 4 × 2 one hands back the same handle, so
  // the frame must read the new size rather than the old one.
  const TextureHandle big = theTextureManager.CreateBlankTexture(32, 16);
  EXPECT_EQ(SpriteFrame::CreateWith(big).width, 32.0f);
  theTextureManager.DestroyTexture(big);
  const TextureHandle small = theTextureManager.CreateBlankTexture(4, 2);
  ASSERT_EQ(small, big);
  const SpriteFrame frame = SpriteFrame::CreateWith(small);
  EXPECT_EQ(frame.width, 4.0f);
  EXPECT_EQ(frame.height, 2.0f);
  EXPECT_EQ(frame.GetUVRight(), 1.0f);
  theTextureManager.DestroyTexture(small);
}

}  // namespace
