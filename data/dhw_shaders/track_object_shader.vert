#version 150
// Unlit objects: vertex colour x texture x material colour.

uniform mat4 mvpMatrix;

in vec3 vertexPosition;
in vec4 vertexColor;
in vec2 vertexTextureUV;

out vec4 fragmentColor;
out vec2 fragmentTextureUV;

void main()
{
  gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;
  fragmentColor = vertexColor;
  fragmentTextureUV = vertexTextureUV;
}
