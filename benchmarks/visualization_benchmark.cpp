// The physics debug view of a track is about 60,000 lines a frame. This
// draws them through Visualization (added, rendered, cleared, as the game
// does every frame) on a hidden 1280 x 720 window with an OpenGL 3.2 core
// context (llvmpipe here), and, in the same run, the same vertices with one
// bare glDrawArrays from a buffer filled once: the least any drawing of
// them can cost. Both use the game's visualizer program and wait for the
// frame to be rasterised. The ratio of the two is printed at the end; the
// goal is at most 1.2. Needs an X display (DISPLAY).

#include "benchmark_window.h"
#include "peer_ratio.h"

#include "bwk/camera.h"
#include "bwk/renderer.h"
#include "bwk/shader_manager.h"
#include "bwk/visualization.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Brasswick::MeshVertex;
using Moonquill::Math::Vector3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// 100 x 100 quads of two triangles, three edges each: 60,000 lines.
constexpr int kGridSize = 100;
constexpr float kCellSize = 2.0f;

struct Line
{
  Vector3 from;
  Vector3 to;
  std::uint32_t color;
};

Vector3 TrackPoint(int column, int row)
{
  const float x = (static_cast<float>(column) - kGridSize / 2.0f) * kCellSize;
  const float z = -static_cast<float>(row) * kCellSize;
  return Vector3(x, std::sin(x * 0.05f) * std::cos(z * 0.07f) * 6.0f, z);
}

// The edges of every triangle of a rolling track, as the physics debug
// drawer hands them over (shared edges twice, as it does).
std::vector<Line> TrackLines()
{
  std::vector<Line> lines;
  lines.reserve(kGridSize * kGridSize * 6);
  for (int row = 0; row < kGridSize; ++row) {
    for (int column = 0; column < kGridSize; ++column) {
      const Vector3 corner = TrackPoint(column, row);
      const Vector3 right = TrackPoint(column + 1, row);
      const Vector3 far = TrackPoint(column, row + 1);
      const Vector3 farRight = TrackPoint(column + 1, row + 1);
      const std::uint32_t color = 0xFF00FF00 | static_cast<std::uint32_t>((row * 2) & 0xFF) << 16;
      lines.insert(lines.end(), {{corner, right, color}, {right, farRight, color}, {farRight, corner, color},
                                 {corner, farRight, color}, {farRight, far, color}, {far, corner, color}});
    }
  }
  return lines;
}

// The window, the game's visualizer program, and a camera above the start
// of the track looking along it.
class LineScene
{
public:
  LineScene() : mWindow("visualization benchmark", kWidth, kHeight)
  {
    if (!mWindow.IsReady()) {
      return;
    }
    mProgram = Brasswick::theShaderManager.CreateShaderFromFile(
        DUNEHOWLER_SOURCE_DIR "/data/shaders/visualizer_shader.vert",
        DUNEHOWLER_SOURCE_DIR "/data/shaders/visualizer_shader.frag");
    Brasswick::Visualization::SetShader(mProgram);
    mCamera.LookAt(Vector3(0, 0, -80), Vector3(0, 25, 10), Vector3(0, 1, 0));
  }

  ~LineScene()
  {
    if (mWindow.IsReady()) {
      Brasswick::theShaderManager.DestroyShader(mProgram);
    }
  }

  LineScene(const LineScene&) = delete;
  LineScene& operator=(const LineScene&) = delete;

  bool IsReady() const { return mWindow.IsReady() && mProgram != -1; }

  // Clears and sets up the 3D pass inside the 2D pass's state.
  void BeginFrame()
  {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mqImplementation::Renderer::Begin2D();
    Moonquill::Math::Matrix4 projection;
    Moonquill::Math::MatrixCreatePerspectiveRH(&projection, Moonquill::Math::DegreesToRadians(60.0f),
                                               float(kWidth) / float(kHeight), 0.1f, 15000.0f);
    Brasswick::Renderer::SetProjectionMatrix(projection);
    mCamera.ApplyView();
  }

  static void EndFrame()
  {
    mqImplementation::Renderer::End2D();
    // Count the rasterising too, not only the submission.
    glFinish();
  }

  Brasswick::ShaderHandle Program() const { return mProgram; }

private:
  BenchmarkWindow mWindow;
  Brasswick::ShaderHandle mProgram = -1;
  Brasswick::bwkCamera mCamera;
};

void VisualizationLines(benchmark::State& state)
{
  LineScene scene;
  if (!scene.IsReady()) {
    state.SkipWithError("no OpenGL context or no visualizer program");
    return;
  }
  const std::vector<Line> lines = TrackLines();
  Brasswick::Visualization shapes;
  const auto drawFrame = [&] {
    scene.BeginFrame();
    shapes.Clear(false);
    for (const Line& line : lines) {
      shapes.TemporaryLine(line.from, line.to, line.color);
    }
    shapes.Render();
    LineScene::EndFrame();
  };
  // The first frame compiles the driver's code for this state; a game
  // pays that once, not every frame.
  drawFrame();
  for (auto _ : state) {
    drawFrame();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BareDrawArrays(benchmark::State& state)
{
  LineScene scene;
  if (!scene.IsReady()) {
    state.SkipWithError("no OpenGL context or no visualizer program");
    return;
  }
  // The very vertices the visualization draws, uploaded once.
  Brasswick::Visualization shapes;
  const std::vector<Line> lines = TrackLines();
  for (const Line& line : lines) {
    shapes.TemporaryLine(line.from, line.to, line.color);
  }
  const std::vector<MeshVertex>& vertices = shapes.GetTemporaryShapes().mLines;
  GLuint vertexArray = 0;
  GLuint buffer = 0;
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(2);
  glBindVertexArray(0);

  const auto drawFrame = [&] {
    scene.BeginFrame();
    Brasswick::theShaderManager.PushShader(scene.Program());
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_LINES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
    Brasswick::theShaderManager.PopShader();
    LineScene::EndFrame();
  };
  drawFrame();
  for (auto _ : state) {
    drawFrame();
  }
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vertexArray);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

BENCHMARK(VisualizationLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareDrawArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
  // Both draw on wall time (llvmpipe rasterises on threads of its own); the
  // goal is a speed of at least 1 / 1.2 of the bare draw.
  return DuneHowlerBenchmarks::RunWithPeerRatios(argc, argv, {{"VisualizationLines", "BareDrawArrays"}});
}
