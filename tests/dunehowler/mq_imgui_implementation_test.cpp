// ImGui's font atlas comes as RGBA bytes, the texture manager takes ARGB
// words. With the default font every texel is white, so only this test
// shows red and blue trading places.

#include "mq_imgui_implementation.h"

#include <gtest/gtest.h>

namespace {

TEST(ImGuiAtlasToARGB, MovesRedAndBlueIntoTheirPlacesInTheWord)
{
  const unsigned char rgba[] = {
      0x11, 0x22, 0x33, 0x44,  // red, green, blue, alpha
      0xFF, 0x00, 0x00, 0x80,  // half-transparent red
      0x00, 0x00, 0xFF, 0xFF,  // opaque blue
      0xFF, 0xFF, 0xFF, 0x00,  // transparent white, as between glyphs
  };
  EXPECT_EQ(ImGuiAtlasToARGB(rgba, 2, 2),
            (std::vector<std::uint32_t>{0x44112233u, 0x80FF0000u, 0xFF0000FFu, 0x00FFFFFFu}));
  EXPECT_TRUE(ImGuiAtlasToARGB(rgba, 0, 0).empty());
}

}  // namespace
