#version 150
// Debug lines and triangles in their vertex colours.

uniform mat4 mvpMatrix;

in vec3 vertexPosition;
in vec4 vertexColor;

out vec4 fragmentColor;

void main()
{
  gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;
  fragmentColor = vec4(vertexColor.rgb * vertexColor.a, vertexColor.a);
}
