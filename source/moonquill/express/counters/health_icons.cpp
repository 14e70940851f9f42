/*
 * Draws the row afresh each frame from the stored health values and two template sprites; nothing
 * is cached, so OnUpdate has no work.
 */
#include "moonquill/express/counters/health_icons.h"

#include "moonquill/express/counters/health_bar.h"

namespace MoonquillExpress::Counters {

using Moonquill::Graphics::Sprite;

HealthIcons::HealthIcons(const Sprite& fillingSprite, const Sprite& backingSprite) :
  mTotalHealth(3),
  mCurrentHealth(3),
  mSpacing(8),
  mFillingSprite(fillingSprite),
  mBackingSprite(backingSprite)
{
}

HealthIcons::~HealthIcons() = default;

void HealthIcons::SetTotalHealth(std::uint16_t totalHealth)
{
  CheckTotalHealth(totalHealth);
  mTotalHealth = totalHealth;
  if (mCurrentHealth > mTotalHealth) {
    mCurrentHealth = mTotalHealth;
  }
}

void HealthIcons::SetCurrentHealth(std::uint16_t currentHealth)
{
  ClampCurrentHealth(mCurrentHealth, currentHealth, mTotalHealth);
}

void HealthIcons::SetIcons(const Sprite& fillingSprite, const Sprite& backingSprite)
{
  mFillingSprite = fillingSprite;
  mBackingSprite = backingSprite;
}

void HealthIcons::OnUpdate(float /*deltaTime*/)
{
}

void HealthIcons::OnRender()
{
  // Moving local copies leaves the stored sprites' positions untouched.
  Sprite filling = mFillingSprite;
  Sprite backing = mBackingSprite;
  // A 16-pixel backing at x scale 2 with spacing 8 gives a step of 40, putting slot 2 at x = 80.
  const float step = static_cast<float>(backing.GetPixelWidth()) * backing.GetScale().x + static_cast<float>(mSpacing);
  for (std::uint16_t slot = 0; slot < mTotalHealth; ++slot) {
    backing.SetPosition(slot * step, 0.0f);
    backing.Render();
    // Current health never exceeds total after the setters clamp it, so every fill lands on a
    // backing.
    if (slot < mCurrentHealth) {
      filling.SetPosition(backing.GetPosition());
      filling.Render();
    }
  }
}

}  // namespace MoonquillExpress::Counters
