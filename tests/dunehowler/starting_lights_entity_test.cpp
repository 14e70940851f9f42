// The starting lights counted through fixed steps of 10 ms in an entity
// manager, with the game's own stand and lamp meshes; the lamps' colours
// and places read from their graphics.

#include "starting_lights_entity.h"

#include "game_kit/game_entity_manager.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

using GameKit::Game::EntityManager;
using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// Runs a StartingLightsEntity held by an EntityManager through fixed manager steps and checks the
// colour each of its three lamp pairs shows, read as an ARGB value from each lamp's colour. SetUp
// makes the source tree the working folder before it builds the entity, so the relative mesh paths
// resolve, and TearDown puts the old folder back. The fixture's RecordingErrorHandler collects
// reports, and most tests expect none. Pair p is lamp p together with lamp p + 3, so PairColors
// checks both lamps of each pair and returns one colour per pair.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kOff = 0xFF2B2B2B;
constexpr std::uint32_t kRed = 0xFFCC0011;
constexpr std::uint32_t kGreen = 0xFF11CC00;

class StartingLightsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPreviousFolder = std::filesystem::current_path();
    // The entity reads its meshes from relative data/meshes paths while it is being built, so this
    // change has to come before the constructor below; the last test shows what the same
    // constructor reports when those files are not found.
    std::filesystem::current_path(DUNEHOWLER_SOURCE_DIR);
    // mLights is a non-owning pointer that stays valid only while mManager holds the entity.
    mLights = new StartingLightsEntity(Matrix4::Translation(0, 0, -10));
    mManager.AddEntity(mLights);
  }

  // Restores the folder SetUp replaced, so later tests that use relative paths see the one they
  // started with.
  void TearDown() override { std::filesystem::current_path(mPreviousFolder); }

  // Each manager step advances the countdown by a fixed 10 ms, so Steps(100) is one second of
  // countdown.
  void Steps(int count)
  {
    for (int step = 0; step < count; ++step) {
      mManager.Simulate();
    }
  }

  // The colours of pairs 0, 1 and 2, each checked on both of its lamps.
  std::array<std::uint32_t, 3> PairColors() const
  {
    std::array<std::uint32_t, 3> colors{};
    for (std::size_t pair = 0; pair < 3; ++pair) {
      // Lamps 0 to 2 supply the returned colours; their partners 3 to 5 are only compared, so a
      // mismatched partner fails here without changing the returned array.
      colors[pair] = mLights->GetLamp(pair).GetColor().GetColorARGB();
      EXPECT_EQ(mLights->GetLamp(pair + 3).GetColor().GetColorARGB(), colors[pair]) << "pair " << pair;
    }
    return colors;
  }

  std::filesystem::path mPreviousFolder;
  TestSupport::RecordingErrorHandler mErrors;
  // Owns the lights, as the gameplay scene's manager does.
  EntityManager mManager;
  StartingLightsEntity* mLights = nullptr;
};

using Colors = std::array<std::uint32_t, 3>;

