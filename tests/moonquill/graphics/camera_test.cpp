// The 2D camera's screen shake on the framework's seeded random numbers,
// and the active-camera slot.

#include "moonquill/graphics/camera.h"

#include "moonquill/math/random.h"

#include "support/recording_error_handler.h"
#include "moonquill/math/math_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using Moonquill::Math::RandomFloat;
using Moonquill::Math::SetRandomSeed;
using Moonquill::Math::Vector2;

// The offsets of successive updates of deltaTime each.
std::vector<Vector2> ShakeOffsets(Camera& camera, int updates, float deltaTime)
{
  // Subtracting the plain position leaves only the shake, so the camera's position never enters
  // the offsets.
  std::vector<Vector2> offsets;
  for (int update = 0; update < updates; ++update) {
    camera.Update(deltaTime);
    offsets.push_back(camera.GetPositionWithShake() - camera.GetPosition());
  }
  return offsets;
}

struct ShakeCase
{
  IntensityLevel level;
  float duration;
  float intensity;
  // intensity bounds each axis of the offset separately.
  int shakingUpdates;  // of 0.1 s each
};

// With duration 0, each level still shakes for a fixed number of updates: Low 3, Medium 4, High 5.
// For 1.55 s, 15 updates leave 0.05, and the 16th takes it to -0.05, so 16 updates shake.
TEST(Camera, ShakesWithinTheLevelsIntensityForItsDuration)
{
  // Durations count down in 0.1 s steps: a shake shakes in every update
  // until its time left falls below 0, that one included.
  const ShakeCase cases[] = {
      {IntensityLevel::Low, 0.0f, 2.0f, 3},
      {IntensityLevel::Medium, 0.0f, 4.0f, 4},
      {IntensityLevel::High, 0.0f, 8.0f, 5},
      {IntensityLevel::High, 1.55f, 8.0f, 16},
  };
  for (const ShakeCase& test : cases) {
    // Reseeding for each case makes each case's draws repeatable.
    SetRandomSeed(7u);
    Camera camera;
    camera.SetPosition(Vector2(100.0f, 50.0f));
    camera.ShakeScreen(test.level, test.duration);
    // Two extra updates check that the offset returns to exactly zero once the shake ends.
    const std::vector<Vector2> offsets = ShakeOffsets(camera, test.shakingUpdates + 2, 0.1f);
    for (int update = 0; update < test.shakingUpdates; ++update) {
      const Vector2& offset = offsets[static_cast<std::size_t>(update)];
      EXPECT_LE(std::fabs(offset.x), test.intensity) << update;
      EXPECT_LE(std::fabs(offset.y), test.intensity) << update;
      EXPECT_TRUE(offset.x != 0.0f || offset.y != 0.0f) << update;
    }
    for (std::size_t update = static_cast<std::size_t>(test.shakingUpdates); update < offsets.size(); ++update) {
      EXPECT_EQ(offsets[update], Vector2(0.0f, 0.0f)) << static_cast<int>(test.level) << " update " << update;
    }
    // Shaking never changes the stored position.
    EXPECT_EQ(camera.GetPosition(), Vector2(100.0f, 50.0f));
  }
}

TEST(Camera, DrawsTheShakeFromTheSeededRandomNumbersYFirst)
{
  SetRandomSeed(2024u);
  // The camera takes y before x from the same range, ±4 for Medium. The camera stays at the
  // origin, so its shaken position equals the drawn pair.
  const float y = RandomFloat(-4.0f, 4.0f);
  const float x = RandomFloat(-4.0f, 4.0f);

  SetRandomSeed(2024u);
  Camera camera;
  camera.ShakeScreen(IntensityLevel::Medium, 1.0f);
  camera.Update(0.016f);
  EXPECT_EQ(camera.GetPositionWithShake(), Vector2(x, y));

  // The same seed gives the same shake again.
  SetRandomSeed(2024u);
  Camera again;
  again.ShakeScreen(IntensityLevel::Medium, 1.0f);
  again.Update(0.016f);
  EXPECT_EQ(again.GetPositionWithShake(), camera.GetPositionWithShake());
}

TEST(Camera, StopsAtOnceOnNoneAndIgnoresUnknownLevels)
{
  TestSupport::RecordingErrorHandler errors;
  Camera camera;
  camera.ShakeScreen(IntensityLevel::High, 2.0f);
  camera.Update(0.1f);
  // None ends a running shake at once, whatever duration comes with it.
  camera.ShakeScreen(IntensityLevel::None, 5.0f);
  camera.Update(0.1f);
  EXPECT_EQ(camera.GetPositionWithShake(), Vector2(0.0f, 0.0f));

  // An unknown level reports an internal error and starts no shake.
  camera.ShakeScreen(static_cast<IntensityLevel>(7), 1.0f);
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{"mqInternalError: Unhandled case fo IntensityLevel"});
  camera.Update(0.1f);
  EXPECT_EQ(camera.GetPositionWithShake(), Vector2(0.0f, 0.0f));
}

// Sets a flag when deleted.
class WatchedCamera : public Camera
{
public:
  // Sets the caller's flag when deleted, so the test can see which cameras the active-camera slot
  // deletes.
  explicit WatchedCamera(bool& deleted) : mDeleted(deleted) {}
  ~WatchedCamera() override { mDeleted = true; }

private:
  bool& mDeleted;
};

TEST(ActiveCamera, IsTheDefaultCameraWhileNoneIsSet)
{
  // With no camera set, the slot gives a fallback camera, and setting nullptr returns to that same
  // camera.
  Camera& fallback = GetActiveCamera();
  Camera scene;
  SetActiveCamera(scene);
  EXPECT_EQ(&GetActiveCamera(), &scene);
  SetActiveCamera(nullptr);
  EXPECT_EQ(&GetActiveCamera(), &fallback);
}

TEST(ActiveCamera, DeletesAnOwnedCameraWhenReplacedAndNeverABorrowedOne)
{
  bool borrowedDeleted = false;
  bool ownedDeleted = false;
  WatchedCamera borrowed(borrowedDeleted);
  // A camera passed by reference is only borrowed; one passed by pointer from new is owned by the
  // slot.
  SetActiveCamera(borrowed);
  SetActiveCamera(new WatchedCamera(ownedDeleted));
  EXPECT_FALSE(borrowedDeleted);

  // Making the owned camera active again keeps it alive.
  Camera* owned = &GetActiveCamera();
  // Setting the already active owned pointer must not delete it.
  SetActiveCamera(owned);
  EXPECT_FALSE(ownedDeleted);
  EXPECT_EQ(&GetActiveCamera(), owned);

  // Replacing the owned camera deletes it. The borrowed one is never deleted, including when
  // nullptr clears it.
  SetActiveCamera(borrowed);
  EXPECT_TRUE(ownedDeleted);
  SetActiveCamera(nullptr);
  EXPECT_FALSE(borrowedDeleted);
}

}  // namespace
