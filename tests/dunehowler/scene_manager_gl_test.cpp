// The scene manager with the game's real scenes: the numbers give the
// splash, title and gameplay scenes, a number out of range or a manager
// that is missing or made twice is reported and then harmless, and a
// change waits for the next frame.

#include "game_scenes_fixture.h"
#include "gameplay_scene.h"
#include "splash_scene.h"
#include "title_scene.h"

#include "moonquill/game/entity.h"
#include "moonquill/game/implementation/default_scene.h"

#include <string>
#include <vector>

namespace {

using Moonquill::Game::GameScene;
using SceneManagerTest = TestSupport::GameScenesFixture;

// An entity that notes its name in a list when it is deleted: a scene
// deletes the entities it owns when it goes.
class DeletionWitness : public Moonquill::Game::Entity
{
public:
  DeletionWitness(const std::string& name, std::vector<std::string>& deletions) :
      Entity("witness"),
      mName(name),
      mDeletions(deletions)
  {
  }

  ~DeletionWitness() override { mDeletions.push_back(mName); }

private:
  std::string mName;
  std::vector<std::string>& mDeletions;
};

TEST_F(SceneManagerTest, NumbersGiveTheSplashTitleAndGameplayScenes)
{
  EXPECT_NE(dynamic_cast<SplashScene*>(&SceneManager::GetScene(0)), nullptr);
  EXPECT_NE(dynamic_cast<TitleScene*>(&SceneManager::GetScene(1)), nullptr);
  EXPECT_NE(dynamic_cast<GameplayScene*>(&SceneManager::GetScene(2)), nullptr);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The scenes go in the reverse order of their making.
TEST_F(SceneManagerTest, DestroyTakesDownGameplayTitleAndSplashInThatOrder)
{
  std::vector<std::string> deletions;
  const char* const names[] = {"splash", "title", "gameplay"};
  for (int scene = 0; scene < 3; ++scene) {
    SceneManager::GetScene(scene).AddEntity(new DeletionWitness(names[scene], deletions));
  }
  SceneManager::Destroy();
  EXPECT_EQ(deletions, (std::vector<std::string>{"gameplay", "title", "splash"}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SceneManagerTest, NumbersOutOfRangeAreReportedAndGiveTheDefaultScene)
{
  const struct
  {
    SceneIdentifier scene;
    const char* message;
  } cases[] = {
      {3, "Expected a valid sceneIdentifier, out of range.  Was the scene added to manager?"},
      {-1, "Expected a valid sceneIdentifier, below zero is out of range."},
  };
  for (const auto& each : cases) {
    mErrors.Clear();
    EXPECT_EQ(&SceneManager::GetScene(each.scene), &mqImplementation::TheDefaultScene()) << each.scene;
    SceneManager::ChangeToScene(each.scene);
    EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{each.message, each.message})) << each.scene;
  }
  // Neither bad change was carried out.
  RunFrame();
  EXPECT_EQ(GameScene::GetCurrentScene(), nullptr);
}

TEST_F(SceneManagerTest, ASecondCreateIsReportedAndKeepsTheFirstManager)
{
  SceneManager* const first = theSceneManager;
  GameScene* const splash = &SceneManager::GetScene(0);
  SceneManager::Create();
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{"Expected theSceneManager to be null when calling create, "
                                                          "seems create has been called twice."}));
  EXPECT_EQ(theSceneManager, first);
  EXPECT_EQ(&SceneManager::GetScene(0), splash);
}

TEST_F(SceneManagerTest, WithoutAManagerEveryCallIsReportedAndDoesNothing)
{
  SceneManager::Destroy();
  EXPECT_EQ(theSceneManager, nullptr);
  const std::string noManager = "Expected theSceneManager to be created and valid before ChangeToScene is called.";
  EXPECT_EQ(&SceneManager::GetScene(0), &mqImplementation::TheDefaultScene());
  SceneManager::ChangeToScene(1);
  SceneManager::QuitGame();
  SceneManager::Destroy();
  EXPECT_EQ(mErrors.Messages(),
      (std::vector<std::string>{noManager, noManager, noManager,
          "Expected theSceneManager to be a valid pointer when calling destroy, seems destroy has been called twice, "
          "or without create."}));
  EXPECT_FALSE(GameScene::IsCloseRequested());
  RunFrame();
  EXPECT_EQ(GameScene::GetCurrentScene(), nullptr);
}

TEST_F(SceneManagerTest, AChangeIsCarriedOutAtTheStartOfTheNextFrame)
{
  OpenScene(0);
  EXPECT_EQ(GameScene::GetCurrentScene(), &SceneManager::GetScene(0));
  SceneManager::ChangeToScene(1);
  EXPECT_EQ(GameScene::GetCurrentScene(), &SceneManager::GetScene(0));
  RunFrame();
  EXPECT_EQ(GameScene::GetCurrentScene(), &SceneManager::GetScene(1));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
