#version 150

in vec4 fragmentColor;

out vec4 finalFragColor;

void main()
{
  finalFragColor = fragmentColor;
}
