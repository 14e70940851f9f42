// Textures and shapes on the legacy fixed-function context, where render
// targets are not available.

#include "graphics_fixture.h"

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
  ExpectABoxToCoverItsRectangle();
}

}  // namespace
