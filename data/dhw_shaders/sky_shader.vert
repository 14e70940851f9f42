#version 150
// The skybox in its vertex colours, always at the far plane: depth w / w
// is 1, so everything nearer that is drawn covers it, whatever the order.

uniform mat4 mvpMatrix;

in vec3 vertexPosition;
in vec4 vertexColor;

out vec4 fragmentColor;

void main()
{
  gl_Position = (vec4(vertexPosition, 1.0) * mvpMatrix).xyww;
  fragmentColor = vec4(vertexColor.rgb * vertexColor.a, vertexColor.a);
}
