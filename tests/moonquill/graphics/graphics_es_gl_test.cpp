// Textures, render targets and shapes on an OpenGL ES 2.0 context, which
// takes no sized texture formats, no border colour, and only a sized depth
// format for renderbuffers.

#include "graphics_fixture.h"

#include "support/fresh_process.h"

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

using GraphicsESTest = GraphicsFixture<ESContextFixture>;

TEST_F(GraphicsESTest, EveryTextureDrawsTheSameInANewContext)
{
  ExpectEveryTextureToDrawTheSameInANewContext();
}

TEST_F(GraphicsESTest, RenderTargetKeepsItsPictureInANewContext)
{
  ExpectRenderTargetToKeepItsPictureInANewContext();
}

TEST_F(GraphicsESTest, DrawsABox)
{
  ExpectABoxToCoverItsRectangle();
}

// GLEW set up on the ES context alone leaves the framebuffer entry points
// out; render targets are then reported, not called through null. GLEW
// keeps the entry points an earlier context of the process loaded, so this
// case runs in a process of its own.
using UnprimedESTest = Pass2DFixture<ESContextFixture>;

TEST_F(UnprimedESTest, ReportsRenderTargetsWithoutFramebufferFunctions)
{
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  ASSERT_EQ(glGenFramebuffers, nullptr) << "GLEW loaded the framebuffer functions on ES: nothing to check";
  theTextureManager.ReloadAllTextures();
  RenderTarget target(4, 4);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"mqInternalError: RenderTarget not supported, the OpenGL "
                                                         "framebuffer functions were not loaded."});
  EXPECT_EQ(target.GetTextureHandle(), InvalidTextureHandle());
}

}  // namespace
