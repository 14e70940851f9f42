/*
 * Keeps the four program handles that the game's drawing shares as globals. Each is -1 until
 * CreateGameShaders builds it from a .vert and .frag pair, and -1 again once DestroyGameShaders
 * releases it. Creation must follow the window's OpenGL context and release must come before the
 * context closes. The visualizer handle is also handed to Visualization, which is set back to -1
 * on teardown.
 */
#include "game_shaders.h"

#include "bwk/visualization.h"

Brasswick::ShaderHandle theBasicObjectShader = -1;
Brasswick::ShaderHandle theVisualizerShader = -1;
Brasswick::ShaderHandle theTrackObjectShader = -1;
Brasswick::ShaderHandle theSkyShader = -1;

namespace {

// Both stages share one path stem: "data/dhw_shaders/sky_shader" loads sky_shader.vert and
// sky_shader.frag from that folder.
Brasswick::ShaderHandle CreatePair(const std::string& pathWithoutExtension)
{
  return Brasswick::theShaderManager.CreateShaderFromFile(pathWithoutExtension + ".vert",
                                                          pathWithoutExtension + ".frag");
}

void DestroyPair(Brasswick::ShaderHandle& shader)
{
  Brasswick::theShaderManager.DestroyShader(shader);
  shader = -1;
}

}  // namespace

void CreateGameShaders()
{
  theBasicObjectShader = CreatePair("data/shaders/basic_object_shader");
  theVisualizerShader = CreatePair("data/shaders/visualizer_shader");
  theTrackObjectShader = CreatePair("data/dhw_shaders/track_object_shader");
  theSkyShader = CreatePair("data/dhw_shaders/sky_shader");
  Brasswick::Visualization::SetShader(theVisualizerShader);
}

void DestroyGameShaders()
{
  DestroyPair(theVisualizerShader);
  DestroyPair(theBasicObjectShader);
  DestroyPair(theTrackObjectShader);
  DestroyPair(theSkyShader);
  // No debug drawing with a handle that no longer names the program.
  Brasswick::Visualization::SetShader(-1);
}
