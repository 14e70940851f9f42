// The texture manager on an OpenGL 3.2 core context: what is stored on the
// GPU, the file cache and reference counts, bad image files, and textures
// surviving a new context.

#include "graphics_fixture.h"
#include "implementation/image_samples.h"
#include "test_images.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;
using mqImplementation::TextureData;

// The helpers read the texture table and GL state directly, so the tests can check what is stored,
// not only what is drawn.
class TextureManagerTest : public GraphicsFixture<GLContextFixture>
{
protected:
  // The bytes stored at level 0 of a texture, rows first to last.
  static std::vector<Rgba> StoredPixels(TextureHandle texture)
  {
    // Converting to size_t before multiplying keeps width x height out of int arithmetic.
    const std::size_t count =
        static_cast<std::size_t>(theTextureManager.GetTextureWidth(texture)) * theTextureManager.GetTextureHeight(texture);
    std::vector<Rgba> pixels(count);
    glBindTexture(GL_TEXTURE_2D, mqImplementation::TextureHandleToID(texture));
    // This packs rows with no padding, matching the vector's layout regardless of any earlier pack
    // setting.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  static std::uint32_t ReferenceCount(TextureHandle texture)
  {
    // Reads the table entry directly; the count is checked even after it reaches 0.
    return mqImplementation::GetTextureData(texture).mReferenceCount;
  }

  // The blank texture, 16 x 16 x 4 bytes, is always there.
  static constexpr std::uint64_t kBlankBytes = 16 * 16 * 4;

  // Each case gives back the textures it took, so that the next case of
  // the same process finds only the blank texture.
  static void Release(std::initializer_list<TextureHandle> textures)
  {
    for (const TextureHandle texture : textures) {
      theTextureManager.DestroyTexture(texture);
    }
  }
};

// The PNG is decoded from straight alpha. Half-transparent orange is stored premultiplied, while
// opaque teal is unchanged by premultiplying.
TEST_F(TextureManagerTest, StoresFilePixelsPremultipliedAndDrawsThemSo)
{
  WriteFile("two.png", TestImages::Png(2, 1, {kHalfOrange, kOpaqueTeal}));
  const TextureHandle texture = theTextureManager.CreateTextureFromFile("two.png");
  ASSERT_NE(texture, InvalidTextureHandle());
  EXPECT_EQ(theTextureManager.GetTextureWidth(texture), 2);
  EXPECT_EQ(theTextureManager.GetTextureHeight(texture), 1);
  EXPECT_EQ(StoredPixels(texture), (std::vector<Rgba>{kHalfOrangePremultiplied, kOpaqueTeal}));

  // Drawn at 1:1 at (10, 20), the two texels land on (10, 20) and (11, 20), and (12, 20) is left
  // black.
  DrawFrame([&] { DrawTexture(texture, 10, 20); });
  EXPECT_EQ(Pixel(10, 20), kHalfOrangePremultiplied);
  EXPECT_EQ(Pixel(11, 20), kOpaqueTeal);
  EXPECT_EQ(Pixel(12, 20), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());
  Release({texture});
}

TEST_F(TextureManagerTest, TurnsARGBWordsIntoPremultipliedRGBABytes)
{
  const std::uint32_t words[4] = {0x80FF0000, 0xFF336699, 0x00FFFFFF, 0x40808080};
  const TextureHandle texture = theTextureManager.CreateTextureFromPixels(words, 2, 2);
  ASSERT_NE(texture, InvalidTextureHandle());
  // 0x80 * 0xFF / 255 = 128; 0x80 * 0x40 / 255 = 32.12, truncated.
  EXPECT_EQ(StoredPixels(texture),
            (std::vector<Rgba>{{128, 0, 0, 128}, {0x33, 0x66, 0x99, 255}, {0, 0, 0, 0}, {32, 32, 32, 64}}));
  // Four texels at 4 bytes each come on top of the blank texture's 1024 bytes.
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes + 2 * 2 * 4);
  Release({texture});
}

TEST_F(TextureManagerTest, BlankTexturesAreOpaqueWhite)
{
  // The built-in blank texture exists before any case runs. CreateBlankTexture(3, 2) makes 6
  // opaque white texels.
  ASSERT_NE(kBlankTexture, InvalidTextureHandle());
  EXPECT_EQ(theTextureManager.GetTextureWidth(kBlankTexture), 16);
  const TextureHandle blank = theTextureManager.CreateBlankTexture(3, 2);
  EXPECT_EQ(StoredPixels(blank), std::vector<Rgba>(6, kWhite));
  Release({blank});
}

