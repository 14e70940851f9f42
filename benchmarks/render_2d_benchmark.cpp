// Draws 10,000 textured 16 x 16 quads per frame through Render2D on a
// hidden 1280 x 720 window with an OpenGL 3.2 core context (llvmpipe here)
// and reports quads per second. Needs an X display (DISPLAY).
//
// QuadPerCall draws each quad with its own Render2D call, as sprites do;
// Batched hands all of a frame's quads to one call, as the tile renderer
// groups its vertices.

#include "benchmark_window.h"
#include "moonquill/graphics/renderer.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace mqImplementation::Renderer;

constexpr int kQuadsPerFrame = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kQuadSize = 16.0f;

// The benchmark window with a bound 16 x 16 white texture for one run.
class RenderContext
{
public:
  RenderContext() : mWindow("render 2d benchmark", kWidth, kHeight)
  {
    if (!mWindow.IsReady()) {
      return;
    }
    const std::vector<std::uint32_t> texels(16 * 16, 0xFFFFFFFF);
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  ~RenderContext()
  {
    if (mWindow.IsReady()) {
      glDeleteTextures(1, &mTexture);
    }
  }

  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  bool IsReady() const { return mWindow.IsReady(); }

private:
  BenchmarkWindow mWindow;
  GLuint mTexture = 0;
};

// Six vertices (two clockwise triangles) per quad, spread over the screen.
std::vector<Vertex2D> QuadTriangles()
{
  std::vector<Vertex2D> vertices;
  vertices.reserve(kQuadsPerFrame * 6);
  const int columns = static_cast<int>(kWidth / kQuadSize);
  for (int quad = 0; quad < kQuadsPerFrame; ++quad) {
    const float left = static_cast<float>(quad % columns) * kQuadSize;
    const float top = static_cast<float>((quad / columns) % static_cast<int>(kHeight / kQuadSize)) * kQuadSize;
    const float right = left + kQuadSize;
    const float bottom = top + kQuadSize;
    const std::uint32_t color = 0x80FFFFFF;
    const Vertex2D topLeft{left, top, color, 0, 0};
    const Vertex2D topRight{right, top, color, 1, 0};
    const Vertex2D bottomLeft{left, bottom, color, 0, 1};
    const Vertex2D bottomRight{right, bottom, color, 1, 1};
    vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
  }
  return vertices;
}

template<typename DrawFrame>
void RunFrames(benchmark::State& state, DrawFrame drawFrame)
{
  RenderContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const std::vector<Vertex2D> vertices = QuadTriangles();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D();
    drawFrame(vertices);
    End2D();
    // Count the rasterising too, not only the submission.
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kQuadsPerFrame);
  state.counters["quads_per_frame"] = kQuadsPerFrame;
}

void QuadPerCall(benchmark::State& state)
{
  RunFrames(state, [](const std::vector<Vertex2D>& vertices) {
    for (std::size_t first = 0; first < vertices.size(); first += 6) {
      Render2D(PrimitiveType::Triangles, &vertices[first], 6);
    }
  });
}

void Batched(benchmark::State& state)
{
  RunFrames(state, [](const std::vector<Vertex2D>& vertices) {
    Render2D(PrimitiveType::Triangles, vertices.data(), vertices.size());
  });
}

BENCHMARK(QuadPerCall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Batched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
