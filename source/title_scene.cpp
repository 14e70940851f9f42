/*
 * Runs the title screen's fade-in, wait and fade-out by tinting the whole scene each fixed step
 * from two countdown timers. OnOpen rewinds both timers and makes the scene transparent.
 * OnSimulate then runs the fade-in, the start check with the fade-out, and the quit check, in that
 * order. While the fade-out timer is zero, the start action has not yet been taken.
 */
#include "title_scene.h"

#include "scene_manager.h"

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/screen.h"
#include "moonquill/graphics/sprite.h"

using Moonquill::Game::GameTimer;
using Moonquill::Graphics::Color;
using Moonquill::Graphics::ColorPalette;

const GameTimer kTitleFadeInTime(500);
const GameTimer kTitleFadeOutTime(500);

TitleScene::TitleScene() :
  mFadeInTimer(kTitleFadeInTime),
  mFadeOutTimer(0)
{
  auto* logo = new Moonquill::Graphics::Sprite("data/dhw_title_logo.png", 0, 0, 0, 0);
  logo->SetOrigin(Moonquill::Graphics::AnchorLocation::TopCenter, Moonquill::Math::Vector2(0, 0));
  logo->SetPosition(Moonquill::Graphics::ScreenCenter().x, 20);
  logo->SetColor(Color(ColorPalette::Transparent));
  AddGraphic(logo);
  mQuitAction.AddKey(Moonquill::Application::KeyEscape);
  mStartAction.AddKey(Moonquill::Application::KeySpace);
  mStartAction.AddKey(Moonquill::Application::MouseLeft);
}

TitleScene::~TitleScene() = default;

void TitleScene::OnUpdate(float deltaTime)
{
  GameScene::OnUpdate(deltaTime);
}

void TitleScene::OnRender()
{
  GameScene::OnRender();
}

void TitleScene::OnOpen()
{
  GameScene::OnOpen();
  mFadeInTimer = kTitleFadeInTime;
  mFadeOutTimer = GameTimer(0);
  SetColor(Color(ColorPalette::Transparent));
}

void TitleScene::OnClose()
{
  GameScene::OnClose();
}

void TitleScene::OnSimulate()
{
  FadeIn();
  // This runs on every step, so pressing start during the fade-in begins the fade-out at once. The
  // fade-out's tint is set after FadeIn's, so it wins that step.
  FadeOutOnceStarted();
  if (mQuitAction.IsReleased()) {
    SceneManager::QuitGame();
  }
  GameScene::OnSimulate();
}

// The timer counts down from the fade-in time, so its share of that time
// runs from 1 (transparent) to 0 (opaque).
void TitleScene::FadeIn()
{
  if (mFadeInTimer.IsZero()) {
    return;
  }
  Color color;
  color.SetColor(mFadeInTimer.GetPercentageOf(kTitleFadeInTime), Color(ColorPalette::Opaque),
      Color(ColorPalette::Transparent));
  SetColor(color);
  // When DecrementStep reports true, the tint is pinned to fully opaque instead of being left at
  // the last step's share.
  if (mFadeInTimer.DecrementStep()) {
    SetColor(Color(ColorPalette::Opaque));
  }
}

// Counting down from the fade-out time: opaque at its start, transparent at
// its end, when the gameplay scene is asked for.
void TitleScene::FadeOutOnceStarted()
{
  if (mFadeOutTimer.IsZero()) {
    if (mStartAction.IsPressed()) {
      mFadeOutTimer = kTitleFadeOutTime;
    }
    return;
  }
  Color color;
  color.SetColor(mFadeOutTimer.GetPercentageOf(kTitleFadeOutTime), Color(ColorPalette::Transparent),
      Color(ColorPalette::Opaque));
  SetColor(color);
  if (mFadeOutTimer.DecrementStep()) {
    SetColor(Color(ColorPalette::Transparent));
    // Scene 2 is requested only on the step the fade-out countdown finishes. The timer then sits
    // at zero again and waits for the start action.
    SceneManager::ChangeToScene(2);
  }
}
