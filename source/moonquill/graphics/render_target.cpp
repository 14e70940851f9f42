/*
 * Keeps each RenderTarget's state in a heap record listed in a process-wide registry, so that
 * UnloadAllRenderTargets and ReloadAllRenderTargets can walk every live target when the context
 * goes and comes back. The constructor checks the size, registers the record, then makes a blank
 * texture, a framebuffer and a depth renderbuffer. Drawing must run BindRenderTarget, then
 * UnbindRenderTarget. UnbindRenderTarget reads the framebuffer back into a CPU RGBA copy, returns
 * to the screen, then uploads that copy into the texture. Reloading makes the GL objects again and
 * re-uploads any kept copy.
 */
#include "moonquill/graphics/render_target.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/gl_call.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/screen.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace mqImplementation {

struct RenderTargetData
{
  // Null until the first UnbindRenderTarget, and again once keeping is turned off; each unbind
  // replaces it with a fresh buffer.
  std::unique_ptr<std::uint8_t[]> mPixelData;  // width x height x 4, RGBA
  Moonquill::Graphics::PixelSpace mTargetWidth;
  Moonquill::Graphics::PixelSpace mTargetHeight;
  // Zero means no GL object; DestroyGLObjects deletes only non-zero names, and UnbindRenderTarget
  // treats a zero framebuffer as a refused target.
  GLuint mDepthRenderBufferObject = 0;
  GLuint mFrameBufferObject = 0;
  Moonquill::Graphics::TextureHandle mRenderTexture = Moonquill::Graphics::InvalidTextureHandle();
  bool mTextureReady = false;
  bool mKeepPixelData = true;
  // Set once by the constructor and never changed, so a reload does not retry a refused size.
  bool mSizeAccepted = false;  // false: the target never gets GL objects
};

}  // namespace mqImplementation

namespace {

using Moonquill::Graphics::InvalidTextureHandle;
using Moonquill::Graphics::theTextureManager;
using mqImplementation::RenderTargetData;

// Name 0 is the window's own framebuffer in OpenGL.
constexpr GLuint kDefaultFrameBuffer = 0;

// Every live target's record, in creation order. Built on first use.
std::vector<RenderTargetData*>& Registry()
{
  // Holds raw pointers owned by the RenderTarget objects; each destructor removes its entry before
  // deleting the record.
  static std::vector<RenderTargetData*> registry;
  return registry;
}

std::size_t PixelDataSize(const RenderTargetData& data)
{
  // The cast comes before the multiplication, so the product is computed in std::size_t; a 1024 x
  // 768 target needs 1024 * 768 * 4 = 3,145,728 bytes.
  return static_cast<std::size_t>(data.mTargetWidth) * data.mTargetHeight * 4;
}

bool CheckSize(const RenderTargetData& data)
{
  GLint largestSide = 0;
  glCall(glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestSide));
  // Strictly less: with a limit of 4096, a side of exactly 4096 is refused. Each side is reported
  // on its own before the combined result is returned.
  const bool widthFits = data.mTargetWidth < largestSide;
  const bool heightFits = data.mTargetHeight < largestSide;
  mq_error_if(!widthFits, "mqExternalError: Expected width to be less than max render buffer size.");
  mq_error_if(!heightFits, "mqExternalError: Expected height to be less than max render buffer size.");
  return widthFits && heightFits;
}

