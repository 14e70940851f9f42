// The track as the game uses it: the file read through the 3D engine and
// doubled, as the terrain draws and collides it (world metres). Heights are
// found by dropping a vertical ray onto its triangles.

#include "game_data_files.h"

#include "moonquill/core/log.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

using namespace GameDataFiles;

constexpr float kDrawnScale = 2.0f;
constexpr float kLevel = 0.01f;  // how far from level counts as level, in metres
constexpr float kStep = 0.25f;   // between samples along the centre line
constexpr float kRoomBehindTheStart = 50.0f;

float Degrees(double radians)
{
  return float(radians * 180.0 / 3.14159265358979323846);
}

// The triangles sorted into square cells of the ground plan, so that a
// height needs only the few triangles over that spot.
class TrackSurface
{
public:
  explicit TrackSurface(std::vector<Triangle> triangles) : mTriangles(std::move(triangles))
  {
    for (std::size_t index = 0; index < mTriangles.size(); ++index) {
      const Triangle& t = mTriangles[index];
      const auto [leastX, mostX] = std::minmax({t[0].x, t[1].x, t[2].x});
      const auto [leastZ, mostZ] = std::minmax({t[0].z, t[1].z, t[2].z});
      for (int cellX = Cell(leastX); cellX <= Cell(mostX); ++cellX) {
        for (int cellZ = Cell(leastZ); cellZ <= Cell(mostZ); ++cellZ) {
          mCells[{cellX, cellZ}].push_back(index);
        }
      }
    }
  }

  // The highest surface over (x, z); none off the track.
  std::optional<float> HeightAt(float x, float z) const
  {
    const auto cell = mCells.find({Cell(x), Cell(z)});
    if (cell == mCells.end()) {
      return std::nullopt;
    }
    std::optional<float> height;
    for (const std::size_t index : cell->second) {
      const Triangle& t = mTriangles[index];
      // Barycentric weights in the ground plan.
      const double d = double(t[1].z - t[2].z) * (t[0].x - t[2].x) + double(t[2].x - t[1].x) * (t[0].z - t[2].z);
      if (std::fabs(d) < 1e-12) {
        continue;  // a wall seen edge-on from above
      }
      const double a = (double(t[1].z - t[2].z) * (x - t[2].x) + double(t[2].x - t[1].x) * (z - t[2].z)) / d;
      const double b = (double(t[2].z - t[0].z) * (x - t[2].x) + double(t[0].x - t[2].x) * (z - t[2].z)) / d;
      const double c = 1.0 - a - b;
      if (a < -1e-6 || b < -1e-6 || c < -1e-6) {
        continue;
      }
      const float y = float(a * t[0].y + b * t[1].y + c * t[2].y);
      height = std::max(height.value_or(y), y);
    }
    return height;
  }

  const std::vector<Triangle>& Triangles() const { return mTriangles; }

private:
  static int Cell(float coordinate) { return int(std::floor(coordinate / 4.0f)); }

  std::vector<Triangle> mTriangles;
  std::map<std::pair<int, int>, std::vector<std::size_t>> mCells;
};

// The floor down the middle (x = 0), from just past the wall behind the
// start to the foot of the far wall, kStep apart.
struct CentreLine
{
  std::vector<float> z;
  std::vector<float> height;

  // How steeply segment index (sample index to index + 1) falls towards
  // -Z, in degrees.
  float Fall(std::size_t index) const { return Degrees(std::atan2(height[index] - height[index + 1], kStep)); }
  std::size_t Segments() const { return z.size() - 1; }
};

class TrackTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("log.txt", false);
    MeshPointer mesh = ReadGameMesh("test_track.msh");
    ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
    ASSERT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
    mSurface.emplace(GameDataFiles::Triangles(*mesh, kDrawnScale));
    mCentre = WalkCentreLine();
    ASSERT_GE(mCentre.z.size(), 2u) << "no floor just inside the wall behind the start";
  }

  void TearDown() override { Moonquill::Core::CloseLog(); }

  float Height(float x, float z) const
  {
    const std::optional<float> height = mSurface->HeightAt(x, z);
    EXPECT_TRUE(height.has_value()) << "no track at (" << x << ", " << z << ")";
    return height.value_or(1e9f);
  }

  // Walks from just inside the wall behind the start towards -Z until the
  // far wall (a rise steeper than 45 degrees).
  CentreLine WalkCentreLine() const
  {
    CentreLine line;
    for (float z = kRoomBehindTheStart - 0.5f;; z -= kStep) {
      const std::optional<float> height = mSurface->HeightAt(0.0f, z);
      if (!height || (!line.height.empty() && *height - line.height.back() > kStep)) {
        return line;
      }
      line.z.push_back(z);
      line.height.push_back(*height);
    }
  }

  // The longest run of segments falling between least and most degrees:
  // its first and last segment.
  std::pair<std::size_t, std::size_t> LongestRun(float least, float most) const
  {
    std::pair<std::size_t, std::size_t> best = {0, 0};
    std::size_t start = 0;
    bool inRun = false;
    for (std::size_t index = 0; index < mCentre.Segments(); ++index) {
      const bool inside = mCentre.Fall(index) >= least && mCentre.Fall(index) <= most;
      if (inside && !inRun) {
        start = index;
      }
      if (inside && (!inRun || index - start > best.second - best.first)) {
        best = {start, index};
      }
      inRun = inside;
    }
    return best;
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
  std::optional<TrackSurface> mSurface;
  CentreLine mCentre;
};

