#ifndef MOONQUILL_GRAPHICS_RENDER_TARGET_H
#define MOONQUILL_GRAPHICS_RENDER_TARGET_H

// An off-screen framebuffer of a fixed pixel size: a colour texture from
// the texture manager (drawn like any other texture), a depth buffer, and a
// CPU copy of the last finished picture that comes back when the OpenGL
// context is re-created. Not available on the legacy context. Main thread
// only.

#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/pixel_space.h"
#include "moonquill/graphics/texture_manager.h"

namespace mqImplementation {
struct RenderTargetData;
}

namespace Moonquill::Graphics {

class RenderTarget : public Core::Noncopyable
{
public:
  // Both sides must stay below the context's largest renderbuffer side;
  // a size that does not, or a legacy context, is reported and leaves a
  // target without GL objects.
  RenderTarget(const PixelSpace& width, const PixelSpace& height);
  ~RenderTarget();

  // Draws into this target from now on: its framebuffer and a viewport of
  // its size.
  void BindRenderTarget();

  // Finishes drawing: keeps the picture as drawn (the 2D pass has
  // premultiplied it already), puts it into the texture with mipmaps,
  // returns to the default framebuffer and the screen's viewport.
  void UnbindRenderTarget();

  PixelSpace GetWidth() const;
  PixelSpace GetHeight() const;

  // Width / height.
  float GetAspectRatio() const;

  // The texture to draw the target's picture with.
  TextureHandle GetTextureHandle() const;

  // True once a finished picture has been put into the texture; false
  // again when the GL objects are made anew.
  bool IsTextureReady() const;

  // While set (the default) the CPU copy is kept and restored in a new
  // context; clearing it frees the copy at once.
  void SetKeepPixelData(bool keep);

private:
  mqImplementation::RenderTargetData* mData;
};

// The context is going away: releases every target's GL objects, keeping
// sizes and CPU copies.
void UnloadAllRenderTargets();

// A new context exists: makes every target's GL objects again and puts
// each kept picture back. A target that never finished a picture comes
// back white and not ready.
void ReloadAllRenderTargets();

}  // namespace Moonquill::Graphics

#endif
