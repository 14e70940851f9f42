#ifndef DUNEHOWLER_CAR_PHYSICAL_PARAMETERS_H
#define DUNEHOWLER_CAR_PHYSICAL_PARAMETERS_H

// The car's shape, mass and suspension: one record, theCarPhysicalParameters,
// that a developer panel edits while the game runs. The world reads it when
// it builds the car, so edits take effect at the next "Reset World"; only
// engineForce is read on every change of the throttle. Main thread only.
//
// Positions are in car space (+X right, +Y up, -Z forward), before the
// centre-of-mass offset is added; metres, kilograms, newtons.

#include "moonquill/math/mq_vector.h"

#include <btBulletDynamicsCommon.h>

struct CarPhysicalParameters
{
  CarPhysicalParameters();

  float frontTireRadius;
  float rearTireRadius;
  float mass;
  // Per wheel at full throttle.
  float engineForce;
  // Shown in the panel; nothing in the physics reads it.
  float resistance;
  // The chassis takes the inertia of a box of these half extents, not of
  // its collision shape.
  Moonquill::Math::Vector3 inertiaHalfExtents;
  // Radius and height of the two side capsules; capsulePosition is the
  // right one, the left one is its mirror in x.
  Moonquill::Math::Vector2 capsuleSize;
  Moonquill::Math::Vector3 capsulePosition;
  Moonquill::Math::Vector2 midCapsuleSize;
  Moonquill::Math::Vector3 midCapsulePosition;
  Moonquill::Math::Vector3 spherePosition;
  // Added to every shape and wheel position.
  Moonquill::Math::Vector3 centerMass;
  float sphereRadius;
  float frontSuspensionLength;
  float rearSuspensionLength;
  btRaycastVehicle::btVehicleTuning frontTuning;
  btRaycastVehicle::btVehicleTuning rearTuning;
};

extern CarPhysicalParameters theCarPhysicalParameters;

#endif
