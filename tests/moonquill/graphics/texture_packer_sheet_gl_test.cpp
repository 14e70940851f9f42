// Texture atlases in the packing tool's JSON-array layout loaded as sprite
// sheets: images found beside the description, the keys the tool writes
// besides those read, frames drawn at known pixels, and broken
// descriptions refused whole with reports that name the file.

#include "graphics_fixture.h"
#include "test_images.h"

#include "moonquill/graphics/extensions/texture_packer_sheet.h"
#include "moonquill/graphics/sprite_manager.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

// The atlas image: a red 4 x 2 button beside a green 2 x 2 icon on an
// 8 x 4 image whose lower half is blue.
std::string AtlasImage()
{
  std::vector<Rgba> pixels;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Rows 2 and 3 are blue. In rows 0 and 1, columns 0 to 3 are red (the button), 4 and 5 green
      // (the icon) and 6 and 7 white. A frame that samples one column too far therefore shows a
      // colour that is not its own.
      pixels.push_back(y >= 2 ? kBlue : x < 4 ? kRed : x < 6 ? kGreen : kWhite);
    }
  }
  return TestImages::Png(8, 4, pixels);
}

// One frame entry as the tool writes it.
std::string Frame(const std::string& name, const std::string& rectangle, const std::string& flags = "")
{
  // Each entry carries the keys the tool writes but the loader does not read (spriteSourceSize,
  // sourceSize, pivot), fixed at the button's 4 x 2. rotated and trimmed stay false, since the
  // loader refuses either when true.
  return R"({ "filename": ")" + name + R"(", "frame": )" + rectangle +
         R"(, "rotated": false, "trimmed": false, "spriteSourceSize": { "x": 0, "y": 0, "w": 4, "h": 2 },)"
         R"( "sourceSize": { "w": 4, "h": 2 }, "pivot": { "x": 0.5, "y": 0.5 })" +
         flags + " }";
}

std::string Atlas(const std::string& frames, const std::string& image = R"("atlas.png")")
{
  // The image value is spliced in raw, so callers pass it with its own quotes; passing 7 gives a
  // number, which one broken case relies on. The meta size of 8 x 4 matches AtlasImage.
  return R"({ "frames": [ )" + frames + R"( ], "meta": { "app": "a packer", "version": "1.0", "image": )" + image +
         R"(, "format": "RGBA8888", "size": { "w": 8, "h": 4 }, "scale": "1" } })";
}

// These rectangles cover exactly the red and green regions of AtlasImage, so each frame drawn
// shows a single colour.
const std::string kButton = Frame("button.png", R"({ "x": 0, "y": 0, "w": 4, "h": 2 })");
const std::string kIcon = Frame("icon.png", R"({ "x": 4, "y": 0, "w": 2, "h": 2 })");

