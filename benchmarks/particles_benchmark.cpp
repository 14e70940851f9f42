// Particles of 16 x 16 pixels on a hidden 1280 x 720 window with an OpenGL
// 3.2 core context (llvmpipe here). Needs an X display (DISPLAY).
//
// UpdateAndDraw runs one frame of 2,000 particles through the particle
// manager: Update, then Render, one draw call per texture.
// UpdateAndDrawOneQuadEach is its peer: the same particles updated the same
// way and drawn one RenderQuad each, under a pushed and translated matrix.
// Update alone steps 10,000 particles of the manager without drawing.

#include "benchmark_window.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/texture_manager.h"
#include "moonquill/graphics/unstable/particle_manager.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

namespace {

using namespace mqImplementation::Renderer;
using Moonquill::Graphics::theTextureManager;
using Moonquill::Graphics::Unstable::ParticleManager;
using mqImplementation::Particle;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrameTime = 1.0f / 60.0f;

// count particles of one 16 x 16 white texture spread over the screen, each
// drifting and living a minute, half of it fading.
std::vector<Particle> SpreadParticles(Moonquill::Graphics::TextureHandle texture, int count)
{
  std::vector<Particle> particles;
  const Moonquill::Graphics::SpriteFrame frame = Moonquill::Graphics::SpriteFrame::CreateWith(texture);
  for (int index = 0; index < count; ++index) {
    Particle particle;
    particle.mFrame = frame;
    particle.mPosition = Moonquill::Math::Vector2(static_cast<float>((index * 37) % kWidth),
                                                  static_cast<float>((index * 53) % kHeight));
    particle.mVelocity = Moonquill::Math::Vector2(static_cast<float>(index % 7) - 3.0f, -20.0f);
    particle.mAcceleration = Moonquill::Math::Vector2(0.0f, 9.8f);
    particle.mDrag = 0.1f;
    particle.mRemainingLife = 60000;
    particle.mFadeOutTime = 30000;
    particle.mColor = Moonquill::Graphics::Color(0xC0FFA040u);
    particles.push_back(particle);
  }
  return particles;
}

// The window and a 16 x 16 white texture of the texture manager.
class ParticleContext
{
public:
  ParticleContext() : mWindow("particles benchmark", kWidth, kHeight)
  {
    if (mWindow.IsReady()) {
      const std::vector<std::uint32_t> texels(16 * 16, 0xFFFFFFFF);
      mTexture = theTextureManager.CreateTextureFromPixels(texels.data(), 16, 16);
    }
  }

  ~ParticleContext()
  {
    if (mWindow.IsReady()) {
      theTextureManager.DestroyTexture(mTexture);
    }
  }

  ParticleContext(const ParticleContext&) = delete;
  ParticleContext& operator=(const ParticleContext&) = delete;

  bool IsReady() const { return mWindow.IsReady(); }
  Moonquill::Graphics::TextureHandle Texture() const { return mTexture; }

private:
  BenchmarkWindow mWindow;
  Moonquill::Graphics::TextureHandle mTexture = Moonquill::Graphics::InvalidTextureHandle();
};

template<typename Frame>
void RunFrames(benchmark::State& state, Frame frame)
{
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D();
    frame();
    End2D();
    // Count the rasterising too, not only the submission.
    glFinish();
  }
}

void UpdateAndDraw(benchmark::State& state)
{
  ParticleContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  ParticleManager manager;
  for (const Particle& particle : SpreadParticles(context.Texture(), 2000)) {
    manager.AddParticle(particle);
  }
  RunFrames(state, [&] {
    manager.Update(kFrameTime);
    manager.Render();
  });
  state.counters["particles"] = manager.GetParticleCount();
}

void UpdateAndDrawOneQuadEach(benchmark::State& state)
{
  ParticleContext context;
  if (!context.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const std::vector<Particle> spread = SpreadParticles(context.Texture(), 2000);
  std::list<Particle> particles(spread.begin(), spread.end());
  RunFrames(state, [&] {
    for (auto particle = particles.begin(); particle != particles.end();) {
      particle = particle->Update(kFrameTime) ? std::next(particle) : particles.erase(particle);
    }
    theTextureManager.BindTexture(context.Texture());
    for (const Particle& particle : particles) {
      const Vector2 half(particle.mFrame.width / 2.0f * particle.mScale,
                         particle.mFrame.height / 2.0f * particle.mScale);
      PushMatrix();
      Translate(particle.mPosition.x, particle.mPosition.y, 0.0f);
      RenderQuad(-half, half, particle.mColor.GetColorABGR(), particle.mFrame.GetUVLeft(), particle.mFrame.GetUVTop(),
                 particle.mFrame.GetUVRight(), particle.mFrame.GetUVBottom());
      PopMatrix();
    }
  });
  state.counters["particles"] = static_cast<double>(particles.size());
}

void Update(benchmark::State& state)
{
  constexpr int kCount = 10000;
  ParticleManager manager;
  Particle particle = SpreadParticles(Moonquill::Graphics::InvalidTextureHandle(), 1).front();
  for (auto _ : state) {
    // A minute of life lasts 3,600 frames; refill when it is over.
    if (manager.GetParticleCount() < kCount) {
      state.PauseTiming();
      for (int index = manager.GetParticleCount(); index < kCount; ++index) {
        manager.AddParticle(particle);
      }
      state.ResumeTiming();
    }
    manager.Update(kFrameTime);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(UpdateAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UpdateAndDrawOneQuadEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Update)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
