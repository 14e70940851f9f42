// Live particles moving, ageing in whole milliseconds and fading, and the
// particle manager keeping them in texture groups, without drawing.

#include "moonquill/graphics/unstable/implementation/particle_time.h"
#include "moonquill/graphics/unstable/particle.h"
#include "moonquill/graphics/unstable/particle_manager.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Moonquill::Graphics::Unstable::ParticleManager;
using Moonquill::Math::Vector2;
using mqImplementation::Particle;
using TestSupport::RecordingErrorHandler;

// The exact text the handler records when a manager update gets a negative step. The negative-step
// case compares the whole list against it, so it also proves the report comes only once.
const std::vector<std::string> kNegativeTimeReport = {
    "Unexpected value for parameter deltaTime, expected greater than 0."};

// A particle of the given texture and life in milliseconds with a fade-out time of 0, so its
// colour never changes and only its life decides when Update returns false.
Particle ParticleOf(std::uint32_t texture, std::uint32_t life)
{
  Particle particle;
  particle.mFrame.texture = texture;
  particle.mRemainingLife = life;
  particle.mFadeOutTime = 0;
  return particle;
}

// The global acceleration is the whole process's: each case starts and
// ends with none.
class ParticleTest : public ::testing::Test
{
protected:
  // The acceleration set here outlives the case, so resetting it to zero afterwards keeps the
  // gravity case from acting on the others.
  void TearDown() override { mqImplementation::SetGlobalParticleAcceleration(Vector2(0.0f, 0.0f)); }

  // Collects the error reports raised while a case runs; cases that expect silence check that it
  // stays empty.
  RecordingErrorHandler mErrors;
};

