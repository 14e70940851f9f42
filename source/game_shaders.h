#ifndef DUNEHOWLER_GAME_SHADERS_H
#define DUNEHOWLER_GAME_SHADERS_H

// The four GLSL programs the game's 3D drawing uses, built once the window
// and its OpenGL context exist and released at shutdown. Each handle is -1
// outside that time; objects that copy a handle when built (the skybox, the
// terrain, the car) are built after CreateGameShaders.

#include "bwk/shader_manager.h"

// Lit, textured objects: the 3D graphics, the car, the terrain.
extern Brasswick::ShaderHandle theBasicObjectShader;
// Every debug line and triangle (the Visualization program).
extern Brasswick::ShaderHandle theVisualizerShader;
// Unlit, textured, tinted objects.
extern Brasswick::ShaderHandle theTrackObjectShader;
// The skybox, drawn at the far plane behind everything.
extern Brasswick::ShaderHandle theSkyShader;

// Builds the four programs from data/shaders/ and data/dhw_shaders/ under
// the working folder and makes the visualizer the Visualization program. A
// file that fails is reported by the shader manager and leaves its handle
// -1.
void CreateGameShaders();

// Releases the four programs (visualizer, basic object, track object, sky)
// and sets each handle -1, the Visualization program too. After the window
// has closed the manager has nothing left to release; the handles are reset
// all the same.
void DestroyGameShaders();

#endif
