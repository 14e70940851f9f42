#ifndef TESTS_MOONQUILL_GRAPHICS_PASS_2D_FIXTURE_H
#define TESTS_MOONQUILL_GRAPHICS_PASS_2D_FIXTURE_H

// A renderer initialised on a context of the fixture's kind, a 64 x 64
// screen cleared to transparent black, and a bound texture of opaque white
// texels, ready for the 2D pass. The drawing scenarios that every context
// path must pass live here; each context's test file runs them.
//
// Pixels are named in screen coordinates (origin top-left, y down); Pixel()
// turns them into the bottom-up rows that glReadPixels uses.

#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include "support/gl_context_fixture.h"
#include "support/recording_error_handler.h"

#include <GL/glew.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

using namespace mqImplementation::Renderer;

constexpr Rgba kBlack = {0, 0, 0, 0};
constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};

// Vertex colour words (red in the low byte).
constexpr std::uint32_t kRedABGR = 0xFF0000FF;
constexpr std::uint32_t kGreenABGR = 0xFF00FF00;
constexpr std::uint32_t kBlueABGR = 0xFFFF0000;

// A linked program from two sources, its inputs bound to locations 0, 1, ...
// in the order named.
inline GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::vector<const char*>& inputs)
{
  const GLuint program = glCreateProgram();
  for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    EXPECT_TRUE(mqImplementation::Renderer::DidShaderCompile(shader));
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    glBindAttribLocation(program, static_cast<GLuint>(index), inputs[index]);
  }
  glLinkProgram(program);
  EXPECT_TRUE(mqImplementation::Renderer::DidProgramLink(program));
  return program;
}

template<typename ContextFixture>
class Pass2DFixture : public ContextFixture
{
protected:
  void SetUp() override
  {
    ContextFixture::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    mqImplementation::SetScreenSize(ContextFixture::kWidth, ContextFixture::kHeight);
    SetESContext(ContextFixture::Kind() == ContextKind::ES20);
    SetLegacyOpenGL(ContextFixture::Kind() == ContextKind::Legacy);
    InitializeBasicRenderer();
    BindTexture(1, 1, {kWhite});
    Clear();
  }

  void TearDown() override
  {
    if (mTexture != 0) {
      glDeleteTextures(1, &mTexture);
    }
    if (mqiRendererInitialized) {
      CleanupBasicRenderer();
    }
    // The context kind is the whole process's: the next case starts from a
    // desktop core context, as a new process does.
    SetESContext(false);
    SetLegacyOpenGL(false);
    ContextFixture::TearDown();
  }

