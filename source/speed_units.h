#ifndef DUNEHOWLER_SPEED_UNITS_H
#define DUNEHOWLER_SPEED_UNITS_H

// The speed units the game shows and tunes in: the world moves in metres
// per second, the car's tuning and its speed read-out are in miles per
// hour, and the display can show kilometres per hour instead.

#include "moonquill/math/mq_vector.h"

// miles x 1.609344.
float MilesToKilometers(const float& miles);

// value x 2.2369363.
float MetersPerSecondToMilesPerHour(const float& value);

// The speed along the ground of a velocity in metres per second (its x and
// z; the world is y-up, so climbing and falling do not count), in miles
// per hour.
float HorizontalSpeedMPH(const Moonquill::Math::Vector3& velocity);

#endif
