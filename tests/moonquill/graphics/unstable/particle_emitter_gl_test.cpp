// Particle emitters on sheets of the global particle manager: when they
// burst, how long they live, where and how their particles start, and how
// they take up a reloaded sheet.

#include "particle_fixture.h"

#include "moonquill/graphics/unstable/particle_emitter.h"
#include "moonquill/graphics/unstable/particle_manager.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics::Unstable;
using namespace TestSupport;
using Moonquill::Math::Degrees;
using Moonquill::Math::Vector2;

class ParticleEmitterTest : public ParticleFixture<GLContextFixture>
{
protected:
  // Loads into the global manager a sheet named after the case whose
  // emitter "e" has the given members and launches the kinds given as
  // JSON objects (by default one kind "p" that lives a minute).
  std::string LoadSheet(const std::string& emitterMembers,
                        const std::string& kinds = R"({ "name": "p", "frame": {}, "life_time": 60000 })",
                        const std::string& kindNames = "\"p\"")
  {
    // The sheet is named after the running case, so no two cases load under one name in the
    // process-wide manager.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The emitter always launches the kinds in kindNames; the caller's members follow them inside
    // the same object.
    const std::string emitter = "{ \"name\": \"e\", \"particles\": [" + kindNames + "], " + emitterMembers + " }";
    // Sheet puts the texture member first, pointing at the fixture's sheet.png by absolute path.
    const std::string path =
        WriteSheet("emitter.json", Sheet("\"particles\": [" + kinds + "], \"emitters\": [" + emitter + "]"));
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_TRUE(theParticleManager.LoadParticleSheet(name, path)) << mErrors.AllMessages();
    return name;
  }

  // Updates the emitter count times by seconds and gives the manager's
  // particle count after each update.
  static std::vector<int> CountsAfterUpdates(ParticleEmitter& emitter, int count, float seconds)
  {
    std::vector<int> counts;
    for (int update = 0; update < count; ++update) {
      emitter.Update(seconds);
      // The count is the global manager's total, which includes particles from before. Callers
      // therefore compare against a count taken first.
      counts.push_back(theParticleManager.GetParticleCount());
    }
    return counts;
  }
};

TEST_F(ParticleEmitterTest, BurstsEveryOtherUpdateUntilTheUpdateThatEndsItsLife)
{
  // Updates of 0.05 s are 50 ms, so a 100 ms spawn rate bursts on every other update.
  const std::string sheet = LoadSheet(R"("life_time": 1000, "spawn_rate": 100, "spawn_count": 3)");
  ParticleEmitter emitter(sheet, "e");
  const int before = theParticleManager.GetParticleCount();
  // A newly built emitter adds nothing until ResetEmitter.
  EXPECT_EQ(CountsAfterUpdates(emitter, 3, 0.05f), std::vector<int>(3, before)) << "finished until reset";

  emitter.ResetEmitter();
  std::vector<int> expected;
  for (int update = 1; update <= 22; ++update) {
    // Update n has seen n / 2 bursts (integer division), capped at 9. After update 5 there are 2
    // bursts, giving before + 6; from update 18 on the count stays at before + 27.
    expected.push_back(before + 3 * std::min(update / 2, 9));
  }
  // Bursts after the 2nd, 4th, ... 18th update: the 20th ends the life
  // before it could burst, 9 bursts of 3 in all.
  EXPECT_EQ(CountsAfterUpdates(emitter, 22, 0.05f), expected);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ParticleEmitterTest, AMinuteOfLifeNeverRunsOutUnlessOneUpdateLastsAMinute)
{
  const std::string sheet = LoadSheet(R"("life_time": 60000, "spawn_rate": 1000)");
  ParticleEmitter emitter(sheet, "e");
  emitter.ResetEmitter();
  const int before = theParticleManager.GetParticleCount();
  // 200 one-second updates, over three times the 60 s life, still give 200 bursts. Life is
  // therefore not used up by the sum of short updates.
  const std::vector<int> counts = CountsAfterUpdates(emitter, 200, 1.0f);
  EXPECT_EQ(counts.back(), before + 200) << "a burst every second for 200 seconds";

  // One update of a full 60 s ends the life. Neither it nor the next update adds a particle.
  emitter.Update(60.0f);
  emitter.Update(1.0f);
  EXPECT_EQ(theParticleManager.GetParticleCount(), before + 200);
}

TEST_F(ParticleEmitterTest, FramesBelowAMillisecondAgeNothingAndANegativeOneIsReportedOnce)
{
  // Life is 10 ms with a burst every 1 ms.
  const std::string sheet = LoadSheet(R"("life_time": 10, "spawn_rate": 1)");
  ParticleEmitter emitter(sheet, "e");
  emitter.ResetEmitter();
  const int before = theParticleManager.GetParticleCount();
  // 100 updates each of 0.5 ms and of 0 s add no particles and no reports.
  for (const float seconds : {0.0005f, 0.0f}) {
    EXPECT_EQ(CountsAfterUpdates(emitter, 100, seconds).back(), before) << seconds;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // A negative step is reported once with this exact text and adds no particles.
  emitter.Update(-0.5f);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"Unexpected value for parameter deltaTime, expected greater than 0."});
  EXPECT_EQ(theParticleManager.GetParticleCount(), before);

  // The spawn timer of 1 ms has waited all along; then a burst per
  // millisecond until the 10th ends the life.
  EXPECT_EQ(CountsAfterUpdates(emitter, 11, 0.001f).back(), before + 9);
}

