/*
 * Turns the C library's rand and srand into the 15-bit draws that every function here uses.
 * NextDraw scales rand down, and RandomFloat and RandomInt map those draws onto ranges. The
 * SetRandomSeed overloads turn a number, a string hash or the clock into an srand seed. The only
 * state is the C library's own generator, so a seed set here also shapes draws from any other rand
 * caller.
 */
#include "moonquill/math/random.h"

#include "moonquill/core/error.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr std::int32_t kDrawCount = 32768;

// The C library's generator may give more than 15 bits (glibc gives 31); its
// high bits are the better ones, so the draw keeps the top 15 of them.
std::int32_t NextDraw()
{
  static_assert(RAND_MAX >= kDrawCount - 1, "rand() must give at least 15 bits");
  // The range doubles as a bit count: with RAND_MAX at 2^31 - 1 it halves 16 times down to 32768,
  // so value loses its low 16 bits.
  std::int64_t value = std::rand();
  std::int64_t range = static_cast<std::int64_t>(RAND_MAX) + 1;
  while (range > kDrawCount) {
    value >>= 1;
    range >>= 1;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

namespace Moonquill::Math {

float RandomFloat()
{
  return static_cast<float>(NextDraw()) / 32768.0f;
}

float RandomFloat(float minimumValue, float maximumValue)
{
  mq_error_if(minimumValue > maximumValue, "mqExternalError: Expected minimumValue to be less than maximumValue.");
  return RandomFloat() * (maximumValue - minimumValue) + minimumValue;
}

std::int32_t RandomInt()
{
  return NextDraw();
}

std::int32_t RandomInt(std::int32_t minimumValue, std::int32_t maximumValue)
{
  mq_error_if(maximumValue < minimumValue, "mqExternalError: Expected minimumValue to be less than maximumValue.");
  if (maximumValue < minimumValue) {
    return minimumValue;
  }
  // Computed in 64 bits because INT32_MIN to INT32_MAX spans 2^32 values. For 5 to 7 the size is
  // 3, and a draw of 32767 gives 5 + 1 = 6.
  const std::int64_t rangeSize = static_cast<std::int64_t>(maximumValue) - minimumValue + 1;
  return static_cast<std::int32_t>(minimumValue + NextDraw() % rangeSize);
}

void SetRandomSeed(std::uint32_t seed)
{
  std::srand(seed);
}

std::uint32_t SetRandomSeed(const std::string& seed)
{
  std::uint32_t hash = 2166136261u;
  for (const char character : seed) {
    // The cast to unsigned char keeps bytes above 127 from sign-extending before the XOR, and the
    // multiply wraps modulo 2^32.
    hash ^= static_cast<unsigned char>(character);
    hash *= 16777619u;
  }
  SetRandomSeed(hash);
  return hash;
}

std::uint32_t SetRandomSeed()
{
  // Runs started within the same second get the same seed and the same sequence.
  const std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr));
  SetRandomSeed(seed);
  return seed;
}

}  // namespace Moonquill::Math
