// The two logos load through the texture manager on a real GL context at
// the size the scenes show them at, with an alpha channel for their fades.

#include "game_data_files.h"

#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/texture_manager.h"

#include "support/gl_context_fixture.h"
#include "support/recording_error_handler.h"

#include <stb_image.h>

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Graphics;

class GameImagesTest : public TestSupport::GLContextFixture
{
protected:
  void SetUp() override
  {
    GLContextFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    mqImplementation::Renderer::InitializeBasicRenderer();
    theTextureManager.ReloadAllTextures();
  }

  void TearDown() override
  {
    theTextureManager.UnloadAllTextures();
    if (mqiRendererInitialized) {
      mqImplementation::Renderer::CleanupBasicRenderer();
    }
    GLContextFixture::TearDown();
  }

  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(GameImagesTest, BothLogosLoadAtTheirSizeWithAlpha)
{
  struct Logo
  {
    const char* file;
    int width;
    int height;
  };
  // The studio logo is shown at half size, so 256 x 256 on screen.
  for (const Logo& logo : {Logo{"data/copperleaf_logo_512.png", 512, 512}, Logo{"data/dhw_title_logo.png", 1024, 256}}) {
    SCOPED_TRACE(logo.file);
    const std::string path = GameDataFiles::RepositoryPath(logo.file);
    const TextureHandle texture = theTextureManager.CreateTextureFromFile(path);
    ASSERT_NE(texture, InvalidTextureHandle()) << mErrors.AllMessages();
    EXPECT_EQ(theTextureManager.GetTextureWidth(texture), logo.width);
    EXPECT_EQ(theTextureManager.GetTextureHeight(texture), logo.height);
    theTextureManager.DestroyTexture(texture);

    int width = 0, height = 0, channels = 0;
    ASSERT_EQ(stbi_info(path.c_str(), &width, &height, &channels), 1);
    EXPECT_EQ(channels, 4) << "RGBA";
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
