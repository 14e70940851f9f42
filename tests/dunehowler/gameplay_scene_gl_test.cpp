// The gameplay scene in process on the real physical world and the game's
// data, run through the frame driver with keys and the mouse fed into the
// input state: the camera modes, the chase camera's spring, the debug view
// and its pictures, the developer panels and their "Reset World" button,
// the starting lights' restart, Escape, and the free camera's mouse look.

#include "camera_tuning.h"
#include "game_helpers.h"
#include "game_scenes_fixture.h"
#include "gameplay_scene.h"
#include "physical_rocket_car_interface.h"
#include "physical_world_interface.h"
#include "screen_framebuffer.h"

#include "moonquill/graphics/screen.h"

#include "support/fresh_process.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace {

using Moonquill::Math::Vector3;
using TestSupport::GameScenesFixture;
using TestSupport::Rgba;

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

  static Vector3 CarPosition() { return thePhysicalWorld->GetRocketCar(0).GetTransform().GetPosition(); }

  // A frame of one step with the mouse at (x, y), the left button down or up.
  static void MouseFrame(float x, float y, bool buttonDown = false)
  {
    using namespace Moonquill::Application;
    Input::UpdateInputState();
    Input::SetMouseState(static_cast<int>(x), static_cast<int>(y));
    if (buttonDown) {
      Input::SetKeyDown(MouseLeft);
    }
    else {
      Input::SetKeyUp(MouseLeft);
    }
    Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  }

  // The items of ImGui's default window (where the panels go) that the
  // mouse hovers on its way down a column near the window's left edge, one
  // frame a position, each with a row on which it hovers. The window is
  // first stretched to the screen's foot by its resize grip, as a player
  // would do to see all the panels. The mouse ends outside the window.
  static std::map<ImGuiID, float> FindPanelItems()
  {
    std::map<ImGuiID, float> rows;
    const ImGuiWindow* window = ImGui::FindWindowByName(kPanelWindow);
    if (nullptr == window) {
      ADD_FAILURE() << "no panel window";
      return rows;
    }
    const ImVec2 grip(window->Pos.x + window->Size.x - 4, window->Pos.y + window->Size.y - 4);
    const float foot = static_cast<float>(Moonquill::Graphics::ScreenHeight()) - 4;
    MouseFrame(grip.x, grip.y);
    MouseFrame(grip.x, grip.y, true);
    MouseFrame(grip.x, foot, true);
    MouseFrame(grip.x, foot);
    const float x = window->Pos.x + ImGui::GetStyle().WindowPadding.x + 4;
    // Every item is a frame high, the gaps between them smaller.
    for (float y = window->Pos.y; y < window->Pos.y + window->Size.y; y += ImGui::GetFrameHeight()) {
      MouseFrame(x, y);
      if (0 != ImGui::GetCurrentContext()->HoveredId) {
        rows.emplace(ImGui::GetCurrentContext()->HoveredId, y);
      }
    }
    MouseFrame(0, 0);
    return rows;
  }

  // The id of a widget labelled so in the panel window.
  static ImGuiID PanelItem(const char* label)
  {
    ImGuiWindow* window = ImGui::FindWindowByName(kPanelWindow);
    return (nullptr == window) ? 0 : window->GetIDNoKeepAlive(label);
  }

  static constexpr const char* kPanelWindow = "Debug##Default";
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

