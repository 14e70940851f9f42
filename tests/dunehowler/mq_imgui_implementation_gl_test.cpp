// The ImGui bridge with the real library on a 3.2 core context: a panel
// drawn inside the framework's 2D pass at a game window's size and read
// back, the GL state put back, the two ways ImGui would abort the process
// mended, and what the render must leave alone.

#include "mq_imgui_implementation.h"
#include "screen_framebuffer.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/graphics/pass_2d_fixture.h"

#include "support/input_fixture.h"
#include "support/temporary_directory.h"

#include <imgui.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

namespace {

using namespace TestSupport;

class ImGuiBridgeTest : public Pass2DFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    Pass2DFixture<GLContextFixture>::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    mScreen = std::make_unique<ScreenFramebuffer>();
    // Far from the panel, so nothing is hovered.
    Moonquill::Application::Input::SetMouseState(1200, 700);
    InitializeImGuiBridge();
  }

  void TearDown() override
  {
    ShutdownImGuiBridge();
    mScreen.reset();
    ReleaseAllInput();
    Pass2DFixture<GLContextFixture>::TearDown();
  }

  // One frame in the game's order: the new frame, the panels, then the
  // render last inside the 2D pass.
  static void Frame(const std::function<void()>& panels, float deltaTime = 0.016f)
  {
    ImGuiBridgeNewFrame(deltaTime);
    panels();
    Clear();
    Begin2D();
    ImGuiBridgeRender();
    End2D();
  }

  // ImGui's default window with the gameplay scene's button and a slider;
  // remembers where ImGui put the button.
  void ResetWorldPanel()
  {
    ImGui::Button("Reset World");
    mButtonMin = ImGui::GetItemRectMin();
    mButtonMax = ImGui::GetItemRectMax();
    ImGui::SliderFloat("Camera Spring", &mSpring, 0.0f, 1.0f, "%.3f", 1.0f);
  }

  // A pixel of the button's face left of its label, halfway down.
  Rgba ButtonFacePixel() const
  {
    return mScreen->Pixel(static_cast<int>(mButtonMin.x) + 2, static_cast<int>((mButtonMin.y + mButtonMax.y) / 2));
  }

  // The classic style's button over its window background, both
  // premultiplied by the 2D program and blended one, one minus source
  // alpha over the cleared transparent black.
  static Rgba ExpectedButtonFace()
  {
    const ImVec4& button = ImGui::GetStyle().Colors[ImGuiCol_Button];
    const ImVec4& window = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const auto channel = [&](float buttonValue, float windowValue) {
      const float value = buttonValue * button.w + windowValue * window.w * (1.0f - button.w);
      return static_cast<std::uint8_t>(std::lround(value * 255.0f));
    };
    return {channel(button.x, window.x), channel(button.y, window.y), channel(button.z, window.z),
            static_cast<std::uint8_t>(std::lround((button.w + window.w * (1.0f - button.w)) * 255.0f))};
  }

  void ExpectButtonDrawn(const std::string& what) const
  {
    const Rgba expected = ExpectedButtonFace();
    const Rgba actual = ButtonFacePixel();
    for (std::size_t channel = 0; channel < 4; ++channel) {
      EXPECT_NEAR(actual[channel], expected[channel], 2) << what << ", channel " << channel;
    }
  }

  TemporaryDirectory mFolder;
  std::unique_ptr<ScreenFramebuffer> mScreen;
  ImVec2 mButtonMin;
  ImVec2 mButtonMax;
  float mSpring = 0.104f;
};

TEST_F(ImGuiBridgeTest, DrawsTheResetButtonInTheClassicButtonColour)
{
  // The classic colours, not ImGui's dark default.
  const ImVec4& button = ImGui::GetStyle().Colors[ImGuiCol_Button];
  EXPECT_FLOAT_EQ(button.x, 0.35f);
  EXPECT_FLOAT_EQ(button.y, 0.40f);
  EXPECT_FLOAT_EQ(button.z, 0.61f);
  EXPECT_FLOAT_EQ(button.w, 0.62f);
  EXPECT_NE(theImGuiFontTexture, Moonquill::Graphics::InvalidTextureHandle());

  for (int frame = 0; frame < 3; ++frame) {
    Frame([this] { ResetWorldPanel(); });
  }
  ASSERT_GT(mButtonMax.x, mButtonMin.x);
  ExpectButtonDrawn("button face");
  // The label is drawn from the font texture over the face: some pixel of
  // the button's middle row is lighter than the face.
  const int row = static_cast<int>((mButtonMin.y + mButtonMax.y) / 2);
  int lighter = 0;
  for (int x = static_cast<int>(mButtonMin.x); x < static_cast<int>(mButtonMax.x); ++x) {
    lighter += mScreen->Pixel(x, row)[0] > ExpectedButtonFace()[0] + 40 ? 1 : 0;
  }
  EXPECT_GT(lighter, 0) << "no label pixels";
  // Outside the panel nothing was drawn.
  EXPECT_EQ(mScreen->Pixel(1000, 600), kBlack);
  EXPECT_FLOAT_EQ(mSpring, 0.104f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Every piece of state the render saves, read straight from GL.
struct GLStateRecord
{
  std::vector<GLint> values;
  std::vector<GLboolean> enables;

  static GLStateRecord Read()
  {
    GLStateRecord record;
    const auto integers = [&](GLenum name, int count) {
      GLint buffer[4] = {};
      glGetIntegerv(name, buffer);
      record.values.insert(record.values.end(), buffer, buffer + count);
    };
    integers(GL_ACTIVE_TEXTURE, 1);
    integers(GL_CURRENT_PROGRAM, 1);
    integers(GL_ARRAY_BUFFER_BINDING, 1);
    integers(GL_VERTEX_ARRAY_BINDING, 1);
    integers(GL_ELEMENT_ARRAY_BUFFER_BINDING, 1);
    integers(GL_POLYGON_MODE, 2);
    integers(GL_VIEWPORT, 4);
    integers(GL_SCISSOR_BOX, 4);
    for (const GLenum name : {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                              GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA}) {
      integers(name, 1);
    }
    // The bindings of unit 0, then back to the unit that was active.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    integers(GL_TEXTURE_BINDING_2D, 1);
    integers(GL_SAMPLER_BINDING, 1);
    glActiveTexture(static_cast<GLenum>(active));
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST}) {
      record.enables.push_back(glIsEnabled(capability));
    }
    return record;
  }
};

