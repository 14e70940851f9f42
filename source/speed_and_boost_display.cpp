/*
 * Update splits a car's read-out into ShowSpeed and ShowBoost. These set the text, size, anchor
 * and position anew each frame, so a resized screen is followed on the next frame. The speed
 * arrives in miles per hour and is converted to km/h when asked. The boost bar is a health bar
 * whose total is fixed and whose current value is the boost fraction of that total.
 */
#include "speed_and_boost_display.h"

#include "speed_units.h"

#include "moonquill/core/string_conversion.h"
#include "moonquill/graphics/screen.h"

#include <algorithm>

namespace {

using Moonquill::Graphics::AnchorLocation;
using Moonquill::Graphics::Color;
using Moonquill::Graphics::ColorPalette;
using Moonquill::Math::Vector2;

constexpr float kSpeedTextPointSize = 25.0f;
constexpr float kSpeedTextMargin = 25.0f;
// The bar is built at 40 pixels high but drawn 50 high whenever ShowBoost shows it.
constexpr Moonquill::Graphics::PixelSpace kBoostBarWidth = 800;
constexpr Moonquill::Graphics::PixelSpace kBoostBarHeight = 40;
constexpr Moonquill::Graphics::PixelSpace kShownBoostBarHeight = 50;
constexpr float kBoostBarLift = 50.0f;
// The bar counts in fine steps, so that a percentage shows to the pixel.
constexpr std::uint16_t kBoostBarTotal = 30000;

}  // namespace

SpeedText::SpeedText(const std::string& text) :
  Text(text, kSpeedTextPointSize, Moonquill::Graphics::kDefaultFontFile)
{
}

SpeedAndBoostDisplay::SpeedAndBoostDisplay() :
  mBoostBar(Color(ColorPalette::SkyBlue), Color(ColorPalette::Black)),
  mSpeedText("")
{
  mBoostBar.SetSize(kBoostBarWidth, kBoostBarHeight);
}

void SpeedAndBoostDisplay::AddTo(Moonquill::Graphics::GraphicList& list)
{
  list.AddGraphic(mBoostBar);
  list.AddGraphic(mSpeedText);
}

void SpeedAndBoostDisplay::Update(const CarReadOut* car, bool milesPerHour)
{
  // With no car both graphics are hidden and nothing else is touched.
  if (car == nullptr) {
    mSpeedText.SetVisible(false);
    mBoostBar.SetVisible(false);
    return;
  }
  // Uses the same horizontal speed sum as the car's own speed read-out.
  ShowSpeed(HorizontalSpeedMPH(car->velocity), milesPerHour);
  ShowBoost(car->boost, car->boostPercentage);
}

void SpeedAndBoostDisplay::ShowSpeed(float speedMPH, bool milesPerHour)
{
  // No decimals; km/h is the mph value times 1.609344.
  const std::string text = milesPerHour ? Moonquill::Core::ToString(speedMPH, 0) + " mph"
                                        : Moonquill::Core::ToString(MilesToKilometers(speedMPH), 0) + " km/h";
  // The text is drawn anew only when it changes; it is set before the
  // anchor, which is taken from the text's size.
  if (text != mSpeedText.GetText()) {
    mSpeedText.SetText(text);
  }
  mSpeedText.SetVisible(true);
  mSpeedText.SetOrigin(AnchorLocation::BottomLeft, Vector2(0, 0));
  mSpeedText.SetPosition(kSpeedTextMargin, Moonquill::Graphics::ScreenHeight() - kSpeedTextMargin);
}

void SpeedAndBoostDisplay::ShowBoost(std::uint16_t boost, float boostPercentage)
{
  // Zero boost hides the bar whatever the percentage says.
  if (boost == 0) {
    mBoostBar.SetVisible(false);
    return;
  }
  mBoostBar.SetSize(kBoostBarWidth, kShownBoostBarHeight);
  mBoostBar.SetOrigin(AnchorLocation::BottomCenter, Vector2(0, 0));
  mBoostBar.SetPosition(Moonquill::Graphics::ScreenCenter().x, Moonquill::Graphics::ScreenHeight() - kBoostBarLift);
  mBoostBar.SetTotalHealth(kBoostBarTotal);
  // Clamped (NaN too) before the conversion, which is undefined outside
  // the range.
  const float fraction = boostPercentage > 0.0f ? std::min(boostPercentage, 1.0f) : 0.0f;
  // For example, 0.5 becomes 15000 of 30000; the full 30000 still fits a 16-bit value.
  mBoostBar.SetCurrentHealth(static_cast<std::uint16_t>(fraction * kBoostBarTotal));
  mBoostBar.SetVisible(true);
}
