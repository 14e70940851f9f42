#ifndef MOONQUILL_EXPRESS_COUNTERS_HEALTH_ICONS_H
#define MOONQUILL_EXPRESS_COUNTERS_HEALTH_ICONS_H

// A ready-made row of icons that shows a health amount: one backing icon
// per point of total health, left to right, with a filling icon drawn over
// each of the first current-health slots.

#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/pixel_space.h"
#include "moonquill/graphics/sprite.h"

#include <cstdint>

namespace MoonquillExpress::Counters {

class HealthIcons : public Moonquill::Graphics::Graphic
{
public:
  // Three slots, all filled, 8 pixels apart. The sprites are copied.
  HealthIcons(const Moonquill::Graphics::Sprite& fillingSprite, const Moonquill::Graphics::Sprite& backingSprite);
  ~HealthIcons() override;

  // 0 is reported and stored all the same. A current health above the new
  // total is lowered to it.
  void SetTotalHealth(std::uint16_t totalHealth);

  // A value above the total health is logged as a warning and stored as the
  // total.
  void SetCurrentHealth(std::uint16_t currentHealth);

  void SetIcons(const Moonquill::Graphics::Sprite& fillingSprite, const Moonquill::Graphics::Sprite& backingSprite);

  const std::uint16_t& GetTotalHealth() const { return mTotalHealth; }
  const std::uint16_t& GetCurrentHealth() const { return mCurrentHealth; }

  // Nothing to update.
  void OnUpdate(float deltaTime) override;

  // The row: slot i at i x (backing width x its x scale + spacing).
  void OnRender() override;

private:
  std::uint16_t mTotalHealth;
  std::uint16_t mCurrentHealth;
  Moonquill::Graphics::PixelSpace mSpacing;
  Moonquill::Graphics::Sprite mFillingSprite;
  Moonquill::Graphics::Sprite mBackingSprite;
};

}  // namespace MoonquillExpress::Counters

#endif
