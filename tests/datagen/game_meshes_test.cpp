// The committed meshes as the game reads them: each reads through the 3D
// engine without a report, keeps the engine's winding rule and has the size
// and shape the game places it by; and the generator's text files carry
// numbers and colour bytes exactly.

#include "game_data_files.h"

#include "datagen/text_mesh_writer.h"
#include "datagen/vertex_color.h"

#include "moonquill/core/log.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

namespace {

using namespace GameDataFiles;
using Brasswick::MeshVertex;
using Moonquill::Math::Vector2;

// Reads each committed game mesh through the engine and checks it against what the game relies on.
// Reads go through the fixture's Read, which expects a non-null mesh and no recorded error, then
// clears the recorder so each file is judged alone. The first test checks each file's magic,
// flags, unit normals and winding against FrontNormal. The other tests check single meshes by
// size, shape and colour, using BoundingBox, Radial and a ray cast. One test round-trips a
// synthetic mesh through the generator's text writer and the engine's reader, field by field.
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Either filled by the mesh's ComputeBoundingBox or, for the hull, grown by hand from inverted
// extremes.
struct Box
{
  Vector3 minimum;
  Vector3 maximum;
};

Box BoundingBox(const MeshImplementation& mesh)
{
  Box box;
  mesh.ComputeBoundingBox(&box.minimum, &box.maximum);
  return box;
}

// Distance from the coordinate axis numbered axis, using the other two coordinates in cyclic
// order; with axis 0 the point (5, 3, 4) gives hypot(3, 4) = 5.
float Radial(const Vector3& position, int axis)
{
  return std::hypot(position[(axis + 1) % 3], position[(axis + 2) % 3]);
}

// Compares the whole packed word, so every channel including alpha must be 0xFF; an empty vertex
// list also counts as white.
bool AllWhite(const MeshImplementation& mesh)
{
  return std::all_of(mesh.mVertices.begin(), mesh.mVertices.end(),
                     [](const MeshVertex& vertex) { return vertex.color == kOpaqueWhite; });
}

class GameMeshesTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  // The mesh, read without a report.
  MeshPointer Read(const std::string& file)
  {
    // Both checks are EXPECTs and do not stop the test, so callers still ASSERT on null before
    // using the mesh.
    MeshPointer mesh = ReadGameMesh(file);
    EXPECT_NE(mesh, nullptr) << file;
    EXPECT_TRUE(mErrors.Messages().empty()) << file << ": " << mErrors.AllMessages();
    // Without clearing, one file's messages would fail every later Read in the same test.
    mErrors.Clear();
    return mesh;
  }

  // Declared before mErrors, so it is constructed first and destroyed last.
  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(GameMeshesTest, EveryMeshReadsWithoutAReportAndFacesTheWayItsNormalsDo)
{
  // Each file paired with its expected first four bytes; only the track is MSHB, the rest are text
  // meshes.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"test_track.msh", "MSHB"},    {"rocket.msh", "MSHT"},     {"test_tire.msh", "MSHT"},
      {"missile.msh", "MSHT"},       {"sphere.msh", "MSHT"},     {"cube.msh", "MSHT"},
      {"color_tile.msh", "MSHT"},    {"skybox.msh", "MSHT"},     {"starting_stand.msh", "MSHT"},
      {"starting_light.msh", "MSHT"}};
  for (const auto& [file, magic] : files) {
    SCOPED_TRACE(file);
    const std::string bytes = TestSupport::ReadFile(RepositoryPath("data/meshes/" + file));
    EXPECT_EQ(bytes.substr(0, 4), magic);
    if (magic == "MSHT") {
      EXPECT_EQ(bytes.substr(4, 3), "\n1\n") << "version 1, no sections";
    }
    const MeshPointer mesh = Read(file);
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->mIndices.empty());
    // Every mesh must carry exactly this flags value.
    EXPECT_EQ(mesh->mFlags, 15);
    for (const MeshVertex& vertex : mesh->mVertices) {
      ASSERT_NEAR(vertex.normal.Magnitude(), 1.0f, 1e-5f);
    }
    // Every stored normal on the side from which its triangle runs clockwise.
    for (std::size_t index = 0; index < mesh->mIndices.size(); index += 3) {
      const Triangle triangle = {mesh->mVertices[mesh->mIndices[index]].position,
                                 mesh->mVertices[mesh->mIndices[index + 1]].position,
                                 mesh->mVertices[mesh->mIndices[index + 2]].position};
      for (int corner = 0; corner < 3; ++corner) {
        // A positive dot product only needs each corner normal within 90 degrees of the face's
        // front normal, so smoothed normals on curved meshes still pass.
        ASSERT_GT(mesh->mVertices[mesh->mIndices[index + corner]].normal * FrontNormal(triangle), 0.0f)
            << "triangle " << index / 3 << ", corner " << corner;
      }
    }
  }
}

