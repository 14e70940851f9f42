// The 2D pass on the legacy fixed-function context: GL keeps the matrices
// and the vertices go through immediate mode.

#include "pass_2d_fixture.h"

namespace {

using MatrixStackLegacyTest = TestSupport::Pass2DFixture<TestSupport::LegacyContextFixture>;

TEST_F(MatrixStackLegacyTest, DrawsAKnownQuadAndLine)
{
  ExpectKnownQuadAndLine();
}

TEST_F(MatrixStackLegacyTest, BlendsPremultipliedColour)
{
  ExpectPremultipliedBlending();
}

TEST_F(MatrixStackLegacyTest, TransformsPointsAsWorkedOutByHand)
{
  ExpectTransformTable();
}

TEST_F(MatrixStackLegacyTest, ProjectionAndModelMatricesLoadAsTheShaderPathUsesThem)
{
  using namespace mqImplementation::Renderer;
  Begin2D();
  SetModelMatrix(Matrix4::Translation(10, 20, 0));
  // glLoadMatrixf reads columns first: the stored translation in elements
  // 12 to 14 is the fixed-function translation column.
  float modelView[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_EQ(modelView[12], 10.0f);
  EXPECT_EQ(modelView[13], 20.0f);
  RenderQuad(Vector2(0, 0), Vector2(4, 4), TestSupport::kRedABGR, 0, 0, 1, 1);
  End2D();
  EXPECT_EQ(Pixel(10, 20), TestSupport::kRed);
  EXPECT_EQ(Pixel(9, 20), TestSupport::kBlack);

  GLint matrixMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  EXPECT_EQ(matrixMode, GL_MODELVIEW);
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