TEST_F(TextureManagerTest, CachesFilesByNameAndCountsReferences)
{
  WriteFile("a.png", TestImages::Png(1, 1, {kOpaqueTeal}));
  WriteFile("b.png", TestImages::Png(2, 2, std::vector<Rgba>(4, kOpaqueTeal)));
  const TextureHandle first = theTextureManager.CreateTextureFromFile("a.png");
  const TextureHandle second = theTextureManager.CreateTextureFromFile("a.png");
  // A second load of the same name returns the cached handle and adds a reference instead of a
  // texture.
  EXPECT_EQ(first, second);
  EXPECT_EQ(ReferenceCount(first), 2u);

  // Another spelling of the same file is another texture.
  const TextureHandle respelled = theTextureManager.CreateTextureFromFile("./a.png");
  EXPECT_NE(respelled, first);
  // Only a.png and its respelling are loaded so far, at 1 x 1 x 4 = 4 bytes each.
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes + 4 + 4);

  theTextureManager.DestroyTexture(first);
  // With one reference left, the GL texture and its pixels are kept.
  EXPECT_EQ(ReferenceCount(first), 1u);
  EXPECT_EQ(StoredPixels(first), std::vector<Rgba>{kOpaqueTeal});

  theTextureManager.DestroyTexture(first);
  EXPECT_EQ(ReferenceCount(first), 0u);
  // At zero references the GL name is released and the texture's 4 bytes leave the count.
  EXPECT_EQ(mqImplementation::TextureHandleToID(first), 0u);
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes + 4);

  // The freed slot is the first free one; the cache forgot the name.
  const TextureHandle reused = theTextureManager.CreateTextureFromFile("b.png");
  EXPECT_EQ(reused, first);
  // a.png no longer shares the freed handle, so it loads fresh into another slot with one
  // reference.
  const TextureHandle reloaded = theTextureManager.CreateTextureFromFile("a.png");
  EXPECT_NE(reloaded, first);
  EXPECT_EQ(ReferenceCount(reloaded), 1u);
  EXPECT_TRUE(mErrors.Messages().empty());
  // first is not released here: its references already reached zero and its slot now belongs to
  // reused.
  Release({respelled, reused, reloaded});
}

TEST_F(TextureManagerTest, RetainingAddsAReferenceThatDestroyingDrops)
{
  const TextureHandle texture = theTextureManager.CreateBlankTexture(1, 1);
  EXPECT_EQ(theTextureManager.RetainTexture(texture), texture);
  theTextureManager.DestroyTexture(texture);
  // Creation gives one reference and retaining gives a second, so one destroy leaves 1.
  EXPECT_EQ(ReferenceCount(texture), 1u);
  // Retaining the invalid handle returns it unchanged and reports an error.
  EXPECT_EQ(theTextureManager.RetainTexture(InvalidTextureHandle()), InvalidTextureHandle());
  EXPECT_TRUE(mErrors.Contains("mqExternalError: The textureHandle must be a valid texture handle."));
  Release({texture});
}

// Each case is a file the test writes (or a folder, or nothing) and a text
// the report must contain besides the file's name.
enum class Written
{
  File,
  Folder,
  Nothing,
};

struct BadImageCase
{
  const char* name;
  std::string content;
  Written written;
  // A piece of text the single report must contain.
  const char* reported;
};

std::string TooManyCodesJpeg()
{
  // The added table's code-length counts put 45 codes at length 15 and 255 at length 16, 300 in
  // all, with 300 symbol bytes.
  ImageSamples::TinyJpeg jpeg;
  jpeg.tables += ImageSamples::HuffmanTable(0x11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 255},
                                            std::string(300, '\x01'));
  return jpeg.Bytes();
}

std::string UndefinedTableJpeg()
{
  ImageSamples::TinyJpeg jpeg;
  jpeg.scanTables = 0x20;
  return jpeg.Bytes();
}

