#ifndef MOONQUILL_GRAPHICS_SPRITE_H
#define MOONQUILL_GRAPHICS_SPRITE_H

// A graphic that draws one sprite frame as a textured quad in its local
// space, from (0, 0) to the frame's pixel size, tinted by the graphic's
// colour, optionally mirrored. A sprite never releases its texture.

#include "moonquill/graphics/graphic.h"
#include "moonquill/graphics/sprite_frame.h"

#include <string>

namespace Moonquill::Graphics {

class Sprite : public Graphic
{
public:
  // The frame SpriteFrame::CreateWith gives for the same values.
  Sprite(const TextureHandle& texture, const PixelSpace& frameX, const PixelSpace& frameY, const PixelSpace& frameWidth,
         const PixelSpace& frameHeight);

  // The texture comes from theTextureManager (cached by file name); all four
  // frame values 0 draw the whole image. A file that cannot be loaded is
  // reported once and leaves the 64 x 64 placeholder frame without a
  // texture.
  Sprite(const std::string& textureFile, const PixelSpace& frameX, const PixelSpace& frameY,
         const PixelSpace& frameWidth, const PixelSpace& frameHeight);

  // The frame theSpriteManager holds for that sprite of that sheet; a
  // missing sheet or sprite is reported and leaves the placeholder frame.
  Sprite(const std::string& spriteSheetName, const std::string& spriteName);

  explicit Sprite(const SpriteFrame& frame);
  Sprite(const Sprite& other) = default;
  Sprite& operator=(const Sprite& other) = default;
  ~Sprite() override;

  const SpriteFrame& GetSpriteFrame() const { return mFrame; }

  // Replaces the frame, which must lie on the same texture (another texture
  // is reported and changes nothing). The flips stay.
  void SetSpriteFrame(const SpriteFrame& frame);

  void SetFlippedHorizontally(bool flipped) { mFlippedHorizontally = flipped; }
  void SetFlippedVertically(bool flipped) { mFlippedVertically = flipped; }
  bool IsFlippedHorizontally() const { return mFlippedHorizontally; }
  bool IsFlippedVertically() const { return mFlippedVertically; }

  // The frame's pixel size.
  PixelSpace GetPixelWidth() const override;
  PixelSpace GetPixelHeight() const override;

  // Binds the frame's texture and draws one quad; a flip swaps the quad's
  // texture coordinates, so the image mirrors within the same rectangle.
  void OnRender() override;

private:
  SpriteFrame mFrame;
  bool mFlippedHorizontally;
  bool mFlippedVertically;
};

}  // namespace Moonquill::Graphics

#endif
