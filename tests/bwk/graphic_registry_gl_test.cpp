// Drawing the registered 3D graphics on an OpenGL 3.2 core context, inside
// the 2D pass (view identity, so positions are pixels): each graphic's
// program, texture, colour and transform, the program a graphic without
// one inherits, and the matrices afterwards.

#include "bwk/graphic.h"
#include "bwk/graphic_registry.h"
#include "bwk/shader_files_fixture.h"

#include "moonquill/graphics/texture_manager.h"

namespace {

using namespace TestSupport;
using Brasswick::Graphic;
using Brasswick::MeshHandle;
using Brasswick::ShaderHandle;
using Brasswick::theMeshManager;
using Brasswick::theShaderManager;
using Brasswick::TheGraphicRegistry;
using Moonquill::Graphics::Color;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

// Vertex colour x "materialColor" x the bound texture, not premultiplied:
// the tests draw opaque colours or read the uniform itself.
const std::string kMaterialFragment =
    "#version 150\n"
    "uniform sampler2D diffuseTexture;\n"
    "uniform vec4 materialColor;\n"
    "in vec4 color;\nin vec2 uv;\nout vec4 finalColor;\n"
    "void main() { finalColor = color * materialColor * texture(diffuseTexture, uv); }\n";
const std::string kMaterialVertex = "#version 150\nuniform mat4 mvpMatrix;\n"
                                    "in vec3 vertexPosition;\nin vec4 vertexColor;\nin vec2 vertexTextureUV;\n"
                                    "out vec4 color;\nout vec2 uv;\n"
                                    "void main() { gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;"
                                    " color = vertexColor; uv = vertexTextureUV; }\n";

class GraphicRegistryDrawingTest : public ShaderFilesFixture
{
protected:
  void SetUp() override
  {
    ShaderFilesFixture::SetUp();
    ASSERT_TRUE(TheGraphicRegistry().GetGraphics().empty()) << "a graphic outlived an earlier test";
  }

  // A white 8 x 8 quad with its top-left corner at the origin, clockwise on
  // the y-down screen; the graphic holds the only reference.
  static void GiveQuad(Graphic& graphic)
  {
    const std::vector<Vector3> corners = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
    const std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Brasswick::VertexIndex> indices = {0, 1, 2, 0, 2, 3};
    const MeshHandle mesh = theMeshManager.CreateMeshFromData(&corners, nullptr, &uvs, nullptr, &indices);
    graphic.SetMesh(mesh);
    theMeshManager.DestroyMesh(mesh);
  }

  static void PlaceAt(Graphic& graphic, float x, float y) { graphic.SetTransform(Matrix4::Translation(x, y, 0)); }

