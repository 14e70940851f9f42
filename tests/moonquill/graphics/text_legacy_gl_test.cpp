// Texts on the legacy fixed-function context, where the texture holds
// coverage as intensity and texture modulation premultiplies the colour.

#include "text_fixture.h"

namespace {

using TextLegacyTest = TestSupport::TextFixture<TestSupport::LegacyContextFixture>;

TEST_F(TextLegacyTest, ShowsTheCpuRasterisationPixelForPixel)
{
  ExpectTextToShowItsRasterisation();
}

}  // namespace
