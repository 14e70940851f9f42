#ifndef TOOLS_DATAGEN_LETTERING_H
#define TOOLS_DATAGEN_LETTERING_H

// Lettering for the logos: a line of text in the framework's built-in
// font, the DejaVu Sans subset committed under assets/, rasterised by
// stb_truetype, and the outline grown around it.

#include "datagen/raster.h"

#include <string>

namespace Datagen {

// The coverage of text (printable ASCII) at pixelHeight pixels to the em,
// as wide as the text and as high as the font's line.
Coverage LetterText(const std::string& text, float pixelHeight);

// The width in pixels of text at pixelHeight.
int TextWidth(const std::string& text, float pixelHeight);

// shape grown by radius pixels all round (with a soft edge), on a mask
// radius pixels larger on every side: what shape's pixel (x, y) covered
// lies at (x + radius, y + radius) here.
Coverage Grow(const Coverage& shape, int radius);

}  // namespace Datagen

#endif
