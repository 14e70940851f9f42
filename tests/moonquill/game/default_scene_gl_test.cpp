// The default scene draws the built-in logo at its natural size, centred on
// the screen, and keeps drawing it after the context was made again. The
// 64 x 64 screen shows the middle 64 x 64 pixels of the 256 x 256 logo, so
// each screen pixel must match the logo's pixel 96 to the right and below
// (premultiplied, over the transparent black of the cleared frame).

#include "../graphics/graphics_fixture.h"

#include "moonquill/game/implementation/default_scene.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

namespace mqImplementation {
extern const unsigned char kDefaultLogoPngData[];
extern const std::size_t kDefaultLogoPngDataSize;
}  // namespace mqImplementation

namespace {

using TestSupport::Rgba;

class DefaultSceneDrawing : public TestSupport::GraphicsFixture<TestSupport::GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture::SetUp();
    int width = 0;
    int height = 0;
    int channels = 0;
    mLogo = stbi_load_from_memory(mqImplementation::kDefaultLogoPngData,
        static_cast<int>(mqImplementation::kDefaultLogoPngDataSize), &width, &height, &channels, 4);
    ASSERT_NE(mLogo, nullptr);
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 256);
  }

  void TearDown() override
  {
    stbi_image_free(mLogo);
    GraphicsFixture::TearDown();
  }

  // The logo pixel at (x, y), premultiplied as the texture manager stores it.
  Rgba LogoPixel(int x, int y) const
  {
    const unsigned char* pixel = mLogo + (y * 256 + x) * 4;
    const int alpha = pixel[3];
    return {static_cast<std::uint8_t>(pixel[0] * alpha / 255), static_cast<std::uint8_t>(pixel[1] * alpha / 255),
        static_cast<std::uint8_t>(pixel[2] * alpha / 255), static_cast<std::uint8_t>(alpha)};
  }

  void ExpectLogoOnScreen(const char* when)
  {
    for (int y = 0; y < kHeight; y += 7) {
      for (int x = 0; x < kWidth; x += 7) {
        const Rgba expected = LogoPixel(x + 96, y + 96);
        const Rgba actual = Pixel(x, y);
        for (int channel = 0; channel < 4; ++channel) {
          ASSERT_LE(std::abs(actual[channel] - expected[channel]), 2)
              << when << ": screen pixel (" << x << ", " << y << "), channel " << channel;
        }
      }
    }
  }

  unsigned char* mLogo = nullptr;
};

TEST_F(DefaultSceneDrawing, LogoIsCentredAtItsNaturalSizeAndSurvivesANewContext)
{
  DrawFrame([] { mqImplementation::TheDefaultScene().Render(); });
  ExpectLogoOnScreen("first frame");

  RecreateContext();
  DrawFrame([] { mqImplementation::TheDefaultScene().Render(); });
  ExpectLogoOnScreen("after the context was made again");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
