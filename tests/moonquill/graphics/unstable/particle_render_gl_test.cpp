// The particle manager drawing particles of two textures, read back from
// the screen: where they land, their tints, a faded alpha, and the same
// pixels as one quad per particle under any current transform.

#include "particle_fixture.h"

#include "moonquill/graphics/unstable/particle_manager.h"

namespace {

using namespace Moonquill::Graphics;
using namespace Moonquill::Graphics::Unstable;
using namespace TestSupport;

using ParticleRenderTest = ParticleFixture<GLContextFixture>;

TEST_F(ParticleRenderTest, DrawsEachParticleCentredOnItsPositionScaledAndTinted)
{
  const TextureHandle sheetImage = theTextureManager.CreateTextureFromFile(Path("sheet.png"));
  const TextureHandle blueImage = theTextureManager.CreateTextureFromFile(Path("other.png"));
  ParticleManager manager;
  manager.AddParticle(At(SpriteFrame::CreateWith(sheetImage, 0, 0, 4, 4), 10.0f, 10.0f, 1.0f, 0xFFFFFFFFu));
  manager.AddParticle(At(SpriteFrame::CreateWith(sheetImage, 4, 0, 4, 4), 30.0f, 10.0f, 2.0f, 0xFFFFFF00u));
  Particle fading = At(SpriteFrame::CreateWith(blueImage), 50.0f, 50.0f, 3.0f, 0xFFFFFFFFu);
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
  theTextureManager.DestroyTexture(sheetImage);
  theTextureManager.DestroyTexture(blueImage);
}

TEST_F(ParticleRenderTest, DrawsTheSamePixelsAsOneQuadPerParticleUnderTheCurrentTransform)
{
  ExpectTheSamePixelsAsOneQuadPerParticle();
}

}  // namespace
