/*
 * Rebuilds both strings from the score counters on every update and places them again. A camera
 * factor of 0 keeps them fixed on the screen.
 */
#include "score_display.h"

#include "score.h"

#include "moonquill/core/string_conversion.h"
#include "moonquill/graphics/screen.h"

namespace {

constexpr float kPointSize = 25.0f;
constexpr float kMargin = 20.0f;

}  // namespace

ScoreDisplay::ScoreDisplay() :
  Entity("ScoreDisplay"),
  mScoreText("", kPointSize, Moonquill::Graphics::kDefaultFontFile),
  mBestText("", kPointSize, Moonquill::Graphics::kDefaultFontFile)
{
  mScoreText.SetCameraFactor(0.0f);
  mBestText.SetCameraFactor(0.0f);
  AddGraphic(mScoreText);
  AddGraphic(mBestText);
}

ScoreDisplay::~ScoreDisplay() = default;

void ScoreDisplay::OnUpdate(float deltaTime)
{
  Entity::OnUpdate(deltaTime);
  mScoreText.SetText("Score: " + Moonquill::Core::ToString(GetScore()));
  mScoreText.SetPosition(kMargin, kMargin);
  mBestText.SetText("Best: " + Moonquill::Core::ToString(GetBestScore()));
  // The width is read after SetText, so the right edge stays 20 px from the screen edge as digits
  // grow; with a 1280 px screen and 100 px of text, x is 1160.
  mBestText.SetPosition(Moonquill::Graphics::ScreenWidth() - (mBestText.GetWidth() + kMargin), kMargin);
}