// The table sits on the boundaries: 100 steps is exactly 1000 ms and is still white, 101 steps
// (1010 ms) shows the first red, and each further pair follows one second later; all three turn
// green together at exactly 400 steps (4000 ms) and stay green up to 1000 steps.
TEST_F(StartingLightsTest, TurnsRedAPairASecondApartAndAllGreenAtFourSeconds)
{
  struct Moment
  {
    int stepsSoFar;
    Colors colors;
  };
  const Moment moments[] = {
      {100, {kWhite, kWhite, kWhite}},  // 1000 ms: not above 1000 yet
      {101, {kRed, kWhite, kWhite}},    {200, {kRed, kWhite, kWhite}},
      {201, {kRed, kRed, kWhite}},      {300, {kRed, kRed, kWhite}},
      {301, {kRed, kRed, kRed}},        {399, {kRed, kRed, kRed}},
      {400, {kGreen, kGreen, kGreen}},  {1000, {kGreen, kGreen, kGreen}},
  };
  int steps = 0;
  for (const Moment& moment : moments) {
    // Only the difference is stepped, so the manager's time builds up across the moments as one
    // unbroken countdown.
    Steps(moment.stepsSoFar - steps);
    steps = moment.stepsSoFar;
    EXPECT_EQ(PairColors(), moment.colors) << "after " << steps << " steps";
  }
  // The countdown has stopped.
  EXPECT_EQ(mLights->GetTimer().GetMilliseconds(), 4000u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Reset darkens every lamp to kOff rather than the kWhite they start with, and restarts the count:
// 100 steps after it are still dark, and the 101st shows the first red, just as at the start.
TEST_F(StartingLightsTest, ResetDarkensEveryLampAndCountsAgain)
{
  Steps(250);
  mLights->Reset();
  EXPECT_EQ(PairColors(), (Colors{kOff, kOff, kOff}));
  Steps(100);
  EXPECT_EQ(PairColors(), (Colors{kOff, kOff, kOff}));
  Steps(1);
  EXPECT_EQ(PairColors(), (Colors{kRed, kOff, kOff}));

  // After the green, too.
  Steps(400);
  mLights->Reset();
  // Even after green, where the timer had stopped at 4000, Reset sets it back to zero.
  EXPECT_EQ(mLights->GetTimer().GetMilliseconds(), 0u);
  Steps(101);
  EXPECT_EQ(PairColors(), (Colors{kRed, kOff, kOff}));
}

// A state outside the known ones shows white and is not reported, and state 7 overwrites the green
// set just before it on pair 1; a pair index outside 0 to 2 is reported and leaves every lamp as
// it was.
TEST_F(StartingLightsTest, StateOutsideTheTableIsWhiteAndPairOutsideIsReported)
{
  mLights->SetLightState(1, StartingLightsEntity::kLightGreen);
  mLights->SetLightState(1, 7);
  mLights->SetLightState(2, -1);
  EXPECT_EQ(PairColors(), (Colors{kWhite, kWhite, kWhite}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  mLights->SetLightState(3, StartingLightsEntity::kLightRed);
  mLights->SetLightState(-1, StartingLightsEntity::kLightRed);
  EXPECT_EQ(PairColors(), (Colors{kWhite, kWhite, kWhite}));
  // One report for 3 and one for -1; only the wording of the first is checked.
  EXPECT_EQ(mErrors.Messages().size(), 2u);
  EXPECT_TRUE(mErrors.Contains("pairIndex 3 is outside 0 to 2")) << mErrors.AllMessages();
}

TEST_F(StartingLightsTest, LampsStandAtTheirOffsetsInWorldAxesAfterTheUpdate)
{
  mLights->SetTransform(Matrix4::RotationY(Moonquill::Math::Degrees(90.0f)) * Matrix4::Translation(0, 0, -10));
  // The lamps' positions are read only after Update, so that is where they are expected to have
  // taken their places.
  mManager.Update(0.016f);
  // The offsets are not turned with the entity.
  const Vector3 expected[6] = {{-5.17f, 5.32658f, -9.79f},    {-4.42941f, 5.32658f, -9.79f},
                               {-3.67588f, 5.32658f, -9.79f}, {3.67588f, 5.32658f, -9.79f},
                               {4.42941f, 5.32658f, -9.79f},  {5.17f, 5.32658f, -9.79f}};
  for (std::size_t lamp = 0; lamp < 6; ++lamp) {
    const Matrix4& transform = mLights->GetLamp(lamp).GetTransform();
    // Elements 12, 13 and 14 are the translation part of the matrix as this test reads it.
    EXPECT_NEAR(transform[12], expected[lamp].x, 1e-5f) << "lamp " << lamp;
    EXPECT_NEAR(transform[13], expected[lamp].y, 1e-5f) << "lamp " << lamp;
    EXPECT_NEAR(transform[14], expected[lamp].z, 1e-5f) << "lamp " << lamp;
  }
  // The stand carries the entity's whole transform, rotation included, unlike the lamp offsets.
  EXPECT_EQ(mLights->GetStand().GetTransform(), mLights->GetTransform());
  EXPECT_NE(mLights->GetStand().GetMesh(), Brasswick::InvalidMeshHandle());
  EXPECT_NE(mLights->GetLamp(5).GetMesh(), Brasswick::InvalidMeshHandle());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The empty temporary directory is set up before the entity is built, so neither relative mesh
// path finds a file. Each load failure is reported under its file's name and the stand keeps the
// invalid mesh handle. Reset still darkens the lamps.
TEST(StartingLights, MissingMeshesAreTheMeshManagersReports)
{
  TestSupport::TemporaryDirectory emptyFolder;
  TestSupport::RecordingErrorHandler errors;
  StartingLightsEntity lights(Matrix4::Translation(0, 0, -10));
  EXPECT_TRUE(errors.Contains("data/meshes/starting_stand.msh")) << errors.AllMessages();
  EXPECT_TRUE(errors.Contains("data/meshes/starting_light.msh")) << errors.AllMessages();
  EXPECT_EQ(lights.GetStand().GetMesh(), Brasswick::InvalidMeshHandle());
  lights.Reset();
  EXPECT_EQ(lights.GetLamp(0).GetColor().GetColorARGB(), kOff);
}

}  // namespace
