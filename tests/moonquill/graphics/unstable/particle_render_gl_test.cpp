// The particle manager drawing particles of two textures, read back from
// the screen: where they land, their tints, a faded alpha, and the same
// pixels as one quad per particle under any current transform.

#include "particle_fixture.h"

#include "moonquill/graphics/unstable/particle_manager.h"

#include <algorithm>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace Moonquill::Graphics::Unstable;
using namespace TestSupport;
using mqImplementation::Particle;

class ParticleRenderTest : public ParticleFixture
{
protected:
  void SetUp() override
  {
    ParticleFixture::SetUp();
    WriteFile("other.png", TestImages::Png(2, 2, {kBlue, kBlue, kBlue, kBlue}));
    mSheetImage = theTextureManager.CreateTextureFromFile(Path("sheet.png"));
    mBlueImage = theTextureManager.CreateTextureFromFile(Path("other.png"));
  }

  static Particle At(const SpriteFrame& frame, float x, float y, float scale, std::uint32_t argb)
  {
    Particle particle;
    particle.mFrame = frame;
    particle.mPosition = Vector2(x, y);
    particle.mScale = scale;
    particle.mColor = Color(argb);
    particle.mFadeOutTime = 0;
    return particle;
  }

  TextureHandle mSheetImage = InvalidTextureHandle();
  TextureHandle mBlueImage = InvalidTextureHandle();
};

TEST_F(ParticleRenderTest, DrawsEachParticleCentredOnItsPositionScaledAndTinted)
{
  ParticleManager manager;
  const SpriteFrame red = SpriteFrame::CreateWith(mSheetImage, 0, 0, 4, 4);
  const SpriteFrame green = SpriteFrame::CreateWith(mSheetImage, 4, 0, 4, 4);
  const SpriteFrame blue = SpriteFrame::CreateWith(mBlueImage);
  manager.AddParticle(At(red, 10.0f, 10.0f, 1.0f, 0xFFFFFFFFu));
  manager.AddParticle(At(green, 30.0f, 10.0f, 2.0f, 0xFFFFFF00u));
  Particle fading = At(blue, 50.0f, 50.0f, 3.0f, 0xFFFFFFFFu);
  fading.mRemainingLife = 1000;
  fading.mFadeOutTime = 1000;
  manager.AddParticle(fading);

  // Half the fading particle's life goes: alpha byte 127.
  manager.Update(0.5f);
  DrawFrame([&] { manager.Render(); });

  // 4 x 4 about (10, 10): pixels 8 to 11.
  EXPECT_EQ(Pixel(8, 8), kRed);
  EXPECT_EQ(Pixel(11, 11), kRed);
  EXPECT_EQ(Pixel(7, 8), kBlack);
  EXPECT_EQ(Pixel(12, 11), kBlack);
  // 8 x 8 about (30, 10): pixels 26 to 33 and 6 to 13; green under yellow
  // (the first column samples between the frame's edge and the red texel
  // beside it).
  EXPECT_EQ(Pixel(27, 6), kGreen);
  EXPECT_EQ(Pixel(33, 13), kGreen);
  EXPECT_EQ(Pixel(25, 6), kBlack);
  EXPECT_EQ(Pixel(34, 13), kBlack);
  // 6 x 6 about (50, 50): pixels 47 to 52, blue at alpha 127, premultiplied.
  EXPECT_EQ(Pixel(47, 47), (Rgba{0, 0, 127, 127}));
  EXPECT_EQ(Pixel(52, 52), (Rgba{0, 0, 127, 127}));
  EXPECT_EQ(Pixel(46, 47), kBlack);
  EXPECT_EQ(Pixel(53, 52), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ParticleRenderTest, DrawsTheSamePixelsAsOneQuadPerParticleUnderTheCurrentTransform)
{
  ParticleManager manager;
  const SpriteFrame red = SpriteFrame::CreateWith(mSheetImage, 0, 0, 4, 4);
  const SpriteFrame whole = SpriteFrame::CreateWith(mSheetImage);
  const SpriteFrame blue = SpriteFrame::CreateWith(mBlueImage);
  std::vector<Particle> particles = {
      At(whole, 12.5f, 7.25f, 1.5f, 0xFFFFFFFFu), At(blue, 30.0f, 20.0f, 2.0f, 0x80FF8040u),
      At(red, 5.0f, 30.0f, 0.75f, 0xC0FFFFFFu),   At(whole, 20.0f, 25.0f, 1.0f, 0xFF00FFFFu),
      At(blue, 31.0f, 21.0f, 1.0f, 0xFFFFFFFFu),
  };
  for (const Particle& particle : particles) {
    manager.AddParticle(particle);
  }
  const auto transform = [] {
    Translate(3.0f, 2.0f, 0.0f);
    Scale(1.25f, 1.5f, 1.0f);
  };
  const auto readScreen = [&] {
    std::vector<Rgba> screen;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        screen.push_back(Pixel(x, y));
      }
    }
    return screen;
  };

  DrawFrame([&] {
    transform();
    manager.Render();
  });
  const std::vector<Rgba> batched = readScreen();

  // One quad per particle, texture by texture in ascending handle order.
  DrawFrame([&] {
    transform();
    for (const TextureHandle texture : {std::min(mSheetImage, mBlueImage), std::max(mSheetImage, mBlueImage)}) {
      theTextureManager.BindTexture(texture);
      for (const Particle& particle : particles) {
        if (particle.mFrame.texture != texture) {
          continue;
        }
        const Vector2 half(particle.mFrame.width / 2.0f * particle.mScale,
                           particle.mFrame.height / 2.0f * particle.mScale);
        PushMatrix();
        Translate(particle.mPosition.x, particle.mPosition.y, 0.0f);
        RenderQuad(-half, half, particle.mColor.GetColorABGR(), particle.mFrame.GetUVLeft(),
                   particle.mFrame.GetUVTop(), particle.mFrame.GetUVRight(), particle.mFrame.GetUVBottom());
        PopMatrix();
      }
    }
  });
  const std::vector<Rgba> perQuad = readScreen();

  int differing = 0;
  for (std::size_t index = 0; index < batched.size(); ++index) {
    differing += batched[index] != perQuad[index] ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_NE(batched, std::vector<Rgba>(batched.size(), kBlack)) << "something was drawn";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