class TexturePackerSheetTest : public GraphicsFixture<GLContextFixture>
{
protected:
  // Each name is looked up before RemoveAllSpriteSheets, so it still refers to its sheet. One
  // DestroyTexture runs per successful Load, including loads whose sheets share one image.
  void TearDown() override
  {
    for (const std::string& name : mLoaded) {
      theTextureManager.DestroyTexture(theSpriteManager.GetSpriteSheetTexture(name));
    }
    theSpriteManager.RemoveAllSpriteSheets();
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  // Writes the description, then loads it. Only successful loads are recorded, so TearDown never
  // asks for the texture of a sheet that was refused.
  bool Load(const std::string& name, const std::string& file, const std::string& text)
  {
    WriteFile(file, text);
    const bool loaded = LoadTexturePackerSheet(name, file);
    if (loaded) {
      mLoaded.push_back(name);
    }
    return loaded;
  }

  std::vector<std::string> mLoaded;
};

TEST_F(TexturePackerSheetTest, LoadsTheImageBesideTheDescriptionAndDrawsItsFrames)
{
  ASSERT_EQ(mkdir("ui", 0700), 0);
  WriteFile("ui/atlas.png", AtlasImage());
  // The image sits in ui beside the description, not in the working folder. The loader must
  // therefore resolve "atlas.png" against the description's folder.
  ASSERT_TRUE(Load("ui", "ui/atlas.json", Atlas(kButton + ", " + kIcon))) << mErrors.AllMessages();

  const SpriteFrame icon = theSpriteManager.GetSpriteFrame("ui", "icon.png");
  // The frame reads back as the exact floats written in the JSON: x 4, y 0, w 2, h 2.
  EXPECT_EQ((std::vector<float>{icon.x, icon.y, icon.width, icon.height}), (std::vector<float>{4, 0, 2, 2}));
  Sprite button("ui", "button.png");
  Sprite iconSprite("ui", "icon.png");
  button.SetPosition(10, 10);
  iconSprite.SetPosition(30, 10);
  DrawFrame([&] {
    button.Render();
    iconSprite.Render();
  });
  // The button covers columns 10 to 13 and rows 10 and 11: red at both corners, black one past its
  // right and bottom edges. The icon covers columns 30 and 31, and black at 32 shows the white
  // atlas columns 6 and 7 were not sampled.
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(13, 11), kRed);
  EXPECT_EQ(Pixel(14, 10), kBlack);
  EXPECT_EQ(Pixel(10, 12), kBlack);
  EXPECT_EQ(Pixel(30, 10), kGreen);
  EXPECT_EQ(Pixel(31, 11), kGreen);
  EXPECT_EQ(Pixel(32, 10), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TexturePackerSheetTest, FindsTheImageInTheWorkingFolderForADescriptionWithoutFolder)
{
  WriteFile("atlas.png", AtlasImage());
  // "atlas.json" has no folder part, so the image is looked for in the working folder.
  ASSERT_TRUE(Load("here", "atlas.json", Atlas(kIcon))) << mErrors.AllMessages();
  EXPECT_EQ(theSpriteManager.GetSpriteFrame("here", "icon.png").x, 4.0f);

  // Coordinates written as text read as the numbers they hold.
  ASSERT_TRUE(Load("text", "text.json", Atlas(Frame("icon.png", R"({ "x": "0.4e1", "y": "0", "w": "2e0", "h": 2 })"))))
      << mErrors.AllMessages();
  // "0.4e1" is 4 and "2e0" is 2, so exponent forms inside strings are accepted; x reads back as 4.
  EXPECT_EQ(theSpriteManager.GetSpriteFrame("text", "icon.png").x, 4.0f);

  // No frames: an empty sheet, still added.
  ASSERT_TRUE(Load("empty", "empty.json", Atlas(""))) << mErrors.AllMessages();
  // Both descriptions name the same atlas.png, so the empty sheet still got a texture, and it is
  // the same handle as that of "here".
  EXPECT_EQ(theSpriteManager.GetSpriteSheetTexture("empty"), theSpriteManager.GetSpriteSheetTexture("here"));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(TexturePackerSheetTest, ReportsATakenNameAsAFailureAndKeepsTheFirstSheet)
{
  WriteFile("atlas.png", AtlasImage());
  ASSERT_TRUE(Load("ui", "first.json", Atlas(kIcon)));
  // The second description places the icon at x 6. The check below finds x 4 still, so the refused
  // load changed nothing in the first sheet.
  EXPECT_FALSE(Load("ui", "second.json", Atlas(Frame("icon.png", R"({ "x": 6, "y": 0, "w": 2, "h": 2 })"))));
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"Attempting to add SpriteSheet \"ui\" which already exists in manager."});
  EXPECT_EQ(theSpriteManager.GetSpriteFrame("ui", "icon.png").x, 4.0f);
}

struct BrokenAtlasCase
{
  const char* fault;
  std::string text;
  // The check needs only a substring, so a case can match a report that carries more text, or any
  // one of several reports.
  const char* reported;  // part of one of the reports
};