std::vector<BadImageCase> BadImageCases()
{
  // oneRow is a filter byte followed by 16 bytes, one row of four RGBA pixels.
  const std::string valid = TestImages::Png(4, 4, std::vector<Rgba>(16, kOpaqueTeal));
  const std::string oneRow = std::string(1, '\0') + std::string(4 * 4, '\x7f');
  return {
      {"empty.png", "", Written::File, "could not be loaded from file."},
      {"truncated.png", valid.substr(0, valid.size() / 2), Written::File, "could not be loaded from file."},
      {"header_only.png", valid.substr(0, 33), Written::File, "could not be loaded from file."},
      {"zero_width.png", TestImages::PngWithRows(0, 4, oneRow), Written::File, "could not be loaded from file."},
      {"zero_height.png", TestImages::PngWithRows(4, 0, ""), Written::File, "could not be loaded from file."},
      {"not_an_image.png", "this is a text file, not an image\n", Written::File, "could not be loaded from file."},
      {"too_few_rows.png", TestImages::PngWithRows(4, 4, oneRow), Written::File, "could not be loaded from file."},
      {"wider_than_gl.png", TestImages::PngWithRows(20000, 1000, oneRow), Written::File, "largest texture side"},
      {"enormous.png", TestImages::PngWithRows(100000, 100000, oneRow), Written::File, "could not be loaded from file."},
      {"missing.png", "", Written::Nothing, "could not be loaded from file."},
      {"folder.png", "", Written::Folder, "could not be loaded from file."},
      // Refused before the decoder sees them: it would read past its buffer,
      // write past a table, or decode with tables it never filled.
      {"sixteen_bit.pgm", std::string("P5\n1 1\n65535\n\xFF\xFF", 15), Written::File, "could not be loaded from file."},
      {"too_many_codes.jpg", TooManyCodesJpeg(), Written::File, "could not be loaded from file."},
      {"undefined_table.jpg", UndefinedTableJpeg(), Written::File, "could not be loaded from file."},
  };
}

TEST_F(TextureManagerTest, RejectsBrokenImageFilesWithAReportAndNothingCached)
{
  // Each case clears the errors before loading. It then expects an invalid handle and exactly one
  // report, which holds the quoted file name and the case's text.
  for (const BadImageCase& test : BadImageCases()) {
    if (test.written == Written::File) {
      WriteFile(test.name, test.content);
    }
    else if (test.written == Written::Folder) {
      ASSERT_TRUE(std::filesystem::create_directory(test.name));
    }
    mErrors.Clear();
    EXPECT_EQ(theTextureManager.CreateTextureFromFile(test.name), InvalidTextureHandle()) << test.name;
    ASSERT_EQ(mErrors.Messages().size(), 1u) << test.name;
    EXPECT_TRUE(mErrors.Contains(std::string("\"") + test.name + "\"")) << mErrors.Messages()[0];
    EXPECT_TRUE(mErrors.Contains(test.reported)) << mErrors.Messages()[0];
  }
  // No failed load leaves texture bytes counted.
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes);

  // Nothing was cached: the name loads once it holds an image.
  std::remove("empty.png");
  WriteFile("empty.png", TestImages::Png(1, 1, {kOpaqueTeal}));
  mErrors.Clear();
  const TextureHandle repaired = theTextureManager.CreateTextureFromFile("empty.png");
  EXPECT_NE(repaired, InvalidTextureHandle());
  EXPECT_EQ(ReferenceCount(repaired), 1u);
  EXPECT_TRUE(mErrors.Messages().empty());
  Release({repaired});
}

TEST_F(TextureManagerTest, RejectsBrokenImageDataInMemory)
{
  const std::string garbage = "\x89PNG but nothing more";
  // The data starts like a PNG but holds nothing after the signature.
  EXPECT_EQ(theTextureManager.CreateTextureFromFileInMemory(garbage.data(), garbage.size()), InvalidTextureHandle());
  EXPECT_TRUE(mErrors.Contains("could not be loaded from file data provided, corrupt?"));
  EXPECT_EQ(theTextureManager.CreateTextureFromFileInMemory(nullptr, 10), InvalidTextureHandle());
  EXPECT_TRUE(mErrors.Contains("mqExternalError: The fileDataInMemory parameter is expected to be a valid pointer."));
  EXPECT_EQ(theTextureManager.CreateTextureFromPixels(nullptr, 1, 1), InvalidTextureHandle());
  const std::uint32_t word = 0xFFFFFFFF;
  EXPECT_EQ(theTextureManager.CreateTextureFromPixels(&word, 0, 1), InvalidTextureHandle());
  EXPECT_TRUE(mErrors.Contains("mqExternalError: The textureWidth must be greater than 0."));
  EXPECT_EQ(theTextureManager.CreateBlankTexture(1, 0), InvalidTextureHandle());
  EXPECT_TRUE(mErrors.Contains("mqExternalError: The textureHeight must be greater than 0."));
  // Five calls fail and each reports once; the report for null pixels is counted but not checked
  // by text.
  EXPECT_EQ(mErrors.Messages().size(), 5u);
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes);
}

