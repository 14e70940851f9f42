/*
 * Connects ImGui to the engine's input, screen and GL renderer. InitializeImGuiBridge creates the
 * ImGui context, converts the font atlas from RGBA bytes to ARGB words, uploads it through the
 * texture manager, and records whether the GL context can draw the panels. Each frame,
 * ImGuiBridgeNewFrame feeds ImGui the screen size, frame time and mouse state and opens a frame.
 * ImGuiBridgeRender then closes that frame. On a drawable context it saves the GL state it
 * touches, streams every draw list through newly made buffers with whichever program is current,
 * and restores that state. The context, frame flag and font texture handle are shared by these
 * calls, so initialisation must come first, and ShutdownImGuiBridge releases the context and the
 * texture.
 */
#include "mq_imgui_implementation.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/game/input.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <imgui.h>

#include <cstddef>

// Set by InitializeImGuiBridge, bound for every command DrawCommand draws, and destroyed and reset
// to the invalid handle by ShutdownImGuiBridge.
Moonquill::Graphics::TextureHandle theImGuiFontTexture = Moonquill::Graphics::InvalidTextureHandle();

namespace {

using Moonquill::Graphics::theTextureManager;

// BindStreamBuffers takes its stride from this size: 8 bytes of position, 8 of texture coordinates
// and 4 of colour.
static_assert(sizeof(ImDrawVert) == 20, "the draw code hands ImGui's vertices to GL as 20 bytes");
// DrawCommand draws with GL_UNSIGNED_SHORT, so an ImGui build with 32-bit indices stops compiling
// here.
static_assert(sizeof(ImDrawIdx) == 2, "the draw code hands ImGui's indices to GL as 16-bit values");

// What ImGui gets for a frame time that is not positive: it refuses 0.
constexpr float kSmallestFrameTime = 0.0001f;

// Null before InitializeImGuiBridge and after ShutdownImGuiBridge; each entry point checks it or
// the frame flag before touching ImGui.
ImGuiContext* sContext = nullptr;
// Between ImGuiBridgeNewFrame and ImGuiBridgeRender.
bool sFrameOpen = false;
// The vertex arrays and polygon mode the draw relies on exist only on the
// desktop 3.2 context.
bool sCanDraw = false;

// The GL state the render changes, as it found it.
struct SavedGLState
{
  // Every field is a GLint because glGetIntegerv writes GLint, and RestoreGLState casts each one
  // back to the enum or object name type.
  GLint activeTexture = 0;
  GLint program = 0;
  GLint texture = 0;
  GLint sampler = 0;
  GLint arrayBuffer = 0;
  GLint vertexArray = 0;
  // glGetIntegerv writes two values here, but RestoreGLState applies only the first to both faces.
  GLint polygonMode[2] = {};
  GLint viewport[4] = {};
  GLint scissorBox[4] = {};
  GLint blendSourceRGB = 0;
  GLint blendDestinationRGB = 0;
  GLint blendSourceAlpha = 0;
  GLint blendDestinationAlpha = 0;
  GLint blendEquationRGB = 0;
  GLint blendEquationAlpha = 0;
  // Filled from glIsEnabled and put back through SetEnabled.
  GLboolean blend = GL_FALSE;
  GLboolean cullFace = GL_FALSE;
  GLboolean depthTest = GL_FALSE;
  GLboolean scissorTest = GL_FALSE;
};

// The GL objects one render streams ImGui's lists through.
struct StreamBuffers
{
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
};

// The sampler binding is saved, cleared and restored only when this is true.
bool HasSamplers()
{
  return glBindSampler != nullptr;
}

// Also selects texture unit 0, whose binding is the one saved and drawn
// with.
SavedGLState SaveGLState()
{
  SavedGLState state;
  // Read before unit 0 is selected, so RestoreGLState can reselect the caller's unit last.
  glCall(glGetIntegerv(GL_ACTIVE_TEXTURE, &state.activeTexture));
  glCall(glActiveTexture(GL_TEXTURE0));
  glCall(glGetIntegerv(GL_CURRENT_PROGRAM, &state.program));
  glCall(glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture));
  if (HasSamplers()) {
    glCall(glGetIntegerv(GL_SAMPLER_BINDING, &state.sampler));
  }
  glCall(glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &state.arrayBuffer));
  glCall(glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &state.vertexArray));
  glCall(glGetIntegerv(GL_POLYGON_MODE, state.polygonMode));
  glCall(glGetIntegerv(GL_VIEWPORT, state.viewport));
  glCall(glGetIntegerv(GL_SCISSOR_BOX, state.scissorBox));
  glCall(glGetIntegerv(GL_BLEND_SRC_RGB, &state.blendSourceRGB));
  glCall(glGetIntegerv(GL_BLEND_DST_RGB, &state.blendDestinationRGB));
  glCall(glGetIntegerv(GL_BLEND_SRC_ALPHA, &state.blendSourceAlpha));
  glCall(glGetIntegerv(GL_BLEND_DST_ALPHA, &state.blendDestinationAlpha));
  glCall(glGetIntegerv(GL_BLEND_EQUATION_RGB, &state.blendEquationRGB));
  glCall(glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &state.blendEquationAlpha));
  glCall(state.blend = glIsEnabled(GL_BLEND));
  glCall(state.cullFace = glIsEnabled(GL_CULL_FACE));
  glCall(state.depthTest = glIsEnabled(GL_DEPTH_TEST));
  glCall(state.scissorTest = glIsEnabled(GL_SCISSOR_TEST));
  return state;
}

