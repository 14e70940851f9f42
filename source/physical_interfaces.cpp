// The few bodies the two physics interfaces give their subclasses.

#include "physical_rocket_car_interface.h"
#include "physical_world_interface.h"

PhysicalRocketCarInterface::~PhysicalRocketCarInterface() = default;

void PhysicalRocketCarInterface::DebugRender(bool) {}

void PhysicalWorldInterface::DebugRender(bool) {}

PhysicalWorldInterface::~PhysicalWorldInterface() = default;
