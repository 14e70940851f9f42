#include "datagen/track_mesh.h"

#include "datagen/angles.h"
#include "datagen/vertex_color.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Datagen {

namespace {

constexpr std::uint32_t kSand = VertexColor(222, 190, 130);
constexpr std::uint32_t kSteepSand = VertexColor(176, 104, 58);
constexpr std::uint32_t kRock = VertexColor(120, 96, 74);

// One cross-section of the floor: level across, at z, height y, width wide.
struct Row
{
  double z;
  double y;
  double width;
};

// The rows of the floor from the start wall to the far wall.
class TrackProfile
{
public:
  explicit TrackProfile(const TrackParameters& parameters) : mParameters(parameters) {}

  std::vector<Row> Rows()
  {
    const TrackParameters& p = mParameters;
    const double slope = DegreesToRadians(p.slopeDegrees);
    const double corridor = p.corridorWidth;

    // The run-up, from the wall behind the start to the crest.
    const double crestStart = p.runUpLength;
    Stretch(p.startZ + p.runUpLength, p.flatSpacing,
            [&](double t) { return Row{p.startZ - t * (p.startZ + p.runUpLength), 0.0, corridor}; });

    // The crest: y = -k d^2 over the distance d past its start, its
    // gradient 2 k d reaching the slope's at the end.
    const double k = std::tan(slope) / (2.0 * p.crestLength);
    Stretch(p.crestLength / std::cos(slope), p.curvedSpacing, [&](double t) {
      const double d = t * p.crestLength;
      return Row{-(crestStart + d), -k * d * d, corridor};
    });

    // The slope, straight down towards -Z.
    const Row top = mRows.back();
    Stretch(p.slopeLength, p.curvedSpacing, [&](double t) {
      const double along = t * p.slopeLength;
      return Row{top.z - along * std::cos(slope), top.y - along * std::sin(slope), corridor};
    });

    // The run-out: an arc of the circle whose centre lies runOutRadius
    // above the foot of the slope, square to it, turned back to level.
    const Row foot = mRows.back();
    const double centreS = -foot.z + p.runOutRadius * std::sin(slope);
    const double centreY = foot.y + p.runOutRadius * std::cos(slope);
    Stretch(p.runOutRadius * slope, p.curvedSpacing, [&](double t) {
      const double angle = slope * (1.0 - t);
      return Row{-(centreS - p.runOutRadius * std::sin(angle)), centreY - p.runOutRadius * std::cos(angle), corridor};
    });

    // Level from here on: the floor widens, then the flat area.
    const Row bottom = mRows.back();
    Stretch(p.flareLength, p.flatSpacing, [&](double t) {
      return Row{bottom.z - t * p.flareLength, bottom.y, corridor + t * (p.flatWidth - corridor)};
    });
    const Row flatStart = mRows.back();
    Stretch(p.flatLength, p.flatSpacing,
            [&](double t) { return Row{flatStart.z - t * p.flatLength, bottom.y, double(p.flatWidth)}; });
    return mRows;
  }

private:
  // Appends the rows of a stretch of the given length along its surface,
  // at most spacing apart; row(t) for t in 0..1 places them. The first
  // row of a stretch is the last of the one before.
  void Stretch(double length, double spacing, const std::function<Row(double t)>& row)
  {
    const int steps = std::max(1, int(std::ceil(length / spacing - 1e-9)));
    for (int step = mRows.empty() ? 0 : 1; step <= steps; ++step) {
      mRows.push_back(row(double(step) / steps));
    }
  }

  const TrackParameters& mParameters;
  std::vector<Row> mRows;
};

// How steep the floor is at row index, from its neighbours.
double RowGradientDegrees(const std::vector<Row>& rows, std::size_t index)
{
  const Row& before = rows[index == 0 ? 0 : index - 1];
  const Row& after = rows[std::min(index + 1, rows.size() - 1)];
  return std::atan2(std::fabs(after.y - before.y), std::fabs(after.z - before.z)) * 180.0 / kPi;
}

// Sand darkening with the gradient, in faint 10 m squares so that speed
// shows on level ground.
std::uint32_t FloorColor(double x, double z, double gradientDegrees, float slopeDegrees)
{
  const std::uint32_t color = MixColors(kSand, kSteepSand, float(gradientDegrees / slopeDegrees));
  const bool darkSquare = (int(std::floor(x / 10.0)) + int(std::floor(z / 10.0))) % 2 != 0;
  return darkSquare ? MixColors(color, VertexColor(0, 0, 0), 0.06f) : color;
}

class TrackBuilder
{
public:
  TrackBuilder(const TrackParameters& parameters, std::vector<Row> rows) :
      mParameters(parameters), mRows(std::move(rows))
  {
  }

