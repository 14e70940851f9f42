/*
 * Runtime parts of the sound synthesis: a xorshift noise source, a one-pole low-pass filter, a
 * phase-accumulating sine, and helpers for peak normalisation and sample counts.
 */
#include "datagen/synthesis.h"

#include "datagen/angles.h"

#include <algorithm>
#include <cmath>

namespace Datagen {

double NoiseSource::Next()
{
  mState ^= mState << 13;
  mState ^= mState >> 17;
  mState ^= mState << 5;
  // The state spans 0..2^32-1; dividing by half of that maximum gives 0..2, and subtracting 1
  // gives -1..1.
  return mState / 2147483647.5 - 1.0;
}

double LowPassFilter::Process(double input, double cutoff)
{
  // 1 - e^(-2 pi fc / fs) is near 1 for a high cutoff, passing input through, and 0 at 0 Hz,
  // holding the output.
  const double coefficient = 1.0 - std::exp(-2.0 * kPi * cutoff / kSoundSampleRate);
  mOutput += (input - mOutput) * coefficient;
  return mOutput;
}

double SineOscillator::Next(double frequency)
{
  // The value comes from the phase before it advances, so the first sample is sin(0) = 0.
  const double value = std::sin(2.0 * kPi * mPhase);
  mPhase += frequency / kSoundSampleRate;
  mPhase -= std::floor(mPhase);
  return value;
}

void NormalizePeak(std::vector<float>& samples, float peak)
{
  float loudest = 0.0f;
  for (const float sample : samples) {
    loudest = std::max(loudest, std::fabs(sample));
  }
  // A silent buffer is left as it is rather than dividing by zero.
  if (loudest > 0.0f) {
    for (float& sample : samples) {
      sample *= peak / loudest;
    }
  }
}

std::size_t SampleCount(double seconds)
{
  return std::size_t(std::lround(seconds * kSoundSampleRate));
}

}  // namespace Datagen
