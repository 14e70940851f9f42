// Render targets on an OpenGL 3.2 core context: drawing into them, the
// picture they keep, and their return in a new context.

#include "graphics_fixture.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

// RenderTargetTest runs every case on a desktop core context; the cases read mErrors, kWidth,
// kHeight and the drawing helpers unqualified, from the fixture base or the TestSupport namespace.
class RenderTargetTest : public GraphicsFixture<GLContextFixture>
{
protected:
  // Reads the current GL viewport as x, y, width and height, so a case can see what the last bind
  // or unbind left in place.
  static std::array<GLint, 4> Viewport()
  {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
  }

  // The bytes stored at level 0 of the target's texture.
  static std::vector<Rgba> StoredPixels(const RenderTarget& target)
  {
    // One Rgba per texel, row by row; the product is taken in std::size_t, so an 8 × 4 target
    // gives 32 entries.
    std::vector<Rgba> pixels(static_cast<std::size_t>(target.GetWidth()) * target.GetHeight());
    // Binding looks the handle up as a GL texture id and replaces whatever 2D texture was bound
    // before.
    glBindTexture(GL_TEXTURE_2D, mqImplementation::TextureHandleToID(target.GetTextureHandle()));
    // Alignment 1 packs rows with no padding, so the returned data fills the vector exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glGetTexImage is a desktop call, so this helper only works on the core context these cases
    // use.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
};

TEST_F(RenderTargetTest, BindsAViewportOfItsSizeAndRestoresTheScreens)
{
  // 256 / 128 gives an aspect ratio of 2.
  RenderTarget target(256, 128);
  EXPECT_FLOAT_EQ(target.GetAspectRatio(), 2.0f);
  // A new target is not ready until it has been bound and unbound once.
  EXPECT_FALSE(target.IsTextureReady());
  target.BindRenderTarget();
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 256, 128}));
  target.UnbindRenderTarget();
  // Unbinding leaves the viewport at the fixture's screen size.
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, kWidth, kHeight}));
  EXPECT_TRUE(target.IsTextureReady());
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(RenderTargetTest, KeepsThePictureAsDrawnWithoutPremultiplyingAgain)
{
  // After drawing, the left four columns of the 8 × 4 target hold the premultiplied colour and the
  // right four stay black.
  RenderTarget target(8, 4);
  DrawHalfOrange(target);
  const std::vector<Rgba> stored = StoredPixels(target);
  EXPECT_EQ(stored[0], kHalfOrangePremultiplied);
  // Index 3 × 8 + 3 = 27 is column 3 of the last row, the rightmost covered texel; 28 is the first
  // uncovered one.
  EXPECT_EQ(stored[3 * 8 + 3], kHalfOrangePremultiplied);
  EXPECT_EQ(stored[3 * 8 + 4], kBlack);
  // Drawing the target back to the screen gives the same value, so it is not multiplied by alpha a
  // second time.
  EXPECT_EQ(DrawnPixel(target, 1, 1), kHalfOrangePremultiplied);
  EXPECT_EQ(DrawnPixel(target, 5, 1), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(RenderTargetTest, RefusesASideAtTheLargestRenderbufferSize)
{
  GLint largest = 0;
  // The limit is queried at run time; a side equal to it is already refused, so the largest
  // accepted side is one less.
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  const PixelSpace side = static_cast<PixelSpace>(largest);
  {
    // Each refused target lives in its own block, so it is destroyed before mErrors is cleared.
    RenderTarget wide(side, 1);
    EXPECT_EQ(mErrors.Messages(),
              std::vector<std::string>{"mqExternalError: Expected width to be less than max render buffer size."});
    EXPECT_EQ(wide.GetTextureHandle(), InvalidTextureHandle());
  }
  mErrors.Clear();
  {
    RenderTarget tall(1, side);
    EXPECT_EQ(mErrors.Messages(),
              std::vector<std::string>{"mqExternalError: Expected height to be less than max render buffer size."});
    // Binding and unbinding a refused target must not mark it ready.
    tall.BindRenderTarget();
    tall.UnbindRenderTarget();
    EXPECT_FALSE(tall.IsTextureReady());
  }
  mErrors.Clear();
  RenderTarget accepted(static_cast<PixelSpace>(side - 1), 1);
  EXPECT_NE(accepted.GetTextureHandle(), InvalidTextureHandle());
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(RenderTargetTest, ReportsAZeroSizeAndDrawsNothingInto)
{
  // A zero width is reported, and binding and unbinding afterwards leave the screen viewport and
  // no ready texture.
  RenderTarget empty(0, 4);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"mqExternalError: The textureWidth must be greater than 0."});
  empty.BindRenderTarget();
  empty.UnbindRenderTarget();
  EXPECT_FALSE(empty.IsTextureReady());
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, kWidth, kHeight}));
}

TEST_F(RenderTargetTest, BringsItsPictureBackInANewContext)
{
  ExpectRenderTargetToKeepItsPictureInANewContext();
}

TEST_F(RenderTargetTest, WithoutAKeptPictureComesBackWhiteAndNotReady)
{
  // Both targets lose their picture: one drew but stopped keeping pixel data, the other was never
  // bound at all.
  RenderTarget discarding(4, 4);
  DrawHalfOrange(discarding);
  discarding.SetKeepPixelData(false);
  RenderTarget neverFinished(4, 4);
  // After the context is rebuilt, both come back as 4 × 4 = 16 white texels and not ready.
  RecreateContext();

  for (const RenderTarget* target : {&discarding, &neverFinished}) {
    EXPECT_FALSE(target->IsTextureReady());
    EXPECT_EQ(StoredPixels(*target), std::vector<Rgba>(16, kWhite));
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
}

TEST_F(RenderTargetTest, UnloadingReleasesTheTextureAndDestroyingUnregisters)
{
  // Held by a unique_ptr so the case can destroy it partway through with reset.
  auto first = std::make_unique<RenderTarget>(4, 4);
  const TextureHandle texture = first->GetTextureHandle();
  // Unloading invalidates the target's handle and drops the old texture's reference count to 0.
  UnloadAllRenderTargets();
  EXPECT_EQ(first->GetTextureHandle(), InvalidTextureHandle());
  EXPECT_EQ(mqImplementation::GetTextureData(texture).mReferenceCount, 0u);
  ReloadAllRenderTargets();
  EXPECT_NE(first->GetTextureHandle(), InvalidTextureHandle());

  // A destroyed target is no longer walked by the hooks.
  first.reset();
  // Once first is gone, the unload and reload cycle below must rebuild only this target.
  RenderTarget second(2, 2);
  UnloadAllRenderTargets();
  ReloadAllRenderTargets();
  // 16 × 16 × 4 + 2 × 2 × 4 = 1024 + 16 = 1040 bytes; if the destroyed 4 × 4 target were still
  // reloaded, its 64 bytes would be added.
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), 16u * 16 * 4 + 2 * 2 * 4);
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
