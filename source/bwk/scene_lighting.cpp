/*
 * Holds the scene's sun and ambient light and uploads them as uniforms to whichever program the
 * shader manager has bound.
 */
#include "bwk/scene_lighting.h"

#include "bwk/renderer.h"
#include "bwk/shader_manager.h"

#include "bwk/implementation/color_uniform.h"

#include "moonquill/math/mq_matrix.h"

namespace Brasswick {

using Moonquill::Math::Vector4;

SceneLighting::SceneLighting() :
  mSunDirection(0.0f, 0.55f, 0.45f),
  mSunColor(1.0f, 1.0f, 1.0f, 0.75f),
  mAmbientColor(1.0f, 0.051f, 0.051f, 0.04f)
{
}

void SceneLighting::Apply() const
{
  // w = 0 keeps the inverse view's translation off the direction; the sun direction is normalised
  // first, so (0, 0.55, 0.45), of length about 0.711, becomes about (0, 0.774, 0.633).
  const Vector4 direction =
      Vector4(mSunDirection.x, mSunDirection.y, mSunDirection.z, 0.0f).GetNormalized() *
      Renderer::GetViewMatrix().ComputeInverse();
  const ShaderHandle shader = theShaderManager.GetBoundShader();
  theShaderManager.SetUniform(shader, "sunLightDirection", direction);
  theShaderManager.SetUniform(shader, "sunLightColor", bwkImplementation::ColorUniform(mSunColor));
  theShaderManager.SetUniform(shader, "ambientLightColor", bwkImplementation::ColorUniform(mAmbientColor));
  theShaderManager.SetUniform(shader, "materialColor", Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace Brasswick
