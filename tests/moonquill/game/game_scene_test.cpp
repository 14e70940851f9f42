// The game loop's frame: fixed steps out of frame time, the interval hook,
// key sampling per step, and scene changes through the frame driver. No
// renderer is initialised here, so nothing is drawn.

#include "moonquill/game/game_scene.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/game/game_application.h"
#include "moonquill/game/input.h"
#include "moonquill/game/input_action.h"

#include "support/fresh_process.h"
#include "support/input_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Moonquill::Game::GameScene;

// Each hook bumps a counter or writes "<name> <hook>" to the journal, then forwards to GameScene
// so the base hook still runs. This lets the tests count steps and intervals and read the order of
// open, update and close.
class RecordingScene : public GameScene
{
public:
  // The journal is not owned and may be null. With null, Write records nothing, so the frame tests
  // pass no journal and only read the counters.
  RecordingScene(std::string name = "scene", std::vector<std::string>* journal = nullptr) :
    mName(std::move(name)), mJournal(journal)
  {
  }
  ~RecordingScene() override = default;

  void OnSimulate() override
  {
    ++mSteps;
    GameScene::OnSimulate();
  }
  void OnUpdate(float deltaTime) override
  {
    Write("OnUpdate");
    mLastDeltaTime = deltaTime;
    GameScene::OnUpdate(deltaTime);
  }
  void OnOpen() override
  {
    Write("OnOpen");
    GameScene::OnOpen();
  }
  void OnClose() override
  {
    Write("OnClose");
    GameScene::OnClose();
  }
  void OnInterval() override
  {
    ++mIntervals;
    GameScene::OnInterval();
  }

  int mSteps = 0;
  int mIntervals = 0;
  // Starts at -1 so a frame of zero seconds still shows that OnUpdate ran: it must overwrite this
  // value with 0.
  float mLastDeltaTime = -1.0f;

private:
  void Write(const char* hook)
  {
    if (nullptr != mJournal) {
      mJournal->push_back(mName + " " + hook);
    }
  }

  std::string mName;
  std::vector<std::string>* mJournal;
};

using GameSceneFrame = TestSupport::InputFixture;

TEST_F(GameSceneFrame, FrameTimeBecomesFixedStepsWithTheRemainderKept)
{
  struct Frame
  {
    float deltaTime;
    int steps;
    float remainder;
  };
  struct Case
  {
    const char* name;
    std::vector<Frame> frames;
  };
  // With the default 10 ms step: 25 ms gives 2 steps and keeps 5 ms; the next 5 + 25 = 30 ms gives
  // 3 steps and keeps 0. A long frame stops at five steps and drops the rest, so 0.1 s keeps
  // nothing. In the last case, 46 + 5 = 51 ms also runs five steps but keeps its 1 ms, because the
  // cap did not cut off any time.
  const std::vector<Case> cases = {
      {"25 ms frames alternate two and three steps",
          {{0.025f, 2, 0.005f}, {0.025f, 3, 0.0f}, {0.025f, 2, 0.005f}, {0.025f, 3, 0.0f}}},
      {"exactly one step waits for the next frame", {{0.01f, 0, 0.01f}, {0.001f, 1, 0.001f}}},
      {"no time, no step", {{0.0f, 0, 0.0f}}},
      {"a long frame runs five steps and drops the backlog", {{0.1f, 5, 0.0f}, {0.01f, 0, 0.01f}}},
      {"a huge frame runs five steps too", {{3.0f, 5, 0.0f}}},
      {"five steps that use the time up keep the remainder", {{0.045f, 4, 0.005f}, {0.046f, 5, 0.001f}}},
  };
  // A fresh scene per case starts its accumulator at zero, so no case's leftover time leaks into
  // the next.
  for (const Case& testCase : cases) {
    RecordingScene scene;
    int frameNumber = 0;
    for (const Frame& frame : testCase.frames) {
      ++frameNumber;
      const int before = scene.mSteps;
      GameScene::PerformFrame(scene, frame.deltaTime);
      EXPECT_EQ(scene.mSteps - before, frame.steps) << testCase.name << ", frame " << frameNumber;
      EXPECT_NEAR(scene.GetStepAccumulator(), frame.remainder, 1e-4f) << testCase.name << ", frame " << frameNumber;
      // OnUpdate gets the raw frame time, not the time the steps used up.
      EXPECT_EQ(scene.mLastDeltaTime, frame.deltaTime) << "the update sees the frame time";
    }
  }
}

