#ifndef DUNEHOWLER_NULL_ROCKET_CAR_CONTROLLER_H
#define DUNEHOWLER_NULL_ROCKET_CAR_CONTROLLER_H

// A driver that never touches the controls: a car that stands, for tools
// and tests that need a car without a player.

#include "rocket_car_controller_interface.h"

class NullRocketCarController : public RocketCarControllerInterface
{
public:
  NullRocketCarController() = default;
  ~NullRocketCarController() override = default;

private:
  void OnUpdateControls() override {}
};

#endif