// A colour byte c is written as c / 255 and read back by multiplying by 255
// and cutting off the fraction, so the written digits must be enough to
// land on c again, for every byte; positions come back as the same floats.
TEST_F(GameMeshesTest, TextMeshFilesCarryEveryColourByteAndFloatExactly)
{
  Datagen::MeshData written;
  // Multiplying by byte + 1 spreads magnitudes, e.g. byte 0 gives 0.1f and byte 1 gives 2/3;
  // ASSERT_EQ compares with ==, so -0.0f also matches a read-back 0.0f.
  const float awkward[] = {0.1f, 1.0f / 3.0f, -0.2625f, 1e-7f, 12345.678f, -0.0f, 5.32658f};
  // 258 vertices let c and 255 - c run through every byte value. Because 258 is a multiple of 3,
  // the vertices make exactly 86 triangles.
  for (int byte = 0; byte < 258; ++byte) {
    const std::uint8_t c = std::uint8_t(byte % 256);
    const float p = awkward[byte % 7] * float(byte + 1);
    // uv.y is 1 - p rather than p, so a reader that swapped or reused fields would be caught.
    written.vertices.push_back(MeshVertex{Vector3(p, -p, p / 7.0f), Vector3(0, 0, 1),
                                          Datagen::VertexColor(c, std::uint8_t(255 - c), std::uint8_t(c / 2), c),
                                          Vector2(p, 1.0f - p)});
  }
  // Stops at index 255, so the last triangle is 255, 256, 257.
  for (Brasswick::VertexIndex index = 0; index + 2 < 258; index += 3) {
    written.indices.insert(written.indices.end(), {index, index + 1, index + 2});
  }
  TestSupport::WriteFile("colours.msh", Datagen::WriteTextMesh(written));

  // Reads straight through the engine with DestroyMesh as deleter rather than through Read. Error
  // messages are only shown if the result is null; they are not required to be empty.
  const MeshPointer read(bwkImplementation::CreateMeshFromFile("colours.msh"), bwkImplementation::DestroyMesh);
  ASSERT_NE(read, nullptr) << mErrors.AllMessages();
  ASSERT_EQ(read->mVertices.size(), written.vertices.size());
  for (std::size_t index = 0; index < written.vertices.size(); ++index) {
    const MeshVertex& expected = written.vertices[index];
    const MeshVertex& actual = read->mVertices[index];
    // Colours compare as whole packed words, so any byte that rounds to its neighbour fails here.
    ASSERT_EQ(actual.color, expected.color) << "vertex " << index;
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_EQ(actual.position[axis], expected.position[axis]) << "vertex " << index;
    }
    ASSERT_EQ(actual.uv.x, expected.uv.x) << "vertex " << index;
    ASSERT_EQ(actual.uv.y, expected.uv.y) << "vertex " << index;
  }
  EXPECT_EQ(read->mIndices, written.indices);
}

// The body stands where the chassis's collision shapes are (without the
// centre-of-mass offset, which moves the drawn body and the shapes alike).
struct Capsule
{
  Vector3 centre;
  float radius;
  float length;  // between the centres of its ends, along Z
};

// Clamps the point's z onto the segment between the end centres, then subtracts the radius from
// the distance to that axis point; negative means inside. For centre 0, radius 0.2, length 2 and
// point (0.5, 0, 3): z clamps to 1, sqrt(0.25 + 4) = 2.06, so 1.86 outside. With length 0 the
// clamp pins z to the centre, giving a sphere.
float DistanceOutside(const Vector3& point, const Capsule& capsule)
{
  const float half = capsule.length / 2.0f;
  const Vector3 axisPoint(capsule.centre.x, capsule.centre.y,
                          std::clamp(point.z, capsule.centre.z - half, capsule.centre.z + half));
  return (point - axisPoint).Magnitude() - capsule.radius;
}

