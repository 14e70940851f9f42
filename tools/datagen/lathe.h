#ifndef TOOLS_DATAGEN_LATHE_H
#define TOOLS_DATAGEN_LATHE_H

// Surfaces of revolution: a profile (distance from an axis against position
// along it) turned around the axis. Capsules, spheres, the tyre, the
// missile, the lamp and the sky are all made this way.

#include "datagen/mesh_builder.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Datagen {

struct ProfilePoint
{
  float radius;  // distance from the axis, >= 0; 0 is a tip on the axis
  float along;   // position along the axis
  std::uint32_t color;
};

// Consecutive points of a profile that shade as one smooth surface. Runs
// that share a smoothing group join smoothly where one ends at the point
// where the next begins (a colour edge); other runs meet at a sharp edge.
struct ProfileRun
{
  std::vector<ProfilePoint> points;
  SmoothingGroup group;
};

// The axis of a lathe: a point on it, its unit direction, and two unit
// directions at right angles to it and to each other that angle 0 and angle
// 90 degrees point along.
struct LatheAxis
{
  Vector3 origin;
  Vector3 axis;
  Vector3 first;
  Vector3 second;
};

enum class Facing
{
  Outward,  // seen from outside the solid (bodies)
  Inward,   // seen from inside (a sky)
};

// The colour of column column (0 .. segments - 1, column 0 starting at
// angle 0) where the profile point has pointColor: stripes with sharp
// edges around the axis.
using ColumnColor = std::function<std::uint32_t(int column, std::uint32_t pointColor)>;

// Turns every run around the axis in segments equal steps. Each run goes
// from the axis's negative end towards its positive end over the outside of
// the solid, so that faces know which side is out.
void AddLathe(MeshBuilder& builder, const LatheAxis& axis, const std::vector<ProfileRun>& runs, int segments,
              Facing facing = Facing::Outward, const ColumnColor& columnColor = nullptr);

// A capsule: two half spheres of radius joined by a cylinder of length
// (between the half spheres' centres) along the axis, centred on its
// origin; rings steps per half sphere, cylinderSteps along the cylinder.
ProfileRun CapsuleProfile(float radius, float length, int rings, int cylinderSteps, std::uint32_t color,
                          SmoothingGroup group);

// An ellipsoid around the axis: radius across it, halfLength along it.
ProfileRun EllipsoidProfile(float radius, float halfLength, int rings, std::uint32_t color, SmoothingGroup group);

// run cut into bands of the colours colorAt gives along the axis: a band
// ends at the profile point where the colour of the next stretch differs,
// so colour edges are sharp while the surface stays smooth across them.
std::vector<ProfileRun> PaintBands(const ProfileRun& run, const std::function<std::uint32_t(float along)>& colorAt);

}  // namespace Datagen

#endif
