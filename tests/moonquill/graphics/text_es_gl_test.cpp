// Texts on an OpenGL ES 2.0 context, where the texture holds coverage in
// alpha and takes no border colour.

#include "text_fixture.h"

namespace {

using TextESTest = TestSupport::TextFixture<TestSupport::ESContextFixture>;

TEST_F(TextESTest, ShowsTheCpuRasterisationPixelForPixel)
{
  ExpectTextToShowItsRasterisation();
}

}  // namespace
