#ifndef DUNEHOWLER_CAMERA_TUNING_H
#define DUNEHOWLER_CAMERA_TUNING_H

// The chase camera's tuning: where it is pulled to behind and above the
// car, what it looks at, and how fast it follows.

#include "moonquill/math/mq_vector.h"

struct CameraTuning
{
  // The point the camera is pulled towards, in car space.
  Moonquill::Math::Vector3 carOffset;
  // Added in world space to the car's position: the camera's target.
  Moonquill::Math::Vector3 lookAtOffset;
  // The share of the remaining distance the camera covers per fixed step.
  float springFactor;
};

// (0, 2.2, 4.495), (0, 1.75, 0) and 0.104.
extern CameraTuning theCameraTuning;

// Three sliders over theCameraTuning in the current ImGui window, for
// trying other values while the game runs.
void ShowCameraTuningPanel();

#endif
