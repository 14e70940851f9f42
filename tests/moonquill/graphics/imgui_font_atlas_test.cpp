// A game measures its texts with the framework's font and builds Dear ImGui's
// font atlas in the same program. Both go through the framework's stb unit:
// the font reader and the rectangle packer found there must agree on their
// layout, or the atlas build divides by zero inside the packer.

#include "moonquill/graphics/font_manager.h"
#include "moonquill/graphics/implementation/font.h"

#include <imgui.h>

#include <gtest/gtest.h>

namespace {

TEST(ImGuiFontAtlas, BuildsBesideTheFrameworksFont)
{
  mqImplementation::Font* font = Moonquill::Graphics::GetFontManager()->GetFont(Moonquill::Graphics::kDefaultFontFile);
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->GetTextWidth("Score: 10"), 0);

  ImGuiContext* context = ImGui::CreateContext();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ASSERT_NE(pixels, nullptr);
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  // The packer placed the glyphs and they were drawn.
  int covered = 0;
  for (int i = 0; i < width * height; ++i) {
    covered += pixels[i * 4 + 3] != 0 ? 1 : 0;
  }
  EXPECT_GT(covered, 1000);
  ImGui::DestroyContext(context);
}

}  // namespace
