#include "datagen/missile_mesh.h"

#include "datagen/lathe.h"
#include "datagen/vertex_color.h"

#include <cmath>

namespace Datagen {

namespace {

constexpr float kRadius = 0.08f;
constexpr float kNoseTip = -0.3f;
constexpr float kShoulder = -0.14f;
constexpr float kTail = 0.3f;

constexpr std::uint32_t kNoseRed = VertexColor(210, 36, 30);
constexpr std::uint32_t kBodyWhite = VertexColor(230, 230, 226);
constexpr std::uint32_t kBandGrey = VertexColor(70, 72, 76);

// The nose, a quarter ellipse from the tip that meets the body without a
// kink.
std::vector<ProfilePoint> Nose()
{
  std::vector<ProfilePoint> points;
  constexpr int kSteps = 8;
  for (int step = 0; step <= kSteps; ++step) {
    const float s = float(step) / kSteps;
    points.push_back({kRadius * std::sqrt(1.0f - (1.0f - s) * (1.0f - s)), kNoseTip + (kShoulder - kNoseTip) * s, kNoseRed});
  }
  return points;
}

}  // namespace

MeshData MissileMesh()
{
  const std::vector<ProfileRun> profile = {
      {Nose(), 0},
      {{{kRadius, kShoulder, kBodyWhite}, {kRadius, 0.2f, kBodyWhite}}, 0},
      {{{kRadius, 0.2f, kBandGrey}, {kRadius, 0.24f, kBandGrey}}, 0},
      {{{kRadius, 0.24f, kBodyWhite}, {0.068f, kTail, kBodyWhite}}, 0},
      // The tail face, a sharp edge away, with the nozzle set into it.
      {{{0.068f, kTail, kBandGrey}, {0.03f, kTail, kBandGrey}, {0.0f, kTail - 0.01f, kBandGrey}}, 1},
  };
  MeshBuilder builder;
  AddLathe(builder, {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)}, profile, 16);
  return builder.Build();
}

}  // namespace Datagen
