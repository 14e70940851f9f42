// The splash and title scenes through the frame driver, one 10 ms step a
// frame, with keys fed into the input state: the splash's timeline and its
// skip, the title's fades, its start and its quit.

#include "game_scenes_fixture.h"

#include "moonquill/game/game_scene.h"

#include "support/fresh_process.h"

namespace {

using Moonquill::Game::GameScene;
using SplashAndTitleTest = TestSupport::GameScenesFixture;

constexpr SceneIdentifier kSplash = 0;
constexpr SceneIdentifier kTitle = 1;
constexpr SceneIdentifier kGameplay = 2;

float SceneAlpha(const SceneIdentifier& scene)
{
  return SceneManager::GetScene(scene).GetColor().GetAlpha();
}

bool IsCurrent(const SceneIdentifier& scene)
{
  return GameScene::GetCurrentScene() == &SceneManager::GetScene(scene);
}

TEST_F(SplashAndTitleTest, SplashFadesInShowsAndFadesOutThenAsksForTheTitleAfter400Steps)
{
  OpenScene(kSplash);
  EXPECT_NEAR(SceneAlpha(kSplash), 0.01f, 1e-4f) << "10 ms into the fade-in";
  RunSteps(99);
  EXPECT_FLOAT_EQ(SceneAlpha(kSplash), 1.0f) << "shown";
  RunSteps(249);
  EXPECT_FLOAT_EQ(SceneAlpha(kSplash), 1.0f) << "still shown at 3490 ms";
  RunSteps(50);
  EXPECT_NEAR(SceneAlpha(kSplash), 0.02f, 1e-4f) << "fading out at 3990 ms";
  RunSteps(1);
  EXPECT_FLOAT_EQ(SceneAlpha(kSplash), 0.0f) << "fully transparent at 4000 ms";
  EXPECT_TRUE(IsCurrent(kSplash)) << "the change waits for the next frame";
  RunFrame();
  EXPECT_TRUE(IsCurrent(kTitle));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SplashAndTitleTest, ReleasingASkipKeyJumpsTheSplashToItsFadeOutOnlyBeforeIt)
{
  for (const auto key : {Moonquill::Application::KeySpace, Moonquill::Application::KeyEscape,
                         Moonquill::Application::MouseLeft}) {
    OpenScene(kSplash);
    RunSteps(48);
    // The key goes down at 490 ms and comes up at 500 ms: that step starts
    // from 3500 ms, so it shows the first 10 ms of the fade from opaque.
    TapKey(key);
    EXPECT_NEAR(SceneAlpha(kSplash), 0.98f, 1e-4f) << static_cast<int>(key);
    // 4000 ms is reached 49 steps later; the title opens in the frame after.
    RunSteps(49);
    EXPECT_TRUE(IsCurrent(kSplash)) << static_cast<int>(key);
    RunFrame();
    EXPECT_TRUE(IsCurrent(kTitle)) << static_cast<int>(key);
  }
  // Past 3500 ms a skip changes nothing: the title still comes at 4000 ms.
  OpenScene(kSplash);
  RunSteps(358);
  TapKey(Moonquill::Application::KeySpace);
  EXPECT_NEAR(SceneAlpha(kSplash), 0.78f, 1e-4f);
  RunSteps(39);
  EXPECT_TRUE(IsCurrent(kSplash));
  RunFrame();
  EXPECT_TRUE(IsCurrent(kTitle));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SplashAndTitleTest, TitleFadesInOverHalfASecondAndWaits)
{
  OpenScene(kTitle);
  EXPECT_FLOAT_EQ(SceneAlpha(kTitle), 0.0f) << "the first step starts transparent";
  RunSteps(24);
  EXPECT_NEAR(SceneAlpha(kTitle), 0.48f, 1e-4f);
  RunSteps(25);
  EXPECT_FLOAT_EQ(SceneAlpha(kTitle), 1.0f) << "opaque once the fade-in timer runs out";
  RunSteps(200);
  EXPECT_FLOAT_EQ(SceneAlpha(kTitle), 1.0f);
  EXPECT_TRUE(IsCurrent(kTitle));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SplashAndTitleTest, StartDuringTheFadeInFadesOutAtOnceThenAsksForTheGameplayScene)
{
  OpenScene(kTitle);
  // Space goes down in the second step: the fade-out timer is set there,
  // and from the third step on both fades run, the fade-out last.
  TapKey(Moonquill::Application::KeySpace);
  EXPECT_FLOAT_EQ(SceneAlpha(kTitle), 1.0f) << "the fade-out's opaque start wins over the fade-in";
  RunSteps(25);
  EXPECT_NEAR(SceneAlpha(kTitle), 0.5f, 1e-4f);
  RunSteps(24);
  EXPECT_FLOAT_EQ(SceneAlpha(kTitle), 0.0f) << "transparent as the fade-out timer runs out";
  EXPECT_TRUE(IsCurrent(kTitle));
  RunFrame();
  EXPECT_TRUE(IsCurrent(kGameplay));
  // Closing the gameplay scene takes its physical world apart again.
  OpenScene(kTitle);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SplashAndTitleTest, ReleasingEscapeQuitsFromTheTitleInAnyState)
{
  // The close request lasts for the whole process.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  OpenScene(kTitle);
  Moonquill::Application::Input::UpdateInputState();
  Moonquill::Application::Input::SetKeyDown(Moonquill::Application::KeyEscape);
  GameScene::UpdateCurrentScene(kStep);
  EXPECT_FALSE(GameScene::IsCloseRequested()) << "not on the press";
  Moonquill::Application::Input::UpdateInputState();
  Moonquill::Application::Input::SetKeyUp(Moonquill::Application::KeyEscape);
  GameScene::UpdateCurrentScene(kStep);
  EXPECT_TRUE(GameScene::IsCloseRequested()) << "during the fade-in, on the release";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
