/*
 * Builds the developer ground grid into a visualisation's temporary line list. It clears the list,
 * then draws one pair of lines per multiple of spacing on each side of the origin, across x and
 * across z, then draws six coloured half-axes from the origin.
 */
#include "debug_grid.h"

using Moonquill::Math::Vector3;

namespace {

constexpr std::uint32_t kGridColor = 0xFF004000;

}  // namespace

void CreateDebugGrid(Brasswick::Visualization& grid, float size, float spacing)
{
  grid.Clear(false);
  const float half = size / 2.0f;
  // Truncates toward zero. For example, size 100 and spacing 10 give 5 lines on each side, at ±10
  // to ±50, the outermost on the square's edge; spacing 30 gives 1.67, so only ±30.
  const int count = static_cast<int>(size / spacing / 2.0f);
  for (int i = 1; i <= count; ++i) {
    // i starts at 1, so no grid line covers the axes drawn below; each i draws the positive and
    // the negative offset.
    for (const float along : {i * spacing, -i * spacing}) {
      grid.TemporaryLine(Vector3(along, 0, -half), Vector3(along, 0, half), kGridColor);
      grid.TemporaryLine(Vector3(-half, 0, along), Vector3(half, 0, along), kGridColor);
    }
  }
  const Vector3 origin(0, 0, 0);
  grid.TemporaryLine(origin, Vector3(0, 0, half), 0xFF0000FF);
  grid.TemporaryLine(origin, Vector3(0, 0, -half), 0xFF000088);
  grid.TemporaryLine(origin, Vector3(0, half, 0), 0xFF00FF00);
  grid.TemporaryLine(origin, Vector3(0, -half, 0), 0xFF008800);
  grid.TemporaryLine(origin, Vector3(half, 0, 0), 0xFFFF0000);
  grid.TemporaryLine(origin, Vector3(-half, 0, 0), 0xFF880000);
}
