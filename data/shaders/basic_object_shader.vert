#version 150
// Lit objects: the 3D graphics, the car and the terrain. Matrices arrive
// for row vectors (a point is multiplied from the left).

uniform mat4 mvpMatrix;
uniform mat4 modelMatrix;

in vec3 vertexPosition;
in vec3 vertexNormal;
in vec4 vertexColor;
in vec2 vertexTextureUV;

out vec3 worldNormal;
out vec4 fragmentColor;
out vec2 fragmentTextureUV;

void main()
{
  gl_Position = vec4(vertexPosition, 1.0) * mvpMatrix;
  // World space, where the sun's direction is given back too, so the light
  // stays put while the camera turns.
  worldNormal = (vec4(vertexNormal, 0.0) * modelMatrix).xyz;
  fragmentColor = vertexColor;
  fragmentTextureUV = vertexTextureUV;
}