TEST_F(GameMeshesTest, RocketBodyFillsTheChassisShapesAndClearsTheWheels)
{
  // The sphere is a capsule of length 0.
  const std::vector<Capsule> hull = {{Vector3(0.504f, 0.239f, -0.102f), 0.233f, 2.293f},
                                     {Vector3(-0.504f, 0.239f, -0.102f), 0.233f, 2.293f},
                                     {Vector3(0.0f, 0.215f, -0.2f), 0.285f, 2.552f},
                                     {Vector3(0.0f, 0.313f, 0.174f), 0.386f, 0.0f}};
  // Inverted ±1e9 bounds let the first shape set both ends on every axis.
  Box hullBox{Vector3(1e9f, 1e9f, 1e9f), Vector3(-1e9f, -1e9f, -1e9f)};
  for (const Capsule& shape : hull) {
    const Vector3 reach(shape.radius, shape.radius, shape.radius + shape.length / 2.0f);
    for (int axis = 0; axis < 3; ++axis) {
      hullBox.minimum[axis] = std::min(hullBox.minimum[axis], shape.centre[axis] - reach[axis]);
      hullBox.maximum[axis] = std::max(hullBox.maximum[axis], shape.centre[axis] + reach[axis]);
    }
  }

  const MeshPointer rocket = Read("rocket.msh");
  ASSERT_NE(rocket, nullptr);
  const Box box = BoundingBox(*rocket);
  for (int axis = 0; axis < 3; ++axis) {
    // Each face of the rocket's box must lie within 0.1 of the hull box.
    EXPECT_NEAR(box.minimum[axis], hullBox.minimum[axis], 0.1f) << "axis " << axis;
    EXPECT_NEAR(box.maximum[axis], hullBox.maximum[axis], 0.1f) << "axis " << axis;
  }

  // The hubs at rest, with the wheels' radius and half their width.
  const Vector3 hubs[] = {{0.68f, -0.06f, -1.03f}, {-0.68f, -0.06f, -1.03f}, {0.68f, -0.10f, 0.80f},
                          {-0.68f, -0.10f, 0.80f}};
  for (const MeshVertex& vertex : rocket->mVertices) {
    const Vector3& p = vertex.position;
    float nearest = 1e9f;
    for (const Capsule& shape : hull) {
      nearest = std::min(nearest, DistanceOutside(p, shape));
    }
    // Every vertex must lie inside some shape or at most 0.1 outside its surface.
    ASSERT_LE(nearest, 0.1f) << "(" << p.x << ", " << p.y << ", " << p.z << ") is off the hull";
    for (const Vector3& hub : hubs) {
      // Each wheel is treated as a cylinder along X, with half-width 0.1 and radius 0.2625 about
      // its hub, the sizes the tire test checks.
      const bool inWheel = std::fabs(p.x - hub.x) < 0.1f && std::hypot(p.y - hub.y, p.z - hub.z) < 0.2625f;
      ASSERT_FALSE(inWheel) << "(" << p.x << ", " << p.y << ", " << p.z << ") is inside a wheel";
    }
  }
  EXPECT_LT(box.minimum.z, -1.7f) << "the nose points to -Z, the long end of the hull";
}

TEST_F(GameMeshesTest, TireIsAWheelSymmetricAcrossItsHubWithAStripe)
{
  const MeshPointer tire = Read("test_tire.msh");
  ASSERT_NE(tire, nullptr);
  float largestRadius = 0.0f;
  std::set<std::tuple<long, long, long>> positions;
  // Rounding to 1e-5 lets a mirrored position find its partner despite float noise.
  const auto key = [](float x, float y, float z) {
    return std::make_tuple(std::lround(x * 1e5f), std::lround(y * 1e5f), std::lround(z * 1e5f));
  };
  std::set<std::uint32_t> treadColors;
  for (const MeshVertex& vertex : tire->mVertices) {
    // Radius about the X axis, which the tire turns on; vertices beyond 0.26 from it count as
    // tread.
    largestRadius = std::max(largestRadius, Radial(vertex.position, 0));
    positions.insert(key(vertex.position.x, vertex.position.y, vertex.position.z));
    if (Radial(vertex.position, 0) > 0.26f) {
      treadColors.insert(vertex.color);
    }
  }
  EXPECT_NEAR(largestRadius, 0.2625f, 1e-5f);
  const Box box = BoundingBox(*tire);
  EXPECT_NEAR(box.minimum.x, -0.1f, 1e-5f);
  EXPECT_NEAR(box.maximum.x, 0.1f, 1e-5f);
  for (const MeshVertex& vertex : tire->mVertices) {
    // A vertex on x = 0 is its own mirror image and passes by itself.
    ASSERT_EQ(positions.count(key(-vertex.position.x, vertex.position.y, vertex.position.z)), 1u)
        << "no mirror image of (" << vertex.position.x << ", " << vertex.position.y << ", " << vertex.position.z << ")";
  }
  EXPECT_GE(treadColors.size(), 2u) << "the tread needs a stripe to show it turning";
}

