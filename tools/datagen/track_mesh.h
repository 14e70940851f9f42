#ifndef TOOLS_DATAGEN_TRACK_MESH_H
#define TOOLS_DATAGEN_TRACK_MESH_H

// The race track. The game draws and collides its file at twice the size,
// so the shape is laid out here in world metres and halved when stored.
// The car starts at (0, 5, 0) driving towards -Z; the starting lights stand
// at (0, 0, -10); level ground behind the start reaches farther than five
// seconds of reverse take the car. Along -Z: a flat run-up, a crest whose
// gradient turns from level to the slope's as a parabola, a straight slope
// whose fall line runs along -Z, a concave run-out (a circular arc) back to
// level, and a flat area that widens to the drifting ground. A vertical wall
// runs all round: a car driven into it stops, where its wheels would climb a
// face that leans back.
//
// The crest and slope keep a prototype of the car's landing check happy:
// held throttle pitches the car's nose down in the air, so a sharp crest
// (nearly a second of flight) ends in a nose-dive, while a 15 m parabola
// into 32 degrees gave a great landing from every run-up tried (60 to 130
// m), as did 30 to 36 degrees; blends of 20 to 40 m often did not.

#include "datagen/mesh_builder.h"

namespace Datagen {

struct TrackParameters
{
  float startZ = 60.0f;             // the wall behind the start
  float runUpLength = 70.0f;        // flat, from the start (z = 0) to the crest
  float crestLength = 15.0f;        // horizontal length of the parabola
  float slopeDegrees = 32.0f;
  float slopeLength = 66.0f;        // along the surface
  float runOutRadius = 40.0f;
  float flareLength = 20.0f;        // where the floor widens, flat
  float flatLength = 120.0f;        // the drifting ground, along z
  float corridorWidth = 30.0f;      // run-up to run-out
  float flatWidth = 120.0f;
  float wallHeight = 5.0f;          // above the foot of the wall
  float curvedSpacing = 1.0f;       // the most between rows on the crest, slope and run-out
  float flatSpacing = 3.0f;         // the most between rows on level ground
  int columns = 40;                 // across the floor
  float fileScale = 0.5f;           // stored size over world size
};

// The floor and walls in file units (world metres times fileScale).
MeshData TrackMesh(const TrackParameters& parameters);

}  // namespace Datagen

#endif
