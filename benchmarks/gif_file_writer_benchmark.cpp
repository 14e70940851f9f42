// How long the GIF encoder takes per 1280 x 720 frame. Capture takes 15
// frames a second and encodes them afterwards on one writer thread, so it
// stays ahead of twice real time at 33 ms per frame or less.

#include "moonquill/graphics/implementation/gif_file_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using mqImplementation::AppendGifFrame;
using mqImplementation::CloseGifFile;
using mqImplementation::GifFileWriter;
using mqImplementation::OpenGifFile;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr std::uint32_t kFramesPerSecond = 15;

using Frame = std::vector<std::uint8_t>;

void Fill(Frame& frame, std::uint32_t left, std::uint32_t top, std::uint32_t size, std::uint32_t color)
{
  for (std::uint32_t y = top; y < top + size && y < kHeight; ++y) {
    for (std::uint32_t x = left; x < left + size && x < kWidth; ++x) {
      std::uint8_t* pixel = &frame[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(color >> 16);
      pixel[1] = static_cast<std::uint8_t>(color >> 8);
      pixel[2] = static_cast<std::uint8_t>(color);
      pixel[3] = 255;
    }
  }
}

// One second of a game: a sky gradient with more shades than a table holds,
// flat ground, and sprites that move a few pixels each frame.
std::vector<Frame> GameFrames()
{
  std::vector<Frame> frames;
  for (std::uint32_t f = 0; f < kFramesPerSecond; ++f) {
    Frame frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      const std::uint32_t shade = y * 160 / kHeight;
      const std::uint32_t color = y < kHeight * 3 / 4 ? (40 + shade) << 16 | (80 + shade / 2) << 8 | (230 - shade / 3)
                                                       : 0x6B4F2Au;
      Fill(frame, 0, y, 1, color);
      for (std::uint32_t x = 1; x < kWidth; ++x) {
        std::copy_n(&frame[static_cast<std::size_t>(y) * kWidth * 4], 4,
                    &frame[(static_cast<std::size_t>(y) * kWidth + x) * 4]);
      }
    }
    for (std::uint32_t sprite = 0; sprite < 12; ++sprite) {
      Fill(frame, 60 + sprite * 100 + f * 4, 420 + (sprite % 3) * 40 - f * 2, 48, 0xE0C020u + sprite * 0x0A0403u);
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

// One second of a drive: a fixed sky over a textured, shaded road that
// scrolls towards the viewer, so every ground pixel changes every frame and
// the frame holds thousands of colours.
std::vector<Frame> DrivingFrames()
{
  const std::uint32_t horizon = kHeight / 3;
  std::vector<Frame> frames;
  for (std::uint32_t f = 0; f < kFramesPerSecond; ++f) {
    Frame frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        std::uint32_t color;
        if (y < horizon) {
          color = (90 + y / 4) << 16 | (140 + y / 6) << 8 | 235u;
        } else {
          const float depth = 4000.0f / static_cast<float>(y - horizon + 8);
          const auto u = static_cast<std::int32_t>((static_cast<float>(x) - 640.0f) * depth / 300.0f);
          const auto v = static_cast<std::int32_t>(depth + static_cast<float>(f) * 12.0f);
          const std::uint32_t light = 60 + (y - horizon) * 140 / (kHeight - horizon);
          const std::uint32_t texture = ((u >> 3) ^ (v >> 3)) & 1 ? 40 : 0;
          const std::uint32_t grain = static_cast<std::uint32_t>(u * 7 + v * 13) & 15;
          color = (light + texture + grain) << 16 | (light * 3 / 4 + texture / 2 + grain) << 8 | (light / 2 + grain);
        }
        Fill(frame, x, y, 1, color);
      }
    }
    Fill(frame, 560, 520, 160, 0xC02020u);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The worst case: every pixel changes to a random colour.
std::vector<Frame> NoiseFrames()
{
  std::mt19937 generator(7);
  std::vector<Frame> frames;
  for (std::uint32_t f = 0; f < 3; ++f) {
    Frame frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::uint8_t& byte : frame) {
      byte = static_cast<std::uint8_t>(generator());
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

void EncodeFrames(benchmark::State& state, const std::vector<Frame>& frames)
{
  GifFileWriter writer;
  if (!OpenGifFile(writer, "/dev/null", kWidth, kHeight, 6, 8, false)) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    AppendGifFrame(writer, frames[next].data(), kWidth, kHeight, 6, 8, false);
    next = (next + 1) % frames.size();
  }
  CloseGifFile(writer);
  state.SetItemsProcessed(state.iterations());
}

void EncodeGameFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = GameFrames();
  EncodeFrames(state, frames);
}

void EncodeDrivingFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = DrivingFrames();
  EncodeFrames(state, frames);
}

void EncodeNoiseFrames(benchmark::State& state)
{
  static const std::vector<Frame> frames = NoiseFrames();
  EncodeFrames(state, frames);
}

BENCHMARK(EncodeGameFrames)->Unit(benchmark::kMillisecond)->Iterations(45);
BENCHMARK(EncodeDrivingFrames)->Unit(benchmark::kMillisecond)->Iterations(45);
BENCHMARK(EncodeNoiseFrames)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
