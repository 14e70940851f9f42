/*
 * Steps and draws single particles. Update turns acceleration into velocity and position, spends
 * whole milliseconds of life and fades the alpha. AppendVertices turns a particle into six
 * vertices in the manager's scaled units. A file-local acceleration is shared by every particle
 * whose switch is on; it is written through SetGlobalParticleAcceleration and read on each Update.
 */
#include "moonquill/graphics/unstable/particle.h"

#include "moonquill/graphics/unstable/implementation/particle_time.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by all particles, so a change acts on every live particle from its next Update, not only
// on new ones.
Moonquill::Math::Vector2 sGlobalAcceleration;

}  // namespace

namespace mqImplementation {

Particle::Particle() :
    mScale(1.0f),
    mDrag(0.0f),
    mFadeOutTime(1000),
    mRemainingLife(1000),
    mGlobalAcceleration(true),
    mFrame{},
    mColor()
{
}

bool Particle::Update(float deltaTime)
{
  Moonquill::Math::Vector2 acceleration = mAcceleration - mVelocity * mDrag;
  if (mGlobalAcceleration) {
    acceleration = acceleration + sGlobalAcceleration;
  }
  mVelocity = mVelocity + acceleration * deltaTime;
  mPosition = mPosition + mVelocity * deltaTime;

  // A clamped subtraction: a 16 ms step with 10 ms left leaves 0 rather than a wrapped unsigned
  // value.
  mRemainingLife -= std::min(ParticleMilliseconds(deltaTime), mRemainingLife);
  if (mRemainingLife < mFadeOutTime) {
    // Example: a fade of 1000 with 250 left gives alpha 0.25 and byte 63 (truncated), and the RGB
    // bytes are kept. With mFadeOutTime 0 the test above is never true, so this never divides by
    // zero.
    const float alpha = static_cast<float>(mRemainingLife) / static_cast<float>(mFadeOutTime);
    const std::uint32_t alphaByte = static_cast<std::uint32_t>(alpha * 255.0f);
    mColor.SetColor((alphaByte << 24) | (mColor.GetColorARGB() & 0x00FFFFFFu));
  }
  return mRemainingLife > 0;
}

void Particle::AppendVertices(std::vector<Renderer::Vertex2D>* vertices, bool wholeCorners) const
{
  const float halfWidth = mFrame.GetPixelWidth() / 2.0f * mScale;
  const float halfHeight = mFrame.GetPixelHeight() / 2.0f * mScale;
  // Only the offset is floored, so the position keeps its sub-pixel part: x 10.3 with half width
  // 2.5 gives left (10.3 - 3) * 256.
  const auto corner = [wholeCorners](float position, float offset) {
    return (position + (wholeCorners ? std::floor(offset) : offset)) * kParticleVertexUnitsPerPixel;
  };
  const float left = corner(mPosition.x, -halfWidth);
  const float right = corner(mPosition.x, halfWidth);
  const float top = corner(mPosition.y, -halfHeight);
  const float bottom = corner(mPosition.y, halfHeight);
  const std::uint32_t color = mColor.GetColorABGR();
  const Renderer::Vertex2D bottomLeft{left, bottom, color, mFrame.GetUVLeft(), mFrame.GetUVBottom()};
  const Renderer::Vertex2D topLeft{left, top, color, mFrame.GetUVLeft(), mFrame.GetUVTop()};
  const Renderer::Vertex2D bottomRight{right, bottom, color, mFrame.GetUVRight(), mFrame.GetUVBottom()};
  const Renderer::Vertex2D topRight{right, top, color, mFrame.GetUVRight(), mFrame.GetUVTop()};
  // The two triangles a strip of these four corners makes, in the order
  // the strip draws them, so the winding survives the pass's culling.
  vertices->insert(vertices->end(), {bottomLeft, topLeft, bottomRight, bottomRight, topLeft, topRight});
}

void SetGlobalParticleAcceleration(const Moonquill::Math::Vector2& acceleration)
{
  sGlobalAcceleration = acceleration;
}

const Moonquill::Math::Vector2& GetGlobalParticleAcceleration()
{
  return sGlobalAcceleration;
}

}  // namespace mqImplementation
