#ifndef DUNEHOWLER_SPEED_AND_BOOST_DISPLAY_H
#define DUNEHOWLER_SPEED_AND_BOOST_DISPLAY_H

// The gameplay scene's overlay of the car: its speed as text in the
// bottom-left corner and, while the car has boost, a wide boost bar at the
// bottom centre. The scene holds one display, adds its two graphics to its
// 2D list and hands it the car's read-outs once per frame; the framework's
// 2D pass draws them. Main thread only.

#include "moonquill/express/counters/health_bar.h"
#include "moonquill/graphics/graphic_list.h"
#include "moonquill/graphics/text.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>

// The speed text: the framework's text at point size 25 in the built-in
// font, a class of its own so that the scene's overlay can tell it apart.
class SpeedText : public Moonquill::Graphics::Text
{
public:
  explicit SpeedText(const std::string& text);
};

// What the display shows of the car, read once per frame.
struct CarReadOut
{
  Moonquill::Math::Vector3 velocity;  // metres per second, world axes
  std::uint16_t boost = 0;            // boost stored, in milliseconds
  float boostPercentage = 0.0f;       // boost / the most the car can store, 0 to 1
};

class SpeedAndBoostDisplay
{
public:
  // The boost bar in sky blue (0xFF2E9FFF) on black, 800 x 40 pixels, and
  // the speed text, empty.
  SpeedAndBoostDisplay();

  // Adds the boost bar, then the speed text, by reference.
  void AddTo(Moonquill::Graphics::GraphicList& list);

  // One frame: the speed along the ground as "60 mph" (milesPerHour) or
  // "97 km/h", no decimals, its bottom-left corner 25 pixels in from the
  // screen's bottom-left corner; with boost, the bar 800 x 50, its
  // bottom centre 50 pixels above the screen's bottom centre, filled by the
  // boost percentage (clamped to 0..1); without boost the bar is hidden.
  // Without a car (null) both are hidden.
  void Update(const CarReadOut* car, bool milesPerHour);

  const SpeedText& GetSpeedText() const { return mSpeedText; }
  const MoonquillExpress::Counters::HealthBar& GetBoostBar() const { return mBoostBar; }

private:
  void ShowSpeed(float speedMPH, bool milesPerHour);
  void ShowBoost(std::uint16_t boost, float boostPercentage);

  MoonquillExpress::Counters::HealthBar mBoostBar;
  SpeedText mSpeedText;
};

#endif
