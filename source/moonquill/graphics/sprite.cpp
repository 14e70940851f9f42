/*
 * Builds sprites from a texture rectangle, a texture file or a named sheet sprite. Each of these
 * ends in one SpriteFrame, which the frame constructor stores with both flips off. Rendering binds
 * that frame's texture through theTextureManager and sends the renderer one quad, tinted by the
 * graphic's colour. The quad uses the frame's texture coordinates, swapped for each flip.
 */
#include "moonquill/graphics/sprite.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/sprite_manager.h"

#include <utility>

namespace {

using Moonquill::Graphics::PixelSpace;
using Moonquill::Graphics::SpriteFrame;
using Moonquill::Graphics::TextureHandle;

// A file that could not be loaded has been reported already; its sprite
// takes the placeholder frame without a second report.
SpriteFrame FrameFromFile(const std::string& textureFile, const PixelSpace& frameX, const PixelSpace& frameY,
                          const PixelSpace& frameWidth, const PixelSpace& frameHeight)
{
  const TextureHandle texture = Moonquill::Graphics::theTextureManager.CreateTextureFromFile(textureFile);
  // Passing the invalid handle on to the five-value CreateWith would add its own invalid-handle
  // report on top of the loader's report.
  if (texture == Moonquill::Graphics::InvalidTextureHandle()) {
    return SpriteFrame::CreateWith(texture);
  }
  return SpriteFrame::CreateWith(texture, frameX, frameY, frameWidth, frameHeight);
}

}  // namespace

namespace Moonquill::Graphics {

Sprite::Sprite(const TextureHandle& texture, const PixelSpace& frameX, const PixelSpace& frameY,
               const PixelSpace& frameWidth, const PixelSpace& frameHeight) :
  Sprite(SpriteFrame::CreateWith(texture, frameX, frameY, frameWidth, frameHeight))
{
}

Sprite::Sprite(const std::string& textureFile, const PixelSpace& frameX, const PixelSpace& frameY,
               const PixelSpace& frameWidth, const PixelSpace& frameHeight) :
  Sprite(FrameFromFile(textureFile, frameX, frameY, frameWidth, frameHeight))
{
}

Sprite::Sprite(const std::string& spriteSheetName, const std::string& spriteName) :
  Sprite(theSpriteManager.GetSpriteFrame(spriteSheetName, spriteName))
{
}

Sprite::Sprite(const SpriteFrame& frame) : mFrame(frame), mFlippedHorizontally(false), mFlippedVertically(false) {}

Sprite::~Sprite() = default;

void Sprite::SetSpriteFrame(const SpriteFrame& frame)
{
  // Only the handles are compared. A frame on the same texture with another rectangle is accepted.
  // A placeholder frame, which carries the invalid handle, is accepted only while the current
  // frame is also a placeholder.
  if (frame.texture != mFrame.texture) {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqError: Expected the new sprite frame to have the same texture handle.");
    return;
  }
  mFrame = frame;
}

PixelSpace Sprite::GetPixelWidth() const
{
  return mFrame.GetPixelWidth();
}

PixelSpace Sprite::GetPixelHeight() const
{
  return mFrame.GetPixelHeight();
}

void Sprite::OnRender()
{
  theTextureManager.BindTexture(mFrame.texture);
  const Math::Vector2 topLeft(0.0f, 0.0f);
  // The quad spans the frame's pixel size in local space: a 32 x 48 frame gives the corners (0, 0)
  // and (32, 48).
  const Math::Vector2 bottomRight(static_cast<float>(mFrame.GetPixelWidth()),
                                  static_cast<float>(mFrame.GetPixelHeight()));
  Math::Vector2 uvTopLeft(mFrame.GetUVLeft(), mFrame.GetUVTop());
  Math::Vector2 uvBottomRight(mFrame.GetUVRight(), mFrame.GetUVBottom());
  // Swapping only u mirrors left to right. A frame with u 0.25..0.5 is drawn with 0.5 at the left
  // edge and 0.25 at the right edge, inside the same quad.
  if (mFlippedHorizontally) {
    std::swap(uvTopLeft.x, uvBottomRight.x);
  }
  if (mFlippedVertically) {
    std::swap(uvTopLeft.y, uvBottomRight.y);
  }
  mqImplementation::Renderer::RenderQuad(topLeft, bottomRight, GetColor().GetColorABGR(), uvTopLeft.x, uvTopLeft.y,
                                         uvBottomRight.x, uvBottomRight.y);
}

}  // namespace Moonquill::Graphics
