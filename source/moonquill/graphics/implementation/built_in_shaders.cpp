/*
 * Builds the built-in shader sources by joining a version header to a shared body. The headers map
 * the body's VERTEX_INPUT, VERTEX_OUTPUT, FRAGMENT_INPUT, SAMPLE_TEXTURE and FRAGMENT_OUTPUT
 * macros to each GLSL version's keywords. Callers pick the desktop or ES text with a flag.
 */
#include "moonquill/graphics/implementation/built_in_shaders.h"

namespace {

// Each source is a version header, which names the spellings of its GLSL
// version, followed by the body that both versions share.

const char* const kDesktopVertexHeader = R"(#version 150
#define VERTEX_INPUT in
#define VERTEX_OUTPUT out
)";

const char* const kESVertexHeader = R"(#version 100
#define VERTEX_INPUT attribute
#define VERTEX_OUTPUT varying
)";

// Positions are floored before the matrix is applied. The vertex colour's rgb is multiplied by its
// alpha, so colours reach the fragment stage premultiplied.
const char* const kVertexBody = R"(
uniform mat4 mvpMatrix;

VERTEX_INPUT vec2 vertexPosition;
VERTEX_INPUT vec4 vertexColor;
VERTEX_INPUT vec2 vertexTextureUV;

VERTEX_OUTPUT vec4 fragmentColor;
VERTEX_OUTPUT vec2 fragmentTextureUV;

void main()
{
  // Flooring to whole pixels avoids jittery movement of sprites and text.
  vec2 floorPosition = floor(vertexPosition);
  gl_Position = vec4(floorPosition, 0.0, 1.0) * mvpMatrix;
  fragmentColor = vertexColor;
  fragmentColor.rgb *= fragmentColor.a;
  fragmentTextureUV = vertexTextureUV;
}
)";

// This header declares its own output variable, and FRAGMENT_OUTPUT names it. The ES header maps
// the same macro to gl_FragColor.
const char* const kDesktopFragmentHeader = R"(#version 150
precision highp float;
#define FRAGMENT_INPUT in
#define SAMPLE_TEXTURE texture
out vec4 finalFragColor;
#define FRAGMENT_OUTPUT finalFragColor
)";

const char* const kESFragmentHeader = R"(#version 100
precision highp float;
#define FRAGMENT_INPUT varying
#define SAMPLE_TEXTURE texture2D
#define FRAGMENT_OUTPUT gl_FragColor
)";

// The texel is mapped through colorMatrix, colorTint is added and the sum is clamped to 0..1, then
// it is multiplied by the vertex colour. A result with alpha below 0.01, such as 0.005, is
// discarded and leaves no depth or colour behind.
const char* const kFragmentBody = R"(
uniform sampler2D diffuseTexture;
uniform mat4 colorMatrix;
uniform vec4 colorTint;

FRAGMENT_INPUT vec4 fragmentColor;
FRAGMENT_INPUT vec2 fragmentTextureUV;

void main()
{
  vec4 color = SAMPLE_TEXTURE(diffuseTexture, fragmentTextureUV);
  vec4 result = clamp(colorTint + colorMatrix * color, 0.0, 1.0);
  result *= fragmentColor;
  if (result.a < 0.01) {
    discard;
  }
  FRAGMENT_OUTPUT = result;
}
)";

}  // namespace

namespace mqImplementation::Renderer {

const std::string& BasicVertexShaderSource(bool forES)
{
  // Function-local statics are joined once, on the first call. The returned references stay valid
  // for the rest of the program.
  static const std::string desktop = std::string(kDesktopVertexHeader) + kVertexBody;
  static const std::string es = std::string(kESVertexHeader) + kVertexBody;
  return forES ? es : desktop;
}

const std::string& BasicFragmentShaderSource(bool forES)
{
  static const std::string desktop = std::string(kDesktopFragmentHeader) + kFragmentBody;
  static const std::string es = std::string(kESFragmentHeader) + kFragmentBody;
  return forES ? es : desktop;
}

}  // namespace mqImplementation::Renderer
