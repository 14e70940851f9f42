// Sprite sheets and the sprite manager: sheets read from the framework's
// sprite sheet files (sprite maps, sprites, sheet and sprite animations),
// every kind of broken file refused whole with reports that name it, the
// manager's lookups, and sprites from sheets drawn at known pixels.

#include "graphics_fixture.h"
#include "test_images.h"

#include "moonquill/core/log.h"
#include "moonquill/graphics/implementation/sprite_sheet_reader.h"
#include "moonquill/graphics/sprite_manager.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

// The sheet image: 64 x 64 pixels in 16 x 16 blocks, each block its own
// opaque colour.
Rgba BlockColor(int column, int row)
{
  // Red grows 50 per column and green 50 per row, from 40 to 190 for blocks 0 to 3. Every one of
  // the 16 blocks therefore has a different colour, and a drawn pixel shows which block it came
  // from.
  return {static_cast<std::uint8_t>(40 + column * 50), static_cast<std::uint8_t>(40 + row * 50), 200, 255};
}

// Pixels are pushed row by row, 64 per row, each taking the colour of block (x / 16, y / 16). The
// result is encoded as PNG file contents.
std::string SheetImage()
{
  std::vector<Rgba> pixels;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      pixels.push_back(BlockColor(x / 16, y / 16));
    }
  }
  return TestImages::Png(64, 64, pixels);
}

// A sheet file with the given members after the texture and sprite size.
std::string Sheet(const std::string& members)
{
  // The caller's members follow a comma and must end without one. That is why the grid fragments
  // in the tests end in ", " and are placed before the sprites.
  return R"({ "version": 2, "texture": "sheet.png", "sprite_width": 16, "sprite_height": 16, )" + members + " }";
}

// Sprites, sprite maps and animations of both kinds.
const char* const kFullSheet = R"({
  "version": 2,
  "texture": "sheet.png",
  "sprite_width": 16,
  "sprite_height": 16,
  "sprite_maps": [ { "name": "grid", "width": 16, "height": 16 },
                   { "name": "halves", "width": 32, "height": 64 } ],
  "sprites": [
    { "name": "hero", "x": 0, "y": 32,
      "animations": [ "idle", { "name": "run", "sequence": { "start": 0, "count": 4 } } ] },
    { "name": "mapped", "sprite_map": "grid", "map_index": 5 },
    { "name": "cell", "sprite_map": "grid", "map_column": 2, "map_row": 3 },
    { "name": "right", "sprite_map": "halves", "map_index": 1 },
    { "name": "plain", "x": 48, "y": 16 },
    { "name": 7, "x": 16, "y": 0, "width": 32, "height": 16 },
    { "name": "text", "x": "3e1", "y": "0.16e2", "width": "16" }
  ],
  "animations": [
    { "name": "idle", "sequence": [ "mapped", "cell", "mapped" ] },
    { "name": "spin", "sequence": { "sprite_map": "grid", "frames": [ 15, 0, 3 ] } },
    { "name": "fall", "sequence": { "width": 16, "height": 16, "x": 16, "start": 0, "count": 3 } }
  ]
})";

// Each test writes sheet.png afresh, since every sheet text in this file names that image as its
// texture.
class SpriteSheetTest : public GraphicsFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture<GLContextFixture>::SetUp();
    WriteFile("sheet.png", SheetImage());
  }

  // Sheets keep their texture reference for the manager's life; the tests'
  // managers give theirs back, and the global one forgets its sheets.
  void TearDown() override
  {
    for (const auto& [manager, name] : mLoaded) {
      theTextureManager.DestroyTexture(manager->GetSpriteSheetTexture(name));
    }
    theSpriteManager.RemoveAllSpriteSheets();
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  // The text is written to the named file before loading. Only a sheet that loads is recorded, so
  // TearDown hands back textures of loaded sheets alone.
  bool Load(SpriteManager& manager, const std::string& name, const std::string& file, const std::string& text)
  {
    WriteFile(file, text);
    const bool loaded = manager.LoadSpriteSheetFromFile(name, file);
    if (loaded) {
      mLoaded.emplace_back(&manager, name);
    }
    return loaded;
  }

  // The frame's corner and size as four floats, so whole sequences can be compared with a single
  // expectation.
  static std::vector<float> Corner(const SpriteFrame& frame) { return {frame.x, frame.y, frame.width, frame.height}; }

  // The corners of the frames a sprite's sequence shows, played once.
  static std::vector<std::vector<float>> Played(AnimatedSprite sprite, const std::string& sequence)
  {
    sprite.PlayAnimation(sequence, false, true, 0.5f);
    std::vector<std::vector<float>> shown = {Corner(sprite.GetSpriteFrame())};
    while (true) {
      sprite.Update(1.0f);
      if (!sprite.IsAnimationPlaying()) {
        return shown;
      }
      shown.push_back(Corner(sprite.GetSpriteFrame()));
    }
  }

  // A manager of the test's own. Its sheets are given back through mLoaded in TearDown.
  SpriteManager mManager;
  // The manager and sheet name of each successful Load. The manager is stored by pointer, so it
  // must still exist in TearDown.
  std::vector<std::pair<SpriteManager*, std::string>> mLoaded;
};