void CreateGLObjects(RenderTargetData& data)
{
  // The legacy check comes before the size check, so a legacy target is reported even when its
  // size was accepted; its handle stays invalid.
  if (mqImplementation::Renderer::IsLegacyOpenGL()) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
                                         "mqInternalError: RenderTarget not supported or implemented in Legacy OpenGL.");
    return;
  }
  if (!data.mSizeAccepted) {
    return;
  }
  // GLEW leaves the framebuffer entry points out when it was set up on an
  // ES context alone.
  if (glGenFramebuffers == nullptr) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__,
        "mqInternalError: RenderTarget not supported, the OpenGL framebuffer functions were not loaded.");
    return;
  }
  data.mRenderTexture = theTextureManager.CreateBlankTexture(data.mTargetWidth, data.mTargetHeight);
  // A fresh texture holds no finished picture, both at construction and on reload.
  data.mTextureReady = false;
  Moonquill::Core::Log("Created RenderTarget texture: %d\n", static_cast<int>(data.mRenderTexture));
  if (data.mRenderTexture == InvalidTextureHandle()) {
    return;  // a zero size, reported by the texture manager
  }

  glCall(glGenFramebuffers(1, &data.mFrameBufferObject));
  // The framebuffer stays bound while the attachments below are made, because the attach calls act
  // on the bound framebuffer.
  glCall(glBindFramebuffer(GL_FRAMEBUFFER, data.mFrameBufferObject));
  glCall(glGenRenderbuffers(1, &data.mDepthRenderBufferObject));
  glCall(glBindRenderbuffer(GL_RENDERBUFFER, data.mDepthRenderBufferObject));
  // OpenGL ES 2.0 takes only a sized depth format.
  const GLenum depthFormat = mqImplementation::Renderer::IsESContext() ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT;
  // The depth storage has the same size as the colour texture.
  glCall(glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, data.mTargetWidth, data.mTargetHeight));
  glCall(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, data.mDepthRenderBufferObject));
  glCall(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                mqImplementation::TextureHandleToID(data.mRenderTexture), 0));
  GLenum status = 0;
  glCall(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
  // An incomplete framebuffer is reported but kept, so BindRenderTarget still binds it.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "mqError: RenderTarget FrameBuffer was not used, won't work.");
  }
  // Creation leaves the default framebuffer bound, so later drawing is not redirected into the new
  // target.
  glCall(glBindFramebuffer(GL_FRAMEBUFFER, kDefaultFrameBuffer));
}

void DestroyGLObjects(RenderTargetData& data)
{
  // Without a live context nothing is deleted and the names stay as they are; only the ready flag
  // is cleared.
  if (mqiRendererInitialized) {
    if (data.mRenderTexture != InvalidTextureHandle()) {
      theTextureManager.DestroyTexture(data.mRenderTexture);
    }
    // The names are reset after deletion, so a destructor that runs after UnloadAllRenderTargets
    // deletes nothing a second time.
    data.mRenderTexture = InvalidTextureHandle();
    if (data.mDepthRenderBufferObject != 0) {
      glCall(glDeleteRenderbuffers(1, &data.mDepthRenderBufferObject));
    }
    data.mDepthRenderBufferObject = 0;
    if (data.mFrameBufferObject != 0) {
      glCall(glDeleteFramebuffers(1, &data.mFrameBufferObject));
    }
    data.mFrameBufferObject = 0;
  }
  data.mTextureReady = false;
}

// Puts the CPU copy into the texture and builds its mipmaps.
void UploadPicture(RenderTargetData& data)
{
  // Each missing piece is reported on its own; the return below then skips the upload.
  mq_error_if(data.mRenderTexture == InvalidTextureHandle(),
              "mqInternalError: Expected to have a valid render texture.");
  mq_error_if(data.mPixelData == nullptr, "mqInternalError: Expected to have a valid pixel data for render texture.");
  if (data.mRenderTexture == InvalidTextureHandle() || data.mPixelData == nullptr) {
    return;
  }
  mqImplementation::UpdateTexturePixels(data.mRenderTexture, data.mPixelData.get());
  // Set only after an upload, so a target whose upload was skipped stays not ready.
  data.mTextureReady = true;
}

void ReturnToScreen()
{
  glCall(glBindFramebuffer(GL_FRAMEBUFFER, kDefaultFrameBuffer));
  // Restores the full-screen viewport in place of the target-sized one that BindRenderTarget set.
  glCall(glViewport(0, 0, Moonquill::Graphics::ScreenWidth(), Moonquill::Graphics::ScreenHeight()));
}

}  // namespace

