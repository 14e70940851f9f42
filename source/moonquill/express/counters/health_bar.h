#ifndef MOONQUILL_EXPRESS_COUNTERS_HEALTH_BAR_H
#define MOONQUILL_EXPRESS_COUNTERS_HEALTH_BAR_H

// A ready-made 2D bar that shows a health amount: a fill proportional to
// current over total health, growing from the left inside a one-pixel
// border of the background box. Setters only mark the bar dirty; the boxes
// are rebuilt at the next update, so several changes in a frame cost one
// rebuild.

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/pixel_space.h"
#include "moonquill/graphics/polygon_shape.h"

#include <cstdint>

namespace MoonquillExpress::Counters {

class HealthBar : public Moonquill::Graphics::Graphic
{
public:
  // A full bar of 100 health, 128 x 10 pixels.
  HealthBar(const Moonquill::Graphics::Color& barColor, const Moonquill::Graphics::Color& backgroundColor);
  ~HealthBar() override;

  // 0 is reported and stored all the same (the bar then shows no fill).
  // A current health above the new total is lowered to it, so the fill
  // never grows wider than the bar.
  void SetTotalHealth(std::uint16_t totalHealth);

  // A value above the total health is logged as a warning and stored as the
  // total.
  void SetCurrentHealth(std::uint16_t currentHealth);

  // The outer size in pixels.
  void SetSize(const Moonquill::Graphics::PixelSpace& width, const Moonquill::Graphics::PixelSpace& height);

  void SetFillColor(const Moonquill::Graphics::Color& barColor);

  const std::uint16_t& GetTotalHealth() const { return mTotalHealth; }
  const std::uint16_t& GetCurrentHealth() const { return mCurrentHealth; }

  Moonquill::Graphics::PixelSpace GetPixelWidth() const override { return mWidth; }
  Moonquill::Graphics::PixelSpace GetPixelHeight() const override { return mHeight; }

  // Rebuilds the boxes when a setter changed something.
  void OnUpdate(float deltaTime) override;

  // The background, then the fill over it.
  void OnRender() override;

private:
  void Rebuild();

  std::uint16_t mTotalHealth;
  std::uint16_t mCurrentHealth;
  Moonquill::Graphics::PixelSpace mWidth;
  Moonquill::Graphics::PixelSpace mHeight;
  Moonquill::Graphics::PixelSpace mBorder;
  Moonquill::Graphics::Color mBarColor;
  Moonquill::Graphics::Color mBackgroundColor;
  Moonquill::Graphics::BoxShape mBar;
  Moonquill::Graphics::BoxShape mBackground;
  bool mNeedsRebuild;
};

// Stores currentHealth into health, lowered to totalHealth with the
// warning every health display writes.
void ClampCurrentHealth(std::uint16_t& health, std::uint16_t currentHealth, std::uint16_t totalHealth);

// Reports a total health of 0, which every health display refuses.
void CheckTotalHealth(std::uint16_t totalHealth);

}  // namespace MoonquillExpress::Counters

#endif