TEST_F(SpriteSheetTest, ReadsSpritesMapsAndAnimationsOfAFullSheet)
{
  // Asserted so the lookups below never run against a missing sheet.
  ASSERT_TRUE(Load(mManager, "full", "full.json", kFullSheet)) << mErrors.AllMessages();
  // "mapped" is index 5 of a 4 x 4 grid, so column 1, row 1 is (16, 16). "cell" is column 2, row
  // 3, which is (32, 48). "right" is index 1 of the 32 x 64 halves, which is (32, 0). The number
  // name 7 is looked up as "7". Text values are read as numbers: "3e1" is 30 and "0.16e2" is 16.
  // Sizes not given come from the sheet's 16 x 16.
  const std::pair<const char*, std::vector<float>> sprites[] = {
      {"hero", {0, 32, 16, 16}},  {"mapped", {16, 16, 16, 16}}, {"cell", {32, 48, 16, 16}},
      {"right", {32, 0, 32, 64}}, {"plain", {48, 16, 16, 16}},  {"7", {16, 0, 32, 16}},
      {"text", {30, 16, 16, 16}},
  };
  for (const auto& [name, corner] : sprites) {
    EXPECT_EQ(Corner(mManager.GetSpriteFrame("full", name)), corner) << name;
  }
  // Sprites carry the sheet's texture rather than one of their own.
  EXPECT_EQ(mManager.GetSpriteFrame("full", "hero").texture, mManager.GetSpriteSheetTexture("full"));

  // The hero copies the sheet's idle and has its own run, cut from its own
  // frame onward.
  const AnimatedSprite hero = mManager.GetAnimatedSprite("full", "hero");
  // A newly fetched animated sprite plays nothing and has an empty sequence name until
  // PlayAnimation is called.
  EXPECT_FALSE(hero.IsAnimationPlaying());
  EXPECT_EQ(hero.GetCurrentSequenceName(), "");
  EXPECT_EQ(Played(hero, "idle"),
            (std::vector<std::vector<float>>{{16, 16, 16, 16}, {32, 48, 16, 16}, {16, 16, 16, 16}}));
  EXPECT_EQ(Played(hero, "run"), (std::vector<std::vector<float>>{
                                     {0, 32, 16, 16}, {16, 32, 16, 16}, {32, 32, 16, 16}, {48, 32, 16, 16}}));

  // Sheet animations reach a sprite only through its list.
  AnimatedSprite plain = mManager.GetAnimatedSprite("full", "plain");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  plain.PlayAnimation("spin");
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Expected to find an animation named spin to play."});
  mErrors.Clear();

  // A sheet built from the loaded sheet's texture is accepted without a report. It is not recorded
  // in mLoaded, so TearDown destroys that texture once.
  mManager.AddSpriteSheet("copy", SpriteSheet(mManager.GetSpriteSheetTexture("full")));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(SpriteSheetTest, CutsSheetAnimationsFromSpritesMapsAndTheSheetsSpriteSize)
{
  // Through a sheet of its own, the sheet's animations can be read back.
  WriteFile("full.json", kFullSheet);
  // The log is opened around the read so a warning would show in log.txt. A version-2 file must
  // log nothing.
  Moonquill::Core::OpenLog("log.txt", false);
  // The reader returns the sheet itself, named after the file path, without adding it to any
  // manager.
  const std::optional<SpriteSheet> loaded = mqImplementation::ReadSpriteSheetFile("full.json");
  Moonquill::Core::CloseLog();
  ASSERT_TRUE(loaded.has_value()) << mErrors.AllMessages();
  const SpriteSheet& sheet = *loaded;
  EXPECT_EQ(sheet.GetName(), "full.json");
  const auto corners = [&](const AnimationSequence& sequence) {
    std::vector<std::vector<float>> all;
    for (std::size_t index = 0; index < sequence.GetFrameCount(); ++index) {
      all.push_back(Corner(sequence.GetFrame(index)));
    }
    return all;
  };
  // "spin" takes grid frames 15, 0, 3, which are (48, 48), (0, 0) and (48, 0). "fall" cuts 3
  // frames of 16 x 16 starting at x = 16: x = 16, 32, 48 on row 0.
  EXPECT_EQ(corners(sheet.GetAnimation("spin")),
            (std::vector<std::vector<float>>{{48, 48, 16, 16}, {0, 0, 16, 16}, {48, 0, 16, 16}}));
  EXPECT_EQ(corners(sheet.GetAnimation("fall")),
            (std::vector<std::vector<float>>{{16, 0, 16, 16}, {32, 0, 16, 16}, {48, 0, 16, 16}}));
  // The hero's idle, named by string in its list, yields the same frames as the sheet's idle.
  EXPECT_EQ(corners(sheet.GetAnimation("hero", "idle")), corners(sheet.GetAnimation("idle")));
  EXPECT_TRUE(sheet.GetAnimationsForSprite("plain").empty());
  // The hero has two animations: the copied idle and its own run.
  EXPECT_EQ(sheet.GetAnimationsForSprite("hero").size(), 2u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  EXPECT_EQ(ReadFile("log.txt"), "");
  // This sheet belongs to no manager, so its texture is destroyed here.
  theTextureManager.DestroyTexture(sheet.GetTexture());
}

TEST_F(SpriteSheetTest, LoadsAFileWithoutVersionAfterAWarning)
{
  Moonquill::Core::OpenLog("log.txt", false);
  // The file has neither version nor sprite size. It must still load, with one warning logged.
  const bool loaded = Load(mManager, "old", "old.json", R"({ "texture": "sheet.png", "sprites": [ { "name": "all" } ] })");
  Moonquill::Core::CloseLog();
  ASSERT_TRUE(loaded) << mErrors.AllMessages();
  EXPECT_EQ(ReadFile("log.txt"), "mqDataWarning: SpriteSheet file: \"old.json\" is older or newer than version: 2\n");
  // Without a sprite size the sprite covers the whole texture.
  EXPECT_EQ(Corner(mManager.GetSpriteFrame("old", "all")), (std::vector<float>{0, 0, 64, 64}));
}

// One broken sheet text, and a piece of text that one of the reports must contain.
struct BrokenSheetCase
{
  const char* fault;
  std::string text;
  const char* reported;  // part of one of the reports
};

TEST_F(SpriteSheetTest, RefusesABrokenFileWholeWithReportsThatNameIt)
{
  // A minimal valid sprites member, used where the fault lies elsewhere in the file.
  const std::string sprite = R"("sprites": [ { "name": "a" } ])";
  // A 16 x 16 map over the 64 x 64 image, giving 4 columns, 4 rows and 16 indexes.
  const std::string grid = R"("sprite_maps": [ { "name": "grid", "width": 16, "height": 16 } ], )";
  // In "full-width sprite moved right" no sprite size is given, so the frame is 64 wide, and x = 1
  // leaves it one pixel past the edge. For "mapped sequence past the grid", the last frame is 10 +
  // 7 - 1 = 16, one past the grid's 16 indexes. Index 1073741824 is row 2^28 of the 4-column grid
  // and must be reported against the count of 16.
  const BrokenSheetCase cases[] = {
      {"broken JSON", "{ \"texture\": ", "Was unable to load json file: broken.json (line 1, column 14"},
      {"not an object", "[ 1, 2 ]",
       "mqDataError: Expected sprite sheet data to be a structure of information.  Sheet: broken.json"},
      {"no texture", R"({ "version": 2, "sprites": [] })", "Was unable to load texture: \n"},
      {"missing texture file", R"({ "texture": "nowhere.png", "sprites": [] })",
       "Was unable to load texture: nowhere.png\n"},
      {"version out of range", R"({ "version": -1, "texture": "sheet.png", "sprites": [] })",
       "mqDataError: SpriteSheet \"broken.json\"version\""},
      {"sprite width out of range", R"({ "texture": "sheet.png", "sprite_width": 70000, "sprites": [] })",
       "mqDataError: \"sprite_width\" out of range."},
      {"no sprites", Sheet(R"("animations": [])"),
       "mqDataError: Expected sprite sheet to have an array named: sprites. Sheet: \"broken.json\""},
      {"sprites an object", Sheet(R"("sprites": { "a": 1 })"), "an array named: sprites"},
      {"animations a string", Sheet(sprite + R"(, "animations": "idle")"),
       "mqDataError: \"animations\" must be an array if included in sprite sheet. Sheet: \"broken.json\","},
      {"sprite maps an object", Sheet(R"("sprite_maps": {}, )" + sprite),
       "mqDataError: \"spriteMaps\" must be an array if included in the sprite sheet. SpriteSheet: \"broken.json\"."},
      {"map without name", Sheet(R"("sprite_maps": [ { "width": 16, "height": 16 } ], )" + sprite),
       "mqDataError: Expected each sprite map object to have a string \"name\". SpriteSheet: broken.json"},
      {"duplicate map name",
       Sheet(R"("sprite_maps": [ { "name": "grid", "width": 16, "height": 16 }, { "name": "grid", "width": 8, "height": 8 } ], )" +
             sprite),
       "mqDataError: Attempting to add SpriteMap \"grid\" which already exists. Make sure each map has a unique "
       "\"name\". SpriteSheet: \"broken.json\"."},
      {"map without width", Sheet(R"("sprite_maps": [ { "name": "grid", "height": 16 } ], )" + sprite),
       "mqDataError: Expected SpriteMap object to have a \"width\". SpriteMap: \"grid\" on SpriteSheet: broken.json"},
      {"map without height", Sheet(R"("sprite_maps": [ { "name": "grid", "width": 16 } ], )" + sprite),
       "mqDataError: Expected SpriteMap object to have a \"height\". SpriteMap: \"grid\" on SpriteSheet: broken.json"},
      {"map width out of range", Sheet(R"("sprite_maps": [ { "name": "grid", "width": 70000, "height": 16 } ], )" + sprite),
       "mqDataError: \"width\" is out of range for SpriteMap \"grid\" on SpriteSheet \"broken.json\"."},
      {"map with padding", Sheet(R"("sprite_maps": [ { "name": "grid", "width": 16, "height": 16, "padding_x": 1 } ], )" + sprite),
       "mqInternalError: Currently SpriteMap does not support spacing between the SpriteFrames."},
      {"sprite without name", Sheet(R"("sprites": [ { "x": 0 } ])"),
       "mqDataError: Expected each sprite frame object to have a string, \"name\". SpriteSheet: \"broken.json\"."},
      {"sprite with empty name", Sheet(R"("sprites": [ { "name": "" } ])"),
       "mqDataError: Expected each sprite frame to have a name on SpriteSheet: \"broken.json\""},
      {"duplicate sprite", Sheet(R"("sprites": [ { "name": "a" }, { "name": "a", "x": 16 } ])"),
       "mqExternalError: Attempting to add sprite frame a which already exists on sprite sheet. SpriteSheet: "
       "\"broken.json\""},
      {"unknown map", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "nope", "map_index": 0 } ])"),
       "mqDataError: Could not find SpriteMap, \"nope\" for SpriteFrame \"a\" on SpriteSheet \"broken.json\"."},
      {"map index 5.0 without column and row", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_index": 5.0 } ])"),
       "mqDataError: Could not create SpriteFrame, \"a\" from SpriteMap, \"grid\" there was \"map_index\" or "
       "\"map_column\"/\"map_row\" not specified as Integers. SpriteSheet: \"broken.json\"."},
      {"map index past 32 bits", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_index": 4294967296 } ])"),
       "mqDataError: \"map_index\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\"."},
      {"map index wrapping a 32-bit position", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_index": 1073741824 } ])"),
       "mqDataError: \"map_index\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\". (Expected "
       "below 16, the grid's count, not 1073741824)"},
      {"map index past the grid", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_index": 16 } ])"),
       "mqDataError: \"map_index\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\". (Expected "
       "below 16, the grid's count, not 16)"},
      {"map column past the grid", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_column": 4, "map_row": 0 } ])"),
       "mqDataError: \"map_column\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\". (Expected "
       "below 4, the grid's count, not 4)"},
      {"map row negative", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_column": 0, "map_row": -1 } ])"),
       "mqDataError: \"map_row\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\"."},
      {"full-width sprite moved right", R"({ "texture": "sheet.png", "sprites": [ { "name": "a", "x": 1 } ] })",
       "mqExternalError: Expected frameX location to allow frame (width) to fit on texture."},
      {"sprite x out of range", Sheet(R"("sprites": [ { "name": "a", "x": 70000 } ])"),
       "mqDataError: \"x\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\"."},
      {"sprite height a string", Sheet(R"("sprites": [ { "name": "a", "height": "tall" } ])"),
       "mqDataError: \"height\" is out of range for SpriteFrame \"a\" on SpriteSheet \"broken.json\". (Expected a "
       "number, not \"tall\")"},
      {"string animation at sheet level", Sheet(sprite + R"(, "animations": [ "idle" ])"),
       "mqDataError: Expected named animationData only in a sprite frame animation array. SpriteSheet: "
       "\"broken.json\"."},
      {"animation without name", Sheet(sprite + R"(, "animations": [ { "sequence": [ "a" ] } ])"),
       "mqDataError: Expected each animation object to have a name. Sheet: broken.json"},
      {"animation without sequence", Sheet(sprite + R"(, "animations": [ { "name": "idle" } ])"),
       "mqDataError: Expected each animation object to have \"sequence\". Animation: \"idle\" on SpriteSheet: "
       "\"broken.json\""},
      {"sequence a number", Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": 5 } ])"),
       "mqDataError: Expected animation \"idle\" to have a \"sequence\" array or mapped structure. SpriteSheet: "
       "broken.json"},
      {"sequence item a number", Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": [ "a", 1 ] } ])"),
       "mqDataError: Expected each item in Animation \"idle\" sequence array to be strings. SpriteSheet: "
       "\"broken.json\""},
      {"sequence of a missing sprite", Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": [ "ghost" ] } ])"),
       "mqExternalError: Sprite with name ghost does not exist on sprite sheet. SpriteSheet: \"broken.json\""},
      {"duplicate sheet animation",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": [ "a" ] }, { "name": "idle", "sequence": [ "a" ] } ])"),
       "mqExternalError: Attempting to add animation \"idle\" which already exists on SpriteSheet: \"broken.json\"."},
      {"sheet-level mapped sequence without width",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": { "height": 16, "start": 0, "count": 1 } } ])"),
       "mqDataError: Expected each global mapped animation object to have a width. Animation: \"idle\" on Sheet: "
       "broken.json"},
      {"sheet-level mapped sequence without height",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": { "width": 16, "start": 0, "count": 1 } } ])"),
       "to have a height. Animation: \"idle\" on Sheet: broken.json"},
      {"mapped sequence of an unknown map",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": { "sprite_map": "nope", "frames": [ 0 ] } } ])"),
       "mqDataError: Could not find sprite map, \"nope\" for animation \"idle\" on sheet \"broken.json\"."},
      {"mapped sequence without start",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": { "width": 16, "height": 16, "count": 1 } } ])"),
       "mqDataError: Expected each mapped animation object to have a start frame. Animation: \"idle\" on Sheet: "
       "\"broken.json\""},
      {"mapped sequence without count",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": { "width": 16, "height": 16, "start": 1 } } ])"),
       "mqDataError: Expected each mapped animation object to have a frame count. Animation: \"idle\" on Sheet: "
       "\"broken.json\""},
      {"mapped sequence past the grid",
       Sheet(sprite + R"(, "animations": [ { "name": "idle", "sequence": { "width": 16, "height": 16, "start": 10, "count": 7 } } ])"),
       "mqDataError: \"start\" + \"count\" - 1 is out of range for animation \"idle\" on sheet \"broken.json\". "
       "(Expected below 16, the grid's count, not 16)"},
      {"frames not an array",
       Sheet(grid + sprite + R"(, "animations": [ { "name": "idle", "sequence": { "sprite_map": "grid", "frames": 3 } } ])"),
       "mqDataError: Expected mapped animation object with frames item being an array: broken.json"},
      {"frame index out of range",
       Sheet(grid + sprite + R"(, "animations": [ { "name": "idle", "sequence": { "sprite_map": "grid", "frames": [ 1, 4294967296 ] } } ])"),
       "mqDataError: \"frames\" array[1]  is out of range for animation \"idle\" on sheet \"broken.json\"."},
      {"sprite animations a string", Sheet(R"("sprites": [ { "name": "a", "animations": "idle" } ])"),
       "mqDataError: \"animations\" must be an array if included in sprite object. SpriteSheet: \"broken.json\""},
      {"sprite naming missing sheet animations",
       Sheet(R"("sprites": [ { "name": "a", "animations": [ "ghost", "shade" ] } ])"),
       "mqExternalError: Could not add animations to sprite with name \"a\" because the animation(s) with name(s): "
       "\"ghost\" \"shade\" do not exist on SpriteSheet: \"broken.json\""},
      {"duplicate sprite animation",
       Sheet(R"("sprites": [ { "name": "a", "animations": [ { "name": "b", "sequence": [ "a" ] }, { "name": "b", "sequence": [ "a" ] } ] } ])"),
       "mqExternalError: Attempting to add animation \"b\" which already exists in sprite \"a\" on SpriteSheet: "
       "\"broken.json\"."},
  };
  // Every case must fail to load, contain its report, and end with the summary that the sheet was
  // not loaded. The summary comes last, after the reports that explain it.
  for (const BrokenSheetCase& test : cases) {
    mErrors.Clear();
    EXPECT_FALSE(Load(mManager, "broken", "broken.json", test.text)) << test.fault;
    EXPECT_TRUE(mErrors.Contains(test.reported)) << test.fault << ":\n" << mErrors.AllMessages();
    ASSERT_FALSE(mErrors.Messages().empty()) << test.fault;
    EXPECT_EQ(mErrors.Messages().back(),
              "mqDataError: SpriteSheet \"broken.json\" was not loaded because of the errors above.")
        << test.fault;
  }
  // Nothing of any of them was added, and the image's reference went with
  // each refused sheet: the manager takes the name anew.
  mErrors.Clear();
  // After all the refusals above the name "broken" is still free, so this load must succeed.
  EXPECT_TRUE(Load(mManager, "broken", "good.json", Sheet(sprite))) << mErrors.AllMessages();
  const TextureHandle texture = mManager.GetSpriteSheetTexture("broken");
  theTextureManager.DestroyTexture(texture);
  // The texture is destroyed here, so the record is dropped to keep TearDown from destroying it
  // again.
  mLoaded.clear();
  // A fresh load of sheet.png must give back the same handle. This is what checks the claim in the
  // comment above.
  EXPECT_EQ(theTextureManager.CreateTextureFromFile("sheet.png"), texture);
  theTextureManager.DestroyTexture(texture);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The game shows the first report only, so it must name the file and say
