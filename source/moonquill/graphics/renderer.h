#ifndef MOONQUILL_GRAPHICS_RENDERER_H
#define MOONQUILL_GRAPHICS_RENDERER_H

// The framework's thin layer over OpenGL: which kind of context the window
// code made, the built-in 2D shader program, the GL error checks, the model,
// view and projection matrices with the model-matrix stack, and vertex
// submission. All of it runs on the main thread that owns the context.
//
// Matrices follow the math library: points are row vectors multiplied from
// the left, so each transform call puts its operation in front of the model
// matrix and the last call made applies to a point first.
//
// Checked GL calls go through glCall (moonquill/graphics/gl_call.h).
//
// [SECTION] Context kind, built-in program and GL errors
// [SECTION] Matrices
// [SECTION] The 2D pass and vertex submission

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

#include <cstddef>
#include <cstdint>
#include <string>

// True from the end of InitializeBasicRenderer until the start of
// CleanupBasicRenderer, that is while a context exists. GL objects may be
// deleted and buffers swapped only while it is set.
extern bool mqiRendererInitialized;

namespace mqImplementation::Renderer {

//-----------------------------------------------------------------------------
// [SECTION] Context kind, built-in program and GL errors
//-----------------------------------------------------------------------------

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
// legacy mode) and the vertex stream, then flushes and finishes. Call before
// the context goes.
void CleanupBasicRenderer();

// Counts the InitializeBasicRenderer calls, so that GL objects kept between
// calls know the context they were made in.
std::uint64_t RendererGeneration();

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
// and printed, and given in infoLog when asked for (for a report).
bool DidShaderCompile(std::uint32_t shader, std::string* infoLog = nullptr);

// The link status of a program; on failure the linker's log is logged, and
// given in infoLog when asked for.
bool DidProgramLink(std::uint32_t program, std::string* infoLog = nullptr);

//-----------------------------------------------------------------------------
// [SECTION] Matrices
//-----------------------------------------------------------------------------
// On the shader path every change uploads the matrices to the current
// program: "mvpMatrix" (model x view x projection) must exist there and is
// reported when missing; "modelViewMatrix", "projectionMatrix", "viewMatrix"
// and "modelMatrix" are set when the program has them. On the legacy path
// the fixed-function matrices are used instead.

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector2;

// Pushes a copy of the model matrix.
void PushMatrix();

// Restores the model matrix from the top of the stack and removes it; an
// empty stack is reported and changes nothing.
void PopMatrix();

// model = operation x model, so the operation applies to points first.
void Translate(float x, float y, float z);

// About the axis (x, y, z), turning as the fixed-function glRotatef does: on
// the y-down screen a positive angle about z turns clockwise.
void Rotate(float angleInDegrees, float x, float y, float z);
void Scale(float x, float y, float z);

// model = matrix x model.
void MultiplyMatrix(const Matrix4& matrix);

const Matrix4& GetModelMatrix();
const Matrix4& GetViewMatrix();
const Matrix4& GetProjectionMatrix();

// Stores the model matrix, derives model x view and model x view x
// projection and uploads them. The 3D engine calls it to upload to its own
// program after binding it.
void SetModelMatrix(const Matrix4& model);

// Store the matrix, then upload all through SetModelMatrix (the legacy
// projection is loaded into the fixed-function projection matrix instead).
void SetViewMatrix(const Matrix4& view);
void SetProjectionMatrix(const Matrix4& projection);

// Identity colour matrix and zero tint for sprites and shapes; for text, the
// matrix that turns the glyph texture's coverage (red on desktop contexts,
// alpha on ES) into a premultiplied white texel, coverage in every channel,
// for the pass's premultiplied blending. Needs the built-in fragment
// shader's uniforms; nothing on the legacy path.
void SetColorMatrix(bool forText);

//-----------------------------------------------------------------------------
// [SECTION] The 2D pass and vertex submission
//-----------------------------------------------------------------------------

// The vertex of the 2D pass, 20 bytes as uploaded.
struct Vertex2D
{
  float x;
  float y;
  std::uint32_t color;  // Color::GetColorABGR: red in the low byte
  float u;
  float v;
};
static_assert(sizeof(Vertex2D) == 20, "Vertex2D is uploaded as 20 bytes");

// The vertex of 3D debug drawing, 36 bytes, the layout of the 3D engine's
// mesh vertex.
struct Vertex3D
{
  float x;
  float y;
  float z;
  float normalX;
  float normalY;
  float normalZ;
  std::uint32_t color;  // red in the low byte
  float u;
  float v;
};
static_assert(sizeof(Vertex3D) == 36, "Vertex3D is uploaded as 36 bytes");

// Sets up the frame's 2D pass: a y-down pixel projection over the screen
// size, shifted by the viewport's origin; identity view and model; depth
// test (less or equal), premultiplied blending and culling of faces that run
// counter-clockwise on the screen.
void Begin2D();

// Ends the 2D pass (restores the state the legacy path saved).
void End2D();

// Draws the vertices with the current program, texture and matrices;
// nothing at all for a count of 0. Attributes 0 position, 1 colour
// (normalised bytes), 2 texture coordinate.
void Render2D(const PrimitiveType& type, const Vertex2D* vertices, const std::size_t& vertexCount);

// As Render2D with attributes 0 position, 1 normal, 2 colour, 3 texture
// coordinate.
void Render3D(const PrimitiveType& type, const Vertex3D* vertices, const std::size_t& vertexCount);

// Deletes the buffer and vertex array that Render2D and Render3D stream
// through, when they belong to the current context; the next draw makes new
// ones. CleanupBasicRenderer calls it.
void ReleaseVertexStream();

// A screen-aligned quad as a triangle strip that survives the 2D pass's
// culling; texture row minV is drawn at the top. minU > maxU mirrors it.
void RenderQuad(const Vector2& topLeft, const Vector2& bottomRight, const std::uint32_t& colorABGR, float minU,
                float minV, float maxU, float maxV);

}  // namespace mqImplementation::Renderer

#endif
