// One frame of the ImGui bridge as the gameplay scene runs it, on a hidden
// 1280 x 720 window with an OpenGL 3.2 core context (llvmpipe here): new
// frame, a developer panel about the size of the game's physics and car
// tuning panels (a button, two open headers, 36 sliders of one and two
// components, a checkbox and text), then the render inside the 2D pass,
// waited for until rasterised. In the same run the same frame without
// panels, the peer. Each reports its share of a 16.7 ms frame (60 Hz); the
// goal for the bridge frame is under 1 ms, a small share. Needs an X
// display (DISPLAY).

#include "benchmark_window.h"

#include "mq_imgui_implementation.h"

#include "moonquill/graphics/renderer.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameAt60Hz = 1.0 / 60.0;

// Stand-ins for the physics parameters and the car tuning record.
struct PanelValues
{
  float world[4] = {9.8f, 0.5f, 0.1f, 1.0f};
  float car[8] = {800.0f, 0.5f, 2.3f, 0.6f, 4.4f, 0.83f, 0.2f, 1.0f};
  float tuning[16] = {2.648f, 2.1f, 3500, 3500, 3500, 45, 14.595f, 7364, 6000, 7500, 4000, 10, 20, 20, 30, 50};
  float pairs[8][2] = {{20, 40}, {21.1f, 30}, {0.25f, 0.3f}, {0.0125f, 0.3f}, {0.25f, 0.85f}, {0, 2.2f}, {0, 1.75f}, {1, 2}};
  bool flatten = true;
};

void DeveloperPanel(PanelValues& values)
{
  ImGui::SetNextWindowSize(ImVec2(420, 700), ImGuiCond_FirstUseEver);
  ImGui::Button("Reset World");
  if (ImGui::CollapsingHeader("World Physical Parameters", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (float& value : values.world) {
      ImGui::PushID(&value);
      ImGui::SliderFloat("World Value", &value, 0.0f, 20.0f, "%.3f", 1.0f);
      ImGui::PopID();
    }
  }
  if (ImGui::CollapsingHeader("Car Physical Parameters", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (float& value : values.car) {
      ImGui::PushID(&value);
      ImGui::SliderFloat("Car Value", &value, 0.0f, 1000.0f, "%.3f", 1.0f);
      ImGui::PopID();
    }
  }
  ImGui::Separator();
  for (float& value : values.tuning) {
    ImGui::PushID(&value);
    ImGui::SliderFloat("Tuning Value", &value, 0.0f, 20000.0f, "%.3f", 1.0f);
    ImGui::PopID();
  }
  for (float(&pair)[2] : values.pairs) {
    ImGui::PushID(&pair);
    ImGui::SliderFloat2("Tuning Pair", pair, 0.0f, 45.0f, "%.3f", 1.0f);
    ImGui::PopID();
  }
  ImGui::Checkbox("Flatten Drift Vectors", &values.flatten);
  ImGui::Text("%.1f mph", 42.0);
}

template<typename Panels>
void RunFrames(benchmark::State& state, Panels panels)
{
  // ImGui keeps its window layout in "imgui.ini" in the working folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "imgui_bridge_benchmark";
  std::filesystem::create_directories(folder);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);

  BenchmarkWindow window("imgui bridge benchmark", kWidth, kHeight);
  if (!window.IsReady()) {
    state.SkipWithError("no OpenGL context");
    std::filesystem::current_path(previous);
    return;
  }
  InitializeImGuiBridge();
  PanelValues values;
  const auto drawFrame = [&] {
    ImGuiBridgeNewFrame(0.016f);
    panels(values);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mqImplementation::Renderer::Begin2D();
    ImGuiBridgeRender();
    mqImplementation::Renderer::End2D();
    glFinish();
  };
  // The first frames lay the panel out and compile the driver's code for
  // this state; a game pays that once.
  for (int frame = 0; frame < 3; ++frame) {
    drawFrame();
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    drawFrame();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  ShutdownImGuiBridge();
  std::filesystem::current_path(previous);
  if (state.iterations() > 0) {
    const double frameTime = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["share_of_16.7ms"] = frameTime / kFrameAt60Hz;
  }
}

void BridgeFrameWithPanels(benchmark::State& state)
{
  RunFrames(state, DeveloperPanel);
}

void BridgeFrameWithoutPanels(benchmark::State& state)
{
  RunFrames(state, [](PanelValues&) {});
}

BENCHMARK(BridgeFrameWithPanels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BridgeFrameWithoutPanels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