// Level ground behind the start too, farther than five seconds of reverse
// take the car (19.98 mph at most, 45 m).
TEST_F(TrackTest, StartsOnAWideFlatRunUpUnderTheLights)
{
  EXPECT_NEAR(Height(0.0f, 0.0f), 0.0f, kLevel) << "under the spawn point";
  EXPECT_NEAR(Height(0.0f, -10.0f), 0.0f, kLevel) << "under the starting lights";
  for (float z = kRoomBehindTheStart - 0.5f; z >= -60.0f; z -= 1.0f) {
    for (float x = -7.0f; x <= 7.0f; x += 1.0f) {
      ASSERT_NEAR(Height(x, z), 0.0f, kLevel) << "at (" << x << ", " << z << ")";
    }
  }
}

TEST_F(TrackTest, CrestsIntoA32DegreeSlopeThatRunsOutIntoTheFlat)
{
  // The slope: 32 +- 1 degrees for at least 60 m along its surface.
  const auto [first, last] = LongestRun(31.0f, 33.0f);
  float slopeLength = 0.0f;
  for (std::size_t index = first; index <= last; ++index) {
    slopeLength += std::hypot(kStep, mCentre.height[index] - mCentre.height[index + 1]);
  }
  EXPECT_GE(slopeLength, 60.0f);
  // Its fall line runs along -Z: level across.
  for (std::size_t index = first; index <= last; index += 20) {
    const float z = mCentre.z[index];
    EXPECT_NEAR(Height(-7.0f, z), mCentre.height[index], kLevel) << "at z = " << z;
    EXPECT_NEAR(Height(7.0f, z), mCentre.height[index], kLevel) << "at z = " << z;
  }

  // Before it the crest: level until the gradient starts to turn, some
  // 15 m before the slope, at least 60 m past the start.
  std::size_t crest = 0;
  while (mCentre.Fall(crest) < 0.5f) {
    ++crest;
  }
  EXPECT_LE(mCentre.z[crest], -60.0f);
  EXPECT_NEAR(mCentre.z[crest] - mCentre.z[first], 15.0f, 1.5f);

  // After it the run-out, bending back to level over at least 14 m
  // (a radius of 30 m at the least), never steepening again.
  std::size_t level = last + 1;
  while (mCentre.Fall(level) >= 0.5f) {
    EXPECT_LE(mCentre.Fall(level), mCentre.Fall(level - 1) + 0.01f) << "the run-out is concave";
    ++level;
  }
  EXPECT_GE(mCentre.z[last] - mCentre.z[level], 14.0f);

  // No kink anywhere: the gradient turns by at most 2.5 degrees between
  // neighbouring samples (the crest's parabola turns 2.4 degrees a metre).
  for (std::size_t index = 1; index < mCentre.Segments(); ++index) {
    ASSERT_LE(std::fabs(mCentre.Fall(index) - mCentre.Fall(index - 1)), 2.5f) << "at z = " << mCentre.z[index];
  }
}

TEST_F(TrackTest, EndsInAFlatAreaOfAtLeast100By100Metres)
{
  const float floor = mCentre.height.back();
  std::size_t start = mCentre.height.size() - 1;
  while (start > 0 && std::fabs(mCentre.height[start - 1] - floor) <= kLevel) {
    --start;
  }
  const float farEnd = mCentre.z.back();
  ASSERT_GE(mCentre.z[start] - farEnd, 100.0f);
  EXPECT_LT(floor, -30.0f) << "down at the foot of the slope";
  for (float z = farEnd; z <= farEnd + 100.0f; z += 5.0f) {
    for (float x = -50.0f; x <= 50.0f; x += 5.0f) {
      ASSERT_NEAR(Height(x, z), floor, kLevel) << "at (" << x << ", " << z << ")";
    }
  }
}

