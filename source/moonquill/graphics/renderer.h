#ifndef MOONQUILL_GRAPHICS_RENDERER_H
#define MOONQUILL_GRAPHICS_RENDERER_H

// The framework's thin layer over OpenGL: which kind of context the window
// code made, the built-in 2D shader program and the GL error checks. All of
// it runs on the main thread that owns the context.
//
// Checked GL calls go through glCall (moonquill/graphics/gl_call.h).

#include <cstdint>
#include <string>

// True from the end of InitializeBasicRenderer until the start of
// CleanupBasicRenderer, that is while a context exists. GL objects may be
// deleted and buffers swapped only while it is set.
extern bool mqiRendererInitialized;

namespace mqImplementation::Renderer {

// Indexes mqiPrimitiveModes; every draw call passes its mode through it.
enum class PrimitiveType : std::uint8_t
{
  Triangles = 0,
  TriangleStrip = 1,
  TriangleFan = 2,
  Lines = 3,
  LineStrip = 4,
  LineLoop = 5,
  Points = 6,
};

// The GL primitive mode of each PrimitiveType, in the enumeration's order.
extern const std::uint32_t mqiPrimitiveModes[7];

// Builds the built-in program for the current context (none in legacy mode)
// and makes it current, then sets mqiRendererInitialized. Call once the
// context is current and its kind has been set below. A shader that does
// not compile or link is reported.
void InitializeBasicRenderer();

// Clears mqiRendererInitialized, releases the built-in program (not in
// legacy mode), then flushes and finishes. Call before the context goes.
void CleanupBasicRenderer();

// True when no OpenGL 3.2 or ES context could be made and the fixed-function
// pipeline is used. Set once by the window code before initialisation.
bool IsLegacyOpenGL();
void SetLegacyOpenGL(bool isLegacy);

// True when the context is OpenGL ES 2.0. Set once by the window code
// before initialisation.
bool IsESContext();
void SetESContext(bool isESContext);

// Drains the GL error queue and reports every error in it through the error
// path, naming the code, the expression and the caller's line and file.
// Stops after 100 errors so that a context that never stops returning
// errors cannot hang the program.
void CheckGLError(const char* file, int line, const char* expression);

// Drains pending GL errors (at most 100 counted) without reporting them as
// errors; when there were any, logs a warning with their count and reason.
void ClearGLErrors(const std::string& reason);

// The compile status of a shader; on failure the compiler's log is logged
// and printed.
bool DidShaderCompile(std::uint32_t shader);

// The link status of a program; on failure the linker's log is logged.
bool DidProgramLink(std::uint32_t program);

}  // namespace mqImplementation::Renderer

#endif
