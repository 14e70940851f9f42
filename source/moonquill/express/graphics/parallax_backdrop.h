#ifndef MOONQUILL_EXPRESS_GRAPHICS_PARALLAX_BACKDROP_H
#define MOONQUILL_EXPRESS_GRAPHICS_PARALLAX_BACKDROP_H

// A backdrop of layers drawn back to front, each shifted by its own share of
// a scroll position, which is the backdrop's position: the layers do not
// move with it as a whole. Layers may repeat as tiles across the screen
// horizontally, vertically or both. Camera, rotation, origin and scale of
// the backdrop still apply.

#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/sprite.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MoonquillExpress::Graphics {

class ParallaxBackdrop : public Moonquill::Graphics::Graphic
{
public:
  // How layers repeat: each bit is an axis that repeats.
  enum RepeatMode : std::int32_t
  {
    kNoRepeat = 0,
    kRepeatHorizontally = 1,
    kRepeatVertically = 2,
    kRepeatBoth = 3,
  };

  // The most tiles a layer draws in a frame. A layer that would need more
  // to cover the screen is left out of that frame: its tiles are then only
  // a few pixels across (100-pixel tiles at a scale of about 0.11 on a 1920
  // x 1080 screen), as a scale tween towards 0 passes, and drawing them one
  // by one would cost seconds a frame, or never end.
  static constexpr int kMostTilesPerLayer = 16384;

  struct ParallaxLayer
  {
    // Its position is the layer's offset.
    Moonquill::Graphics::Sprite sprite;

    // The share of the scroll position that moves the layer: 0 keeps it
    // fixed, 1 moves it by the whole position.
    float parallaxFactor;
  };

  // An empty backdrop.
  explicit ParallaxBackdrop(const RepeatMode& repeatMode);
  ~ParallaxBackdrop() override;

  // A layer of the whole texture in textureFile, placed at offset, on top
  // of the layers added before. A layer under 100 pixels wide or tall is
  // reported and added all the same.
  void AddLayer(const std::string& textureFile, float parallaxFactor, const Moonquill::Math::Vector2& offset);

  // A copy of sprite at its own position, with the same check.
  void AddLayer(const Moonquill::Graphics::Sprite& sprite, float parallaxFactor);

  // Draws nothing while a scale component is 0: the screen would be
  // infinitely wide in the backdrop's units.
  void OnRender() override;

private:
  void RenderLayer(const ParallaxLayer& layer, float visibleWidth, float visibleHeight) const;

  std::vector<ParallaxLayer> mLayers;
  RepeatMode mRepeatMode;
};

}  // namespace MoonquillExpress::Graphics

#endif
