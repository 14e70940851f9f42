/*
 * Shows the framework's logo scene through one static instance returned by TheDefaultScene.
 * ShowBefore arms two timers and resets the tint, and OnSimulate counts both timers down once per
 * fixed step. The jingle timer fires PlayJingle once. The change timer fades the logo over its
 * last kFadeMilliseconds and then hands control to the stored next scene. OnRender builds the logo
 * texture on first use and draws it with whatever tint OnSimulate last set, so ShowBefore must run
 * before the steps that are meant to show it.
 */
#include "moonquill/game/implementation/default_scene.h"

#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/screen.h"
#include "moonquill/graphics/sprite.h"

#include <cstddef>

namespace mqImplementation {

// The logo PNG compiled into the program from assets/.
extern const unsigned char kDefaultLogoPngData[];
extern const std::size_t kDefaultLogoPngDataSize;

using Moonquill::Game::GameScene;
using Moonquill::Game::GameTimer;
using Moonquill::Graphics::Color;

namespace {

// These are the two ends of the fade. They share the colour bits and differ only in the top byte.
const std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
const std::uint32_t kTransparentWhite = 0x00FFFFFFu;

}  // namespace

DefaultScene::DefaultScene() :
  mNextScene(nullptr),
  mLogoColor(Moonquill::Graphics::ColorPalette::White),
  mLogoTexture(Moonquill::Graphics::InvalidTextureHandle())
{
}

DefaultScene::~DefaultScene() = default;

void DefaultScene::ShowBefore(GameScene* nextScene)
{
  // ShowBefore is static and always arms the shared instance, so a second call restarts both
  // timers and replaces the pending scene.
  DefaultScene& scene = TheDefaultScene();
  scene.mNextScene = nextScene;
  scene.mChangeTimer = GameTimer(kShowMilliseconds);
  scene.mJingleTimer = GameTimer(kJingleMilliseconds);
  // A scene shown before has faded its logo out; this showing starts opaque.
  scene.mLogoColor = Color(kOpaqueWhite);
}

void DefaultScene::OnUpdate(float /*deltaTime*/)
{
}

void DefaultScene::OnRender()
{
  using namespace Moonquill::Graphics;
  // The invalid handle marks a texture not yet made. The logo is decoded from the embedded PNG
  // bytes on the first render only, then reused every frame.
  if (InvalidTextureHandle() == mLogoTexture) {
    mLogoTexture = theTextureManager.CreateTextureFromFileInMemory(kDefaultLogoPngData, kDefaultLogoPngDataSize);
  }
  Sprite logo(mLogoTexture, 0, 0, 0, 0);
  logo.SetOrigin(AnchorLocation::Center, Moonquill::Math::Vector2(0.0f, 0.0f));
  logo.SetPosition(ScreenCenter());
  logo.SetColor(mLogoColor);
  logo.Render();
}

void DefaultScene::OnSimulate()
{
  // With a null next scene this block never runs, so the logo neither fades nor changes scene. The
  // IsZero test stops the countdown once it has run out.
  if (nullptr != mNextScene && !mChangeTimer.IsZero()) {
    // The step that finishes the timer performs the change. Every earlier step inside the fade
    // window only retints.
    if (mChangeTimer.DecrementStep()) {
      // The tint is left transparent so that, if this scene is drawn again before it is re-armed,
      // the logo does not flash back opaque.
      mLogoColor = Color(kTransparentWhite);
      GameScene::ChangeToScene(*mNextScene);
      // Clearing the pointer makes later steps skip this block until ShowBefore arms it again.
      mNextScene = nullptr;
    }
    else if (mChangeTimer < GameTimer(kFadeMilliseconds)) {
      // t grows as the remaining time shrinks inside the fade window. With the whole 350 ms left,
      // the percentage is full and t is 0, which is opaque. Toward zero remaining, t nears 1 and
      // the logo nears transparent.
      const float t = 1.0f - mChangeTimer.GetPercentageOf(GameTimer(kFadeMilliseconds));
      mLogoColor.SetColor(t, Color(kOpaqueWhite), Color(kTransparentWhite));
    }
  }
  // The jingle countdown is independent of the next scene, so it plays even when ShowBefore was
  // given null. IsZero keeps it to one play per arming.
  if (!mJingleTimer.IsZero() && mJingleTimer.DecrementStep()) {
    PlayJingle();
  }
}

void DefaultScene::OnOpen()
{
}

void DefaultScene::PlayJingle()
{
  // The audio thread loads the jingle once it has opened the device; until
  // then (or without a device) there is nothing to play.
  const Moonquill::Audio::AudioHandle jingle = Moonquill::Audio::GetJingleAudioHandle();
  if (Moonquill::Audio::InvalidAudioHandle == jingle) {
    Moonquill::Core::Log("mqWarning: The built-in jingle is not loaded, so it is skipped.\n");
    return;
  }
  Moonquill::Audio::theAudioManager.PlayAudioHandle(jingle, false, false);
}

DefaultScene& TheDefaultScene()
{
  // The function-local static is built on the first call. Both ShowBefore and the scene machinery
  // reach the same object through this function.
  static DefaultScene scene;
  return scene;
}

}  // namespace mqImplementation
