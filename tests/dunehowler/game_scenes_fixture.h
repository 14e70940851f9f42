#ifndef TESTS_DUNEHOWLER_GAME_SCENES_FIXTURE_H
#define TESTS_DUNEHOWLER_GAME_SCENES_FIXTURE_H

// The game's three scenes as the program builds them: the game's programs
// and the ImGui bridge on a 3.2 core context, then the scene manager, in a
// temporary working folder that links the game's data folder (so the files
// the game writes, such as imgui.ini, stay out of the sources). Frames run
// through the framework's frame driver with keys fed into the input state.
// Everything is taken down again, scenes first, and every key released.

#include "game_drawing_fixture.h"
#include "mq_imgui_implementation.h"
#include "scene_manager.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/graphics/texture_manager.h"

#include "support/input_fixture.h"
#include "support/temporary_directory.h"

#include <filesystem>
#include <optional>

namespace TestSupport {

class GameScenesFixture : public GameDrawingFixture
{
protected:
  void SetUp() override
  {
    GameDrawingFixture::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    mFolder.emplace();
    std::filesystem::create_directory_symlink(std::filesystem::path(DUNEHOWLER_SOURCE_DIR) / "data", "data");
    Moonquill::Graphics::theTextureManager.ReloadAllTextures();
    InitializeImGuiBridge();
    SceneManager::Create();
    mScenesBuilt = true;
  }

  void TearDown() override
  {
    if (nullptr != theSceneManager) {
      SceneManager::Destroy();
    }
    if (mScenesBuilt) {
      ReleaseLogoTextures();
    }
    ShutdownImGuiBridge();
    ReleaseAllInput();
    Moonquill::Graphics::theTextureManager.UnloadAllTextures();
    mFolder.reset();
    GameDrawingFixture::TearDown();
  }

  // Frames of one fixed step each (once a scene is open).
  static void RunSteps(int count)
  {
    for (int step = 0; step < count; ++step) {
      RunFrame();
    }
  }

  static void RunFrame()
  {
    Moonquill::Application::Input::UpdateInputState();
    Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  }

  // One frame of one step in which key goes down, then one in which it
  // comes up again.
  static void TapKey(const Moonquill::Application::Key& key)
  {
    Moonquill::Application::Input::UpdateInputState();
    Moonquill::Application::Input::SetKeyDown(key);
    Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
    Moonquill::Application::Input::UpdateInputState();
    Moonquill::Application::Input::SetKeyUp(key);
    Moonquill::Game::GameScene::UpdateCurrentScene(kStep);
  }

  // Opens the scene and runs its first step. The step waits until more
  // than a step's time has gathered, so the opening frame runs none and
  // from the next one on every frame runs exactly one.
  static void OpenScene(const SceneIdentifier& scene)
  {
    SceneManager::ChangeToScene(scene);
    RunFrame();
    RunFrame();
  }

  static constexpr float kStep = 0.01f;

  // The framework's sprites never give their texture back, so each logo
  // keeps the one reference its scene's construction took; dropping it
  // lets the next case meet a texture table without them.
  static void ReleaseLogoTextures()
  {
    for (const char* logo : {"data/copperleaf_logo_512.png", "data/dhw_title_logo.png"}) {
      const Moonquill::Graphics::TextureHandle texture =
          Moonquill::Graphics::theTextureManager.CreateTextureFromFile(logo);
      Moonquill::Graphics::theTextureManager.DestroyTexture(texture);
      Moonquill::Graphics::theTextureManager.DestroyTexture(texture);
    }
  }

private:
  std::optional<TemporaryDirectory> mFolder;
  bool mScenesBuilt = false;
};

}  // namespace TestSupport

#endif
