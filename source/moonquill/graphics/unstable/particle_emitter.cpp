/*
 * Runs an emitter's clock and builds its particles. OnUpdate spends whole milliseconds of life and
 * spawn timer, and when the timer reaches 0 it hands mSpawnCount particles from CreateParticle to
 * theParticleManager. Each particle copies its kind's frame, colour and switch and draws the rest
 * from the kind's ranges. ResetEmitter copies the definition again and restarts both counters, so
 * a sheet reloaded in the meantime applies only from then.
 */
#include "moonquill/graphics/unstable/particle_emitter.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/unstable/implementation/particle_time.h"
#include "moonquill/graphics/unstable/particle_manager.h"
#include "moonquill/math/random.h"

#include <algorithm>
#include <cmath>

namespace {

// From here on an emitter's life does not run out.
constexpr std::uint32_t kEndlessLife = 60000;

}  // namespace

namespace Moonquill::Graphics::Unstable {

ParticleEmitter::ParticleEmitter(const std::string& sheetName, const std::string& emitterName) :
    mRemainingLife(0),
    mSpawnTimer(0),
    mVelocity(0.0f, 0.0f),
    mSheetName(sheetName),
    mEmitterName(emitterName),
    mDefinition(theParticleManager.GetEmitterDefinition(sheetName, emitterName))
{
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::ResetEmitter()
{
  mDefinition = theParticleManager.GetEmitterDefinition(mSheetName, mEmitterName);
  mRemainingLife = mDefinition.mLifeTime;
  mSpawnTimer = mDefinition.mSpawnRate;
}

void ParticleEmitter::StopEmitter()
{
  mRemainingLife = 0;
}

void ParticleEmitter::OnUpdate(float deltaTime)
{
  mqImplementation::CheckParticleFrameTime(deltaTime);
  const std::uint32_t milliseconds = mqImplementation::ParticleMilliseconds(deltaTime);
  // Life is checked before the burst: the update that ends it launches
  // nothing.
  if (milliseconds >= mRemainingLife) {
    mRemainingLife = 0;
  }
  else if (mRemainingLife < kEndlessLife) {
    // A life of kEndlessLife or more is never decremented; only a single step at least as long as
    // the life ends it, for example 60000 ms left and a 60000 ms step.
    mRemainingLife -= milliseconds;
  }
  if (mRemainingLife == 0) {
    return;
  }
  // Time beyond the timer is dropped: at most one burst per update.
  mSpawnTimer -= std::min(milliseconds, mSpawnTimer);
  // Example: timer 30 and a 50 ms step give 0 and a burst; the extra 20 ms is lost, and the timer
  // restarts at the full spawn rate.
  if (mSpawnTimer > 0) {
    return;
  }
  // A spawn count of 0 launches nothing but still restarts the timer.
  for (std::uint32_t index = 0; index < mDefinition.mSpawnCount; ++index) {
    theParticleManager.AddParticle(CreateParticle());
  }
  mSpawnTimer = mDefinition.mSpawnRate;
}

void ParticleEmitter::OnRender() {}

mqImplementation::Particle ParticleEmitter::CreateParticle()
{
  const std::vector<ParticleDefinition>& kinds = mDefinition.mParticles;
  if (kinds.empty()) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqExternalError: Expected emitter \"%s\" of particle sheet \"%s\" to have a particle "
                              "kind to create a particle from.",
                              mEmitterName.c_str(), mSheetName.c_str());
    return mqImplementation::Particle();
  }
  // RandomInt covers 0..size-1 inclusive; a single kind skips the call entirely.
  const std::size_t kindIndex =
      kinds.size() == 1 ? 0 : static_cast<std::size_t>(Math::RandomInt(0, static_cast<std::int32_t>(kinds.size()) - 1));
  const ParticleDefinition& kind = kinds[kindIndex];

  const float orientation = GetOrientation();
  const Math::Vector2 facing = DirectionFromAngle(Math::Degrees(orientation));
  const Math::Vector2 launch = DirectionFromAngle(Math::Degrees(orientation + kind.mLaunchAngle.GetRandomValue()));

  mqImplementation::Particle particle;
  particle.mPosition = GetPosition() + facing * kind.mSpawnOffset.GetRandomValue();
  particle.mVelocity = mVelocity + launch * kind.mSpeed.GetRandomValue();
  particle.mAcceleration = kind.mAcceleration.GetRandomValue();
  particle.mDrag = kind.mDrag.GetRandomValue();
  particle.mFadeOutTime = static_cast<std::uint32_t>(kind.mFadeOutTime.GetRandomValue());
  particle.mRemainingLife = static_cast<std::uint32_t>(kind.mLifeTime.GetRandomValue());
  particle.mScale = kind.mScale.GetRandomValue();
  particle.mColor = kind.mColor;
  particle.mFrame = kind.mFrame;
  particle.mGlobalAcceleration = kind.mGlobalAcceleration;
  return particle;
}

Math::Vector2 ParticleEmitter::DirectionFromAngle(const Math::AngleType<float>& angle)
{
  const float radians = angle.AsRadians();
  // Sine gives x and negated cosine gives y, so 180 degrees is (0, 1), straight down. In float the
  // component that should be zero comes out near zero, not exactly zero.
  return Math::Vector2(std::sin(radians), -std::cos(radians));
}

}  // namespace Moonquill::Graphics::Unstable
