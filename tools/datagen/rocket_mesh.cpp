#include "datagen/rocket_mesh.h"

#include "datagen/lathe.h"
#include "datagen/vertex_color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Datagen {

namespace {

// The chassis's collision shapes, without the centre-of-mass offset (the
// body is drawn at the chassis transform moved by it).
constexpr float kSideCapsuleRadius = 0.233f;
constexpr float kSideCapsuleLength = 2.293f;
const Vector3 kSideCapsuleCentre(0.504f, 0.239f, -0.102f);
constexpr float kMiddleCapsuleRadius = 0.285f;
constexpr float kMiddleCapsuleLength = 2.552f;
const Vector3 kMiddleCapsuleCentre(0.0f, 0.215f, -0.2f);
constexpr float kSphereRadius = 0.386f;
const Vector3 kSphereCentre(0.0f, 0.313f, 0.174f);

// The wheel hubs at rest (at x = +-0.68), and the arches cut over them.
struct Hub
{
  float y;
  float z;
};
constexpr Hub kHubs[] = {{-0.06f, -1.03f}, {-0.10f, 0.80f}};
constexpr float kArchRadius = 0.33f;
// Pod points further out than this are cut back to the arch.
constexpr float kArchInnerX = 0.55f;

constexpr std::uint32_t kBodyBlue = VertexColor(40, 100, 190);
constexpr std::uint32_t kPodBlue = VertexColor(28, 66, 130);
constexpr std::uint32_t kNoseOrange = VertexColor(232, 120, 40);
constexpr std::uint32_t kStripeWhite = VertexColor(236, 240, 246);
constexpr std::uint32_t kTailGrey = VertexColor(60, 64, 72);
constexpr std::uint32_t kGlass = VertexColor(20, 40, 56);
constexpr std::uint32_t kNozzleMetal = VertexColor(90, 92, 98);
constexpr std::uint32_t kFlame = VertexColor(255, 150, 40);
constexpr std::uint32_t kHeadlight = VertexColor(255, 245, 200);

enum Group : SmoothingGroup
{
  kFuselageGroup,
  kLeftPodGroup,
  kRightPodGroup,
  kCanopyGroup,
  kNozzleSideGroup,
  kNozzleRimGroup,
  kNozzleFlameGroup,
  kHeadlightGroup,
};

LatheAxis AlongZ(const Vector3& origin)
{
  return {origin, Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)};
}

void AddFuselage(MeshBuilder& builder)
{
  const ProfileRun capsule = CapsuleProfile(kMiddleCapsuleRadius, kMiddleCapsuleLength, 8, 12, kBodyBlue, kFuselageGroup);
  const auto paint = [](float along) {
    return (along < -1.05f) ? kNoseOrange : (along > 1.2f) ? kTailGrey : kBodyBlue;
  };
  // Columns 5 and 6 of 24 run along the top.
  const ColumnColor stripe = [](int column, std::uint32_t color) {
    return ((column == 5 || column == 6) && color != kTailGrey) ? kStripeWhite : color;
  };
  AddLathe(builder, AlongZ(kMiddleCapsuleCentre), PaintBands(capsule, paint), 24, Facing::Outward, stripe);
}

// Where the arches leave room: the lowest a pod point above the wheels may
// lie at z, or nothing (lowest float) away from the arches.
float ArchBottom(float z)
{
  float bottom = std::numeric_limits<float>::lowest();
  for (const Hub& hub : kHubs) {
    const float dz = z - hub.z;
    if (std::fabs(dz) < kArchRadius) {
      bottom = std::max(bottom, hub.y + std::sqrt(kArchRadius * kArchRadius - dz * dz));
    }
  }
  return bottom;
}

void AddPod(MeshBuilder& builder, float side, SmoothingGroup group)
{
  const VertexIndex first = VertexIndex(builder.GetVertexCount());
  const Vector3 centre(side * kSideCapsuleCentre.x, kSideCapsuleCentre.y, kSideCapsuleCentre.z);
  AddLathe(builder, AlongZ(centre), {CapsuleProfile(kSideCapsuleRadius, kSideCapsuleLength, 6, 28, kPodBlue, group)}, 16);
  for (VertexIndex index = first; index < builder.GetVertexCount(); ++index) {
    Vector3& position = builder.Position(index);
    if (side * position.x > kArchInnerX) {
      position.y = std::max(position.y, ArchBottom(position.z));
    }
  }
}

void AddCanopy(MeshBuilder& builder)
{
  const LatheAxis upright = {kSphereCentre, Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
  const ProfileRun sphere = EllipsoidProfile(kSphereRadius, kSphereRadius, 6, kGlass, kCanopyGroup);
  AddLathe(builder, upright, PaintBands(sphere, [](float along) { return along < 0.09f ? kBodyBlue : kGlass; }), 24);
}

void AddNozzle(MeshBuilder& builder)
{
  // It starts inside the fuselage's tail, so it needs no face there.
  const std::vector<ProfileRun> nozzle = {
      {{{0.17f, 1.48f, kNozzleMetal}, {0.15f, 1.60f, kNozzleMetal}}, kNozzleSideGroup},
      {{{0.15f, 1.60f, kNozzleMetal}, {0.11f, 1.60f, kNozzleMetal}}, kNozzleRimGroup},
      {{{0.11f, 1.60f, kFlame}, {0.0f, 1.57f, kFlame}}, kNozzleFlameGroup},
  };
  AddLathe(builder, AlongZ(kMiddleCapsuleCentre), nozzle, 20);
}

// Headlights sit on the pods' front half spheres, 6 cm above their middle.
void AddHeadlights(MeshBuilder& builder)
{
  const float lift = 0.061f;
  const float capCentreZ = kSideCapsuleCentre.z - kSideCapsuleLength / 2.0f;
  const float surfaceZ = capCentreZ - std::sqrt(kSideCapsuleRadius * kSideCapsuleRadius - lift * lift);
  for (const float side : {-1.0f, 1.0f}) {
    const Vector3 centre(side * kSideCapsuleCentre.x, kSideCapsuleCentre.y + lift, surfaceZ);
    AddLathe(builder, AlongZ(centre), {EllipsoidProfile(0.06f, 0.025f, 3, kHeadlight, kHeadlightGroup)}, 12);
  }
}

}  // namespace

MeshData RocketMesh()
{
  MeshBuilder builder;
  AddFuselage(builder);
  AddPod(builder, -1.0f, kLeftPodGroup);
  AddPod(builder, 1.0f, kRightPodGroup);
  AddCanopy(builder);
  AddNozzle(builder);
  AddHeadlights(builder);
  return builder.Build();
}

}  // namespace Datagen
