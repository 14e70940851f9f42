// Draws a 128 x 128 layer of 16 x 16 tiles per frame through a tile system
// on a hidden 1280 x 720 window with an OpenGL 3.2 core context (llvmpipe
// here), and moves a box against 10,000 solid tiles. Needs an X display
// (DISPLAY).
//
// LayerBatchRebuild is the part the tile system adds each frame: refilling
// the layer's triangle list from its cells (about 2 MB of vertices).
// LayerFrame is the whole frame, rebuild and draw; its peer
// PrebuiltLayerDraw draws the same vertices built once, so the ratio shows
// what the per-frame rebuild costs. MoveAndCollide tests one box against
// every solid tile, as the collider has no spatial index.

#include "benchmark_window.h"
#include "moonquill/game/implementation/tile_system_renderer.h"
#include "moonquill/game/tile_system.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/texture_manager.h"
#include "peer_ratio.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Moonquill::Game;
using Moonquill::Graphics::SpriteMap;
using Moonquill::Graphics::theTextureManager;
using Moonquill::Math::Vector2;

constexpr Moonquill::Graphics::PixelSpace kSide = 128;
constexpr float kTileSize = 16.0f;

// The window, a 256 x 256 texture of 256 frames and a tile system with one
// 128 x 128 layer cycling through them.
class TileContext
{
public:
  TileContext() : mWindow("tile system benchmark", 1280, 720)
  {
    if (!mWindow.IsReady()) {
      return;
    }
    mTexture = theTextureManager.CreateBlankTexture(256, 256);
    mTiles.AddTileSet("ground", SpriteMap(mTexture, 16, 16, 0, 0, 0, 0), Moonquill::Core::DynamicStructure());
    std::vector<TileIndex> tiles(static_cast<std::size_t>(kSide) * kSide);
    for (std::size_t cell = 0; cell < tiles.size(); ++cell) {
      tiles[cell] = static_cast<TileIndex>(cell % 256);
    }
    mTiles.AddTileLayer("solid", tiles, "ground", kSide, kSide);
  }

  ~TileContext()
  {
    if (mWindow.IsReady()) {
      theTextureManager.DestroyTexture(mTexture);
    }
  }

  TileContext(const TileContext&) = delete;
  TileContext& operator=(const TileContext&) = delete;

  bool IsReady() const { return mWindow.IsReady(); }
  TileSystem& Tiles() { return mTiles; }

  // The layer's cells into renderer, as the tile system does each frame.
  void Rebuild(mqImplementation::TileSystemRenderer& renderer) const
  {
    const SpriteMap spriteMap(mTexture, 16, 16, 0, 0, 0, 0);
    const TileSystem::TileLayer& layer = mTiles.GetLayers().at("solid");
    renderer.Clear();
    for (std::size_t row = 0; row < kSide; ++row) {
      for (std::size_t column = 0; column < kSide; ++column) {
        renderer.AddTile(spriteMap.GetSpriteFrame(layer.tiles[column + row * kSide]),
                         Vector2(static_cast<float>(column) * kTileSize, static_cast<float>(row) * kTileSize));
      }
    }
  }

private:
  BenchmarkWindow mWindow;
  Moonquill::Graphics::TextureHandle mTexture = Moonquill::Graphics::InvalidTextureHandle();
  TileSystem mTiles;
};

template<typename DrawFrame>
void RunFrames(benchmark::State& state, DrawFrame drawFrame)
{
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mqImplementation::Renderer::Begin2D();
    drawFrame();
    mqImplementation::Renderer::End2D();
    glFinish();
  }
  state.counters["tiles_per_frame"] = static_cast<double>(kSide) * kSide;
}

void LayerBatchRebuild(benchmark::State& state)
{
  TileContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  mqImplementation::TileSystemRenderer renderer;
  for (auto _ : state) {
    context.Rebuild(renderer);
    benchmark::DoNotOptimize(renderer.GetBatches().begin()->second.data());
  }
}

void LayerFrame(benchmark::State& state)
{
  TileContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  RunFrames(state, [&context] { context.Tiles().Render(); });
}

void PrebuiltLayerDraw(benchmark::State& state)
{
  TileContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  mqImplementation::TileSystemRenderer renderer;
  context.Rebuild(renderer);
  RunFrames(state, [&renderer] { renderer.Render(); });
}

void MoveAndCollideAgainstTenThousandTiles(benchmark::State& state)
{
  TileContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  TileSystem& tiles = context.Tiles();
  tiles.ClearMap();
  tiles.AddTileSet("ground", SpriteMap(theTextureManager.CreateBlankTexture(16, 16), 16, 16, 0, 0, 0, 0),
                   Moonquill::Core::DynamicStructure());
  tiles.AddTileLayer("solid", std::vector<TileIndex>(100 * 100, 0), "ground", 100, 100);
  tiles.UpdateCollider();
  const Moonquill::Math::Unstable::BoundingVolume box(8.0f, 8.0f);
  for (auto _ : state) {
    Vector2 position(804.0f, 804.0f);
    benchmark::DoNotOptimize(tiles.MoveAndCollide(position, box));
    benchmark::DoNotOptimize(position);
  }
}

void Timed(benchmark::internal::Benchmark* benchmark)
{
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(2.0);
}

BENCHMARK(LayerBatchRebuild)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(LayerFrame)->Apply(Timed);
BENCHMARK(PrebuiltLayerDraw)->Apply(Timed);
BENCHMARK(MoveAndCollideAgainstTenThousandTiles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  return DuneHowlerBenchmarks::RunWithPeerRatios(argc, argv, {{"LayerFrame", "PrebuiltLayerDraw"}});
}
