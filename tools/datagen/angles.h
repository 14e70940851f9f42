#ifndef TOOLS_DATAGEN_ANGLES_H
#define TOOLS_DATAGEN_ANGLES_H

// Angles in double precision for the generator's geometry and sounds.

namespace Datagen {

constexpr double kPi = 3.14159265358979323846;

constexpr double DegreesToRadians(double degrees)
{
  return degrees * kPi / 180.0;
}

}  // namespace Datagen

#endif