  static void Clear()
  {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Replaces the bound texture with width x height texels, rows from v = 0.
  void BindTexture(int width, int height, const std::vector<Rgba>& texels)
  {
    if (mTexture != 0) {
      glDeleteTextures(1, &mTexture);
    }
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  // The colour at screen pixel (x, y), y counted downward.
  Rgba Pixel(int x, int y) const { return ContextFixture::ReadPixel(x, ContextFixture::kHeight - 1 - y); }

  // A quad and a line at known places: the quad covers pixels 8..23 by
  // 8..15; the line, moved onto pixel centres by half a pixel through the
  // matrix stack, lights row 40 from column 4 to 19.
  void ExpectKnownQuadAndLine()
  {
    Begin2D();
    RenderQuad(Vector2(8.0f, 8.0f), Vector2(24.0f, 16.0f), kRedABGR, 0.0f, 0.0f, 1.0f, 1.0f);
    const Vertex2D line[2] = {{4.0f, 40.0f, kGreenABGR, 0.0f, 0.0f}, {20.0f, 40.0f, kGreenABGR, 1.0f, 0.0f}};
    PushMatrix();
    Translate(0.5f, 0.5f, 0.0f);
    Render2D(PrimitiveType::Lines, line, 2);
    PopMatrix();
    End2D();

    for (const auto& [x, y] : {std::pair{8, 8}, {23, 8}, {8, 15}, {23, 15}, {16, 12}}) {
      EXPECT_EQ(Pixel(x, y), kRed) << "quad pixel " << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{7, 8}, {24, 8}, {8, 7}, {8, 16}, {24, 16}}) {
      EXPECT_EQ(Pixel(x, y), kBlack) << "outside the quad " << x << ", " << y;
    }
    for (int x = 4; x < 20; ++x) {
      EXPECT_EQ(Pixel(x, 40), kGreen) << "line pixel " << x;
    }
    for (const auto& [x, y] : {std::pair{3, 40}, {20, 40}, {10, 39}, {10, 41}}) {
      EXPECT_EQ(Pixel(x, y), kBlack) << "outside the line " << x << ", " << y;
    }
    EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.Messages().front();
  }

  // Many calls in a row, more than the streaming buffer holds, each quad in
  // its own colour where every earlier call left its own; after every call
  // no buffer or vertex array is bound and no attribute is on. Then the
  // same in a new context, both after a cleanup and after a context lost
  // without one.
  void ExpectManyCallsInOneAndTheNextContext()
  {
    ExpectManyCallsLeaveTheirQuads();
    CleanupBasicRenderer();
    ContextFixture::RecreateContext();
    InitializeBasicRenderer();
    BindTexture(1, 1, {kWhite});
    Clear();
    ExpectManyCallsLeaveTheirQuads();
    ContextFixture::RecreateContext();
    InitializeBasicRenderer();
    BindTexture(1, 1, {kWhite});
    Clear();
    ExpectKnownQuadAndLine();
  }

  // 64 x 64 one-pixel quads, each call drawn 4 times over (enough calls to
  // fill the streaming buffer several times), in a colour made from its
  // place.
  void ExpectManyCallsLeaveTheirQuads()
  {
    const auto colorAt = [](int x, int y) { return Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 200, 255}; };
    Begin2D();
    for (int round = 0; round < 4; ++round) {
      for (int y = 0; y < ContextFixture::kHeight; ++y) {
        for (int x = 0; x < ContextFixture::kWidth; ++x) {
          const Rgba color = colorAt(x, y);
          const std::uint32_t abgr = 0xFF000000u | 200u << 16 | static_cast<std::uint32_t>(color[1]) << 8 | color[0];
          const auto left = static_cast<float>(x);
          const auto top = static_cast<float>(y);
          RenderQuad(Vector2(left, top), Vector2(left + 1.0f, top + 1.0f), abgr, 0.0f, 0.0f, 1.0f, 1.0f);
        }
      }
      ExpectNothingBoundAfterADraw();
    }
    End2D();
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {17, 42}, {40, 5}}) {
      EXPECT_EQ(Pixel(x, y), colorAt(x, y)) << "quad " << x << ", " << y;
    }
    EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  }

  void ExpectNothingBoundAfterADraw() const
  {
    GLint binding = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    if (ContextFixture::Kind() == ContextKind::Core32) {
      glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &binding);
      EXPECT_EQ(binding, 0);
    }
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
      GLint enabled = -1;
      glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
      EXPECT_EQ(enabled, GL_FALSE) << "attribute " << attribute;
    }
  }

  // Half-alpha blue over transparent black: (0, 0, 128, 128) with
  // premultiplied colour and blending on every path.
  void ExpectPremultipliedBlending()
  {
    Begin2D();
    RenderQuad(Vector2(0.0f, 0.0f), Vector2(16.0f, 16.0f), 0x80FF0000, 0.0f, 0.0f, 1.0f, 1.0f);
    End2D();
    EXPECT_EQ(Pixel(8, 8), (Rgba{0, 0, 128, 128}));
    EXPECT_TRUE(mErrors.Messages().empty());
  }

  // Each case moves a one-pixel quad at local (1, 0)..(2, 1) after moving
  // the origin to (20, 20), which therefore applies last. It names where the
  // local point (1, 0) lands and the screen pixel that the local point
  // (1.25, 0.25) falls in, both worked out by hand.
  struct TransformCase
  {
    const char* name;
    std::function<void()> transform;
    float pointX;
    float pointY;
    int pixelX;
    int pixelY;
  };

  static std::vector<TransformCase> TransformCases()
  {
    return {
        {"translate, then scale: the scale applies first", [] { Translate(10, 0, 0); Scale(2, 2, 1); }, 32, 20, 32, 20},
        {"scale, then translate", [] { Scale(2, 3, 1); Translate(1, 1, 0); }, 24, 23, 24, 23},
        {"quarter turn clockwise on screen", [] { Rotate(90, 0, 0, 1); }, 20, 21, 19, 21},
        {"quarter turn back", [] { Rotate(-90, 0, 0, 1); }, 20, 19, 20, 18},
        {"pop restores the pushed matrix", [] { PushMatrix(); Translate(5, 5, 0); PopMatrix(); }, 21, 20, 21, 20},
        {"multiplied matrix", [] { MultiplyMatrix(Matrix4::Translation(3, 4, 0)); }, 24, 24, 24, 24},
    };
  }

  // Runs the table; the model matrix itself is checked too where the
  // renderer keeps it (not on the legacy path, where GL keeps it).
  void ExpectTransformTable()
  {
    for (const TransformCase& test : TransformCases()) {
      Clear();
      Begin2D();
      Translate(20, 20, 0);
      test.transform();
      if (!IsLegacyOpenGL()) {
        const Moonquill::Math::Vector3 point = GetModelMatrix().TransformCoordinate(Moonquill::Math::Vector3(1, 0, 0));
        EXPECT_NEAR(point.x, test.pointX, 1e-5f) << test.name;
        EXPECT_NEAR(point.y, test.pointY, 1e-5f) << test.name;
      }
      RenderQuad(Vector2(1, 0), Vector2(2, 1), kRedABGR, 0, 0, 1, 1);
      End2D();
      EXPECT_EQ(Pixel(test.pixelX, test.pixelY), kRed) << test.name;
      EXPECT_EQ(Pixel(test.pixelX, test.pixelY + 3), kBlack) << test.name;
    }
    EXPECT_TRUE(mErrors.Messages().empty());
  }

  RecordingErrorHandler mErrors;
  GLuint mTexture = 0;
};

}  // namespace TestSupport

#endif