void SetEnabled(GLenum capability, GLboolean enabled)
{
  if (enabled) {
    glCall(glEnable(capability));
  }
  else {
    glCall(glDisable(capability));
  }
}

// The blend function and equation stay as the 2D pass set them
// (premultiplied alpha), and so does its program: the 2D program's
// orthographic pixel projection, y down, places ImGui's pixel coordinates.
void SetUpImGuiState(int framebufferWidth, int framebufferHeight, GLint program)
{
  // The program passed in is whatever was current when the state was saved.
  glCall(glUseProgram(static_cast<GLuint>(program)));
  glCall(glEnable(GL_BLEND));
  glCall(glDisable(GL_CULL_FACE));
  glCall(glDisable(GL_DEPTH_TEST));
  glCall(glEnable(GL_SCISSOR_TEST));
  glCall(glPolygonMode(GL_FRONT_AND_BACK, GL_FILL));
  glCall(glViewport(0, 0, framebufferWidth, framebufferHeight));
  if (HasSamplers()) {
    // Unbinding the sampler from unit 0 lets the font texture's own filtering and wrap parameters
    // apply.
    glCall(glBindSampler(0, 0));
  }
}

// ImGui's vertex record to the 2D program's inputs: 0 position, 1 colour,
// 2 texture coordinates.
void BindStreamBuffers(const StreamBuffers& buffers)
{
  glCall(glBindVertexArray(buffers.vertexArray));
  glCall(glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer));
  glCall(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer));
  const GLsizei stride = sizeof(ImDrawVert);
  glCall(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(ImDrawVert, pos))));
  // Normalised, so a colour byte of 255 reaches the shader as 1.0 and 128 as about 0.5.
  glCall(glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                               reinterpret_cast<const void*>(offsetof(ImDrawVert, col))));
  glCall(glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(ImDrawVert, uv))));
  for (GLuint attribute = 0; attribute < 3; ++attribute) {
    glCall(glEnableVertexAttribArray(attribute));
  }
}

StreamBuffers CreateStreamBuffers()
{
  StreamBuffers buffers;
  // Made on each render, bound with the layout above, and deleted again in RestoreGLState.
  glCall(glGenVertexArrays(1, &buffers.vertexArray));
  glCall(glGenBuffers(1, &buffers.vertexBuffer));
  glCall(glGenBuffers(1, &buffers.indexBuffer));
  BindStreamBuffers(buffers);
  return buffers;
}

void DrawCommand(const ImDrawCmd& command, int framebufferHeight)
{
  // The font atlas is the one texture the bridge knows, and ImGui names it
  // with a null identifier. A panel that draws an image of its own needs a
  // texture identifier that maps to a texture handle here first.
  const bool otherTexture = command.TextureId != nullptr;
  // Reports a command with any other texture; the check below then skips drawing it.
  mq_error_if(otherTexture, "If more than one texture id is needed, see comment.");
  const ImVec4& clip = command.ClipRect;
  // An empty clip rectangle shows nothing, and a negative scissor size is
  // a GL error.
  if (otherTexture || clip.z <= clip.x || clip.w <= clip.y) {
    return;
  }
  theTextureManager.BindTexture(theImGuiFontTexture);
  // ImGui's clip rectangle is (x1, y1, x2, y2) with y down; the scissor box
  // counts from the bottom.
  glCall(glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(framebufferHeight - clip.w),
                   static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y)));
  // IdxOffset counts indices, so it is scaled to bytes into the bound index buffer; an offset of
  // 30 becomes byte 60.
  glCall(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx))));
}