// what is wrong, also where the fault lies in a value that the frames,
// grids, value conversions or the texture manager would report without the
// file.
TEST_F(SpriteSheetTest, NamesTheFileAndTheFaultInTheFirstReport)
{
  const std::string sprite = R"("sprites": [ { "name": "a" } ])";
  const std::string grid = R"("sprite_maps": [ { "name": "grid", "width": 16, "height": 16 } ], )";
  // Wraps one animation in a sheet that also has the 4 x 4 grid and sprite "a", so only the
  // animation is at fault.
  const auto sheetAnimation = [&](const std::string& animation) {
    return Sheet(grid + sprite + R"(, "animations": [ )" + animation + " ]");
  };
  // A frame height of 65 and a map width of 65 each exceed the 64-pixel image by one. The
  // value-type cases check that a wrong kind of value is reported by member name, not as a bare
  // conversion error.
  const BrokenSheetCase cases[] = {
      {"full-width sprite moved right", R"({ "texture": "sheet.png", "sprites": [ { "name": "a", "x": 1 } ] })",
       "Expected frameX location to allow frame (width) to fit on texture. SpriteFrame: \"a\""},
      {"sprite taller than the texture", Sheet(R"("sprites": [ { "name": "a", "height": 65 } ])"),
       "Expected frameHeight to be less than or equal to textureHeight SpriteFrame: \"a\""},
      {"map index past the grid", Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_index": 16 } ])"),
       "\"map_index\" is out of range for SpriteFrame \"a\""},
      {"map index wrapping a 32-bit position",
       Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_index": 1073741824 } ])"),
       "\"map_index\" is out of range for SpriteFrame \"a\""},
      {"map column past the grid",
       Sheet(grid + R"("sprites": [ { "name": "a", "sprite_map": "grid", "map_column": 4, "map_row": 0 } ])"),
       "\"map_column\" is out of range for SpriteFrame \"a\""},
      {"map wider than the texture", Sheet(R"("sprite_maps": [ { "name": "grid", "width": 65, "height": 16 } ], )" + sprite),
       "Expected texture width to be greater than frameWidth SpriteMap: \"grid\""},
      {"map with padding",
       Sheet(R"("sprite_maps": [ { "name": "grid", "width": 16, "height": 16, "padding_x": 1 } ], )" + sprite),
       "Currently SpriteMap does not support spacing between the SpriteFrames. SpriteMap: \"grid\""},
      {"mapped sequence past the grid",
       sheetAnimation(R"({ "name": "idle", "sequence": { "width": 16, "height": 16, "start": 10, "count": 7 } })"),
       "\"start\" + \"count\" - 1 is out of range for animation \"idle\""},
      {"mapped frame past the grid",
       sheetAnimation(R"({ "name": "idle", "sequence": { "sprite_map": "grid", "frames": [ 1, 16 ] } })"),
       "\"frames\" array[1]  is out of range for animation \"idle\""},
      {"sprite's grid wider than the texture",
       Sheet(R"("sprites": [ { "name": "a", "animations": [ { "name": "run", "sequence": { "width": 65, "start": 0, "count": 1 } } ] } ])"),
       "Expected texture width to be greater than frameWidth Animation: \"run\""},
      {"sprite width out of range", R"({ "texture": "sheet.png", "sprite_width": 70000, "sprites": [] })",
       "mqDataError: \"sprite_width\" out of range."},
      {"sprite height negative", R"({ "texture": "sheet.png", "sprite_height": -1, "sprites": [] })",
       "mqDataError: \"sprite_height\" out of range."},
      {"count out of range", sheetAnimation(R"({ "name": "idle", "sequence": { "width": 16, "height": 16, "start": 0, "count": 70000 } })"),
       "mqDataError: \"count\" is out of range for animation \"idle\""},
      {"start empty text", sheetAnimation(R"({ "name": "idle", "sequence": { "width": 16, "height": 16, "start": "", "count": 1 } })"),
       "mqDataError: \"start\" is out of range for animation \"idle\""},
      {"version empty text", R"({ "version": "", "texture": "sheet.png", "sprites": [] })", "\"version\""},
      {"version an object", R"({ "version": {}, "texture": "sheet.png", "sprites": [] })", "\"version\""},
      {"sprite x an array", Sheet(R"("sprites": [ { "name": "a", "x": [ 1 ] } ])"),
       "mqDataError: \"x\" is out of range for SpriteFrame \"a\""},
      {"sprite x text past every integer", Sheet(R"("sprites": [ { "name": "a", "x": "99999999999999999999" } ])"),
       "mqDataError: \"x\" is out of range for SpriteFrame \"a\""},
      {"sprite x unprintable text", Sheet(R"("sprites": [ { "name": "a", "x": "1\u0007" } ])"),
       "(Expected a number, not \"1\\x07\")"},
      {"sprite not an object", Sheet(R"("sprites": [ 5 ])"), "Expected each element of \"sprites\" to be an object."},
      {"sprite map not an object", Sheet(R"("sprite_maps": [ 5 ], )" + sprite),
       "Expected each element of \"sprite_maps\" to be an object."},
      {"sheet animation not an object", sheetAnimation("5"), "Expected each element of \"animations\" to be an object"},
      {"sprite animation not an object", Sheet(R"("sprites": [ { "name": "a", "animations": [ 5 ] } ])"),
       "Expected each element of \"animations\" to be an object"},
      {"frame index an object", sheetAnimation(R"({ "name": "idle", "sequence": { "sprite_map": "grid", "frames": [ {} ] } })"),
       "\"frames\" array[0]  is out of range for animation \"idle\""},
      {"sprite name an object", Sheet(R"("sprites": [ { "name": {} } ])"), "Expected \"name\" to be text"},
      {"animation name an array", sheetAnimation(R"({ "name": [ "idle" ], "sequence": [ "a" ] })"),
       "Expected \"name\" to be text"},
      {"texture an object", R"({ "texture": { "file": "sheet.png" }, "sprites": [] })",
       "Expected \"texture\" to be text"},
      {"sequence map an object", sheetAnimation(R"({ "name": "idle", "sequence": { "sprite_map": {}, "frames": [ 0 ] } })"),
       "Expected \"sprite_map\" to be text"},
      {"missing texture file", R"({ "texture": "nowhere.png", "sprites": [] })",
       "Was unable to load texture: nowhere.png\n"},
      {"texture a folder", R"({ "texture": ".", "sprites": [] })", "Was unable to load texture: .\n"},
      {"no texture", R"({ "version": 2, "sprites": [] })", "Was unable to load texture: \n"},
      {"sheet animation without a name", sheetAnimation(R"({ "name": "", "sequence": [ "a" ] })"),
       "Expected each animation to have a name"},
      {"sprite animation without a name",
       Sheet(R"("sprites": [ { "name": "a", "animations": [ { "name": "", "sequence": [ "a" ] } ] } ])"),
       "Expected each animation to have a name"},
  };
  // Only the first report is checked here. It must name the file in quotes as well as the fault.
  for (const BrokenSheetCase& test : cases) {
    mErrors.Clear();
    EXPECT_FALSE(Load(mManager, "broken", "broken.json", test.text)) << test.fault;
    ASSERT_FALSE(mErrors.Messages().empty()) << test.fault;
    const std::string first = mErrors.Messages().front();
    EXPECT_NE(first.find("\"broken.json\""), std::string::npos) << test.fault << ":\n" << mErrors.AllMessages();
    EXPECT_NE(first.find(test.reported), std::string::npos) << test.fault << ":\n" << mErrors.AllMessages();
  }
}

