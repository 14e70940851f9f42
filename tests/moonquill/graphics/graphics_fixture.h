#ifndef TESTS_MOONQUILL_GRAPHICS_GRAPHICS_FIXTURE_H
#define TESTS_MOONQUILL_GRAPHICS_GRAPHICS_FIXTURE_H

// The 2D pass fixture plus what the graphics layer needs around it: a
// fresh working folder, the texture manager's blank texture made as the
// game application does when its context appears (and its textures let go
// as it does when the context goes), and the whole context loss and
// re-creation sequence.

#include "pass_2d_fixture.h"
#include "test_images.h"

#include "moonquill/graphics/polygon_shape.h"
#include "moonquill/graphics/render_target.h"
#include "moonquill/graphics/texture_manager.h"

#include "support/temporary_directory.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// Colours of the tests' image files. (200, 100, 50) at alpha 128 becomes
// 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2, 50 x 128 / 255 = 25.1,
// truncated, both in the texture manager and through the 2D pass.
constexpr Rgba kHalfOrange = {200, 100, 50, 128};
constexpr Rgba kHalfOrangePremultiplied = {100, 50, 25, 128};
constexpr Rgba kOpaqueTeal = {10, 120, 130, 255};

template<typename ContextFixture>
class GraphicsFixture : public Pass2DFixture<ContextFixture>
{
protected:
  GraphicsFixture() { ContextFixture::PrimeOnDesktopContext(); }

  void SetUp() override
  {
    Pass2DFixture<ContextFixture>::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    Moonquill::Graphics::theTextureManager.ReloadAllTextures();
  }

  // The context goes with the case: as in the game application, render
  // targets and textures let go of their GL objects and keep their handles,
  // which the next case's context brings back. Otherwise they would keep
  // names of a context that no longer exists.
  void TearDown() override
  {
    Moonquill::Graphics::UnloadAllRenderTargets();
    Moonquill::Graphics::theTextureManager.UnloadAllTextures();
    Pass2DFixture<ContextFixture>::TearDown();
  }

  // What the game application does when its context is lost and made
  // again, around a brand-new context.
  void RecreateContext()
  {
    Moonquill::Graphics::UnloadAllRenderTargets();
    Moonquill::Graphics::theTextureManager.UnloadAllTextures();
    CleanupBasicRenderer();
    ContextFixture::RecreateContext();
    InitializeBasicRenderer();
    Moonquill::Graphics::theTextureManager.ReloadAllTextures();
    Moonquill::Graphics::ReloadAllRenderTargets();
  }

  // Clears the frame and draws inside one 2D pass.
  static void DrawFrame(const std::function<void()>& draw)
  {
    Pass2DFixture<ContextFixture>::Clear();
    Begin2D();
    draw();
    End2D();
  }

