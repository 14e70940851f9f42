// Textures and shapes on the legacy fixed-function context, where render
// targets are not available.

#include "graphics_fixture.h"

#include "moonquill/graphics/polygon_shape.h"

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

using GraphicsLegacyTest = GraphicsFixture<LegacyContextFixture>;

TEST_F(GraphicsLegacyTest, EveryTextureDrawsTheSameInANewContext)
{
  ExpectEveryTextureToDrawTheSameInANewContext();
}

TEST_F(GraphicsLegacyTest, ReportsThatRenderTargetsAreNotAvailable)
{
  RenderTarget target(8, 8);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqInternalError: RenderTarget not supported or implemented in Legacy OpenGL."});
  EXPECT_EQ(target.GetTextureHandle(), InvalidTextureHandle());
}

TEST_F(GraphicsLegacyTest, DrawsABox)
{
  BoxShape box(4.0f, 4.0f, Color(0xFFFF0000u), Moonquill::Math::Vector2(8.0f, 8.0f));
  DrawFrame([&] { box.Render(); });
  EXPECT_EQ(Pixel(8, 8), kRed);
  EXPECT_EQ(Pixel(11, 11), kRed);
  EXPECT_EQ(Pixel(12, 12), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
