/*
 * Rasterises text in the framework's default font into a Coverage of values from 0 to 1, measures
 * the width of text, and grows a coverage with a round, soft-edged brush. BuiltInFont fetches the
 * font and sets its pixel height on every call, so LetterText and TextWidth each use the height
 * they are given. Grow keeps, for each pixel, the largest weighted value of the shape shifted by
 * every offset within the radius.
 */
#include "datagen/lettering.h"

#include "datagen/output_file.h"

#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/implementation/font.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Datagen {

namespace {

mqImplementation::Font& BuiltInFont(float pixelHeight)
{
  using namespace Moonquill::Graphics;
  mqImplementation::Font* font = GetFontManager()->GetFont(kDefaultFontFile);
  if (font == nullptr) {
    throw DatagenError("the built-in font could not be read");
  }
  font->SetPixelHeight(pixelHeight);
  return *font;
}

}  // namespace

Coverage LetterText(const std::string& text, float pixelHeight)
{
  mqImplementation::TextData data;
  const std::unique_ptr<std::uint8_t[]> image = BuiltInFont(pixelHeight).RasterizeText(text, data);
  if (!image) {
    throw DatagenError("could not letter \"" + text + "\"");
  }
  Coverage coverage{data.mPixelWidth, data.mPixelHeight, {}};
  coverage.values.reserve(std::size_t(coverage.width) * coverage.height);
  for (int y = 0; y < coverage.height; ++y) {
    for (int x = 0; x < coverage.width; ++x) {
      // Rows of the image are mImageWidth bytes apart, which can be more than the text's width;
      // only mPixelWidth bytes per row are copied, scaled from 0..255 to 0..1.
      coverage.values.push_back(image[std::size_t(y) * data.mImageWidth + x] / 255.0f);
    }
  }
  return coverage;
}

int TextWidth(const std::string& text, float pixelHeight)
{
  return BuiltInFont(pixelHeight).GetTextWidth(text);
}

Coverage Grow(const Coverage& shape, int radius)
{
  Coverage grown{shape.width + 2 * radius, shape.height + 2 * radius, {}};
  grown.values.resize(std::size_t(grown.width) * grown.height, 0.0f);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // Offsets on the rim count in part, so the grown edge stays smooth.
      const float weight = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
      if (weight <= 0.0f) {
        continue;
      }
      for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
          // Because |dx| and |dy| are at most radius, every shifted pixel lands inside the grown
          // mask. A radius of 0 simply copies the shape.
          float& value = grown.values[std::size_t(y + radius + dy) * grown.width + (x + radius + dx)];
          value = std::max(value, shape.values[std::size_t(y) * shape.width + x] * weight);
        }
      }
    }
  }
  return grown;
}

}  // namespace Datagen