void DrawList(const ImDrawList& list, int framebufferWidth, int framebufferHeight, GLint program,
              const StreamBuffers& buffers)
{
  // Each list replaces the whole contents of both buffers, so every command's index offset is read
  // against this list's data alone.
  glCall(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                      list.VtxBuffer.Data, GL_STREAM_DRAW));
  glCall(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                      list.IdxBuffer.Data, GL_STREAM_DRAW));
  for (const ImDrawCmd& command : list.CmdBuffer) {
    if (command.UserCallback == ImDrawCallback_ResetRenderState) {
      // Not a function: ImGui's request to set the drawing state up again
      // after a callback changed it.
      SetUpImGuiState(framebufferWidth, framebufferHeight, program);
      BindStreamBuffers(buffers);
    }
    else if (command.UserCallback != nullptr) {
      // The callback may change any GL state; ImGui follows it with a reset command when the
      // drawing state must be rebuilt.
      command.UserCallback(&list, &command);
    }
    else {
      DrawCommand(command, framebufferHeight);
    }
  }
}

void RestoreGLState(const SavedGLState& state, const StreamBuffers& buffers)
{
  // The texture and sampler are put back while unit 0 is still active, and only then is the
  // caller's active unit restored.
  glCall(glUseProgram(static_cast<GLuint>(state.program)));
  glCall(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(state.texture)));
  if (HasSamplers()) {
    glCall(glBindSampler(0, static_cast<GLuint>(state.sampler)));
  }
  glCall(glActiveTexture(static_cast<GLenum>(state.activeTexture)));
  // The stream buffers and vertex array are unbound before they are deleted, then the caller's
  // vertex array and array buffer are bound again.
  glCall(glBindBuffer(GL_ARRAY_BUFFER, 0));
  glCall(glDeleteBuffers(1, &buffers.vertexBuffer));
  glCall(glDeleteBuffers(1, &buffers.indexBuffer));
  glCall(glBindVertexArray(0));
  glCall(glDeleteVertexArrays(1, &buffers.vertexArray));
  glCall(glBindVertexArray(static_cast<GLuint>(state.vertexArray)));
  glCall(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(state.arrayBuffer)));
  glCall(glBlendEquationSeparate(static_cast<GLenum>(state.blendEquationRGB),
                                 static_cast<GLenum>(state.blendEquationAlpha)));
  glCall(glBlendFuncSeparate(static_cast<GLenum>(state.blendSourceRGB), static_cast<GLenum>(state.blendDestinationRGB),
                             static_cast<GLenum>(state.blendSourceAlpha),
                             static_cast<GLenum>(state.blendDestinationAlpha)));
  SetEnabled(GL_BLEND, state.blend);
  SetEnabled(GL_CULL_FACE, state.cullFace);
  SetEnabled(GL_DEPTH_TEST, state.depthTest);
  SetEnabled(GL_SCISSOR_TEST, state.scissorTest);
  // The saved front-face value is applied to both faces.
  glCall(glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(state.polygonMode[0])));
  glCall(glViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]));
  glCall(glScissor(state.scissorBox[0], state.scissorBox[1], state.scissorBox[2], state.scissorBox[3]));
}

void FeedMouse(ImGuiIO& io)
{
  namespace Input = Moonquill::Game::Input;
  using Moonquill::Application::Key;
  // When ImGui asks to move the cursor, its position is pushed to the input system; otherwise
  // ImGui receives the input system's current position.
  if (io.WantSetMousePos) {
    Input::SetMousePosition(Moonquill::Math::Vector2(io.MousePos.x, io.MousePos.y));
  }
  else {
    const Moonquill::Math::Vector2 mouse = Input::GetMousePosition();
    io.MousePos = ImVec2(mouse.x, mouse.y);
  }
  // ImGui's buttons 0, 1 and 2 are left, right and middle.
  io.MouseDown[0] = Input::IsKeyDown(Key::MouseLeft);
  io.MouseDown[1] = Input::IsKeyDown(Key::MouseRight);
  io.MouseDown[2] = Input::IsKeyDown(Key::MouseMiddle);
}

}  // namespace

