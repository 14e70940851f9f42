/*
 * Turns profile runs around an axis into mesh quads, and builds the profiles to turn. AddLathe
 * hands each run to a temporary LatheRun, which walks each pair of neighbouring profile points and
 * adds one quad per column around the axis. It shares corner vertices through a map keyed by
 * station, step and colour, and takes each quad's front from the profile's direction.
 * CapsuleProfile and EllipsoidProfile sample arcs with AddArc. PaintBands splits a run into
 * same-colour runs in one group, so MeshBuilder still smooths across the colour edges.
 */
#include "datagen/lathe.h"

#include "datagen/angles.h"

#include <cmath>
#include <map>
#include <tuple>

namespace Datagen {

namespace {

// Holds references to its builder, axis, run and column colour, so it must not outlive the
// AddLathe call that makes it. Its vertex map belongs to one run, so two runs never share a
// vertex; runs join smoothly only through a shared smoothing group.
class LatheRun
{
public:
  LatheRun(MeshBuilder& builder, const LatheAxis& axis, const ProfileRun& run, int segments,
           const ColumnColor& columnColor) :
      mBuilder(builder), mAxis(axis), mRun(run), mSegments(segments), mColumnColor(columnColor)
  {
  }

  void AddFaces(Facing facing)
  {
    // Inward turns every front around, so that a sky is seen from inside.
    const float side = (facing == Facing::Outward) ? 1.0f : -1.0f;
    for (std::size_t station = 0; station + 1 < mRun.points.size(); ++station) {
      const ProfilePoint& near = mRun.points[station];
      const ProfilePoint& far = mRun.points[station + 1];
      for (int column = 0; column < mSegments; ++column) {
        // The profile runs over the outside from the axis's negative end, so
        // its direction turned a quarter away from the axis points out.
        const Vector3 radial = Radial(column + 0.5);
        // Example: on a cylinder stretch the radius does not change and along grows, so out is the
        // radial times the step along, pointing away from the axis. On a flat end at the negative
        // end, along does not change and the radius grows from 0, so out is minus the axis,
        // pointing towards the negative end.
        const Vector3 out = radial * (far.along - near.along) - mAxis.axis * (far.radius - near.radius);
        // Step column + 1 wraps to 0 in VertexAt, which closes the ring. All four corners take the
        // colour of this column, so neighbouring columns of different colours get separate
        // vertices on their shared edge.
        mBuilder.AddQuad(VertexAt(station, column, column), VertexAt(station, column + 1, column),
                         VertexAt(station + 1, column + 1, column), VertexAt(station + 1, column, column), out * side);
      }
    }
  }

private:
  Vector3 Radial(double step) const
  {
    // step is a double because the face direction is taken halfway across a column (column + 0.5).
    const double angle = step * 2.0 * kPi / mSegments;
    return mAxis.first * float(std::cos(angle)) + mAxis.second * float(std::sin(angle));
  }

  std::uint32_t ColorOf(std::size_t station, int column) const
  {
    const std::uint32_t pointColor = mRun.points[station].color;
    // Without a ColumnColor, every column keeps the profile point's colour.
    return mColumnColor ? mColumnColor(column, pointColor) : pointColor;
  }

  // The vertex at a station and a step around the axis in the colour of
  // the column being drawn; made once per position and colour. A tip has
  // one position for every step.
  VertexIndex VertexAt(std::size_t station, int step, int column)
  {
    const ProfilePoint& point = mRun.points[station];
    // At radius 0 every step lies at the same position, so step 0 stands for all of them;
    // elsewhere the last step wraps to 0 so that the seam shares vertices.
    step = (point.radius == 0.0f) ? 0 : step % mSegments;
    const std::uint32_t color = ColorOf(station, column);
    const auto key = std::make_tuple(station, step, color);
    const auto found = mVertices.find(key);
    if (found != mVertices.end()) {
      return found->second;
    }
    const Vector3 position = mAxis.origin + mAxis.axis * point.along + Radial(step) * point.radius;
    // u is the fraction of a turn from angle 0; v is the station's fraction of the run, so a run
    // of two points has v = 0 and v = 1.
    const Vector2 uv(float(step) / mSegments, float(station) / float(mRun.points.size() - 1));
    const VertexIndex index = mBuilder.AddSmoothVertex(position, color, uv, mRun.group);
    mVertices.emplace(key, index);
    return index;
  }