TEST_F(GameMeshesTest, MissileIsSixtyCentimetresLongWithItsNoseAtMinusZ)
{
  const MeshPointer missile = Read("missile.msh");
  ASSERT_NE(missile, nullptr);
  const Box box = BoundingBox(*missile);
  EXPECT_NEAR(box.minimum.z, -0.3f, 1e-5f);
  EXPECT_NEAR(box.maximum.z, 0.3f, 1e-5f);
  float largestRadius = 0.0f;
  for (const MeshVertex& vertex : missile->mVertices) {
    // Radius about the Z axis, along which the missile lies.
    largestRadius = std::max(largestRadius, Radial(vertex.position, 2));
    if (vertex.position.z < -0.28f) {
      EXPECT_LT(Radial(vertex.position, 2), 0.04f) << "the nose narrows to a point";
    }
  }
  EXPECT_NEAR(largestRadius, 0.08f, 1e-5f);
}

TEST_F(GameMeshesTest, PlainMeshesAreWhiteAndOfTheirSize)
{
  const MeshPointer sphere = Read("sphere.msh");
  ASSERT_NE(sphere, nullptr);
  for (const MeshVertex& vertex : sphere->mVertices) {
    // Every vertex at unit distance from the origin: a unit sphere about the origin.
    ASSERT_NEAR(vertex.position.Magnitude(), 1.0f, 1e-5f);
  }

  const MeshPointer cube = Read("cube.msh");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(BoundingBox(*cube).minimum, Vector3(-0.5f, -0.5f, -0.5f));
  EXPECT_EQ(BoundingBox(*cube).maximum, Vector3(0.5f, 0.5f, 0.5f));
  for (const MeshVertex& vertex : cube->mVertices) {
    const Vector3& n = vertex.normal;
    // For a unit normal, |x| + |y| + |z| equals 1 only when one component is ±1 and the others are
    // 0.
    ASSERT_FLOAT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f) << "face normals along the axes";
  }

  const MeshPointer tile = Read("color_tile.msh");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetFaceCount(), 2u);
  float leastU = 1e9f, mostU = -1e9f;
  for (const MeshVertex& vertex : tile->mVertices) {
    leastU = std::min(leastU, vertex.uv.x);
    mostU = std::max(mostU, vertex.uv.x);
  }
  // The texture's U range is covered exactly from 0 to 1.
  EXPECT_EQ(leastU, 0.0f);
  EXPECT_EQ(mostU, 1.0f);

  // Lamps stand 0.75 m apart.
  const MeshPointer lamp = Read("starting_light.msh");
  ASSERT_NE(lamp, nullptr);
  const Box lampBox = BoundingBox(*lamp);
  EXPECT_EQ((lampBox.minimum + lampBox.maximum) * 0.5f, Vector3(0, 0, 0));
  // Centred at the origin with radius at most 0.3, two lamps 0.75 apart leave at least 0.15
  // between them.
  EXPECT_LE(lamp->ComputeBoundingRadius(), 0.3f);

  // Raw pointers are enough here because the MeshPointers above keep the meshes alive.
  for (const MeshImplementation* mesh : {sphere.get(), cube.get(), tile.get(), lamp.get()}) {
    EXPECT_TRUE(AllWhite(*mesh)) << "graphics tint these with their own colour";
  }
}

