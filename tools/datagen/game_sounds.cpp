#include "datagen/game_sounds.h"

#include "datagen/angles.h"

#include <algorithm>
#include <cmath>

namespace Datagen {

namespace {

constexpr double kEngineIdleHz = 32.0;
// The running pitch: the loop (1.5 s) holds a whole number of its periods,
// and of every other part of the sound, so its end joins its start.
constexpr double kEngineRunningHz = 56.0;
constexpr double kEngineWobbleHz = 4.0;

double SmoothStep(double t)
{
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Noise, low-passed around a ring so that its end joins its start.
std::vector<double> LoopedNoise(std::size_t length, std::uint32_t seed, double cutoff)
{
  NoiseSource noise(seed);
  std::vector<double> values(length);
  for (double& value : values) {
    value = noise.Next();
  }
  LowPassFilter filter;
  std::vector<double> filtered(length);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t index = 0; index < length; ++index) {
      filtered[index] = filter.Process(values[index], cutoff);
    }
  }
  return filtered;
}

}  // namespace

std::vector<float> EngineSound()
{
  const std::size_t loopLength = kEngineLoopEnd - kEngineLoopStart;
  const std::vector<double> rumble = LoopedNoise(loopLength, 0x5EED0001u, 600.0);
  std::vector<float> samples(kEngineLoopEnd);
  double phase = 0.0;  // in turns of the running pitch
  for (std::size_t index = 0; index < samples.size(); ++index) {
    const double t = double(index) / kSoundSampleRate;
    const double spinUp = SmoothStep(double(index) / kEngineLoopStart);
    const double pitch = kEngineIdleHz + (kEngineRunningHz - kEngineIdleHz) * spinUp;
    // Harmonics of the firing pitch, and each second firing a little
    // harder, as an engine chugs.
    double tone = 0.0;
    for (int harmonic = 1; harmonic <= 8; ++harmonic) {
      tone += std::sin(2.0 * kPi * harmonic * phase) / harmonic;
    }
    const double firing = 0.5 + 0.5 * std::cos(kPi * phase);
    const double wobble = 1.0 + 0.08 * std::sin(2.0 * kPi * kEngineWobbleHz * t);
    const std::size_t noiseIndex = (index + loopLength - kEngineLoopStart) % loopLength;
    const double sample = (tone * (0.75 + 0.25 * firing) + 1.6 * rumble[noiseIndex] * firing * firing) * wobble;
    const double fadeIn = std::min(1.0, t / 0.01);
    samples[index] = float(sample * fadeIn * (0.6 + 0.4 * spinUp));
    phase += pitch / kSoundSampleRate;
  }
  NormalizePeak(samples, 0.7f);
  return samples;
}

std::vector<float> MissileSound()
{
  NoiseSource noise(0x5EED0002u);
  LowPassFilter roarFilter;
  LowPassFilter rumbleFilter;
  SineOscillator whistle;
  std::vector<float> samples(SampleCount(0.7));
  for (std::size_t index = 0; index < samples.size(); ++index) {
    const double t = double(index) / kSoundSampleRate;
    const double white = noise.Next();
    // The roar: noise between a falling cutoff and 300 Hz.
    const double cutoff = 4000.0 * std::exp(-2.0 * t) + 600.0;
    const double roar = roarFilter.Process(white, cutoff) - rumbleFilter.Process(white, 300.0);
    const double tone = whistle.Next(1500.0 - 1000.0 * t);
    const double envelope = std::min(1.0, t / 0.015) * std::exp(-2.2 * t) * std::min(1.0, (0.7 - t) / 0.1);
    const double crack = (t < 0.04) ? white * (1.0 - t / 0.04) : 0.0;
    samples[index] = float(envelope * (2.0 * roar + 0.18 * tone) + 0.6 * crack);
  }
  NormalizePeak(samples, 0.8f);
  return samples;
}

std::vector<float> ExplosionSound(int variant)
{
  const double length = (variant == 0) ? 1.0 : 1.2;
  const double decay = (variant == 0) ? 0.28 : 0.38;
  NoiseSource noise(variant == 0 ? 0x5EED0003u : 0x5EED0004u);
  LowPassFilter first;
  LowPassFilter second;
  SineOscillator boom;
  std::vector<float> samples(SampleCount(length));
  for (std::size_t index = 0; index < samples.size(); ++index) {
    const double t = double(index) / kSoundSampleRate;
    const double white = noise.Next();
    const double cutoff = 150.0 + 2500.0 * std::exp(-5.0 * t);
    const double rumble = second.Process(first.Process(white, cutoff), cutoff);
    const double thump = boom.Next(38.0 + 50.0 * std::exp(-6.0 * t)) * std::exp(-t / 0.3);
    // Crackle: the noise's peaks, cubed so that only they are heard.
    const double crackle = white * white * white * std::exp(-t * (variant == 0 ? 6.0 : 4.0));
    const double attack = std::min(1.0, t / 0.003);
    const double tail = std::min(1.0, (length - t) / 0.05);
    samples[index] = float(attack * tail * (3.0 * rumble * std::exp(-t / decay) + 0.8 * thump + 0.25 * crackle));
  }
  NormalizePeak(samples, 0.85f);
  return samples;
}

}  // namespace Datagen