// The wall: the track's outer edge (edges of one triangle only, with
// triangles joined where they share a position) is one closed loop, and
// every point of it stands at least 4 m above its neighbours inside.
TEST_F(TrackTest, IsWalledAllRoundAtLeastFourMetresHigh)
{
  std::map<std::tuple<float, float, float>, std::size_t> ids;
  std::vector<Vector3> points;
  const auto idOf = [&](const Vector3& p) {
    const auto [found, added] = ids.emplace(std::make_tuple(p.x, p.y, p.z), points.size());
    if (added) {
      points.push_back(p);
    }
    return found->second;
  };
  std::map<std::pair<std::size_t, std::size_t>, int> edgeUses;
  std::vector<std::set<std::size_t>> neighbours;
  for (const Triangle& triangle : mSurface->Triangles()) {
    const std::size_t corners[3] = {idOf(triangle[0]), idOf(triangle[1]), idOf(triangle[2])};
    neighbours.resize(points.size());
    for (int corner = 0; corner < 3; ++corner) {
      const std::size_t a = corners[corner];
      const std::size_t b = corners[(corner + 1) % 3];
      ++edgeUses[std::minmax(a, b)];
      neighbours[a].insert(b);
      neighbours[b].insert(a);
    }
  }
  std::map<std::size_t, std::vector<std::size_t>> rim;
  for (const auto& [edge, uses] : edgeUses) {
    if (uses == 1) {
      rim[edge.first].push_back(edge.second);
      rim[edge.second].push_back(edge.first);
    }
  }
  ASSERT_FALSE(rim.empty());

  // One loop through every rim point.
  std::size_t previous = rim.begin()->first;
  std::size_t current = rim.begin()->second.front();
  std::size_t walked = 1;
  while (current != rim.begin()->first && walked <= rim.size()) {
    ASSERT_EQ(rim[current].size(), 2u) << "the rim forks or ends";
    const std::size_t next = (rim[current][0] == previous) ? rim[current][1] : rim[current][0];
    previous = current;
    current = next;
    ++walked;
  }
  EXPECT_EQ(walked, rim.size()) << "the rim is not one closed loop";

  for (const auto& entry : rim) {
    const std::size_t point = entry.first;
    std::size_t inner = 0;
    for (const std::size_t neighbour : neighbours[point]) {
      if (rim.count(neighbour) == 0) {
        ++inner;
        ASSERT_GE(points[point].y - points[neighbour].y, 4.0f)
            << "rim at (" << points[point].x << ", " << points[point].y << ", " << points[point].z << ")";
      }
    }
    EXPECT_GT(inner, 0u);
  }
}

// Vertical, so that a car driven into the wall stops against it: a steep
// face under its wheels is a ramp they climb.
TEST_F(TrackTest, WallsStandVertical)
{
  std::size_t walls = 0;
  for (const Triangle& triangle : mSurface->Triangles()) {
    const Vector3 normal = FrontNormal(triangle).GetNormalized();
    const float tilt = Degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));
    if (tilt <= 45.0f) {
      continue;  // the floor
    }
    ++walls;
    ASSERT_NEAR(tilt, 90.0f, 0.01f) << "at (" << triangle[0].x << ", " << triangle[0].y << ", " << triangle[0].z
                                    << ")";
  }
  EXPECT_GT(walls, 0u);
}

TEST_F(TrackTest, KeepsWithinTheTriangleLimitWithRowsAtMostAMetreApartOnSlopes)
{
  EXPECT_LE(mSurface->Triangles().size(), 40000u);
  std::size_t sloped = 0;
  for (const Triangle& triangle : mSurface->Triangles()) {
    const Vector3 normal = FrontNormal(triangle).GetNormalized();
    const float tilt = Degrees(std::acos(std::clamp(normal.y, -1.0f, 1.0f)));
    if (tilt < 0.5f || tilt > 45.0f) {
      continue;  // level ground or wall
    }
    ++sloped;
    for (int corner = 0; corner < 3; ++corner) {
      const Vector3 edge = triangle[(corner + 1) % 3] - triangle[corner];
      ASSERT_LE(std::hypot(edge.y, edge.z), 1.0f + 1e-3f) << "along the fall line";
    }
  }
  EXPECT_GT(sloped, 0u);
}

}  // namespace
