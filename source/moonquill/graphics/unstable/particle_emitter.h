#ifndef MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_EMITTER_H
#define MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_EMITTER_H

// A 2D graphic that launches particles in bursts while it lives. What it
// launches comes from an emitter of a loaded particle sheet, copied when
// the emitter is made and again at each ResetEmitter (so a reloaded sheet
// takes effect then). Its particles belong to theParticleManager, which
// moves and draws them: the emitter itself draws nothing, and stopping or
// destroying it leaves its particles alive. A scene adds emitters to its
// graphic list; positions and the orientation are the graphic's own (its
// parents' are not applied). Main thread only.

#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/unstable/emitter_definition.h"
#include "moonquill/graphics/unstable/particle.h"
#include "moonquill/math/mq_angle.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <string>

namespace Moonquill::Graphics::Unstable {

class ParticleEmitter : public Graphic
{
public:
  // Copies the emitter emitterName of the sheet sheetName (a sheet or
  // emitter that is not loaded is reported, and the copy never emits). A
  // new emitter is finished until ResetEmitter.
  ParticleEmitter(const std::string& sheetName, const std::string& emitterName);
  ~ParticleEmitter() override;

  // Copies the definition again, then emits for its life time (60000 ms
  // and more: endlessly), the first burst one spawn rate from now.
  void ResetEmitter();

  // Emits nothing more; launched particles live on.
  void StopEmitter();

  // Ages the emitter by whole milliseconds of deltaTime (under one
  // millisecond: not at all) and launches at most one burst of the spawn
  // count, once the spawn timer has run out. A negative time is reported
  // and ages nothing.
  void OnUpdate(float deltaTime) override;

  // Nothing: the manager draws the particles.
  void OnRender() override;

  // One particle of a kind picked at random, from the emitter's position
  // and facing, with every property drawn from the kind's ranges in a fixed
  // order. On a definition without kinds, a report and a default particle.
  mqImplementation::Particle CreateParticle();

  // The unit vector of a screen angle: 0 points up (y grows downward), 90
  // degrees right; angles turn clockwise.
  static Math::Vector2 DirectionFromAngle(const Math::AngleType<float>& angle);

private:
  std::uint32_t mRemainingLife;  // milliseconds; 0: finished
  std::uint32_t mSpawnTimer;     // milliseconds to the next burst
  Math::Vector2 mVelocity;       // added to every launch velocity
  std::string mSheetName;
  std::string mEmitterName;
  EmitterDefinition mDefinition;
};

}  // namespace Moonquill::Graphics::Unstable

#endif
