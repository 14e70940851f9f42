#ifndef DUNEHOWLER_DEBUG_GRID_H
#define DUNEHOWLER_DEBUG_GRID_H

// The developer view's ground grid and coloured axes.

#include "bwk/visualization.h"

// Fills grid's temporary list with dark green lines every spacing metres
// across a square of side size on the ground (none through the origin),
// and six axis lines from the origin: +z blue, +y green, +x red, the
// negative halves darker. Drawn without clearing, they stay.
void CreateDebugGrid(Brasswick::Visualization& grid, float size, float spacing);

#endif
