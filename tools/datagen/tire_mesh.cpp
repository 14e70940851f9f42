#include "datagen/tire_mesh.h"

#include "datagen/lathe.h"
#include "datagen/vertex_color.h"

namespace Datagen {

namespace {

constexpr std::uint32_t kHubGrey = VertexColor(150, 152, 158);
constexpr std::uint32_t kRubber = VertexColor(28, 28, 30);
constexpr std::uint32_t kTread = VertexColor(40, 40, 42);
constexpr std::uint32_t kStripe = VertexColor(250, 200, 40);
constexpr int kSegments = 32;

// One side of the profile, hub to tread edge, at the negative side of x;
// the other side mirrors it.
const std::vector<ProfilePoint> kHub = {
    {0.0f, -0.075f, kHubGrey}, {0.06f, -0.075f, kHubGrey}, {0.1f, -0.082f, kHubGrey}, {0.125f, -0.092f, kHubGrey}};
const std::vector<ProfilePoint> kSidewall = {
    {0.125f, -0.092f, kRubber}, {0.19f, -0.1f, kRubber}, {0.245f, -0.1f, kRubber}};
// The tread with its rounded shoulders, whole.
const std::vector<ProfilePoint> kTreadProfile = {
    {0.245f, -0.1f, kTread},    {0.2545f, -0.0975f, kTread}, {0.2605f, -0.09f, kTread}, {0.2625f, -0.078f, kTread},
    {0.2625f, 0.078f, kTread},  {0.2605f, 0.09f, kTread},    {0.2545f, 0.0975f, kTread}, {0.245f, 0.1f, kTread}};

// The same points on the other side of x = 0, in the profile's order.
std::vector<ProfilePoint> Mirrored(const std::vector<ProfilePoint>& points)
{
  std::vector<ProfilePoint> mirrored(points.rbegin(), points.rend());
  for (ProfilePoint& point : mirrored) {
    point.along = -point.along;
  }
  return mirrored;
}

}  // namespace

MeshData TireMesh()
{
  const std::vector<ProfileRun> profile = {
      {kHub, 0}, {kSidewall, 1}, {kTreadProfile, 2}, {Mirrored(kSidewall), 3}, {Mirrored(kHub), 4}};
  // Two columns of rubber painted, both sides alike.
  const ColumnColor stripe = [](int column, std::uint32_t color) {
    return (column < 2 && color != kHubGrey) ? kStripe : color;
  };
  MeshBuilder builder;
  AddLathe(builder, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}, profile, kSegments,
           Facing::Outward, stripe);
  return builder.Build();
}

}  // namespace Datagen