// Packs each group of four bytes into one word as A << 24 | R << 16 | G << 8 | B, so bytes 0x10
// 0x20 0x30 0xFF become 0xFF102030. rgbaPixels must hold width * height * 4 bytes; a zero width or
// height gives an empty vector.
std::vector<std::uint32_t> ImGuiAtlasToARGB(const unsigned char* rgbaPixels, int width, int height)
{
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t index = 0; index < words.size(); ++index) {
    const unsigned char* texel = rgbaPixels + index * 4;
    words[index] = static_cast<std::uint32_t>(texel[3]) << 24 | static_cast<std::uint32_t>(texel[0]) << 16 |
                   static_cast<std::uint32_t>(texel[1]) << 8 | static_cast<std::uint32_t>(texel[2]);
  }
  return words;
}

void InitializeImGuiBridge()
{
  // A second call is reported and then ignored, keeping the first context and font texture.
  mq_error_if(sContext != nullptr, "InitializeImGuiBridge: the ImGui bridge is already initialised.");
  if (sContext != nullptr) {
    return;
  }
  sContext = ImGui::CreateContext();
  ImGui::SetCurrentContext(sContext);
  ImGui::StyleColorsClassic();

  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // ImGui owns the returned pixels, and the words are handed to the texture manager before this
  // scope ends.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  const std::vector<std::uint32_t> words = ImGuiAtlasToARGB(pixels, width, height);
  theImGuiFontTexture = theTextureManager.CreateTextureFromPixels(words.data(), width, height);

  namespace Renderer = mqImplementation::Renderer;
  // When false, frames still open and close, but ImGuiBridgeRender issues no GL calls.
  sCanDraw = !Renderer::IsESContext() && !Renderer::IsLegacyOpenGL();
  Moonquill::Core::LogIf(!sCanDraw,
                         "ImGui bridge: the developer panels need an OpenGL 3.2 context and are not drawn on this "
                         "one.\n");
}

void ImGuiBridgeNewFrame(float deltaTime)
{
  mq_error_if(sContext == nullptr,
              "ImGuiBridgeNewFrame: the ImGui bridge is not initialised; call InitializeImGuiBridge first.");
  if (sContext == nullptr) {
    return;
  }
  ImGui::SetCurrentContext(sContext);
  // A frame that was opened but never rendered is ended first, so ImGui never sees two NewFrame
  // calls without an end in between.
  if (sFrameOpen) {
    ImGui::EndFrame();
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(Moonquill::Graphics::ScreenWidth(), Moonquill::Graphics::ScreenHeight());
  // Because the scale is fixed at 1, ImGuiBridgeRender's framebuffer size equals the screen size.
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // Also catches NaN.
  io.DeltaTime = deltaTime > 0.0f ? deltaTime : kSmallestFrameTime;
  FeedMouse(io);
  ImGui::NewFrame();
  sFrameOpen = true;
}

void ImGuiBridgeRender()
{
  if (!sFrameOpen) {
    return;
  }
  ImGui::SetCurrentContext(sContext);
  // Render runs before the size and context checks, so the frame is closed even when nothing will
  // be drawn.
  ImGui::Render();
  sFrameOpen = false;

  const ImGuiIO& io = ImGui::GetIO();
  const int framebufferWidth = static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x);
  const int framebufferHeight = static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y);
  // A zero-sized screen would give a zero viewport, and an ES or legacy context lacks what the
  // drawing code uses.
  if (framebufferWidth <= 0 || framebufferHeight <= 0 || !sCanDraw) {
    return;
  }
  ImDrawData* drawData = ImGui::GetDrawData();
  // With the scale fixed at 1, this leaves the clip rectangles as they are.
  drawData->ScaleClipRects(io.DisplayFramebufferScale);

  // The order matters: save first, then set the state, create and bind the buffers, draw every
  // list, and restore, which also deletes the buffers.
  const SavedGLState saved = SaveGLState();
  SetUpImGuiState(framebufferWidth, framebufferHeight, saved.program);
  const StreamBuffers buffers = CreateStreamBuffers();
  for (int index = 0; index < drawData->CmdListsCount; ++index) {
    DrawList(*drawData->CmdLists[index], framebufferWidth, framebufferHeight, saved.program, buffers);
  }
  RestoreGLState(saved, buffers);
}

void ShutdownImGuiBridge()
{
  if (sContext == nullptr) {
    return;
  }
  // The frame flag is cleared as well, so a later ImGuiBridgeRender returns early instead of
  // rendering the destroyed context.
  ImGui::DestroyContext(sContext);
  sContext = nullptr;
  sFrameOpen = false;
  theTextureManager.DestroyTexture(theImGuiFontTexture);
  theImGuiFontTexture = Moonquill::Graphics::InvalidTextureHandle();
}
