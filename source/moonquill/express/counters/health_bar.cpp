/*
 * Holds the total and current health and the bar's size and colours, and rebuilds the fill and
 * background boxes from them in Rebuild, which OnUpdate runs only when a setter has set
 * mNeedsRebuild; OnRender just draws the stored boxes. The free clamp and check functions here are
 * shared with the other health displays.
 */
#include "moonquill/express/counters/health_bar.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

namespace MoonquillExpress::Counters {

using Moonquill::Graphics::BoxShape;
using Moonquill::Graphics::Color;
using Moonquill::Graphics::PixelSpace;
using Moonquill::Math::Vector2;

void ClampCurrentHealth(std::uint16_t& health, std::uint16_t currentHealth, std::uint16_t totalHealth)
{
  health = currentHealth;
  if (currentHealth > totalHealth) {
    // The condition has been tested above, so LogIf is given true.
    Moonquill::Core::LogIf(true, "mqExternalWarning: currentHealth must be less than or equal to Total Health.\n");
    health = totalHealth;
  }
}

void CheckTotalHealth(std::uint16_t totalHealth)
{
  mq_error_if(0 == totalHealth, "mqExternalError: total must be greater than 0.");
}

// The initial boxes match 100 of 100 at 128 x 10, but the fill sits at (0, 0) until the first
// update rebuilds it inside the border.
HealthBar::HealthBar(const Color& barColor, const Color& backgroundColor) :
  mTotalHealth(100),
  mCurrentHealth(100),
  mWidth(128),
  mHeight(10),
  mBorder(1),
  mBarColor(barColor),
  mBackgroundColor(backgroundColor),
  mBar(126.0f, 8.0f, barColor, Vector2(0.0f, 0.0f)),
  mBackground(128.0f, 10.0f, backgroundColor, Vector2(0.0f, 0.0f)),
  mNeedsRebuild(true)
{
}

HealthBar::~HealthBar() = default;

void HealthBar::SetTotalHealth(std::uint16_t totalHealth)
{
  CheckTotalHealth(totalHealth);
  mTotalHealth = totalHealth;
  if (mCurrentHealth > mTotalHealth) {
    mCurrentHealth = mTotalHealth;
  }
  mNeedsRebuild = true;
}

void HealthBar::SetCurrentHealth(std::uint16_t currentHealth)
{
  ClampCurrentHealth(mCurrentHealth, currentHealth, mTotalHealth);
  mNeedsRebuild = true;
}

void HealthBar::SetSize(const PixelSpace& width, const PixelSpace& height)
{
  mWidth = width;
  mHeight = height;
  mNeedsRebuild = true;
}

void HealthBar::SetFillColor(const Color& barColor)
{
  mBarColor = barColor;
  mNeedsRebuild = true;
}

void HealthBar::OnUpdate(float /*deltaTime*/)
{
  if (mNeedsRebuild) {
    Rebuild();
  }
}

void HealthBar::Rebuild()
{
  // For 40 of 100 on a 128 x 10 bar the inner area is 126 x 8 and the fill 50.4 wide at (1, 1).
  const float fraction =
      (0 == mTotalHealth) ? 0.0f : static_cast<float>(mCurrentHealth) / static_cast<float>(mTotalHealth);
  // A bar smaller than its border has no inside.
  const float innerWidth = (mWidth > 2 * mBorder) ? static_cast<float>(mWidth - 2 * mBorder) : 0.0f;
  const float innerHeight = (mHeight > 2 * mBorder) ? static_cast<float>(mHeight - 2 * mBorder) : 0.0f;
  mBar = BoxShape(innerWidth * fraction, innerHeight, mBarColor, Vector2(mBorder, mBorder));
  mBackground = BoxShape(mWidth, mHeight, mBackgroundColor, Vector2(0.0f, 0.0f));
  mNeedsRebuild = false;
}

void HealthBar::OnRender()
{
  mBackground.Render();
  mBar.Render();
}

}  // namespace MoonquillExpress::Counters