// The buffer and vertex array names that stand for objects.
std::pair<std::set<GLuint>, std::set<GLuint>> LiveObjectNames()
{
  std::set<GLuint> buffers;
  std::set<GLuint> vertexArrays;
  for (GLuint name = 1; name < 256; ++name) {
    if (glIsBuffer(name)) {
      buffers.insert(name);
    }
    if (glIsVertexArray(name)) {
      vertexArrays.insert(name);
    }
  }
  return {buffers, vertexArrays};
}

TEST_F(ImGuiBridgeTest, PutsBackEveryStateItChangesAndLeavesNoObjectsBehind)
{
  GLuint vertexArray = 0;
  GLuint buffers[2] = {};
  GLuint sampler = 0;
  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(2, buffers);
  glGenSamplers(1, &sampler);

  for (int frame = 0; frame < 3; ++frame) {
    ImGuiBridgeNewFrame(0.016f);
    ResetWorldPanel();
    Clear();
    Begin2D();
    // Nothing like GL's defaults, nor like what the render sets.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glBindSampler(0, sampler);
    glActiveTexture(GL_TEXTURE3);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glViewport(3, 4, 500, 600);
    glScissor(5, 6, 70, 80);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_DST_ALPHA);
    glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    const GLStateRecord before = GLStateRecord::Read();
    const auto namesBefore = LiveObjectNames();

    ImGuiBridgeRender();

    const GLStateRecord after = GLStateRecord::Read();
    EXPECT_EQ(after.values, before.values) << "frame " << frame;
    EXPECT_EQ(after.enables, before.enables) << "frame " << frame;
    EXPECT_EQ(LiveObjectNames(), namesBefore) << "frame " << frame;
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    End2D();
  }
  glDeleteSamplers(1, &sampler);
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vertexArray);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ImGuiBridgeTest, ZeroFrameTimeAndSkippedRendersDoNotAbort)
{
  // Each of these ends the process inside ImGui when handed on as it is.
  ImGuiBridgeNewFrame(0.0f);
  EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f);
  ResetWorldPanel();
  // The loop skipped the render (renderer not ready) twice in a row.
  ImGuiBridgeNewFrame(0.0f);
  ImGuiBridgeNewFrame(-0.5f);
  ImGuiBridgeNewFrame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f);
  Begin2D();
  ImGuiBridgeRender();
  // A render without a frame draws nothing and ends nothing.
  ImGuiBridgeRender();
  End2D();

  for (int frame = 0; frame < 3; ++frame) {
    Frame([this] { ResetWorldPanel(); }, 0.0f);
  }
  ExpectButtonDrawn("after the mended frames");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ImGuiBridgeTest, EmptyScreenReturnsBeforeAnyGLCall)
{
  mqImplementation::SetScreenSize(0, 0);
  ImGuiBridgeNewFrame(0.016f);
  ResetWorldPanel();
  // A pending error that the render's first checked call would report.
  glEnable(GL_INVALID_ENUM);
  ImGuiBridgeRender();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ImGuiBridgeTest, OtherTextureIsReportedAndNotDrawn)
{
  Frame([this] {
    ResetWorldPanel();
    ImGui::GetForegroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(0x1234), ImVec2(800, 500),
                                             ImVec2(900, 600));
  });
  EXPECT_TRUE(mErrors.Contains("If more than one texture id is needed, see comment.")) << mErrors.AllMessages();
  EXPECT_EQ(mScreen->Pixel(850, 550), kBlack);
}

TEST_F(ImGuiBridgeTest, CallsCallbacksAndSetsItsStateUpAgainOnRequest)
{
  static int calls = 0;
  calls = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Frame([this] {
      // A callback that leaves a state the panel cannot draw with, and
      // ImGui's request to set the drawing state up again after it.
      ImGui::GetWindowDrawList()->AddCallback(
          [](const ImDrawList*, const ImDrawCmd*) {
            ++calls;
            glDisable(GL_BLEND);
            glViewport(0, 0, 1, 1);
          },
          nullptr);
      ImGui::GetWindowDrawList()->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
      ResetWorldPanel();
    });
  }
  EXPECT_EQ(calls, 3);
  ExpectButtonDrawn("after the callback");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ImGuiBridgeTest, MakesItsOwnContextCurrentWhateverContextWasCurrent)
{
  ImGuiContext* developerContext = ImGui::CreateContext();
  for (int frame = 0; frame < 3; ++frame) {
    ImGui::SetCurrentContext(developerContext);
    Frame([this] { ResetWorldPanel(); });
  }
  ExpectButtonDrawn("beside another context");
  EXPECT_NE(ImGui::GetCurrentContext(), developerContext);
  ImGui::DestroyContext(developerContext);
}

}  // namespace
