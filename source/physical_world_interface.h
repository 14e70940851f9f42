#ifndef DUNEHOWLER_PHYSICAL_WORLD_INTERFACE_H
#define DUNEHOWLER_PHYSICAL_WORLD_INTERFACE_H

// The game's one physical world: a static track, the player's car, a fixed
// step of 0.01 s, sphere sweeps for missiles and the developer panels of
// the physics. The game reaches it only through thePhysicalWorld. It is
// created from the terrain when the gameplay scene opens, destroyed and
// created again by "Reset World", and lives from before main until exit.
// Main thread only.
//
// Units: metres, kilograms, seconds, newtons; +Y is up, gravity pulls
// along -Y.

#include "moonquill/math/mq_vector.h"

#include <cstddef>

class PhysicalRocketCarInterface;
class Terrain;

// A sphere of radius metres moved in a straight line from one world
// position to another.
struct SphereSweepRequest
{
  Moonquill::Math::Vector3 from;
  Moonquill::Math::Vector3 to;
  float radius = 0.0f;
};

struct SphereSweepResult
{
  // The sphere touched a body of the world (the track and the car count).
  bool hit = false;
};

class PhysicalWorldInterface
{
public:
  // Builds the world with the terrain's track and the car. On a created
  // world it is reported and changes nothing.
  virtual void Create(const Terrain& terrain) = 0;

  // Releases the world and its track; the car keeps its last pose until
  // the next Create. Nothing on a world that is not created.
  virtual void Destroy() = 0;

  // One step of 0.01 s; nothing while the world is not created.
  virtual void Simulate() = 0;

  // Draws the world's bodies into the debug visualizer unless hidden, then
  // shows the tuning panels into the current ImGui window (a frame must be
  // open). Nothing by default.
  virtual void DebugRender(bool hidden);

  // The car at index (0 is the only one); reported while the world is not
  // created. The reference stays valid across resets.
  virtual PhysicalRocketCarInterface& GetRocketCar(const std::size_t& index) = 0;
  virtual const PhysicalRocketCarInterface& GetRocketCar(const std::size_t& index) const = 0;

  // Whether the swept sphere touches any body of the world.
  virtual SphereSweepResult SphereSweep(const SphereSweepRequest& request) = 0;

  virtual ~PhysicalWorldInterface();
};

// The world, from static initialisation until exit.
extern PhysicalWorldInterface* thePhysicalWorld;

#endif
