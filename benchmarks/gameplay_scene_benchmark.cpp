// The race as the player meets it: the gameplay scene, built by the scene
// manager with the game's programs and the ImGui bridge, run through the
// framework's frame driver for 600 frames on a hidden 1280 x 720 window with
// an OpenGL 3.2 core context (llvmpipe here), the throttle held all along,
// each frame swapped and waited for until rasterised. Every frame hands on
// a 60 Hz frame's time, so the simulation runs as in a game at 60 fps.
// Reports the frames per second and the median and 99th-percentile frame
// times; the goal is 60 fps, a median frame of at most 16.7 ms. Needs an X
// display (DISPLAY).

#include "benchmark_window.h"

#include "game_shaders.h"
#include "mq_imgui_implementation.h"
#include "scene_manager.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/application/input.h"
#include "moonquill/game/game_scene.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 600;
constexpr float kFrameAt60Hz = 1.0f / 60.0f;
constexpr SceneIdentifier kGameplay = 2;

// A working folder of its own beside a link to the game's data, so the
// files the game writes (imgui.ini) stay out of the sources; the previous
// folder comes back at the end.
class GameFolder
{
public:
  GameFolder() : mPrevious(std::filesystem::current_path())
  {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gameplay_scene_benchmark";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::error_code alreadyThere;
    std::filesystem::create_directory_symlink(std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / "data", "data",
                                              alreadyThere);
  }

  ~GameFolder() { std::filesystem::current_path(mPrevious); }

  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

private:
  std::filesystem::path mPrevious;
};

// One frame of the game's loop with the throttle down; its time in seconds.
double RunFrame(SDL_Window* window)
{
  const auto start = std::chrono::steady_clock::now();
  Moonquill::Application::Input::UpdateInputState();
  Moonquill::Application::Input::SetKeyDown(Moonquill::Application::KeyUp);
  Moonquill::Game::GameScene::UpdateCurrentScene(kFrameAt60Hz);
  SDL_GL_SwapWindow(window);
  glFinish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Percentile(std::vector<double> times, double fraction)
{
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(times.size() - 1));
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(index), times.end());
  return times[index];
}

void GameplaySceneFrames(benchmark::State& state)
{
  GameFolder folder;
  BenchmarkWindow window("gameplay scene benchmark", kWidth, kHeight);
  if (!window.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  CreateGameShaders();
  InitializeImGuiBridge();
  SceneManager::Create();
  SceneManager::ChangeToScene(kGameplay);
  for (auto _ : state) {
    std::vector<double> frameTimes;
    frameTimes.reserve(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
      frameTimes.push_back(RunFrame(SDL_GL_GetCurrentWindow()));
    }
    double total = 0.0;
    for (const double time : frameTimes) {
      total += time;
    }
    state.SetIterationTime(total);
    state.counters["fps"] = static_cast<double>(kFrames) / total;
    state.counters["median_ms"] = Percentile(frameTimes, 0.5) * 1000.0;
    state.counters["p99_ms"] = Percentile(frameTimes, 0.99) * 1000.0;
  }
  Moonquill::Application::Input::SetKeyUp(Moonquill::Application::KeyUp);
  // As the game loop does at its end, which also takes the physical world
  // apart.
  SceneManager::GetScene(kGameplay).OnClose();
  SceneManager::Destroy();
  ShutdownImGuiBridge();
  DestroyGameShaders();
}

}  // namespace

BENCHMARK(GameplaySceneFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