  // Draws the whole texture 1:1 with its top-left corner at (x, y), as a
  // sprite of it would.
  static void DrawTexture(Moonquill::Graphics::TextureHandle texture, float x, float y)
  {
    using Moonquill::Graphics::theTextureManager;
    theTextureManager.BindTexture(texture);
    const float width = theTextureManager.GetTextureWidth(texture);
    const float height = theTextureManager.GetTextureHeight(texture);
    RenderQuad(Vector2(x, y), Vector2(x + width, y + height), 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
  }

  // Textures of every origin draw pixels worked out by hand, and the same
  // under the same handles in a new context; held handles keep their slots.
  void ExpectEveryTextureToDrawTheSameInANewContext()
  {
    using namespace Moonquill::Graphics;
    WriteFile("file.png", TestImages::Png(2, 1, {kHalfOrange, kOpaqueTeal}));
    const std::string encoded = TestImages::Png(1, 2, {kOpaqueTeal, kHalfOrange});
    const std::uint32_t words[3] = {0xFF00FF00, 0x80FF0000, 0xFF0000FF};

    const TextureHandle fromFile = theTextureManager.CreateTextureFromFile("file.png");
    const TextureHandle fromMemory = theTextureManager.CreateTextureFromFileInMemory(encoded.data(), encoded.size());
    const TextureHandle fromPixels = theTextureManager.CreateTextureFromPixels(words, 3, 1);
    const TextureHandle blank = theTextureManager.CreateBlankTexture(2, 2);
    const TextureHandle blankShared = kBlankTexture;

    // Known pixels and the place each texture is drawn.
    const std::vector<std::pair<Rgba, std::pair<int, int>>> expected = {
        {kHalfOrangePremultiplied, {0, 0}}, {kOpaqueTeal, {1, 0}},
        {kOpaqueTeal, {10, 0}}, {kHalfOrangePremultiplied, {10, 1}},
        {kGreen, {20, 0}}, {{128, 0, 0, 128}, {21, 0}}, {kBlue, {22, 0}},
        {kWhite, {30, 1}}, {kWhite, {40, 15}}, {kBlack, {56, 0}}, {kBlack, {32, 0}},
    };
    const auto drawAll = [&] {
      DrawTexture(fromFile, 0, 0);
      DrawTexture(fromMemory, 10, 0);
      DrawTexture(fromPixels, 20, 0);
      DrawTexture(blank, 30, 0);
      DrawTexture(blankShared, 40, 0);
    };
    for (int context = 0; context < 2; ++context) {
      DrawFrame(drawAll);
      for (const auto& [color, place] : expected) {
        EXPECT_EQ(this->Pixel(place.first, place.second), color)
            << "context " << context << ", pixel " << place.first << ", " << place.second;
      }
      if (context == 0) {
        RecreateContext();
      }
    }
    EXPECT_EQ(kBlankTexture, blankShared);
    EXPECT_TRUE(this->mErrors.Messages().empty()) << this->mErrors.Messages().front();

    const TextureHandle later = theTextureManager.CreateBlankTexture(1, 1);
    for (const TextureHandle held : {fromFile, fromMemory, fromPixels, blank, blankShared}) {
      EXPECT_NE(later, held);
    }
    for (const TextureHandle taken : {fromFile, fromMemory, fromPixels, blank, later}) {
      theTextureManager.DestroyTexture(taken);
    }
  }

  // Draws half-transparent orange over the left half of a cleared target
  // and finishes the picture. The 2D pass maps the screen's size onto the
  // target, so the quad covers the left half of the screen.
  static void DrawHalfOrange(Moonquill::Graphics::RenderTarget& target)
  {
    target.BindRenderTarget();
    DrawFrame([&] {
      Moonquill::Graphics::theTextureManager.BindTexture(Moonquill::Graphics::kBlankTexture);
      RenderQuad(Vector2(0, 0), Vector2(ContextFixture::kWidth / 2.0f, ContextFixture::kHeight), 0x803264C8, 0, 0, 1,
                 1);
    });
    target.UnbindRenderTarget();
  }

  // The target's picture drawn 1:1 at the screen's top-left corner.
  Rgba DrawnPixel(const Moonquill::Graphics::RenderTarget& target, int x, int y)
  {
    DrawFrame([&] { DrawTexture(target.GetTextureHandle(), 0.0f, 0.0f); });
    return this->Pixel(x, y);
  }

  // A target's picture, kept exactly as the 2D pass drew it, draws the same
  // in a new context, and the target still takes drawing there.
  void ExpectRenderTargetToKeepItsPictureInANewContext()
  {
    Moonquill::Graphics::RenderTarget target(8, 4);
    DrawHalfOrange(target);
    EXPECT_EQ(DrawnPixel(target, 1, 1), kHalfOrangePremultiplied);
    EXPECT_EQ(DrawnPixel(target, 5, 1), kBlack);
    RecreateContext();

    EXPECT_NE(target.GetTextureHandle(), Moonquill::Graphics::InvalidTextureHandle());
    EXPECT_TRUE(target.IsTextureReady());
    EXPECT_EQ(DrawnPixel(target, 1, 1), kHalfOrangePremultiplied);
    EXPECT_EQ(DrawnPixel(target, 5, 1), kBlack);

    target.BindRenderTarget();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    target.UnbindRenderTarget();
    EXPECT_TRUE(this->mErrors.Messages().empty()) << this->mErrors.Messages().front();
  }

  // A red box of 4 x 4 at (8, 8) covers pixels 8 to 11 both ways.
  void ExpectABoxToCoverItsRectangle()
  {
    Moonquill::Graphics::BoxShape box(4.0f, 4.0f, Moonquill::Graphics::Color(0xFFFF0000u), Vector2(8.0f, 8.0f));
    DrawFrame([&] { box.Render(); });
    EXPECT_EQ(this->Pixel(8, 8), kRed);
    EXPECT_EQ(this->Pixel(11, 11), kRed);
    EXPECT_EQ(this->Pixel(12, 12), kBlack);
    EXPECT_EQ(this->Pixel(7, 7), kBlack);
    EXPECT_TRUE(this->mErrors.Messages().empty());
  }

  TemporaryDirectory mFolder;
};


}  // namespace TestSupport

#endif