TEST_F(SpriteSheetTest, KeepsTheFirstSheetUnderATakenName)
{
  ASSERT_TRUE(Load(mManager, "ui", "first.json", Sheet(R"("sprites": [ { "name": "a", "x": 16 } ])")));
  // The second load fails, so it is not recorded, and the sheet already under "ui" stays in place.
  EXPECT_FALSE(Load(mManager, "ui", "second.json", Sheet(R"("sprites": [ { "name": "a", "x": 32 } ])")));
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"Attempting to add SpriteSheet \"ui\" which already exists in manager."});
  // The first file's x of 16 is still what "ui" returns.
  EXPECT_EQ(mManager.GetSpriteFrame("ui", "a").x, 16.0f);
}

TEST_F(SpriteSheetTest, ReportsMissingSheetsSpritesAndAnimationsWithPlaceholders)
{
  ASSERT_TRUE(Load(mManager, "ui", "ui.json", Sheet(R"("sprites": [ { "name": "a" } ])")));
  // Each lookup below reports once, except GetAnimatedSprite of a missing sheet, which raises the
  // last two reports.
  const SpriteFrame missingSheet = mManager.GetSpriteFrame("nope", "a");
  const SpriteFrame missingSprite = mManager.GetSpriteFrame("ui", "b");
  EXPECT_EQ(mManager.GetSpriteSheetTexture("nope"), InvalidTextureHandle());
  AnimatedSprite still = mManager.GetAnimatedSprite("nope", "a");
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
                                    "SpriteSheet with name nope does not exist.",
                                    "mqExternalError: Sprite with name b does not exist on sprite sheet. SpriteSheet: \"ui.json\"",
                                    "SpriteSheet with name nope does not exist.",
                                    "SpriteSheet with name nope does not exist.",
                                    "SpriteSheet with name nope does not exist.",
                                }));
  // Placeholders for a missing sheet or sprite hold the invalid texture and a width of 64.
  for (const SpriteFrame& frame : {missingSheet, missingSprite, still.GetSpriteFrame()}) {
    EXPECT_EQ(frame.texture, InvalidTextureHandle());
    EXPECT_EQ(frame.width, 64.0f);
  }

  mErrors.Clear();
  // A sheet built by hand with ui's texture, named so its reports can be matched. It joins no
  // manager.
  SpriteSheet sheet(mManager.GetSpriteSheetTexture("ui"));
  sheet.SetName("made.json");
  // With no sprites in this sheet, "a" is reported as a missing sprite before any animation is
  // sought.
  EXPECT_EQ(sheet.GetAnimation("walk").GetFrameCount(), 0u);
  EXPECT_EQ(sheet.GetAnimation("a", "walk").GetFrameCount(), 0u);
  // Adding an animation under "a" raises no report. After it, the lookup reports the missing
  // "walk" on sprite "a" instead of a missing sprite.
  sheet.AddAnimation("a", "run", AnimationSequence(sheet.GetTexture()));
  EXPECT_EQ(sheet.GetAnimation("a", "walk").GetFrameCount(), 0u);
  const TextureHandle other = theTextureManager.CreateBlankTexture(2, 2);
  // The sprite is refused because its texture differs from the sheet's. The texture is then
  // destroyed, since nothing kept it.
  sheet.AddSprite("other", SpriteFrame::CreateWith(other));
  theTextureManager.DestroyTexture(other);
  SpriteSheet untextured(InvalidTextureHandle());
  // A sheet without a texture refuses every sprite. It has no name, so its report shows an empty
  // one.
  untextured.AddSprite("b", SpriteFrame::CreateWith(sheet.GetTexture()));
  EXPECT_EQ(mErrors.Messages(),
            (std::vector<std::string>{
                "mqExternalError: Animation with name \"walk\" does not exist in SpriteSheet: \"made.json\".",
                "mqExternalError: Sprite with name \"a\" does not exist in SpriteSheet: \"made.json\"",
                "mqExternalError: Animation with name \"walk\" does not exist on the sprite with name: \"a\" in "
                "SpriteSheet: \"made.json\".",
                "mqExternalError: Cannot add sprite other with different texture than sheet. SpriteSheet: "
                "\"made.json\"",
                "mqExternalError: Cannot add sprite b without setting a texture first. SpriteSheet: \"\"",
            }));
}

