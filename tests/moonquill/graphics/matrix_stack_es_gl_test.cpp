// The 2D pass on an OpenGL ES 2.0 context, where matrices cannot be
// uploaded with the transpose flag and there are no vertex array objects.

#include "pass_2d_fixture.h"

namespace {

using MatrixStackESTest = TestSupport::Pass2DFixture<TestSupport::ESContextFixture>;

TEST_F(MatrixStackESTest, DrawsAKnownQuadAndLine)
{
  ExpectKnownQuadAndLine();
}

TEST_F(MatrixStackESTest, StreamsManyCallsThroughOneBufferAndMakesItAgainInANewContext)
{
  ExpectManyCallsInOneAndTheNextContext();
}

TEST_F(MatrixStackESTest, BlendsPremultipliedColour)
{
  ExpectPremultipliedBlending();
}

TEST_F(MatrixStackESTest, TransformsPointsAsWorkedOutByHand)
{
  ExpectTransformTable();
}

TEST_F(MatrixStackESTest, TextColourMatrixTurnsAlphaCoverageIntoPremultipliedWhite)
{
  using namespace mqImplementation::Renderer;
  // ES text textures hold their coverage in alpha.
  BindTexture(1, 1, {TestSupport::Rgba{0, 0, 0, 128}});
  Begin2D();
  SetColorMatrix(true);
  RenderQuad(Vector2(0, 0), Vector2(8, 8), 0xFFFFFFFF, 0, 0, 1, 1);
  SetColorMatrix(false);
  End2D();
  EXPECT_EQ(Pixel(4, 4), (TestSupport::Rgba{128, 128, 128, 128}));
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