// Each 0.1 s frame runs the five-step cap, so 20 frames give 100 steps. If the excess were kept,
// the 16 ms frame afterwards would run many catch-up steps instead of at most two.
TEST_F(GameSceneFrame, SlowFramesNeverBuildABacklog)
{
  RecordingScene scene;
  for (int frame = 0; frame < 20; ++frame) {
    GameScene::PerformFrame(scene, 0.1f);
  }
  EXPECT_EQ(scene.mSteps, 100);
  // Back at normal speed the simulation runs in step with the frames.
  const int before = scene.mSteps;
  GameScene::PerformFrame(scene, 0.016f);
  EXPECT_LE(scene.mSteps - before, 2);
}

// 49 frames of 0.1 s add up to 4.9 s, so no interval yet. Three more reach 5.2 s and fire once,
// keeping 0.2 s. The second scene then needs only 4.8 s more: 47 frames bring the total to 4.9 s
// and 3 more pass 5 s.
TEST_F(GameSceneFrame, IntervalHookRunsEveryFiveSecondsOfFrameTimeAcrossScenes)
{
  // The frame time towards the next interval is summed over the whole
  // process, from its start.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  RecordingScene first;
  for (int frame = 0; frame < 49; ++frame) {
    GameScene::PerformFrame(first, 0.1f);
  }
  EXPECT_EQ(first.mIntervals, 0);
  for (int frame = 0; frame < 3; ++frame) {
    GameScene::PerformFrame(first, 0.1f);
  }
  EXPECT_EQ(first.mIntervals, 1);

  // The sum carries over to another scene.
  RecordingScene second;
  for (int frame = 0; frame < 47; ++frame) {
    GameScene::PerformFrame(second, 0.1f);
  }
  EXPECT_EQ(second.mIntervals, 0);
  for (int frame = 0; frame < 3; ++frame) {
    GameScene::PerformFrame(second, 0.1f);
  }
  EXPECT_EQ(second.mIntervals, 1);
}

// A scene whose every step records whether its action read as pressed.
class KeyScene : public GameScene
{
public:
  // Binds Space, so the action follows that one key.
  KeyScene() { mAction.AddKey(Moonquill::Application::KeySpace); }
  ~KeyScene() override = default;
  void OnSimulate() override { mPressedSteps.push_back(mAction.IsPressed()); }

  Moonquill::Game::InputAction mAction;
  std::vector<bool> mPressedSteps;
};

// The 35 ms frame runs 3 steps and keeps 5 ms; the 20 ms frame makes 25 ms and runs 2 more. The
// first step sees the press and the other four see only a held key, even after a new frame pass.
TEST_F(GameSceneFrame, KeyPressIsSeenByOneStepEvenWhenAFrameRunsSeveral)
{
  using namespace Moonquill::Application;
  KeyScene scene;
  Input::UpdateInputState();
  Input::SetKeyDown(KeySpace);
  GameScene::PerformFrame(scene, 0.035f);
  Input::UpdateInputState();
  GameScene::PerformFrame(scene, 0.02f);
  EXPECT_EQ(scene.mPressedSteps, (std::vector<bool>{true, false, false, false, false}));
}

// With per-frame sampling, the 3 steps of the first frame still read the old sample (not pressed).
// The 2 steps of the second frame both read pressed. The 2 steps of the third frame read false
// because the key is now held.
TEST_F(GameSceneFrame, PerFrameSamplingLetsEveryStepSeeThePreviousFramesSample)
{
  using namespace Moonquill::Application;
  Moonquill::Game::Input::SetKeyStatesPerStep(false);
  KeyScene scene;
  Input::UpdateInputState();
  Input::SetKeyDown(KeySpace);
  GameScene::PerformFrame(scene, 0.035f);
  GameScene::PerformFrame(scene, 0.02f);
  GameScene::PerformFrame(scene, 0.02f);
  EXPECT_EQ(scene.mPressedSteps, (std::vector<bool>{false, false, false, true, true, false, false}));
}

