#ifndef MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_H
#define MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_H

// One live particle: a textured quad that moves, ages and fades. Emitters
// make them and hand copies to the particle manager, which updates and
// draws them; nothing else holds one. Main thread only.

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/sprite_frame.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <vector>

namespace mqImplementation {

// The built-in vertex shader floors every vertex to a whole unit, so that
// a sprite's corners stay whole pixels while its matrix moves it smoothly.
// Particles of one texture are drawn as one batch, their positions in the
// vertices themselves, where that floor would snap them to whole pixels: in
// units of 1/256 pixel under a scale of 1/256 the floor works at 1/256 of a
// pixel instead, and a power of two scales every product exactly.
constexpr float kParticleVertexUnitsPerPixel = 256.0f;

struct Particle
{
  // At rest at (0, 0), scale 1, no drag, 1000 ms of life of which the last
  // 1000 fade, under the global acceleration, opaque white, an all-zero
  // frame.
  Particle();

  // Moves the particle by deltaTime seconds and ages it by whole
  // milliseconds of it; false once its life is over. The acceleration is
  // its own minus drag times its velocity, plus the global acceleration when
  // its switch is on; the velocity changes first and the position moves
  // with the new velocity. During the fade-out the colour's alpha byte is
  // the share of fade-out time left. A negative time is not reported here
  // (the manager does that once per step) and ages nothing.
  bool Update(float deltaTime);

  // Appends the two triangles of the particle's quad, in units of
  // 1/kParticleVertexUnitsPerPixel of a pixel (draw them under a scale of
  // its inverse): its frame's size times its scale, centred on its
  // position, never rotated, tinted by its colour. With wholeCorners the
  // corners' offsets from the position are floored to whole pixels, as the
  // built-in shader floors a quad drawn about a translated position. They
  // run clockwise on the y-down screen, as RenderQuad's do.
  void AppendVertices(std::vector<Renderer::Vertex2D>* vertices, bool wholeCorners) const;

  Moonquill::Math::Vector2 mPosition;      // pixels
  Moonquill::Math::Vector2 mVelocity;      // pixels per second
  Moonquill::Math::Vector2 mAcceleration;  // pixels per second squared
  float mScale;
  float mDrag;                             // per second
  std::uint32_t mFadeOutTime;              // milliseconds; 0 never fades
  std::uint32_t mRemainingLife;            // milliseconds
  bool mGlobalAcceleration;
  Moonquill::Graphics::SpriteFrame mFrame;
  Moonquill::Graphics::Color mColor;
};

// The acceleration added to every particle whose switch is on; (0, 0) at
// start. The particle manager sets it.
void SetGlobalParticleAcceleration(const Moonquill::Math::Vector2& acceleration);
const Moonquill::Math::Vector2& GetGlobalParticleAcceleration();

}  // namespace mqImplementation

#endif
