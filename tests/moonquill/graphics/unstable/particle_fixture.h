#ifndef TESTS_MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_FIXTURE_H
#define TESTS_MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_FIXTURE_H

// The graphics fixture plus what particle sheets need: a log file in the
// case's folder (warnings and the errors of hot reloads are only logged),
// an 8 x 4 image "sheet.png" (left half red, right half green) and sheet
// files that use it, named by absolute path so that no two cases of one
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

#include <chrono>
#include <filesystem>
#include <string>

namespace TestSupport {

class ParticleFixture : public GraphicsFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture<GLContextFixture>::SetUp();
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
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  // The file's absolute path in the case's folder.
  std::string Path(const std::string& file) const { return mFolder.Path() + "/" + file; }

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
