/*
 * Fills the single car parameter record with its default shape, mass, engine and suspension
 * values; MakeTuning packs each axle's six suspension and tyre figures into Bullet's
 * raycast-vehicle tuning struct.
 */
#include "car_physical_parameters.h"

namespace {

// The arguments map one to one, in order, onto the tuning fields set below.
btRaycastVehicle::btVehicleTuning MakeTuning(float stiffness, float compression, float damping,
                                             float maximumTravelCentimetres, float frictionSlip, float maximumForce)
{
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = stiffness;
  tuning.m_suspensionCompression = compression;
  tuning.m_suspensionDamping = damping;
  tuning.m_maxSuspensionTravelCm = maximumTravelCentimetres;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = maximumForce;
  return tuning;
}

}  // namespace

CarPhysicalParameters::CarPhysicalParameters() :
  frontTireRadius(0.2625f),
  rearTireRadius(0.2625f),
  mass(900.0f),
  engineForce(1832.0f),
  resistance(0.25f),
  inertiaHalfExtents(1.4f, 0.684f, 2.065f),
  capsuleSize(0.233f, 2.293f),
  capsulePosition(0.504f, 0.239f, -0.102f),
  midCapsuleSize(0.285f, 2.552f),
  midCapsulePosition(0.0f, 0.215f, -0.2f),
  spherePosition(0.0f, 0.313f, 0.174f),
  centerMass(0.0f, 0.0f, 0.358f),
  sphereRadius(0.386f),
  frontSuspensionLength(0.638f),
  rearSuspensionLength(0.45f),
  frontTuning(MakeTuning(3.65f, 0.363f, 0.88f, 1364.432f, 2.648f, 3384.527f)),
  rearTuning(MakeTuning(9.527f, 0.83f, 0.88f, 500.0f, 1.469f, 6629.629f))
{
}

// Built during static initialisation, so it holds these defaults before any panel edit or car
// build reads it.
CarPhysicalParameters theCarPhysicalParameters;
