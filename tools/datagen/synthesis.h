#ifndef TOOLS_DATAGEN_SYNTHESIS_H
#define TOOLS_DATAGEN_SYNTHESIS_H

// The building blocks of the generator's sounds: a seeded noise source that
// gives the same samples on every run (never the C library's rand()), a
// one-pole low-pass filter and a sine oscillator whose frequency may change
// from sample to sample without clicks.

#include <cstdint>
#include <vector>

namespace Datagen {

// Every sound of the game: mono at this rate.
constexpr std::uint32_t kSoundSampleRate = 22050;

// White noise in -1..1 from a 32-bit xorshift generator.
class NoiseSource
{
public:
  explicit NoiseSource(std::uint32_t seed) : mState(seed) {}
  double Next();

private:
  std::uint32_t mState;
};

// Lets through what lies below the cutoff (Hz), which may change per sample.
class LowPassFilter
{
public:
  double Process(double input, double cutoff);

private:
  double mOutput = 0.0;
};

// A sine whose phase advances by the frequency given for each sample.
class SineOscillator
{
public:
  double Next(double frequency);

private:
  double mPhase = 0.0;  // in turns, 0..1
};

// Scales samples so that the loudest one reaches peak.
void NormalizePeak(std::vector<float>& samples, float peak);

// Seconds as a sample count at the sound rate.
std::size_t SampleCount(double seconds);

}  // namespace Datagen

#endif
