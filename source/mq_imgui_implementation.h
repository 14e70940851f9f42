#ifndef DUNEHOWLER_MQ_IMGUI_IMPLEMENTATION_H
#define DUNEHOWLER_MQ_IMGUI_IMPLEMENTATION_H

// The bridge between Dear ImGui and the framework: it owns the game's ImGui
// context and its font texture, feeds ImGui the screen size, the frame time
// and the mouse (position and three buttons; no keys, characters or wheel,
// so the developer panels answer to the mouse only), and draws ImGui's
// output inside the framework's 2D pass with the 2D program, putting back
// every piece of GL state it changes. Every ImGui call of a frame (the
// developer panels) goes between ImGuiBridgeNewFrame and ImGuiBridgeRender.
//
// The developer UI of the application shell runs an ImGui context of its
// own, so each call here makes the bridge's context current and leaves it
// current for the panels that follow. Drawing needs the OpenGL 3.2 context
// (vertex arrays, polygon mode); on the other context kinds the panels
// still run but are not drawn. Main thread only.

#include "moonquill/graphics/texture_manager.h"

#include <cstdint>
#include <vector>

// The font atlas texture; invalid outside InitializeImGuiBridge ..
// ShutdownImGuiBridge.
extern Moonquill::Graphics::TextureHandle theImGuiFontTexture;

// Creates the ImGui context with the classic colours and the default font,
// and the font texture. Call once, after the window and its OpenGL context
// exist; a second call while initialised is reported and changes nothing.
void InitializeImGuiBridge();

// Starts an ImGui frame: screen size, frame time, mouse. A frame time that
// is not positive (two frames in one clock tick) becomes a tenth of a
// millisecond, as ImGui refuses a time of 0; a frame that was started but
// never drawn (the game loop skips the render while the renderer is not
// ready) is ended first. Reported and skipped before InitializeImGuiBridge.
void ImGuiBridgeNewFrame(float deltaTime);

// Ends the frame and draws it with the current program, meant to be the
// framework's 2D program inside its 2D pass. Nothing without an open frame
// or while the screen has no area (a minimised window): then no GL call is
// made. Only the font texture is known: a draw command naming another
// texture is reported and not drawn.
void ImGuiBridgeRender();

// Destroys the bridge's ImGui context (ImGui saves "imgui.ini" then) and
// gives the font texture back. Nothing when not initialised.
void ShutdownImGuiBridge();

// ImGui's atlas pixels (RGBA bytes, straight alpha) as the texture manager's
// ARGB words: red and blue trade places in the word.
std::vector<std::uint32_t> ImGuiAtlasToARGB(const unsigned char* rgbaPixels, int width, int height);

#endif
