#ifndef TESTS_MOONQUILL_GRAPHICS_TEXT_FIXTURE_H
#define TESTS_MOONQUILL_GRAPHICS_TEXT_FIXTURE_H

// The graphics fixture plus the CPU rasterisation that a text's texture is
// made from, to compare drawn pixels against. A text drawn 1:1 in white
// over transparent black shows a texel of coverage c as (c, c, c, c),
// except where the context path drops faint fragments: the 2D shader
// discards alpha below 0.01 (coverage 1 and 2); the legacy alpha test
// passes only alpha above 0.1, which Mesa holds as the byte 26, so coverage
// from 27 up.

#include "graphics_fixture.h"

#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/implementation/font.h"
#include "moonquill/graphics/text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TestSupport {

template<typename ContextFixture>
class TextFixture : public GraphicsFixture<ContextFixture>
{
protected:
  // The pixel a coverage value shows as in white over transparent black.
  Rgba Shown(int coverage) const
  {
    const int faintest = this->Kind() == ContextKind::Legacy ? 27 : 3;
    const auto value = static_cast<std::uint8_t>(coverage < faintest ? 0 : coverage);
    return Rgba{value, value, value, value};
  }

  // The CPU rasterisation of text in the built-in font at point size 25.
  static std::unique_ptr<std::uint8_t[]> Rasterise(const std::string& text, mqImplementation::TextData& data)
  {
    mqImplementation::Font* font =
        Moonquill::Graphics::GetFontManager()->GetFont(Moonquill::Graphics::kDefaultFontFile);
    font->SetPixelHeight(25.0f);
    return font->RasterizeText(text, data);
  }

  // Every pixel of the screen (or bound target) against the rasterisation
  // of text drawn at the top-left corner.
  void ExpectScreenToShow(const std::string& text)
  {
    mqImplementation::TextData data;
    const auto image = Rasterise(text, data);
    ASSERT_NE(image, nullptr);
    int mismatches = 0;
    for (int y = 0; y < ContextFixture::kHeight; ++y) {
      for (int x = 0; x < ContextFixture::kWidth; ++x) {
        const bool inText = x < data.mPixelWidth && y < data.mPixelHeight;
        const Rgba expected = Shown(inText ? image[y * data.mImageWidth + x] : 0);
        const Rgba drawn = this->Pixel(x, y);
        if (drawn != expected && ++mismatches <= 10) {
          ADD_FAILURE() << "pixel " << x << ", " << y << " is " << int(drawn[0]) << ", " << int(drawn[3])
                        << " instead of " << int(expected[0]);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }

  // The text drawn in white at the top-left corner shows its rasterisation.
  void ExpectTextToShowItsRasterisation()
  {
    const std::string shown = "AVe\xE2\x82\xAC";
    Moonquill::Graphics::Text text(shown, 25.0f, Moonquill::Graphics::kDefaultFontFile);
    this->DrawFrame([&] { text.Render(); });
    ExpectScreenToShow(shown);
    EXPECT_TRUE(this->mErrors.Messages().empty()) << this->mErrors.AllMessages();
  }
};

}  // namespace TestSupport

#endif
