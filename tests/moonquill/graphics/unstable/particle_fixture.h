#ifndef TESTS_MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_FIXTURE_H
#define TESTS_MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_FIXTURE_H

// The graphics fixture plus what particle sheets need: a log file in the
// case's folder (warnings and the errors of hot reloads are only logged),
// an 8 x 4 image "sheet.png" (left half red, right half green) and sheet
// files that use it, a 2 x 2 blue image "other.png", named by absolute path so that no two cases of one
// process share a file name in a manager's watch list or texture cache.
//
// What a case leaves in the process-wide state is put back: the log is
// closed, the global manager's particles are aged away, the global
// acceleration is zero again, and the textures of the case's sheets are let
// go (sheets keep theirs for the life of the program, and the next case's
// context could not decode them again from a folder that is gone).

#include "../graphics_fixture.h"

#include "moonquill/core/log.h"
#include "moonquill/graphics/unstable/particle_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

template<typename ContextFixture>
class ParticleFixture : public GraphicsFixture<ContextFixture>
{
protected:
  using Particle = mqImplementation::Particle;

  void SetUp() override
  {
    GraphicsFixture<ContextFixture>::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    Moonquill::Core::OpenLog("log.txt", false);
    std::vector<Rgba> texels;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 8; ++column) {
        texels.push_back(column < 4 ? kRed : kGreen);
      }
    }
    WriteFile("sheet.png", TestImages::Png(8, 4, texels));
    WriteFile("other.png", TestImages::Png(2, 2, {kBlue, kBlue, kBlue, kBlue}));
  }

  void TearDown() override
  {
    Moonquill::Core::CloseLog();
    using Moonquill::Graphics::Unstable::theParticleManager;
    theParticleManager.Update(1000.0f);
    theParticleManager.SetGlobalAcceleration(Moonquill::Math::Vector2(0.0f, 0.0f));
    for (const char* image : {"sheet.png", "other.png"}) {
      ReleaseTexture(Path(image));
    }
    GraphicsFixture<ContextFixture>::TearDown();
  }

  // The file's absolute path in the case's folder.
  std::string Path(const std::string& file) const { return this->mFolder.Path() + "/" + file; }

  // A sheet text on "sheet.png" with the given members after "texture".
  std::string Sheet(const std::string& members) const
  {
    return "{ \"texture\": \"" + Path("sheet.png") + "\"" + (members.empty() ? "" : ", ") + members + " }";
  }

  // Writes text to file in the case's folder; returns its absolute path.
  std::string WriteSheet(const std::string& file, const std::string& text) const
  {
    WriteFile(file, text);
    return Path(file);
  }

  // Writes text to the file and moves its time a second on, as an editor's
  // save does a moment later.
  static void Rewrite(const std::string& path, const std::string& text)
  {
    const auto before = std::filesystem::last_write_time(path);
    WriteFile(path, text);
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  }

  static std::string LogText() { return ReadFile("log.txt"); }

  // Drops every reference to the texture of image, if it is loaded.
  static void ReleaseTexture(const std::string& image)
  {
    using Moonquill::Graphics::theTextureManager;
    if (!std::filesystem::exists(image)) {
      return;
    }
    const Moonquill::Graphics::TextureHandle handle = theTextureManager.CreateTextureFromFile(image);
    while (handle != Moonquill::Graphics::InvalidTextureHandle() &&
           mqImplementation::GetTextureData(handle).mReferenceCount > 0) {
      theTextureManager.DestroyTexture(handle);
    }
  }

  static Particle At(const Moonquill::Graphics::SpriteFrame& frame, float x, float y, float scale,
                     std::uint32_t argb)
  {
    Particle particle;
    particle.mFrame = frame;
    particle.mPosition = Vector2(x, y);
    particle.mScale = scale;
    particle.mColor = Moonquill::Graphics::Color(argb);
    particle.mFadeOutTime = 0;
    return particle;
  }

  // The screen, row by row from the top.
  std::vector<Rgba> Screen() const
  {
    std::vector<Rgba> screen;
    for (int y = 0; y < ContextFixture::kHeight; ++y) {
      for (int x = 0; x < ContextFixture::kWidth; ++x) {
        screen.push_back(this->Pixel(x, y));
      }
    }
    return screen;
  }

  // Particles of both images at fractional places and scales, tinted and
  // translucent, drawn by a manager under a scaling and moving transform,
  // give the very pixels of one quad per particle pushed, translated and
  // drawn with RenderQuad, texture by texture in ascending handle order.
  void ExpectTheSamePixelsAsOneQuadPerParticle()
  {
    using namespace Moonquill::Graphics;
    const TextureHandle sheetImage = theTextureManager.CreateTextureFromFile(Path("sheet.png"));
    const TextureHandle blueImage = theTextureManager.CreateTextureFromFile(Path("other.png"));
    const SpriteFrame red = SpriteFrame::CreateWith(sheetImage, 0, 0, 4, 4);
    const SpriteFrame whole = SpriteFrame::CreateWith(sheetImage);
    const SpriteFrame blue = SpriteFrame::CreateWith(blueImage);
    const std::vector<Particle> particles = {
        At(whole, 12.5f, 7.25f, 1.5f, 0xFFFFFFFFu), At(blue, 30.0f, 20.0f, 2.0f, 0x80FF8040u),
        At(red, 5.0f, 30.0f, 0.75f, 0xC0FFFFFFu),   At(whole, 20.0f, 25.0f, 1.0f, 0xFF00FFFFu),
        At(blue, 31.0f, 21.0f, 1.0f, 0xFFFFFFFFu),  At(red, 40.375f, 40.625f, 1.25f, 0xFFFFFFFFu),
    };
    Unstable::ParticleManager manager;
    for (const Particle& particle : particles) {
      manager.AddParticle(particle);
    }
    const auto transform = [] {
      Translate(3.0f, 2.0f, 0.0f);
      Scale(1.25f, 1.5f, 1.0f);
    };

    this->DrawFrame([&] {
      transform();
      manager.Render();
    });
    const std::vector<Rgba> batched = Screen();

    this->DrawFrame([&] {
      transform();
      for (const TextureHandle texture : {std::min(sheetImage, blueImage), std::max(sheetImage, blueImage)}) {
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
    const std::vector<Rgba> perQuad = Screen();

    int differing = 0;
    for (std::size_t index = 0; index < batched.size(); ++index) {
      differing += batched[index] != perQuad[index] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(batched, std::vector<Rgba>(batched.size(), kBlack)) << "something was drawn";
    EXPECT_TRUE(this->mErrors.Messages().empty()) << this->mErrors.AllMessages();
    theTextureManager.DestroyTexture(sheetImage);
    theTextureManager.DestroyTexture(blueImage);
  }

  // The number of times text occurs in the log.
  static int LogCount(const std::string& text)
  {
    const std::string log = LogText();
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
      ++count;
    }
    return count;
  }
};

}  // namespace TestSupport

#endif
