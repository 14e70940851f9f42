// Textures, render targets and shapes on an OpenGL ES 2.0 context, which
// takes no sized texture formats, no border colour, and only a sized depth
// format for renderbuffers.

#include "graphics_fixture.h"

#include "moonquill/graphics/polygon_shape.h"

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
  BoxShape box(4.0f, 4.0f, Color(0xFFFF0000u), Moonquill::Math::Vector2(8.0f, 8.0f));
  DrawFrame([&] { box.Render(); });
  EXPECT_EQ(Pixel(8, 8), kRed);
  EXPECT_EQ(Pixel(11, 11), kRed);
  EXPECT_EQ(Pixel(12, 12), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