// With the car driven away, a click on "Reset World" puts it back at its
// start in the frame of the click, and leaves the starting lights running.
TEST_F(GameplaySceneTest, ResetWorldRebuildsTheWorldWithinTheFrameOfTheClick)
{
  TestSupport::ScreenFramebuffer screen;
  const Vector3 start = CarPosition();
  const auto items = FindPanelItems();
  const auto button = items.find(PanelItem("Reset World"));
  ASSERT_NE(button, items.end()) << "the button is not in the panel window";

  Moonquill::Application::Input::SetKeyDown(Moonquill::Application::KeyUp);
  RunSteps(150);
  Moonquill::Application::Input::SetKeyUp(Moonquill::Application::KeyUp);
  ASSERT_GT((CarPosition() - start).Magnitude(), 2.0f) << "the car drove off";
  const std::uint32_t lightsBefore = theStartingLights->GetTimer().GetMilliseconds();

  const ImGuiWindow* window = ImGui::FindWindowByName(kPanelWindow);
  const float x = window->Pos.x + ImGui::GetStyle().WindowPadding.x + 4;
  MouseFrame(x, button->second);
  MouseFrame(x, button->second, true);
  EXPECT_GT((CarPosition() - start).Magnitude(), 2.0f) << "nothing happens while the button is held";
  MouseFrame(x, button->second);
  EXPECT_LT((CarPosition() - start).Magnitude(), 0.01f) << "the car is back at its start";
  EXPECT_GT(theStartingLights->GetTimer().GetMilliseconds(), lightsBefore) << "the lights ran on";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GameplaySceneTest, EscapeQuitsWhenItComesUpNotWhenItGoesDown)
{
  // The close request lasts for the whole process.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  using namespace Moonquill::Application;
  Input::UpdateInputState();
  Input::SetKeyDown(KeyEscape);
  Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  EXPECT_FALSE(Moonquill::Game::GameScene::IsCloseRequested()) << "not on the press";
  RunSteps(3);
  EXPECT_FALSE(Moonquill::Game::GameScene::IsCloseRequested()) << "not while held";
  Input::UpdateInputState();
  Input::SetKeyUp(KeyEscape);
  Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  EXPECT_TRUE(Moonquill::Game::GameScene::IsCloseRequested()) << "on the release";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// Space held for longer than the car's reset cooldown: in the chase camera
// it lifts the car 2 m each time, in the free camera it only looks around.
TEST_F(GameplaySceneTest, SpaceResetsTheCarExceptInTheFreeCamera)
{
  const struct
  {
    int taps;
    bool resets;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& each : cases) {
    for (int tap = 0; tap < each.taps; ++tap) {
      TapKey(Moonquill::Application::KeyV);
    }
    RunSteps(100);
    const float settled = CarPosition().y;
    float highest = settled;
    Moonquill::Application::Input::SetKeyDown(Moonquill::Application::KeySpace);
    for (int step = 0; step < 60; ++step) {
      RunFrame();
      highest = std::max(highest, CarPosition().y);
    }
    Moonquill::Application::Input::SetKeyUp(Moonquill::Application::KeySpace);
    RunFrame();
    if (each.resets) {
      EXPECT_GT(highest - settled, 1.5f) << "camera mode " << Scene().GetCameraMode();
    }
    else {
      EXPECT_LT(highest - settled, 0.1f) << "camera mode " << Scene().GetCameraMode();
    }
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The debug view adds the grid, the axes and the physics library's
// wireframe to the picture; the developer panels show either way.
TEST_F(GameplaySceneTest, DebugViewDrawsGridAxesAndWireframeAndThePanelsShowInBothStates)
{
  TestSupport::ScreenFramebuffer screen;
  const struct
  {
    Rgba color;
    const char* what;
  } pictures[] = {
      {{0, 64, 0, 255}, "the grid"},
      {{0, 0, 255, 255}, "the forward axis"},
      {{0, 255, 0, 255}, "the wireframe of the resting track"},
  };
  int counts[2][std::size(pictures)] = {};
  std::map<ImGuiID, float> items[2];
  for (int debugView = 0; debugView < 2; ++debugView) {
    EXPECT_EQ(Scene().IsDebugView(), debugView == 1);
    items[debugView] = FindPanelItems();
    RunFrame();
    for (const Rgba& pixel : screen.AllPixels()) {
      for (std::size_t picture = 0; picture < std::size(pictures); ++picture) {
        counts[debugView][picture] += pixel == pictures[picture].color;
      }
    }
    TapKey(Moonquill::Application::Key1);
  }
  for (std::size_t picture = 0; picture < std::size(pictures); ++picture) {
    EXPECT_EQ(counts[0][picture], 0) << pictures[picture].what << " without the debug view";
    EXPECT_GT(counts[1][picture], 20) << pictures[picture].what << " with the debug view";
  }
  for (const char* panel : {"Reset World", "World Physical Parameters", "Car Physical Parameters"}) {
    EXPECT_EQ(items[0].count(PanelItem(panel)), 1u) << panel << " without the debug view";
    EXPECT_EQ(items[1].count(PanelItem(panel)), 1u) << panel << " with the debug view";
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