  // The 2D pass with the scene's program bound, then the registry.
  static void RenderRegistry(ShaderHandle sceneShader)
  {
    Clear();
    Begin2D();
    theShaderManager.BindShader(sceneShader);
    TheGraphicRegistry().RenderGraphics(Matrix4::Identity());
    theShaderManager.BindShader(-1);
    End2D();
  }
};

TEST_F(GraphicRegistryDrawingTest, DrawsEachGraphicWithItsOwnProgramOrTheOneBeforeIt)
{
  const ShaderHandle green = CreatePaintingPair("scene_green", "vec4(0.0, 1.0, 0.0, 1.0)");
  const ShaderHandle red = CreatePaintingPair("object_red", "vec4(1.0, 0.0, 0.0, 1.0)");
  Graphic first;
  Graphic second;
  Graphic third;
  Graphic withoutMesh;
  for (auto& [graphic, x] : {std::pair{&first, 0.0f}, {&second, 16.0f}, {&third, 32.0f}}) {
    GiveQuad(*graphic);
    PlaceAt(*graphic, x, 8);
  }
  second.SetShader(red);
  withoutMesh.SetShader(green);

  RenderRegistry(green);
  EXPECT_EQ(Pixel(4, 12), kGreen) << "the scene's program";
  EXPECT_EQ(Pixel(20, 12), kRed) << "its own program";
  EXPECT_EQ(Pixel(36, 12), kRed) << "the program of the graphic before";
  EXPECT_EQ(Pixel(12, 12), kBlack) << "between the quads";
  EXPECT_EQ(Pixel(4, 4), kBlack) << "above the quads";

  // Hidden, a graphic is not drawn; its program is not bound either.
  second.SetVisible(false);
  RenderRegistry(green);
  EXPECT_EQ(Pixel(20, 12), kBlack);
  EXPECT_EQ(Pixel(36, 12), kGreen);
  first.ClearMesh();
  second.ClearMesh();
  third.ClearMesh();
  theShaderManager.DestroyShader(red);
  theShaderManager.DestroyShader(green);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GraphicRegistryDrawingTest, SendsTheColourAsMaterialAndBindsTheTexture)
{
  const ShaderHandle material = CreatePair("material", kMaterialVertex, kMaterialFragment);
  const std::uint32_t blueTexel = 0xFF0000FF;
  const Moonquill::Graphics::TextureHandle blue =
      Moonquill::Graphics::theTextureManager.CreateTextureFromPixels(&blueTexel, 1, 1);
  Graphic textured;
  Graphic inheriting;
  GiveQuad(textured);
  GiveQuad(inheriting);
  PlaceAt(textured, 8, 8);
  PlaceAt(inheriting, 24, 8);
  textured.SetShader(material);
  textured.SetTexture(blue);
  // Alpha 0.5, red 1, green 1, blue 1: blue texels come out (0, 0, 1, 0.5).
  inheriting.SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));

  RenderRegistry(-1);
  EXPECT_EQ(Pixel(12, 12), kBlue);
  // Blended over black: (0, 0, 0.5 x 255 + 0, 0.5 x 255) with the pass's
  // one / one-minus-alpha function applied to a colour of (0, 0, 1, 0.5).
  EXPECT_EQ(Pixel(28, 12), (Rgba{0, 0, 255, 128})) << "the texture stays bound for the next graphic";
  float uniform[4] = {};
  const GLuint program = ProgramOf(material);
  glGetUniformfv(program, glGetUniformLocation(program, "materialColor"), uniform);
  EXPECT_EQ(std::vector<float>(uniform, uniform + 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.5f}));

  // Red, alpha 0.5: "materialColor" is (1, 0, 0, 0.5).
  inheriting.SetColor(Color(0.5f, 1.0f, 0.0f, 0.0f));
  RenderRegistry(-1);
  glGetUniformfv(program, glGetUniformLocation(program, "materialColor"), uniform);
  EXPECT_EQ(std::vector<float>(uniform, uniform + 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));

  textured.ClearMesh();
  inheriting.ClearMesh();
  Moonquill::Graphics::theTextureManager.DestroyTexture(blue);
  theShaderManager.DestroyShader(material);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GraphicRegistryDrawingTest, PutsTheModelMatrixBackAndKeepsTheView)
{
  const ShaderHandle red = CreatePaintingPair("matrices", "vec4(1.0, 0.0, 0.0, 1.0)");
  Graphic graphic;
  GiveQuad(graphic);
  graphic.SetShader(red);
  PlaceAt(graphic, 1, 2);
  Clear();
  Begin2D();
  Translate(2, 2, 0);
  const Matrix4 model = GetModelMatrix();
  const Matrix4 view = Matrix4::Translation(8, 8, 0);
  TheGraphicRegistry().RenderGraphics(view);
  theShaderManager.BindShader(-1);
  End2D();
  EXPECT_EQ(GetModelMatrix(), model);
  EXPECT_EQ(GetViewMatrix(), view);
  // The graphic's transform, the model before it, then the view: the quad
  // moves by 1 + 2 + 8 and 2 + 2 + 8 to cover pixels 11..18 by 12..19.
  EXPECT_EQ(Pixel(11, 12), kRed);
  EXPECT_EQ(Pixel(18, 19), kRed);
  EXPECT_EQ(Pixel(10, 12), kBlack);
  EXPECT_EQ(Pixel(19, 12), kBlack);
  graphic.ClearMesh();
  theShaderManager.DestroyShader(red);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