  MeshBuilder& mBuilder;
  const LatheAxis& mAxis;
  const ProfileRun& mRun;
  int mSegments;
  const ColumnColor& mColumnColor;
  // Maps (station, step, colour) to the builder vertex already made for that key.
  std::map<std::tuple<std::size_t, int, std::uint32_t>, VertexIndex> mVertices;
};

// Points on an ellipse from angle start to end (radians, 0 at the negative
// end of the axis), centred at along = centre.
void AddArc(std::vector<ProfilePoint>& points, float radius, float halfLength, float centre, double start, double end,
            int steps, std::uint32_t color)
{
  for (int step = 0; step <= steps; ++step) {
    // Example: with centre c and halfLength h, angle 0 gives radius 0 at along c - h (a tip at the
    // negative end), and angle pi/2 gives the full radius at along c.
    const double angle = start + (end - start) * step / steps;
    points.push_back(ProfilePoint{float(radius * std::sin(angle)), float(centre - halfLength * std::cos(angle)), color});
  }
}

}  // namespace

void AddLathe(MeshBuilder& builder, const LatheAxis& axis, const std::vector<ProfileRun>& runs, int segments,
              Facing facing, const ColumnColor& columnColor)
{
  for (const ProfileRun& run : runs) {
    LatheRun(builder, axis, run, segments, columnColor).AddFaces(facing);
  }
}

// Example: radius 1, length 2, rings 2 and cylinderSteps 2 give the (radius, along) points (0,-2)
// (0.71,-1.71) (1,-1) (1,0) (1,1) (0.71,1.71) (0,2).
ProfileRun CapsuleProfile(float radius, float length, int rings, int cylinderSteps, std::uint32_t color,
                          SmoothingGroup group)
{
  ProfileRun run{{}, group};
  const double quarter = kPi / 2.0;
  AddArc(run.points, radius, radius, -length / 2.0f, 0.0, quarter, rings, color);
  // Only the inner cylinder points are added here, because the ends of the two arcs already supply
  // the cylinder's ends.
  for (int step = 1; step < cylinderSteps; ++step) {
    run.points.push_back(ProfilePoint{radius, length * (float(step) / cylinderSteps - 0.5f), color});
  }
  AddArc(run.points, radius, radius, length / 2.0f, quarter, 2.0 * quarter, rings, color);
  run.points.back().radius = 0.0f;  // sin(pi) is not quite 0 in doubles
  return run;
}

ProfileRun EllipsoidProfile(float radius, float halfLength, int rings, std::uint32_t color, SmoothingGroup group)
{
  ProfileRun run{{}, group};
  // Takes 2 * rings steps over the half turn, so each half has rings steps, as in CapsuleProfile.
  AddArc(run.points, radius, halfLength, 0.0f, 0.0, kPi, 2 * rings, color);
  run.points.back().radius = 0.0f;  // sin(pi) is not quite 0 in doubles
  return run;
}

// Each stretch between neighbouring points takes the colour colorAt gives at its midpoint.
// Example: points at along 0, 1 and 2 with colours A at 0.5 and B at 1.5 give the bands [0A, 1A]
// and [1B, 2B], so the point at 1 appears in both. A run of fewer than two points gives no bands.
std::vector<ProfileRun> PaintBands(const ProfileRun& run, const std::function<std::uint32_t(float along)>& colorAt)
{
  std::vector<ProfileRun> bands;
  for (std::size_t point = 0; point + 1 < run.points.size(); ++point) {
    const std::uint32_t color = colorAt((run.points[point].along + run.points[point + 1].along) / 2.0f);
    // The last point of the last band always carries that band's colour, so comparing against it
    // tells whether the colour changes here.
    if (bands.empty() || bands.back().points.back().color != color) {
      bands.push_back(ProfileRun{{run.points[point]}, run.group});
      bands.back().points.back().color = color;
    }
    bands.back().points.push_back(run.points[point + 1]);
    bands.back().points.back().color = color;
  }
  return bands;
}

}  // namespace Datagen