TEST_F(SpriteSheetTest, DrawsSpritesOfSheetsAndAnimatedSpritesAtTheFramesTheyReached)
{
  // Loaded into the global manager, because Sprite and AnimatedSprite take sheet names. TearDown
  // removes its sheets.
  ASSERT_TRUE(Load(theSpriteManager, "full", "full.json", kFullSheet)) << mErrors.AllMessages();
  Sprite cell("full", "cell");
  AnimatedSprite hero("full", "hero");
  // A looping run. By the comment below, the two Updates bring it to its third frame, which is
  // (32, 32), block (2, 2).
  hero.PlayAnimation("run", true, true, 0.5f);
  hero.Update(0.001f);
  hero.Update(1.0f);
  // Each frame is 16 pixels, so cell covers 4 to 19 and hero covers 30 to 45. The pixel just past
  // each is black.
  cell.SetPosition(4, 4);
  hero.SetPosition(30, 30);
  DrawFrame([&] {
    cell.Render();
    hero.Render();
  });
  // cell is block (2, 3); the hero's run reached its third frame, block (2, 2).
  EXPECT_EQ(Pixel(4, 4), BlockColor(2, 3));
  EXPECT_EQ(Pixel(19, 19), BlockColor(2, 3));
  EXPECT_EQ(Pixel(20, 20), kBlack);
  EXPECT_EQ(Pixel(30, 30), BlockColor(2, 2));
  EXPECT_EQ(Pixel(45, 45), BlockColor(2, 2));
  EXPECT_EQ(Pixel(46, 46), kBlack);

  // "right" is cut from the 32 x 64 halves map, so it is 32 pixels wide.
  const Sprite fromManager = theSpriteManager.GetSprite("full", "right");
  EXPECT_EQ(fromManager.GetPixelWidth(), 32);
  // A sprite made straight from the image file at (16, 0), 16 x 16, with no sheet involved. The
  // test destroys its texture itself.
  const Sprite fromFile = theSpriteManager.GetSpriteFromFile("sheet.png", 16, 0, 16, 16);
  EXPECT_EQ(fromFile.GetSpriteFrame().x, 16.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  theTextureManager.DestroyTexture(fromFile.GetSpriteFrame().texture);
}

}  // namespace
