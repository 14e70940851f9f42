// Draws 10,000 textured 16 x 16 quads per frame through Render2D on a
// hidden 1280 x 720 window with an OpenGL 3.2 core context (llvmpipe here)
// and reports quads per second. Needs an X display (DISPLAY).
//
// QuadPerCall draws each quad with its own Render2D call, as sprites do;
// Batched hands all of a frame's quads to one call, as the tile renderer
// groups its vertices. The peers are plain GL in the same context and with
// the same program: RawDrawPerQuad uploads every quad once into one buffer
// and issues one draw per quad from it, RawOneDraw one draw for all. Every
// case warms up before it is timed, so that the first frames after the
// context came up do not count.

#include "benchmark_window.h"
#include "moonquill/graphics/renderer.h"
#include "peer_ratio.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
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

// prepare(vertices), called once the context exists, gives the function
// that draws one frame's quads.
template<typename Prepare>
void RunFrames(benchmark::State& state, Prepare prepare)
{
  RenderContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const std::vector<Vertex2D> vertices = QuadTriangles();
  auto drawFrame = prepare(vertices);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D();
    drawFrame();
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
    return [&vertices] {
      for (std::size_t first = 0; first < vertices.size(); first += 6) {
        Render2D(PrimitiveType::Triangles, &vertices[first], 6);
      }
    };
  });
}

void Batched(benchmark::State& state)
{
  RunFrames(state, [](const std::vector<Vertex2D>& vertices) {
    return [&vertices] { Render2D(PrimitiveType::Triangles, vertices.data(), vertices.size()); };
  });
}

// The peer's vertices, uploaded once with the layout Render2D uses.
class RawQuadBuffer
{
public:
  explicit RawQuadBuffer(const std::vector<Vertex2D>& vertices)
  {
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    glGenBuffers(1, &mBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
      glEnableVertexAttribArray(attribute);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  ~RawQuadBuffer()
  {
    glDeleteBuffers(1, &mBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
  }

  RawQuadBuffer(const RawQuadBuffer&) = delete;
  RawQuadBuffer& operator=(const RawQuadBuffer&) = delete;

  void Draw(GLint first, GLsizei count) const
  {
    glBindVertexArray(mVertexArray);
    glDrawArrays(GL_TRIANGLES, first, count);
    glBindVertexArray(0);
  }

private:
  GLuint mVertexArray = 0;
  GLuint mBuffer = 0;
};

void RawDrawPerQuad(benchmark::State& state)
{
  RunFrames(state, [](const std::vector<Vertex2D>& vertices) {
    return [buffer = std::make_shared<RawQuadBuffer>(vertices)] {
      for (GLint quad = 0; quad < kQuadsPerFrame; ++quad) {
        buffer->Draw(quad * 6, 6);
      }
    };
  });
}

void RawOneDraw(benchmark::State& state)
{
  RunFrames(state, [](const std::vector<Vertex2D>& vertices) {
    return [buffer = std::make_shared<RawQuadBuffer>(vertices)] { buffer->Draw(0, kQuadsPerFrame * 6); };
  });
}

void Timed(benchmark::internal::Benchmark* benchmark)
{
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(2.0);
}

BENCHMARK(QuadPerCall)->Apply(Timed);
BENCHMARK(RawDrawPerQuad)->Apply(Timed);
BENCHMARK(Batched)->Apply(Timed);
BENCHMARK(RawOneDraw)->Apply(Timed);

}  // namespace

int main(int argc, char** argv)
{
  return DuneHowlerBenchmarks::RunWithPeerRatios(argc, argv,
                                                 {{"QuadPerCall", "RawDrawPerQuad"}, {"Batched", "RawOneDraw"}});
}
