// SetText of a 20-character string, as the score counters call it every
// frame: rasterising the string on the CPU, replacing the text's texture
// and uploading it, on a hidden window with an OpenGL 3.2 core context
// (llvmpipe here). Needs an X display (DISPLAY).

#include "benchmark_window.h"
#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/text.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void SetTextOfTwentyCharacters(benchmark::State& state)
{
  BenchmarkWindow window("text benchmark", 640, 480);
  if (!window.IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  Moonquill::Graphics::Text text("", 25.0f, Moonquill::Graphics::kDefaultFontFile);
  int score = 0;
  char buffer[32];
  for (auto _ : state) {
    // "Score: " and 13 digits, changing every call as a running score does.
    std::snprintf(buffer, sizeof buffer, "Score: %013d", score++);
    text.SetText(buffer);
  }
  state.counters["characters"] = 20;
}

BENCHMARK(SetTextOfTwentyCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