namespace Moonquill::Graphics {

// The size is checked before the record is registered and the GL objects are made, so
// CreateGLObjects sees mSizeAccepted. A refused target is still registered, and reload skips it
// through that flag.
RenderTarget::RenderTarget(const PixelSpace& width, const PixelSpace& height) : mData(new RenderTargetData())
{
  mData->mTargetWidth = width;
  mData->mTargetHeight = height;
  mData->mSizeAccepted = CheckSize(*mData);
  Registry().push_back(mData);
  CreateGLObjects(*mData);
}

RenderTarget::~RenderTarget()
{
  DestroyGLObjects(*mData);
  std::vector<RenderTargetData*>& registry = Registry();
  // Erase-remove drops every entry holding this record's pointer.
  registry.erase(std::remove(registry.begin(), registry.end(), mData), registry.end());
  delete mData;
}

void RenderTarget::BindRenderTarget()
{
  // This is not checked: a target without GL objects binds name 0, the screen, with a viewport of
  // the target's size.
  glCall(glBindFramebuffer(GL_FRAMEBUFFER, mData->mFrameBufferObject));
  glCall(glViewport(0, 0, mData->mTargetWidth, mData->mTargetHeight));
}

void RenderTarget::UnbindRenderTarget()
{
  // A target whose creation was refused has nothing to read back.
  if (mData->mFrameBufferObject == 0) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqInternalError: Expected to have a valid render texture.");
    ReturnToScreen();
    return;
  }
  // A new buffer for each unbind; reset frees the previous copy.
  mData->mPixelData.reset(new std::uint8_t[PixelDataSize(*mData)]);
  // Each RGBA pixel is 4 bytes, so with an alignment of 4 the rows pack with no padding and the
  // buffer size above matches exactly.
  glCall(glPixelStorei(GL_PACK_ALIGNMENT, 4));
  // The read must happen while the target's framebuffer is still bound, before ReturnToScreen.
  glCall(glReadPixels(0, 0, mData->mTargetWidth, mData->mTargetHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                      mData->mPixelData.get()));
  ReturnToScreen();
  UploadPicture(*mData);
  if (!mData->mKeepPixelData) {
    mData->mPixelData.reset();
  }
}

PixelSpace RenderTarget::GetWidth() const
{
  return mData->mTargetWidth;
}

PixelSpace RenderTarget::GetHeight() const
{
  return mData->mTargetHeight;
}

float RenderTarget::GetAspectRatio() const
{
  // Float division: a zero height gives an infinite or NaN ratio rather than a trap.
  return static_cast<float>(mData->mTargetWidth) / static_cast<float>(mData->mTargetHeight);
}

TextureHandle RenderTarget::GetTextureHandle() const
{
  return mData->mRenderTexture;
}

bool RenderTarget::IsTextureReady() const
{
  return mData->mTextureReady;
}

void RenderTarget::SetKeepPixelData(bool keep)
{
  mData->mKeepPixelData = keep;
  // Turning keeping back on does not restore the copy; the next UnbindRenderTarget makes a new
  // one.
  if (!keep) {
    mData->mPixelData.reset();
  }
}

void UnloadAllRenderTargets()
{
  // Records and CPU copies stay; DestroyGLObjects deletes only while mqiRendererInitialized is
  // set, so this has effect only when called before CleanupBasicRenderer.
  for (RenderTargetData* data : Registry()) {
    Core::Log("Destroying RenderTarget texture: %d\n", static_cast<int>(data->mRenderTexture));
    DestroyGLObjects(*data);
  }
}

void ReloadAllRenderTargets()
{
  for (RenderTargetData* data : Registry()) {
    CreateGLObjects(*data);
    // A target without a kept copy gets a fresh blank texture and stays not ready.
    if (data->mKeepPixelData && data->mPixelData != nullptr) {
      UploadPicture(*data);
    }
  }
}

}  // namespace Moonquill::Graphics
