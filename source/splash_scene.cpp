/*
 * Counts a timer up, one step at a time, from 0 at each opening. The scene's whole colour is
 * derived from that timer after every step. A skip moves the timer straight to the fade-out start.
 * When IncrementStep reports reaching the end, the scene manager is asked for the title scene. The
 * update, render and close handlers only forward to the base scene.
 */
#include "splash_scene.h"

#include "scene_manager.h"

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/screen.h"

using Moonquill::Game::GameTimer;
using Moonquill::Graphics::Color;
using Moonquill::Graphics::ColorPalette;

// Fade-in ends at 1000 ms, the fade-out starts at 3500 ms, and the scene ends at 4000 ms.
const GameTimer kSplashFadeInTime(1000);
const GameTimer kSplashFadeOutStart(3500);
const GameTimer kSplashEnd(4000);

SplashScene::SplashScene() :
  mLogo("data/copperleaf_logo_512.png", 0, 0, 0, 0),
  mTimer(0)
{
  mSkipAction.AddKey(Moonquill::Application::KeyEscape);
  mSkipAction.AddKey(Moonquill::Application::KeySpace);
  mSkipAction.AddKey(Moonquill::Application::MouseLeft);
  mLogo.SetScale(0.5f);
  mLogo.SetOrigin(Moonquill::Graphics::AnchorLocation::Center, Moonquill::Math::Vector2(0, 0));
  mLogo.SetPosition(Moonquill::Graphics::ScreenCenter());
  AddGraphic(mLogo);
}

SplashScene::~SplashScene() = default;

void SplashScene::OnUpdate(float deltaTime)
{
  GameScene::OnUpdate(deltaTime);
}

void SplashScene::OnRender()
{
  GameScene::OnRender();
}

void SplashScene::OnOpen()
{
  GameScene::OnOpen();
  // Starts transparent so that the logo does not flash before the first step sets the fade.
  SetColor(Color(ColorPalette::Transparent));
  mTimer = GameTimer(0);
}

void SplashScene::OnClose()
{
  GameScene::OnClose();
}

void SplashScene::OnSimulate()
{
  GameScene::OnSimulate();
  // Only before the fade-out, so a later press cannot restart it.
  if (mSkipAction.IsReleased() && mTimer < kSplashFadeOutStart) {
    mTimer = kSplashFadeOutStart;
  }
  if (mTimer.IncrementStep(kSplashEnd)) {
    SceneManager::ChangeToScene(1);
  }
  ShowFade();
}

void SplashScene::ShowFade()
{
  Color color;
  if (mTimer < kSplashFadeInTime) {
    // At 500 ms the colour is halfway between transparent and opaque.
    color.SetColor(mTimer.GetPercentageOf(kSplashFadeInTime), Color(ColorPalette::Transparent),
        Color(ColorPalette::Opaque));
  }
  else if (mTimer < kSplashFadeOutStart) {
    color = Color(ColorPalette::White);
  }
  else {
    // At 3750 ms this is 250 ms of a 500 ms fade-out, halfway to transparent.
    const GameTimer fadeOut = mTimer - kSplashFadeOutStart;
    color.SetColor(fadeOut.GetPercentageOf(kSplashEnd - kSplashFadeOutStart), Color(ColorPalette::Opaque),
        Color(ColorPalette::Transparent));
  }
  SetColor(color);
}