class SceneChanges : public ::testing::Test
{
protected:
  // Declared before the scenes, so it is built before them and destroyed after them: the scenes'
  // journal pointer stays valid for their whole life.
  std::vector<std::string> mJournal;
  RecordingScene mFirst{"first", &mJournal};
  RecordingScene mSecond{"second", &mJournal};
};

TEST_F(SceneChanges, ChangeHappensAtTheStartOfTheNextFrame)
{
  // The request only queues the scene; it becomes current at the next UpdateCurrentScene.
  GameScene::ChangeToScene(mFirst);
  EXPECT_EQ(GameScene::GetCurrentScene(), nullptr);
  GameScene::UpdateCurrentScene(0.01f);
  GameScene::ChangeToScene(mSecond);
  EXPECT_EQ(GameScene::GetCurrentScene(), &mFirst);
  GameScene::UpdateCurrentScene(0.01f);
  EXPECT_EQ(GameScene::GetCurrentScene(), &mSecond);
  // Within one frame the old scene closes, then the new one opens and gets the update.
  EXPECT_EQ(mJournal, (std::vector<std::string>{"first OnOpen", "first OnUpdate", "first OnClose", "second OnOpen",
                          "second OnUpdate"}));
}

// The second request replaces the first, so the first scene is never opened or closed.
TEST_F(SceneChanges, OnlyTheLastOfTwoRequestsIsOpened)
{
  GameScene::ChangeToScene(mFirst);
  GameScene::ChangeToScene(mSecond);
  GameScene::UpdateCurrentScene(0.01f);
  EXPECT_EQ(mJournal, (std::vector<std::string>{"second OnOpen", "second OnUpdate"}));
}

// 5 ms is under one step, so it stays in the accumulator. Re-requesting the same scene closes and
// reopens it, which clears the accumulator, and the zero-length frame adds nothing back.
TEST_F(SceneChanges, ChangingToTheCurrentSceneReopensItWithAClearedAccumulator)
{
  GameScene::ChangeToScene(mFirst);
  GameScene::UpdateCurrentScene(0.005f);
  EXPECT_GT(mFirst.GetStepAccumulator(), 0.0f);
  GameScene::ChangeToScene(mFirst);
  GameScene::UpdateCurrentScene(0.0f);
  EXPECT_EQ(mFirst.GetStepAccumulator(), 0.0f);
  EXPECT_EQ(mJournal, (std::vector<std::string>{"first OnOpen", "first OnUpdate", "first OnClose", "first OnOpen",
                          "first OnUpdate"}));
}

// A scene destroyed while current leaves no current scene. A scene destroyed while still pending
// is never opened, so the journal gets nothing from it.
TEST_F(SceneChanges, DestroyedScenesAreNeitherCurrentNorPending)
{
  {
    RecordingScene doomed("doomed", &mJournal);
    GameScene::ChangeToScene(doomed);
    GameScene::UpdateCurrentScene(0.01f);
    EXPECT_EQ(GameScene::GetCurrentScene(), &doomed);
  }
  EXPECT_EQ(GameScene::GetCurrentScene(), nullptr) << "the default scene runs again";
  {
    RecordingScene pending("pending", &mJournal);
    GameScene::ChangeToScene(pending);
  }
  mJournal.clear();
  GameScene::UpdateCurrentScene(0.01f);
  EXPECT_TRUE(mJournal.empty());
  EXPECT_EQ(GameScene::GetCurrentScene(), nullptr);
}

// After the close mark, the next frame still runs the scene's update and ends with its OnClose.
TEST_F(SceneChanges, MarkingForCloseEndsTheFrameWithTheScenesOnClose)
{
  // A close request is never taken back: every later frame of the process
  // would end with OnClose.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  GameScene::ChangeToScene(mFirst);
  GameScene::UpdateCurrentScene(0.01f);
  Moonquill::Game::GameApplication::MarkForClose();
  EXPECT_TRUE(GameScene::IsCloseRequested());
  GameScene::UpdateCurrentScene(0.02f);
  EXPECT_EQ(mJournal, (std::vector<std::string>{"first OnOpen", "first OnUpdate", "first OnUpdate", "first OnClose"}));
}

}  // namespace
