// The default scene's timing once armed: the jingle, the fade and the hand
// over, counted in fixed steps of 10 ms. No audio thread runs here, so the
// jingle is not loaded.

#include "moonquill/game/implementation/default_scene.h"

#include "moonquill/core/log.h"

#include "support/fresh_process.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace {

using Moonquill::Game::GameScene;
using mqImplementation::DefaultScene;
using mqImplementation::TheDefaultScene;

// Counts its OnOpen calls, so a case can check that the hand-over opens the next scene exactly
// once; it still calls GameScene::OnOpen so the base class's opening runs too.
class NextScene : public GameScene
{
public:
  ~NextScene() override = default;
  void OnOpen() override
  {
    ++mOpened;
    GameScene::OnOpen();
  }
  int mOpened = 0;
};

class DefaultSceneTiming : public ::testing::Test
{
protected:
  // The log is opened for each case and closed in TearDown, so LogText reads back only what the
  // current case wrote to log.txt.
  void SetUp() override { Moonquill::Core::OpenLog("log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  // Runs steps fixed steps of the default scene.
  static void Steps(int steps)
  {
    for (int step = 0; step < steps; ++step) {
      TheDefaultScene().OnSimulate();
    }
  }

  // Alpha is the logo colour's alpha as the cases expect it: 1 while fully shown, falling toward 0
  // during the fade, and exactly 0 once the fade ends.
  static float Alpha() { return TheDefaultScene().GetLogoColor().GetAlpha(); }

  static std::string LogText()
  {
    // SaveLog runs before the file is read, so that the read sees the lines logged so far.
    Moonquill::Core::SaveLog();
    return TestSupport::ReadFile("log.txt");
  }

  TestSupport::TemporaryDirectory mDirectory;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(DefaultSceneTiming, UnarmedSceneKeepsAnOpaqueLogo)
{
  // The one default scene is unarmed only until the process first arms it.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  // 1000 steps, far past the armed scene's whole run, leave an unarmed scene unchanged: the logo
  // stays opaque and nothing about the jingle is logged.
  Steps(1000);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(LogText().find("jingle"), std::string::npos);
}

TEST_F(DefaultSceneTiming, ArmedSceneFadesOutAndHandsOverOnce)
{
  NextScene next;
  DefaultScene::ShowBefore(&next);

  // Worked timing: 215 steps are 2150 ms and leave 350 ms, so the run lasts 2500 ms and the fade
  // fills its last 350 ms with alpha = time left / 350. After 236 steps 140 ms remain, 140 / 350 =
  // 0.4; after 249 steps 10 ms remain, giving 10 / 350.
  Steps(215);  // 350 ms left
  EXPECT_EQ(Alpha(), 1.0f);
  Steps(21);  // 140 ms left
  EXPECT_NEAR(Alpha(), 0.4f, 1e-3f);
  Steps(13);  // 10 ms left
  EXPECT_NEAR(Alpha(), 10.0f / 350.0f, 1e-3f);
  // Updating the current scene now must not open the next one: the scene change is requested only
  // on the 250th step.
  GameScene::UpdateCurrentScene(0.0f);
  EXPECT_EQ(next.mOpened, 0) << "no change requested before the last step";

  Steps(1);
  EXPECT_EQ(Alpha(), 0.0f);
  // 500 more steps and two updates after the hand-over must not request it again, so mOpened stays
  // at 1.
  Steps(500);
  GameScene::UpdateCurrentScene(0.0f);
  GameScene::UpdateCurrentScene(0.0f);
  EXPECT_EQ(next.mOpened, 1);
  EXPECT_EQ(GameScene::GetCurrentScene(), &next);
}

TEST_F(DefaultSceneTiming, ArmedAgainAfterAHandOverShowsTheOpaqueLogoUntilTheFade)
{
  NextScene first;
  DefaultScene::ShowBefore(&first);
  // 250 steps cover the full 2500 ms, so the logo has faded to 0 and the update hands over to
  // first.
  Steps(250);
  ASSERT_EQ(Alpha(), 0.0f);
  GameScene::UpdateCurrentScene(0.0f);

  NextScene second;
  // Arming again restarts the whole run: the logo is opaque at once and still opaque after 215
  // steps, the point where the 350 ms fade would begin.
  DefaultScene::ShowBefore(&second);
  EXPECT_EQ(Alpha(), 1.0f);
  Steps(215);
  EXPECT_EQ(Alpha(), 1.0f);
  Steps(250);
  GameScene::UpdateCurrentScene(0.0f);
  EXPECT_EQ(second.mOpened, 1);
}

TEST_F(DefaultSceneTiming, JingleNotLoadedYetIsSkippedWithAWarningOnce)
{
  DefaultScene::ShowBefore(nullptr);
  // 24 steps (240 ms) log nothing about the jingle; the 301 steps that follow must log the warning
  // exactly once.
  Steps(24);
  EXPECT_EQ(LogText().find("jingle"), std::string::npos);
  Steps(1);
  Steps(300);
  const std::string log = LogText();
  const std::string warning = "mqWarning: The built-in jingle is not loaded, so it is skipped.\n";
  ASSERT_NE(log.find(warning), std::string::npos) << log;
  // A second search starting one character past the first match must fail; if it found a match,
  // the warning would have been logged twice.
  EXPECT_EQ(log.find(warning, log.find(warning) + 1), std::string::npos) << "asked for once";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  // 325 steps run past the 2500 ms at which an armed scene with a next scene would have faded to
  // 0.
  EXPECT_EQ(Alpha(), 1.0f) << "without a next scene there is no fade";
}

}  // namespace
