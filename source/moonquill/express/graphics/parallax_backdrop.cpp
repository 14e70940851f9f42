#include "moonquill/express/graphics/parallax_backdrop.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <algorithm>
#include <cmath>

namespace MoonquillExpress::Graphics {

using Moonquill::Graphics::Sprite;
using Moonquill::Math::Vector2;

namespace {

// The start of a row of tiles size apart that holds start, moved to lie
// from -size to 0 (both ends kept as they are). The remainder is taken in
// floating point, exactly, so a huge scroll position neither overflows an
// integer nor leaves the row far off screen.
float WrapStart(float start, float size)
{
  if (start > 0.0f) {
    return std::fmod(start, size) - size;
  }
  if (start < -size) {
    return std::fmod(start, size);
  }
  return start;
}

// The places of a layer's tiles along one axis: count of them, size apart,
// from first.
struct Places
{
  float first;
  float size;
  double count;
};

// start alone when the axis does not repeat, otherwise the wrapped start and
// every size after it that lies below end. Counted rather than stepped up
// to end: far enough out, adding size to a float place no longer moves it.
Places PlacesAlong(float start, float size, float end, bool repeats)
{
  if (!repeats) {
    return Places{start, size, 1.0};
  }
  const float first = WrapStart(start, size);
  return Places{first, size, std::max(0.0, std::ceil((static_cast<double>(end) - first) / size))};
}

template <typename Draw>
void ForEachPlace(const Places& places, const Draw& draw)
{
  const int count = static_cast<int>(places.count);
  for (int index = 0; index < count; ++index) {
    draw(places.first + static_cast<float>(index) * places.size);
  }
}

}  // namespace

ParallaxBackdrop::ParallaxBackdrop(const RepeatMode& repeatMode) :
  mRepeatMode(repeatMode)
{
}

ParallaxBackdrop::~ParallaxBackdrop() = default;

void ParallaxBackdrop::AddLayer(const std::string& textureFile, float parallaxFactor, const Vector2& offset)
{
  Sprite sprite(textureFile, 0, 0, 0, 0);
  sprite.SetPosition(offset);
  AddLayer(sprite, parallaxFactor);
}

void ParallaxBackdrop::AddLayer(const Sprite& sprite, float parallaxFactor)
{
  mq_error_if(sprite.GetWidth() < 100.0f || sprite.GetHeight() < 100.0f,
              "mqExternalError: ParallaxBackdrop requires all layer sprites to be at least 100px wide and tall.");
  mLayers.push_back(ParallaxLayer{sprite, parallaxFactor});
}

void ParallaxBackdrop::OnRender()
{
  using namespace mqImplementation::Renderer;
  const Vector2& scale = GetScale();
  if (0.0f == scale.x || 0.0f == scale.y) {
    return;
  }
  const Vector2 inverseScale(1.0f / scale.x, 1.0f / scale.y);
  const float visibleWidth = static_cast<float>(Moonquill::Graphics::ScreenWidth()) * inverseScale.x;
  const float visibleHeight = static_cast<float>(Moonquill::Graphics::ScreenHeight()) * inverseScale.y;

  // Undoes the backdrop's own position inside its transform: it scrolls the
  // layers instead of moving them.
  PushMatrix();
  Translate(-GetPosition().x * inverseScale.x, -GetPosition().y * inverseScale.y, 0.0f);
  for (const ParallaxLayer& layer : mLayers) {
    RenderLayer(layer, visibleWidth, visibleHeight);
  }
  PopMatrix();
}

void ParallaxBackdrop::RenderLayer(const ParallaxLayer& layer, float visibleWidth, float visibleHeight) const
{
  Sprite tile = layer.sprite;
  const Vector2 drawPosition = GetPosition() * layer.parallaxFactor + layer.sprite.GetPosition();
  const float width = tile.GetWidth();
  const float height = tile.GetHeight();
  // A layer of no size cannot be tiled (its rows would never advance).
  const bool tiles = width > 0.0f && height > 0.0f;
  const bool repeatsX = tiles && (mRepeatMode & kRepeatHorizontally) != 0;
  const bool repeatsY = tiles && (mRepeatMode & kRepeatVertically) != 0;
  const Places columns = PlacesAlong(drawPosition.x, width, visibleWidth, repeatsX);
  const Places rows = PlacesAlong(drawPosition.y, height, visibleHeight, repeatsY);
  // Also false when the count is no number.
  if (!(columns.count * rows.count <= kMostTilesPerLayer)) {
    return;
  }
  ForEachPlace(rows, [&](float y) {
    ForEachPlace(columns, [&](float x) {
      tile.SetPosition(x, y);
      tile.Render();
    });
  });
}

}  // namespace MoonquillExpress::Graphics