TEST_F(TextureManagerTest, ReportsHandlesBeyondTheTableAndUnitsAboveFour)
{
  // The invalid handle yields 0 without a report. Handle 500, beyond the table, is reported by
  // both the getter and DestroyTexture.
  EXPECT_EQ(theTextureManager.GetTextureWidth(InvalidTextureHandle()), 0);
  EXPECT_TRUE(mErrors.Messages().empty());
  EXPECT_EQ(theTextureManager.GetTextureWidth(500), 0);
  theTextureManager.DestroyTexture(500);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>(2, "mqError: Attempting to get a texture that does not exist! Invalid Handle."));
  mErrors.Clear();
  // Unit 5 is refused, while unit 4 is accepted.
  theTextureManager.BindTexture(kBlankTexture, 5);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"mqExternalError: textureUnit out of range."});

  theTextureManager.BindTexture(kBlankTexture, 4);
  GLint unit = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  // After binding on unit 4, the active unit is back on unit 0. The test then switches to unit 4
  // itself to see the blank texture bound there.
  EXPECT_EQ(unit, GL_TEXTURE0);
  glActiveTexture(GL_TEXTURE4);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), mqImplementation::TextureHandleToID(kBlankTexture));
}

TEST_F(TextureManagerTest, CountsOutsideTextureMemoryAndRefusesToUncountMore)
{
  // Bytes added from outside the manager join the total. Removing 101 after adding 100 is reported
  // and leaves the total unchanged.
  mqImplementation::AddTextureMemory(100);
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes + 100);
  mqImplementation::RemoveTextureMemory(101);
  EXPECT_TRUE(mErrors.Contains("Expected numberOfBytes to be <= currently used memory."));
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes + 100);
  mqImplementation::RemoveTextureMemory(100);
  EXPECT_EQ(theTextureManager.GetTextureMemoryUsage(), kBlankBytes);
}

TEST_F(TextureManagerTest, EveryHandleDrawsTheSamePixelsInANewContext)
{
  ExpectEveryTextureToDrawTheSameInANewContext();
}

TEST_F(TextureManagerTest, AFileGoneBeforeANewContextIsReportedAndItsHandleStaysTaken)
{
  WriteFile("gone.png", TestImages::Png(1, 1, {kOpaqueTeal}));
  const TextureHandle texture = theTextureManager.CreateTextureFromFile("gone.png");
  // The file is removed before the new context, so the reload that comes with RecreateContext
  // cannot read it.
  std::remove("gone.png");
  RecreateContext();

  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Texture \"gone.png\" could not be loaded from file."});
  // The entry keeps its reference with no GL texture, so its slot stays taken and the next texture
  // gets a different handle.
  EXPECT_EQ(mqImplementation::TextureHandleToID(texture), 0u);
  EXPECT_EQ(ReferenceCount(texture), 1u);
  const TextureHandle later = theTextureManager.CreateBlankTexture(1, 1);
  EXPECT_NE(later, texture);

  // It draws nothing visible, and the blank texture came back.
  DrawFrame([&] { DrawTexture(kBlankTexture, 0, 0); });
  // The 16 x 16 blank texture drawn at the origin covers (5, 5) in opaque white.
  EXPECT_EQ(Pixel(5, 5), kWhite);
  Release({texture, later});
}

TEST_F(TextureManagerTest, UnloadingDeletesTheGLTexturesAndKeepsTheTable)
{
  WriteFile("kept.png", TestImages::Png(1, 1, {kOpaqueTeal}));
  const TextureHandle texture = theTextureManager.CreateTextureFromFile("kept.png");
  const GLuint name = mqImplementation::TextureHandleToID(texture);
  // Unloading deletes every GL texture but keeps each table entry's file name and reference count
  // for a later reload.
  theTextureManager.UnloadAllTextures();

  EXPECT_FALSE(glIsTexture(name));
  const TextureData& entry = mqImplementation::GetTextureData(texture);
  EXPECT_EQ(entry.mTexture, 0u);
  EXPECT_EQ(entry.mFileName, "kept.png");
  EXPECT_EQ(entry.mReferenceCount, 1u);
  // The name is still cached, so loading it again returns the same handle and raises the count to
  // 2, which is why the handle is released twice.
  EXPECT_EQ(theTextureManager.CreateTextureFromFile("kept.png"), texture);
  Release({texture, texture});
}

}  // namespace
