#include "datagen/skybox_mesh.h"

#include "datagen/angles.h"
#include "datagen/lathe.h"
#include "datagen/vertex_color.h"

#include <cmath>

namespace Datagen {

namespace {

constexpr float kRadius = 4000.0f;
constexpr int kStepsPerQuarter = 15;

constexpr std::uint32_t kZenith = VertexColor(46, 96, 178);
constexpr std::uint32_t kSkyHorizon = VertexColor(232, 216, 184);
constexpr std::uint32_t kGroundHorizon = VertexColor(204, 168, 122);
constexpr std::uint32_t kNadir = VertexColor(112, 84, 58);

// The profile from elevation from to elevation to (degrees, one of them 0),
// coloured from horizonColor at the horizon to poleColor straight up or
// down; the colour changes fastest near the horizon.
ProfileRun SkyRun(double from, double to, std::uint32_t horizonColor, std::uint32_t poleColor)
{
  ProfileRun run{{}, 0};
  for (int step = 0; step <= kStepsPerQuarter; ++step) {
    const double degrees = from + (to - from) * step / kStepsPerQuarter;
    const double elevation = DegreesToRadians(degrees);
    // At the poles the ring closes to one point on the axis.
    const float radius = (std::fabs(degrees) == 90.0) ? 0.0f : float(kRadius * std::cos(elevation));
    const float colorT = float(std::sqrt(std::fabs(degrees) / 90.0));
    run.points.push_back(ProfilePoint{radius, float(kRadius * std::sin(elevation)), MixColors(horizonColor, poleColor, colorT)});
  }
  return run;
}

}  // namespace

MeshData SkyboxMesh()
{
  MeshBuilder builder;
  const LatheAxis axis = {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
  AddLathe(builder, axis, {SkyRun(-90.0, 0.0, kGroundHorizon, kNadir), SkyRun(0.0, 90.0, kSkyHorizon, kZenith)}, 32,
           Facing::Inward);
  return builder.Build();
}

}  // namespace Datagen
