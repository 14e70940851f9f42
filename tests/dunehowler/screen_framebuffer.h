#ifndef TESTS_DUNEHOWLER_SCREEN_FRAMEBUFFER_H
#define TESTS_DUNEHOWLER_SCREEN_FRAMEBUFFER_H

// An off-screen framebuffer of a game window's size (1280 x 720 unless
// asked otherwise), bound for drawing and reading with a viewport of its
// size, and the screen size set to match, so that layouts computed from
// the screen size are drawn and read back whole. The test windows are far
// smaller. Make it once a context is current; it unbinds and deletes
// itself and leaves the screen size at the default 1280 x 720.

#include "moonquill/graphics/screen.h"

#include "support/gl_context_fixture.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace TestSupport {

class ScreenFramebuffer
{
public:
  ScreenFramebuffer(int width = 1280, int height = 720) : mWidth(width), mHeight(height)
  {
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glGenRenderbuffers(2, mRenderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mRenderbuffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mRenderbuffers[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, width, height);
    mqImplementation::SetScreenSize(static_cast<Moonquill::Graphics::PixelSpace>(width),
                                    static_cast<Moonquill::Graphics::PixelSpace>(height));
  }

  ~ScreenFramebuffer()
  {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, mRenderbuffers);
    glDeleteFramebuffers(1, &mFramebuffer);
    mqImplementation::SetScreenSize(1280, 720);
  }

  ScreenFramebuffer(const ScreenFramebuffer&) = delete;
  ScreenFramebuffer& operator=(const ScreenFramebuffer&) = delete;

  // The colour at screen pixel (x, y), y counted downward.
  Rgba Pixel(int x, int y) const
  {
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, mHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
  }

  // Every pixel, row by row from the top.
  std::vector<Rgba> AllPixels() const
  {
    std::vector<Rgba> pixels(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int row = 0; row < mHeight / 2; ++row) {
      std::swap_ranges(pixels.begin() + row * mWidth, pixels.begin() + (row + 1) * mWidth,
                       pixels.begin() + (mHeight - 1 - row) * mWidth);
    }
    return pixels;
  }

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

private:
  int mWidth;
  int mHeight;
  GLuint mFramebuffer = 0;
  GLuint mRenderbuffers[2] = {};
};

}  // namespace TestSupport

#endif