// The nearest triangle that a ray from origin along direction meets, and
// how far along.
std::optional<std::pair<Triangle, float>> RayHit(const std::vector<Triangle>& triangles, const Vector3& origin,
                                                 const Vector3& direction)
{
  // Möller–Trumbore intersection, where ^ is the cross product and * the dot product. The sign of
  // a is never tested, so triangles facing either way are hit.
  std::optional<std::pair<Triangle, float>> nearest;
  for (const Triangle& triangle : triangles) {
    const Vector3 edge1 = triangle[1] - triangle[0];
    const Vector3 edge2 = triangle[2] - triangle[0];
    const Vector3 h = direction ^ edge2;
    const float a = edge1 * h;
    // A near-zero a means the ray runs parallel to the triangle's plane.
    if (std::fabs(a) < 1e-9f) {
      continue;
    }
    const Vector3 s = origin - triangle[0];
    const float u = (s * h) / a;
    const Vector3 q = s ^ edge1;
    const float v = (direction * q) / a;
    const float distance = (edge2 * q) / a;
    // u and v are barycentric weights that must lie inside the triangle. The distance must be
    // positive, so nothing behind the origin counts, and the smallest distance wins.
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && distance > 0.0f && (!nearest || distance < nearest->second)) {
      nearest = std::make_pair(triangle, distance);
    }
  }
  return nearest;
}

TEST_F(GameMeshesTest, StartingStandHoldsTheLampsWithItsPostsBesideTheRoad)
{
  const MeshPointer stand = Read("starting_stand.msh");
  ASSERT_NE(stand, nullptr);
  const Box box = BoundingBox(*stand);
  EXPECT_EQ(box.minimum.y, 0.0f) << "the origin is on the ground";
  EXPECT_FLOAT_EQ(box.minimum.x, -box.maximum.x) << "the origin is under its middle";
  for (const MeshVertex& vertex : stand->mVertices) {
    // Below 4.9 m the only geometry allowed is outside |x| = 5.6.
    if (vertex.position.y < 4.9f) {
      ASSERT_GT(std::fabs(vertex.position.x), 5.6f) << "below the lamps only the posts, outside |x| = 5.6";
    }
  }
  // Behind every lamp a face that looks at it (+Z).
  const std::vector<Triangle> triangles = Triangles(*stand);
  for (const float x : {-5.17f, -4.42941f, -3.67588f, 3.67588f, 4.42941f, 5.17f}) {
    // Each ray starts 0.21 in front of the stand at lamp height and runs towards -Z; it must meet
    // a +Z-facing face within 0.5.
    const auto hit = RayHit(triangles, Vector3(x, 5.32658f, 0.21f), Vector3(0, 0, -1));
    ASSERT_TRUE(hit.has_value()) << "nothing behind the lamp at x = " << x;
    EXPECT_LT(hit->second, 0.5f);
    EXPECT_GT(FrontNormal(hit->first).z, 0.0f);
  }
}

TEST_F(GameMeshesTest, SkyboxSurroundsTheCameraFacingInwardsBlueOverhead)
{
  const MeshPointer sky = Read("skybox.msh");
  ASSERT_NE(sky, nullptr);
  const float radius = sky->ComputeBoundingRadius();
  EXPECT_GE(radius, 1000.0f) << "far beyond the track";
  EXPECT_LE(radius, 10000.0f) << "inside the far plane";
  const Box box = BoundingBox(*sky);
  for (int axis = 0; axis < 3; ++axis) {
    // The tolerance scales with size: at radius 1000 it is 0.1.
    EXPECT_NEAR(box.minimum[axis] + box.maximum[axis], 0.0f, radius * 1e-4f) << "centred, axis " << axis;
  }
  for (const Triangle& triangle : Triangles(*sky)) {
    // The dot of the front normal with three times the centroid is negative only when the front
    // faces the origin, where the camera sits.
    ASSERT_LT(FrontNormal(triangle) * (triangle[0] + triangle[1] + triangle[2]), 0.0f) << "seen from inside";
  }
  // The zenith is the highest vertex; the horizon vertex is the one with the smallest |y|.
  const auto zenith = std::max_element(sky->mVertices.begin(), sky->mVertices.end(),
                                       [](const MeshVertex& a, const MeshVertex& b) { return a.position.y < b.position.y; });
  const auto horizon = std::min_element(sky->mVertices.begin(), sky->mVertices.end(), [](const MeshVertex& a, const MeshVertex& b) {
    return std::fabs(a.position.y) < std::fabs(b.position.y);
  });
  // Extracts the byte at position index of the packed colour, byte 0 being the low byte; the
  // checks compare byte 2 against byte 0.
  const auto channel = [](std::uint32_t color, int index) { return int((color >> (8 * index)) & 0xFF); };
  EXPECT_GT(channel(zenith->color, 2), channel(zenith->color, 0)) << "blue over red at the zenith";
  EXPECT_LT(channel(horizon->color, 2), channel(horizon->color, 0)) << "warm haze at the horizon";
}

}  // namespace