  MeshData Build()
  {
    AddFloor();
    AddWall();
    MeshData mesh = mBuilder.Build();
    for (MeshVertex& vertex : mesh.vertices) {
      vertex.position *= mParameters.fileScale;
    }
    return mesh;
  }

private:
  Vector3 FloorPoint(std::size_t row, int column) const
  {
    const Row& r = mRows[row];
    const double x = r.width * (double(column) / mParameters.columns - 0.5);
    return Vector3(float(x), float(r.y), float(r.z));
  }

  void AddFloor()
  {
    const int columns = mParameters.columns;
    for (std::size_t row = 0; row < mRows.size(); ++row) {
      const double gradient = RowGradientDegrees(mRows, row);
      for (int column = 0; column <= columns; ++column) {
        const Vector3 point = FloorPoint(row, column);
        mBuilder.AddSmoothVertex(point, FloorColor(point.x, point.z, gradient, mParameters.slopeDegrees),
                                 Vector2(point.x / 8.0f, point.z / 8.0f), 0);
      }
    }
    const Vector3 up(0, 1, 0);
    for (std::size_t row = 0; row + 1 < mRows.size(); ++row) {
      for (int column = 0; column < columns; ++column) {
        const VertexIndex near = VertexIndex(row * (columns + 1) + column);
        const VertexIndex far = VertexIndex(near + columns + 1);
        mBuilder.AddQuad(near, near + 1, far + 1, far, up);
      }
    }
  }

  // The floor's edge, once round: the start row, the right edge, the far
  // row backwards, the left edge backwards.
  std::vector<Vector3> FloorEdge() const
  {
    std::vector<Vector3> edge;
    const std::size_t last = mRows.size() - 1;
    const int columns = mParameters.columns;
    for (int column = 0; column < columns; ++column) {
      edge.push_back(FloorPoint(0, column));
    }
    for (std::size_t row = 0; row < last; ++row) {
      edge.push_back(FloorPoint(row, columns));
    }
    for (int column = columns; column > 0; --column) {
      edge.push_back(FloorPoint(last, column));
    }
    for (std::size_t row = last; row > 0; --row) {
      edge.push_back(FloorPoint(row, 0));
    }
    return edge;
  }

  // The wall: from every point of the floor's edge straight up wallHeight,
  // so its top runs all round without a gap.
  void AddWall()
  {
    const std::vector<Vector3> edge = FloorEdge();
    const std::size_t count = edge.size();
    double area = 0.0;
    for (std::size_t index = 0; index < count; ++index) {
      const Vector3& a = edge[index];
      const Vector3& b = edge[(index + 1) % count];
      area += double(a.x) * b.z - double(b.x) * a.z;
    }
    // Square to an edge from a to b, away from the floor.
    const auto outward = [&](const Vector3& a, const Vector3& b) {
      const Vector3 along = (b - a).GetNormalized();
      return (area < 0.0) ? Vector3(-along.z, 0.0f, along.x) : Vector3(along.z, 0.0f, -along.x);
    };
    const Vector3 up(0.0f, mParameters.wallHeight, 0.0f);
    for (std::size_t index = 0; index < count; ++index) {
      const std::size_t next = (index + 1) % count;
      mBuilder.AddFlatPolygon({edge[index], edge[next], edge[next] + up, edge[index] + up}, kRock,
                              -outward(edge[index], edge[next]));
    }
  }

  const TrackParameters& mParameters;
  std::vector<Row> mRows;
  MeshBuilder mBuilder;
};

}  // namespace

MeshData TrackMesh(const TrackParameters& parameters)
{
  return TrackBuilder(parameters, TrackProfile(parameters).Rows()).Build();
}

}  // namespace Datagen