TEST_F(ParticleTest, CountsWholeMillisecondsAndNothingBelowOneOrBelowZero)
{
  struct Case
  {
    float seconds;
    std::uint32_t milliseconds;
  };
  // Fractions of a millisecond truncate to 0, and zero, negative and NaN steps also give 0. 1e30
  // and infinity saturate at the largest 32-bit value.
  const Case cases[] = {
      {0.05f, 50},
      {0.01f, 10},  // the fixed step: 10, not the 9 a double product would truncate to
      {0.0005f, 0},
      {0.0f, 0},
      {-0.5f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {1e30f, std::numeric_limits<std::uint32_t>::max()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::uint32_t>::max()},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(mqImplementation::ParticleMilliseconds(test.seconds), test.milliseconds) << test.seconds;
  }
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ParticleTest, FadesOverItsLastMillisecondsAndDiesAtTheEndOfItsLife)
{
  Particle particle;
  particle.mColor = Moonquill::Graphics::Color(0xFF102030u);
  particle.mRemainingLife = 1000;
  particle.mFadeOutTime = 250;
  // Six steps of 125 ms leave 250 ms, equal to the fade-out time, so alpha is still full.
  for (int step = 1; step <= 6; ++step) {
    ASSERT_TRUE(particle.Update(0.125f));
  }
  EXPECT_EQ(particle.mRemainingLife, 250u);
  EXPECT_EQ(particle.mColor.GetColorARGB(), 0xFF102030u) << "opaque until 750 ms";

  // With 125 ms left, alpha is 255 x 125 / 250 = 127.5, stored as 0x7F.
  ASSERT_TRUE(particle.Update(0.125f));
  EXPECT_EQ(particle.mColor.GetColorARGB(), 0x7F102030u) << "half of 255 at 875 ms, the colour bytes kept";
  EXPECT_NEAR(particle.mColor.GetAlpha(), 0.5f, 0.01f);

  EXPECT_FALSE(particle.Update(0.125f)) << "over at 1000 ms";
  EXPECT_EQ(particle.mRemainingLife, 0u);
  EXPECT_EQ(particle.mColor.GetAlphaByte(), 0);
}

TEST_F(ParticleTest, AFadeOutTimeOfZeroNeverFades)
{
  Particle particle = ParticleOf(0, 10);
  // A 1 s step exceeds the 10 ms life, so the particle dies, but with no fade window its alpha
  // stays 255.
  EXPECT_FALSE(particle.Update(1.0f));
  EXPECT_EQ(particle.mColor.GetAlphaByte(), 255);
}

TEST_F(ParticleTest, DragOneScalesTheSpeedByOneMinusTheTimeStep)
{
  Particle particle = ParticleOf(0, 60000);
  particle.mVelocity = Vector2(100.0f, -40.0f);
  particle.mDrag = 1.0f;
  float expectedX = 0.0f;
  float speedX = 100.0f;
  // With drag 1 each step scales both velocity components by 1 - step: 100 x 0.9 = 90 after 0.1 s,
  // then 90 x 0.75 = 67.5 after 0.25 s. y keeps its ratio of -0.4 to x.
  for (const float step : {0.1f, 0.25f, 0.05f}) {
    particle.Update(step);
    speedX *= 1.0f - step;
    expectedX += speedX * step;  // the position moves with the new velocity
    EXPECT_NEAR(particle.mVelocity.x, speedX, 1e-3f) << step;
    EXPECT_NEAR(particle.mVelocity.y, -0.4f * speedX, 1e-3f) << step;
  }
  EXPECT_NEAR(particle.mPosition.x, expectedX, 1e-3f);
}

TEST_F(ParticleTest, TheGlobalAccelerationActsOnlyWhereTheSwitchIsOn)
{
  mqImplementation::SetGlobalParticleAcceleration(Vector2(0.0f, 100.0f));
  Particle falling = ParticleOf(0, 5000);
  falling.mAcceleration = Vector2(10.0f, 0.0f);
  Particle floating = falling;
  floating.mGlobalAcceleration = false;

  // Over 0.5 s the falling particle gains 0.5 x (10, 100) = (5, 50) and then moves 50 x 0.5 = 25
  // in y. The floating one gets only its own x acceleration.
  falling.Update(0.5f);
  floating.Update(0.5f);
  EXPECT_FLOAT_EQ(falling.mVelocity.x, 5.0f);
  EXPECT_FLOAT_EQ(falling.mVelocity.y, 50.0f);
  EXPECT_FLOAT_EQ(falling.mPosition.y, 25.0f);
  EXPECT_FLOAT_EQ(floating.mVelocity.x, 5.0f);
  EXPECT_FLOAT_EQ(floating.mVelocity.y, 0.0f);
}

TEST_F(ParticleTest, ShortAndPausedFramesAgeNothingWithoutAReport)
{
  Particle particle = ParticleOf(0, 3);
  for (int frame = 0; frame < 100; ++frame) {
    // 0.5 ms truncates to 0 ms, so two hundred updates leave all 3 ms of life. A zero step is not
    // reported either.
    ASSERT_TRUE(particle.Update(0.0005f));
    ASSERT_TRUE(particle.Update(0.0f));
  }
  EXPECT_EQ(particle.mRemainingLife, 3u);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ParticleTest, ManagerKeepsParticlesInTextureGroupsThatOutliveThem)
{
  ParticleManager manager;
  // Textures 7 and 3 give two groups; both particles of texture 7 share one.
  manager.AddParticle(ParticleOf(7, 100));
  manager.AddParticle(ParticleOf(3, 500));
  manager.AddParticle(ParticleOf(7, 300));
  EXPECT_EQ(manager.GetParticleCount(), 3);
  EXPECT_EQ(manager.GetTextureGroupCount(), 2u);

  // The first of group 7 dies; the one behind it is still updated.
  manager.Update(0.2f);
  EXPECT_EQ(manager.GetParticleCount(), 2);
  manager.Update(0.2f);
  EXPECT_EQ(manager.GetParticleCount(), 1);

  // After every particle has died, both groups are still counted.
  manager.Update(10.0f);
  EXPECT_EQ(manager.GetParticleCount(), 0);
  EXPECT_EQ(manager.GetTextureGroupCount(), 2u);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ParticleTest, ANegativeStepIsReportedOnceAndAgesNothing)
{
  ParticleManager manager;
  for (int index = 0; index < 5; ++index) {
    // Five particles spread over textures 0 and 1; the report must appear once for the whole
    // update, not once per particle or per group.
    manager.AddParticle(ParticleOf(static_cast<std::uint32_t>(index % 2), 10));
  }
  manager.Update(-1.0f);
  EXPECT_EQ(mErrors.Messages(), kNegativeTimeReport);
  EXPECT_EQ(manager.GetParticleCount(), 5);

  mErrors.Clear();
  manager.Update(0.0f);
  EXPECT_TRUE(mErrors.Messages().empty());
  EXPECT_EQ(manager.GetParticleCount(), 5);
}

}  // namespace