TEST_F(TexturePackerSheetTest, RefusesABrokenDescriptionWholeWithReportsThatNameIt)
{
  WriteFile("atlas.png", AtlasImage());
  const BrokenAtlasCase cases[] = {
      {"broken JSON", R"({ "frames": [ )", "Was unable to load json file: broken.json"},
      {"no meta", R"({ "frames": [] })",
       "mqDataError: Expected TexturePacker SpriteSheet: \"broken.json\" to contain an structure named \"meta\" with "
       "an \"image\" string."},
      {"image not a string", Atlas(kIcon, "7"), "to contain an structure named \"meta\" with an \"image\" string."},
      {"frames an object", R"({ "frames": { "icon.png": {} }, "meta": { "image": "atlas.png" } })",
       "mqDataError: Expected TexturePacker SpriteSheet: \"broken.json\" to contain an array named \"frames\"."},
      {"missing image", Atlas(kIcon, R"("nowhere.png")"),
       "mqDataError: Could not load image \"nowhere.png\" from TexturePacker SpriteSheet \"broken.json\"."},
      {"frame without file name", Atlas(R"({ "frame": { "x": 0, "y": 0, "w": 2, "h": 2 } })"),
       "mqDataError: Expected each frame object in the TexturePacker SpriteSheet: \"broken.json\" to contain a "
       "\"filename\" string."},
      {"frame without rectangle", Atlas(R"({ "filename": "icon.png" })"),
       "mqDataError: frame object \"icon.png\" does not contain a \"frame\" structure. TexturePacker SpriteSheet: "
       "\"broken.json\"."},
      {"rotated frame", Atlas(R"({ "filename": "icon.png", "frame": { "x": 0, "y": 0, "w": 2, "h": 2 }, "rotated": true })"),
       "mqDataError: rotated or trimmed sprites are not supported at this time. Frame \"icon.png\" on TexturePacker "
       "SpriteSheet: \"broken.json\"."},
      {"trimmed frame", Atlas(R"({ "filename": "icon.png", "frame": { "x": 0, "y": 0, "w": 2, "h": 2 }, "trimmed": true })"),
       "mqDataError: rotated or trimmed sprites are not supported at this time."},
      {"repeated file name", Atlas(kIcon + ", " + kIcon),
       "mqExternalError: Attempting to add sprite frame icon.png which already exists on sprite sheet. SpriteSheet: "
       "\"broken.json\""},
      {"frame outside the image", Atlas(Frame("icon.png", R"({ "x": 7, "y": 0, "w": 2, "h": 2 })")),
       "mqExternalError: Expected frameX location to allow frame (width) to fit on texture."},
      {"frame taller than the image", Atlas(Frame("icon.png", R"({ "x": 0, "y": 0, "w": 2, "h": 5 })")),
       "mqExternalError: Expected frameHeight to be less than or equal to textureHeight"},
      {"coordinate out of range", Atlas(Frame("icon.png", R"({ "x": 70000, "y": 0, "w": 2, "h": 2 })")),
       "mqDataError: \"x\" for frame \"icon.png\" on TexturePacker SpriteSheet: \"broken.json\""},
      {"width not a number", Atlas(Frame("icon.png", R"({ "x": 0, "y": 0, "w": "wide", "h": 2 })")),
       "mqDataError: \"w\" for frame \"icon.png\" on TexturePacker SpriteSheet: \"broken.json\" (Expected a number, "
       "not \"wide\")"},
  };
  // Each case clears the reports first. Otherwise Contains could match a report left by an earlier
  // case.
  for (const BrokenAtlasCase& test : cases) {
    mErrors.Clear();
    EXPECT_FALSE(Load("broken", "broken.json", test.text)) << test.fault;
    EXPECT_TRUE(mErrors.Contains(test.reported)) << test.fault << ":\n" << mErrors.AllMessages();
    // ASSERT here so that back() is never called on an empty list.
    ASSERT_FALSE(mErrors.Messages().empty()) << test.fault;
    EXPECT_EQ(mErrors.Messages().back(),
              "mqDataError: TexturePacker SpriteSheet \"broken.json\" was not loaded because of the errors above.")
        << test.fault;
  }
  // None of them was added.
  mErrors.Clear();
  // The same name "broken" now loads. Had any refused case registered it, this load would fail as
  // a taken name.
  EXPECT_TRUE(Load("broken", "good.json", Atlas(kIcon))) << mErrors.AllMessages();
}

// The game shows the first report only: it names the description and
// what is wrong, also where the image, a frame or a value conversion would
// report without it.
TEST_F(TexturePackerSheetTest, NamesTheDescriptionAndTheFaultInTheFirstReport)
{
  WriteFile("atlas.png", AtlasImage());
  // These cases check the front report rather than any report. It must name broken.json itself
  // even where the fault lies in a frame, the image or a value.
  const BrokenAtlasCase cases[] = {
      {"frame outside the image", Atlas(Frame("icon.png", R"({ "x": 7, "y": 0, "w": 2, "h": 2 })")),
       "Expected frameX location to allow frame (width) to fit on texture. Frame \"icon.png\""},
      {"frame taller than the image", Atlas(Frame("icon.png", R"({ "x": 0, "y": 0, "w": 2, "h": 5 })")),
       "Expected frameHeight to be less than or equal to textureHeight Frame \"icon.png\""},
      {"frame not an object", Atlas("5"), "Expected each element of \"frames\""},
      {"rotated an object", Atlas(R"({ "filename": "icon.png", "frame": { "x": 0, "y": 0, "w": 2, "h": 2 }, "rotated": {} })"),
       "Expected \"rotated\" to be a boolean. Frame \"icon.png\""},
      {"coordinate an array", Atlas(Frame("icon.png", R"({ "x": [ 0 ], "y": 0, "w": 2, "h": 2 })")),
       "mqDataError: \"x\" for frame \"icon.png\""},
      {"coordinate text past every integer",
       Atlas(Frame("icon.png", R"({ "x": "99999999999999999999", "y": 0, "w": 2, "h": 2 })")),
       "mqDataError: \"x\" for frame \"icon.png\""},
      {"width empty text", Atlas(Frame("icon.png", R"({ "x": 0, "y": 0, "w": "", "h": 2 })")),
       "mqDataError: \"w\" for frame \"icon.png\""},
      {"missing image", Atlas(kIcon, R"("nowhere.png")"), "Could not load image \"nowhere.png\""},
  };
  for (const BrokenAtlasCase& test : cases) {
    mErrors.Clear();
    EXPECT_FALSE(Load("broken", "broken.json", test.text)) << test.fault;
    ASSERT_FALSE(mErrors.Messages().empty()) << test.fault;
    // The report is copied, so both searches run on one string.
    const std::string first = mErrors.Messages().front();
    EXPECT_NE(first.find("\"broken.json\""), std::string::npos) << test.fault << ":\n" << mErrors.AllMessages();
    EXPECT_NE(first.find(test.reported), std::string::npos) << test.fault << ":\n" << mErrors.AllMessages();
  }
}

}  // namespace