TEST_F(ParticleEmitterTest, LaunchesAlongItsOrientationFromItsPosition)
{
  // The single kind launches at a fixed 100 pixels per second.
  const std::string sheet = LoadSheet(R"("life_time": 1000, "spawn_rate": 10)",
                                      R"({ "name": "p", "frame": {}, "life_time": 60000, "speed": 100 })");
  ParticleEmitter emitter(sheet, "e");
  emitter.SetPosition(10.0f, 20.0f);
  struct Case
  {
    float orientation;
    Vector2 velocity;
  };
  // Orientation is in degrees: 0 launches up (negative y), 90 right, 180 down and -90 left.
  for (const Case& test : {Case{90.0f, Vector2(100.0f, 0.0f)}, Case{0.0f, Vector2(0.0f, -100.0f)},
                           Case{180.0f, Vector2(0.0f, 100.0f)}, Case{-90.0f, Vector2(-100.0f, 0.0f)}}) {
    emitter.SetOrientation(test.orientation);
    mqImplementation::Particle particle = emitter.CreateParticle();
    EXPECT_FLOAT_EQ(particle.mPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(particle.mPosition.y, 20.0f);
    EXPECT_NEAR(particle.mVelocity.x, test.velocity.x, 1e-3f) << test.orientation;
    EXPECT_NEAR(particle.mVelocity.y, test.velocity.y, 1e-3f) << test.orientation;

    // A second later it is 100 pixels further that way.
    particle.Update(1.0f);
    EXPECT_NEAR(particle.mPosition.x, 10.0f + test.velocity.x, 1e-3f) << test.orientation;
    EXPECT_NEAR(particle.mPosition.y, 20.0f + test.velocity.y, 1e-3f) << test.orientation;
  }
  // DirectionFromAngle follows the same convention: 90 degrees gives the unit vector pointing
  // right.
  const Vector2 right = ParticleEmitter::DirectionFromAngle(Degrees(90.0f));
  EXPECT_NEAR(right.x, 1.0f, 1e-6f);
  EXPECT_NEAR(right.y, 0.0f, 1e-6f);
}

TEST_F(ParticleEmitterTest, DrawsEachParticleFromTheRangesOfOneOfItsKinds)
{
  // "slow" draws its values from ranges, while "fast" mostly has fixed values. Their frames start
  // at x 0 and x 4, which is how each drawn particle is told apart.
  const std::string sheet = LoadSheet(R"("life_time": 1000, "spawn_rate": 10)",
                                      R"({ "name": "slow", "frame": { "width": 4 }, "min_speed": 10, "max_speed": 20,
                                           "min_life_time": 100, "max_life_time": 200, "fade_out": 50,
                                           "min_scale": 1, "max_scale": 3, "launch_angle": 45,
                                           "color": "FF0000FF", "global_acceleration": false },
                                         { "name": "fast", "frame": { "x": 4, "width": 4 }, "speed": 500,
                                           "life_time": 300, "min_acceleration_x": -2, "max_acceleration_x": 2,
                                           "drag": 0.25 })",
                                      "\"slow\", \"fast\"");
  ParticleEmitter emitter(sheet, "e");
  std::set<float> framesSeen;
  for (int draw = 0; draw < 200; ++draw) {
    const mqImplementation::Particle particle = emitter.CreateParticle();
    framesSeen.insert(particle.mFrame.x);
    // Speed is the velocity's length, checked against the range whatever the launch direction.
    const float speed = std::hypot(particle.mVelocity.x, particle.mVelocity.y);
    if (particle.mFrame.x == 0.0f) {
      ASSERT_GE(speed, 10.0f - 1e-3f);
      ASSERT_LE(speed, 20.0f + 1e-3f);
      // Within 45 degrees either side of up.
      ASSERT_LE(particle.mVelocity.y, -std::abs(particle.mVelocity.x) + 1e-3f);
      ASSERT_GE(particle.mRemainingLife, 100u);
      ASSERT_LE(particle.mRemainingLife, 200u);
      ASSERT_EQ(particle.mFadeOutTime, 50u);
      ASSERT_GE(particle.mScale, 1.0f);
      ASSERT_LE(particle.mScale, 3.0f);
      // The colour text "FF0000FF" reads back as ARGB 0xFF0000FF.
      ASSERT_EQ(particle.mColor.GetColorARGB(), 0xFF0000FFu);
      ASSERT_FALSE(particle.mGlobalAcceleration);
    }
    else {
      ASSERT_NEAR(speed, 500.0f, 1e-2f);
      ASSERT_EQ(particle.mRemainingLife, 300u);
      ASSERT_GE(particle.mAcceleration.x, -2.0f);
      ASSERT_LE(particle.mAcceleration.x, 2.0f);
      ASSERT_EQ(particle.mDrag, 0.25f);
      // "fast" does not set global_acceleration, yet the particle has it on.
      ASSERT_TRUE(particle.mGlobalAcceleration);
    }
  }
  EXPECT_EQ(framesSeen, (std::set<float>{0.0f, 4.0f})) << "both kinds are picked";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ParticleEmitterTest, StoppedAndDestroyedEmittersLeaveTheirParticlesAlive)
{
  // A spawn rate of 0 makes the emitter burst on every update.
  const std::string sheet = LoadSheet(R"("life_time": 60000, "spawn_rate": 0)");
  const int before = theParticleManager.GetParticleCount();
  {
    ParticleEmitter emitter(sheet, "e");
    emitter.ResetEmitter();
    EXPECT_EQ(CountsAfterUpdates(emitter, 3, 0.01f).back(), before + 3) << "a spawn rate of 0 bursts every update";
    emitter.StopEmitter();
    // After StopEmitter, further updates add nothing.
    EXPECT_EQ(CountsAfterUpdates(emitter, 3, 0.01f).back(), before + 3);
  }
  // The emitter is gone by now, yet the manager still holds and updates its three particles.
  theParticleManager.Update(0.01f);
  EXPECT_EQ(theParticleManager.GetParticleCount(), before + 3);
}

