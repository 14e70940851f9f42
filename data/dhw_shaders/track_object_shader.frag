#version 150

uniform sampler2D diffuseTexture;
uniform vec4 materialColor;

in vec4 fragmentColor;
in vec2 fragmentTextureUV;

out vec4 finalFragColor;

void main()
{
  vec4 tint = fragmentColor * materialColor;
  // Textures are stored premultiplied already.
  finalFragColor = vec4(tint.rgb * tint.a, tint.a) * texture(diffuseTexture, fragmentTextureUV);
}
