#version 150
// Vertex colour x material colour x texture x (ambient + sun x N.L), with
// the colour premultiplied by its alpha for the pass's blending.

uniform sampler2D diffuseTexture;
uniform mat4 viewMatrix;
uniform vec4 materialColor;
uniform vec4 sunLightDirection;
uniform vec4 sunLightColor;
uniform vec4 ambientLightColor;

in vec3 worldNormal;
in vec4 fragmentColor;
in vec2 fragmentTextureUV;

out vec4 finalFragColor;

void main()
{
  // The direction arrives times the inverse view; the view turns it back
  // into the world direction towards the sun.
  vec3 towardsSun = normalize((sunLightDirection * viewMatrix).xyz);
  float facing = max(0.0, dot(normalize(worldNormal), towardsSun));
  vec3 light = min(ambientLightColor.rgb + sunLightColor.rgb * facing, vec3(1.0));

  vec4 tint = fragmentColor * materialColor;
  // Textures are stored premultiplied already.
  vec4 color = vec4(tint.rgb * tint.a, tint.a) * texture(diffuseTexture, fragmentTextureUV);
  finalFragColor = vec4(color.rgb * light, color.a);
}
