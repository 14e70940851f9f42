// Fonts mutated from known-good files, with a fixed seed: each goes through
// the font check and, when it passes, through the glyph reader (metrics,
// widths and rasterisation of a text at several sizes). Most mutations set
// one of the fields the reader follows (offsets, counts, lengths, flags) to
// a value that is likely to matter, so they get past the surface; the rest
// overwrite random bytes or cut the file short. A crash, a sanitizer
// report, a hang or a leak fails the test; under the address sanitizer the
// heap is watched too. The sanitizer build runs more mutants of the
// built-in font.

#include "moonquill/graphics/implementation/font.h"
#include "moonquill/graphics/implementation/font_file_check.h"
#include "support/allocation_meter.h"
#include "support/font_file_editor.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using TestSupport::FontField;
using TestSupport::FontFileEditor;

// Mutants of the full font are slow to make and check (760 kB, 6253
// glyphs), so fewer of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kBuiltInInputs = 4000;
#else
constexpr int kBuiltInInputs = 2000;
#endif
constexpr int kFullFontInputs = 100;

// Reading these fixtures and their mutants takes about 2 MiB at most (the
// largest request is the copy of the full font); a mutant that makes the
// glyph reader ask for far more is a fault.
constexpr std::size_t kLargestRequest = std::size_t{16} << 20;
constexpr std::size_t kMostLiveBytes = std::size_t{16} << 20;

// Kerned pairs, accents through composite glyphs, a code beyond 16 bits.
const std::string kText = "Hello, World! AV To \xC3\xA9\xC3\x85\xE2\x82\xAC 0123 \xF0\x9F\x98\x80";
constexpr float kPixelHeights[] = {25.0f, 7.0f, 64.0f};
constexpr int kLargestSide = 1024;

class FontMutator
{
public:
  FontMutator(FontFileEditor original, std::vector<FontField> fields, std::uint32_t seed)
      : mOriginal(std::move(original)), mFields(std::move(fields)), mEngine(seed)
  {
  }

  // The next mutant: one to three mutations of the original.
  std::string Next()
  {
    FontFileEditor font = mOriginal;
    bool cut = false;
    for (std::uint32_t count = 1 + Below(3); count > 0; --count) {
      const std::uint32_t kind = Below(10);
      if (kind < 7) {
        const FontField& field = mFields[Below(static_cast<std::uint32_t>(mFields.size()))];
        font.Set(field, LikelyValue(field.width, font.Get(field)));
      }
      else if (kind < 9) {
        font.Set({Below(static_cast<std::uint32_t>(font.Bytes().size())), 1}, Below(256));
      }
      else {
        cut = true;
      }
    }
    std::string bytes = font.Bytes();
    if (cut) {
      bytes.resize(Below(static_cast<std::uint32_t>(bytes.size())));
    }
    return bytes;
  }

private:
  std::uint32_t Below(std::uint32_t bound)
  {
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(mEngine);
  }

  // Values at the edges of a field's range, near its old value, or anywhere.
  std::uint32_t LikelyValue(int width, std::uint32_t old)
  {
    const std::uint32_t largest = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    const std::uint32_t choices[] = {0,
                                     1,
                                     2,
                                     largest,
                                     largest - 1,
                                     largest >> 1,
                                     (largest >> 1) + 1,
                                     0x40000000u & largest,
                                     old + 1 + Below(16),
                                     old - 1 - Below(16),
                                     old * 2,
                                     old >> 1,
                                     static_cast<std::uint32_t>(mEngine())};
    return choices[Below(sizeof(choices) / sizeof(choices[0]))] & largest;
  }

  const FontFileEditor mOriginal;
  const std::vector<FontField> mFields;
  std::mt19937 mEngine;
};

struct FuzzCount
{
  int accepted = 0;
  int drawn = 0;
};

// Checks bytes and, when they pass, reads the font as a text would.
void Exercise(const std::string& bytes, FuzzCount& count)
{
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!mqImplementation::FindFontFileFault(data, bytes.size()).empty()) {
    return;
  }
  ++count.accepted;
  const auto font = mqImplementation::CreateFontFromMemory(data, bytes.size());
  ASSERT_NE(font, nullptr) << "the glyph reader refused a font that passed the check";
  for (const float pixelHeight : kPixelHeights) {
    font->SetPixelHeight(pixelHeight);
    font->GetTextHeight();
    font->GetTextWidth(kText);
    mqImplementation::TextData textData;
    count.drawn += font->RasterizeText(kText, textData, kLargestSide) != nullptr ? 1 : 0;
  }
}

// Runs inputs mutants of original through Exercise, watching the heap.
FuzzCount Fuzz(const FontFileEditor& original, const std::vector<FontField>& fields, int inputs)
{
  TestSupport::RecordingErrorHandler reports;  // absurd metrics are reported; they are no fault here
  FontMutator mutator(original, fields, 20240601);
  FuzzCount count;
  TestSupport::AllocationMeter watch;
  for (int input = 0; input < inputs && !testing::Test::HasFatalFailure(); ++input) {
    Exercise(mutator.Next(), count);
  }
  EXPECT_LE(watch.LargestRequest(), kLargestRequest);
  EXPECT_LE(watch.PeakBytes(), kMostLiveBytes);
  return count;
}

TEST(FontFuzz, MutatedBuiltInFontsAreRefusedOrReadSafely)
{
  const FontFileEditor original = FontFileEditor::BuiltIn();
  const FuzzCount count = Fuzz(original, original.StructureFields(), kBuiltInInputs);
  // Enough mutants get through the check to reach the glyph reader.
  EXPECT_GT(count.accepted, kBuiltInInputs / 5);
  EXPECT_EQ(count.drawn, count.accepted * 3);
}

TEST(FontFuzz, MutatedCharacterMapsAndPairAdjustmentsOfAPackagedFontAreRefusedOrReadSafely)
{
  // The full DejaVu Sans: a format 12 character map and kerning in 'GPOS',
  // which the built-in font does not have.
  const FontFileEditor original(TestSupport::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  std::vector<FontField> fields;
  for (const FontField& field : original.StructureFields()) {
    if (original.InTable(field.offset, "cmap") || original.InTable(field.offset, "GPOS")) {
      fields.push_back(field);
    }
  }
  const FuzzCount count = Fuzz(original, fields, kFullFontInputs);
  EXPECT_GT(count.accepted, kFullFontInputs / 5);
}

}  // namespace
