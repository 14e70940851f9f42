#ifndef BWK_SCENE_LIGHTING_H
#define BWK_SCENE_LIGHTING_H

// One directional sun and an ambient colour, handed to the bound program as
// the uniforms "sunLightDirection", "sunLightColor", "ambientLightColor"
// (and "materialColor" reset to white). Main thread only.

#include "moonquill/graphics/color.h"
#include "moonquill/math/mq_vector.h"

namespace Brasswick {

class SceneLighting
{
public:
  // The sun towards (0, 0.55, 0.45), coloured (1, 1, 0.75); ambient
  // (0.051, 0.051, 0.04).
  SceneLighting();

  // Sets the uniforms on the program bound through the shader manager.
  // The direction goes as a unit (x, y, z, 0) times the inverse of the
  // renderer's view matrix, so run it after the frame's camera has applied
  // its view; a program multiplies it by "viewMatrix" to have the world
  // direction back. Colours go as (red, green, blue, alpha).
  void Apply() const;

private:
  Moonquill::Math::Vector3 mSunDirection;  // towards the sun, not normalised
  Moonquill::Graphics::Color mSunColor;
  Moonquill::Graphics::Color mAmbientColor;
};

}  // namespace Brasswick

#endif