TEST_F(ParticleEmitterTest, AnEmitterOfNoLoadedSheetReportsAndNeverEmits)
{
  ParticleEmitter emitter("never loaded", "e");
  emitter.ResetEmitter();
  const int before = theParticleManager.GetParticleCount();
  // No sheet means no particles. The lookup failure is reported twice in all, not once per update.
  EXPECT_EQ(CountsAfterUpdates(emitter, 5, 0.5f).back(), before);
  const std::string lookup = "mqExternalError: Could not find particle sheet \"never loaded\", was it loaded?";
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{lookup, lookup}));

  // Asked for a particle all the same, it has no kind to pick from.
  mErrors.Clear();
  const mqImplementation::Particle particle = emitter.CreateParticle();
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"mqExternalError: Expected emitter \"e\" of particle sheet "
                                                         "\"never loaded\" to have a particle kind to create a "
                                                         "particle from."});
  // The particle made without a kind has life 1000, scale 1 and opaque white.
  EXPECT_EQ(particle.mRemainingLife, 1000u);
  EXPECT_EQ(particle.mScale, 1.0f);
  EXPECT_EQ(particle.mColor.GetColorARGB(), 0xFFFFFFFFu);
}

TEST_F(ParticleEmitterTest, TakesUpAReloadedSheetAtItsNextResetAndLeavesLiveParticlesAsTheyAre)
{
  const std::string kind = R"({ "name": "p", "frame": {}, "life_time": 60000, "speed": 7 })";
  const std::string sheet = LoadSheet(R"("life_time": 60000, "spawn_rate": 0)", kind);
  ParticleEmitter emitter(sheet, "e");
  emitter.SetPosition(20.0f, 20.0f);
  emitter.SetOrientation(90.0f);
  emitter.ResetEmitter();
  // With a spawn rate of 0, the first update bursts once; StopEmitter then keeps it to that one
  // particle.
  emitter.Update(0.01f);
  emitter.StopEmitter();
  // The count is checked as an absolute 1. This relies on the fixture aging away the particles of
  // earlier cases.
  ASSERT_EQ(theParticleManager.GetParticleCount(), 1);

  // Rewrite also moves the file's write time a second on, so the new text does not carry the old
  // time.
  Rewrite(Path("emitter.json"), [&] {
    std::string text = ReadFile("emitter.json");
    // The text "speed": 7 is exactly 10 characters long, so only that value changes.
    text.replace(text.find("\"speed\": 7"), 10, "\"speed\": 9");
    return text;
  }());
  theParticleManager.HotReloadSheets();
  // After HotReloadSheets but before any reset, new particles still launch at 7.
  EXPECT_NEAR(emitter.CreateParticle().mVelocity.x, 7.0f, 1e-4f) << "the emitter keeps its copy";
  emitter.ResetEmitter();
  EXPECT_NEAR(emitter.CreateParticle().mVelocity.x, 9.0f, 1e-4f);

  // The live particle still moves at 7 pixels per second: a second on, the
  // whole 8 x 4 image (red left half, green right half) is centred 7
  // pixels right of the emitter, covering columns 23 to 30.
  theParticleManager.Update(1.0f);
  DrawFrame([] { theParticleManager.Render(); });
  // The image is centred 7 pixels right of the emitter, at (27, 20), so its four rows are 18 to
  // 21.
  EXPECT_EQ(Pixel(22, 19), kBlack);
  EXPECT_EQ(Pixel(23, 19), kRed);
  EXPECT_EQ(Pixel(27, 19), kGreen);
  EXPECT_EQ(Pixel(30, 21), kGreen);
  EXPECT_EQ(Pixel(31, 19), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
