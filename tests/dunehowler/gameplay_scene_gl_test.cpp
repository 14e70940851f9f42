// The gameplay scene in process on the real physical world and the game's
// data, run through the frame driver with keys fed into the input state:
// the camera modes, the chase camera's spring, the debug view, the starting
// lights' restart and the free camera's mouse look.

#include "camera_tuning.h"
#include "game_helpers.h"
#include "game_scenes_fixture.h"
#include "gameplay_scene.h"

#include "moonquill/graphics/screen.h"

namespace {

using Moonquill::Math::Vector3;
using TestSupport::GameScenesFixture;

constexpr SceneIdentifier kGameplay = 2;

class GameplaySceneTest : public GameScenesFixture
{
protected:
  void SetUp() override
  {
    GameScenesFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    OpenScene(kGameplay);
  }

  // Closing the scene takes the physical world apart.
  void TearDown() override
  {
    if (nullptr != theSceneManager) {
      OpenScene(0);
    }
    GameScenesFixture::TearDown();
  }

  GameplayScene& Scene() { return static_cast<GameplayScene&>(SceneManager::GetScene(kGameplay)); }
};

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, const char* what)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(GameplaySceneTest, VCyclesChaseFreeAndLookAtCamerasAndOnlyTheChaseCameraMoves)
{
  EXPECT_EQ(Scene().GetCameraMode(), GameplayScene::kChaseCamera);
  for (const int mode : {GameplayScene::kFreeCamera, GameplayScene::kLookAtCamera}) {
    TapKey(Moonquill::Application::KeyV);
    EXPECT_EQ(Scene().GetCameraMode(), mode);
    const Vector3 position = Scene().GetCamera().GetPosition();
    RunSteps(5);
    ExpectVectorNear(Scene().GetCamera().GetPosition(), position, "the chase camera left the camera alone");
  }
  TapKey(Moonquill::Application::KeyV);
  EXPECT_EQ(Scene().GetCameraMode(), GameplayScene::kChaseCamera);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameplaySceneTest, ChaseCameraClosesItsShareOfTheGapEachStepAndLooksAboveTheCar)
{
  for (int step = 0; step < 20; ++step) {
    const Vector3 before = Scene().GetCamera().GetPosition();
    RunFrame();
    const auto& car = Scene().GetRocketCar().GetTransform();
    const Vector3 chasePoint = car.TransformCoordinate(Vector3(0, 2.2f, 4.495f));
    const Vector3 expected = before + (chasePoint - before) * 0.104f;
    ExpectVectorNear(Scene().GetCamera().GetPosition(), expected, "the camera's position");
    const Vector3 target = car.GetPosition() + Vector3(0, 1.75f, 0);
    ExpectVectorNear(Scene().GetCamera().GetForward(), (target - expected).GetNormalized(), "the camera's aim");
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameplaySceneTest, OneSwitchesTheDebugViewAndTwoRestartsTheStartingLights)
{
  EXPECT_FALSE(Scene().IsDebugView());
  EXPECT_FALSE(IsDebugDrawing());
  EXPECT_FALSE(Scene().GetDebugGrid().GetTemporaryShapes().mLines.empty()) << "the grid is built on opening";
  TapKey(Moonquill::Application::Key1);
  EXPECT_TRUE(Scene().IsDebugView());
  EXPECT_TRUE(IsDebugDrawing());
  TapKey(Moonquill::Application::Key1);
  EXPECT_FALSE(Scene().IsDebugView());

  ASSERT_NE(theStartingLights, nullptr);
  RunSteps(50);
  const std::uint32_t before = theStartingLights->GetTimer().GetMilliseconds();
  TapKey(Moonquill::Application::Key2);
  EXPECT_LT(theStartingLights->GetTimer().GetMilliseconds(), before);
  EXPECT_LE(theStartingLights->GetTimer().GetMilliseconds(), 20u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameplaySceneTest, FreeCameraTurnsOnlyFromTheFrameAfterTheLookKeyWentDown)
{
  using namespace Moonquill::Application;
  TapKey(KeyV);
  const Moonquill::Math::Vector2 center = Moonquill::Graphics::ScreenCenter();
  const int centerX = static_cast<int>(center.x);
  const int centerY = static_cast<int>(center.y);
  Input::UpdateInputState();
  Input::SetMouseState(centerX + 10, centerY);
  Input::SetKeyDown(KeySpace);
  const Vector3 forward = Scene().GetCamera().GetForward().GetNormalized();
  Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  ExpectVectorNear(Scene().GetCamera().GetForward(), forward, "no turn in the frame Space went down");

  // Warping the cursor needs the application's window, which this context
  // has not, so the mouse is still 10 pixels right of the centre.
  Input::UpdateInputState();
  Input::SetMouseState(centerX + 10, centerY);
  Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  EXPECT_GT((Scene().GetCamera().GetForward() - forward).Magnitude(), 0.01f) << "the mouse turned the view";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
