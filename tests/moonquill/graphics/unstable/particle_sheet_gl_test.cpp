// Particle sheets read from files into a manager of the case's own: the
// values they give, the warnings they log, the malformed sheets they refuse
// with a message naming the file, and hot reloading of rewritten files.

#include "particle_fixture.h"

#include "moonquill/graphics/unstable/particle_manager.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace Moonquill::Graphics::Unstable;
using namespace TestSupport;

// Replaces every "$KEY" in text.
std::string Fill(std::string text, const std::string& key, const std::string& value)
{
  // Searching on from the end of the inserted value keeps a value that itself holds the key from
  // being rescanned, which would otherwise loop forever. For example, filling "$SHEET" into
  // "Sheet: $SHEET" gives "Sheet: " plus the path, and the next search starts after the path.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
  return text;
}

// gtest builds a new fixture for each case, so each case starts with an empty manager. Within one
// case, though, every sheet name can be loaded only once.
class ParticleSheetTest : public ParticleFixture<GLContextFixture>
{
protected:
  // The one kind of emitter "e" of sheet "s".
  const ParticleDefinition& OnlyKind(const std::string& sheet = "s")
  {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void, and this one returns a reference.
    const EmitterDefinition& emitter = mManager.GetEmitterDefinition(sheet, "e");
    EXPECT_EQ(emitter.mParticles.size(), 1u);
    return emitter.mParticles.front();
  }

  // Loads the sheet file sheet + ".json" as sheet: its only kind "p" has
  // the given members besides its name, frame and life time, and its
  // emitter "e" launches it.
  bool LoadKind(const std::string& members, const std::string& sheet = "s")
  {
    // The comma is added only when members are given, since a trailing comma is not valid JSON.
    // "frame": {} is an inline frame left to its defaults. For example, "\"speed\": 7" gives {
    // "name": "p", "frame": {}, "life_time": 100, "speed": 7 }.
    const std::string kind = "{ \"name\": \"p\", \"frame\": {}, \"life_time\": 100" +
                             (members.empty() ? std::string() : ", " + members) + " }";
    // A life time and spawn rate are given so that the emitter logs none of the missing-value
    // warnings checked in a later case.
    const std::string emitter = R"({ "name": "e", "particles": ["p"], "life_time": 1, "spawn_rate": 1 })";
    // Returns the manager's verdict, so callers can assert on success or on refusal.
    return mManager.LoadParticleSheet(
        sheet, WriteSheet(sheet + ".json", Sheet("\"particles\": [" + kind + "], \"emitters\": [" + emitter + "]")));
  }

  // The manager under test. OnlyKind and LoadKind read and load through it.
  ParticleManager mManager;
};

TEST_F(ParticleSheetTest, ReadsFramesKindsAndEmittersWithTheirRanges)
{
  // "x" is given as the string "6" on purpose: the reader takes numbers written as strings too, as
  // the expected 6 for mFrame.x shows.
  const std::string path = WriteSheet("full.json", Sheet(R"(
    "particle_frames": [
      { "name": "left", "x": 0, "y": 0, "width": 4, "height": 4 },
      { "name": "corner", "x": "6", "y": 2, "width": 2, "height": 2 } ],
    "particles": [
      { "name": "spark", "frame": "corner", "scale": 2, "min_scale": 1.5, "speed": 100, "max_speed": 150,
        "drag": 0.5, "acceleration_x": 3, "min_acceleration_y": -4, "max_acceleration_y": 4,
        "global_acceleration": false, "color": "FF00FF00", "launch_angle": 30,
        "min_life_time": 200, "max_life_time": 400, "fade_out": 100 },
      { "name": "smoke", "frame": "left", "life_time": 1000, "color": 5 } ],
    "emitters": [
      { "name": "burst", "particles": ["smoke", "spark"], "life_time": 60000, "spawn_rate": 50, "spawn_count": 4 } ])"));
  // ASSERT, since every reference taken below would refer to a fallback if the load failed.
  ASSERT_TRUE(mManager.LoadParticleSheet("full", path));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // Both spawn_rate and life_time are read as whole milliseconds, and spawn_count as a plain
  // count.
  const EmitterDefinition& burst = mManager.GetEmitterDefinition("full", "burst");
  EXPECT_EQ(burst.mLifeTime, 60000u);
  EXPECT_EQ(burst.mSpawnRate, 50u);
  EXPECT_EQ(burst.mSpawnCount, 4);
  ASSERT_EQ(burst.mParticles.size(), 2u);

  // The emitter lists "smoke" before "spark", although "spark" is defined first, and its kinds
  // follow the emitter's list.
  const ParticleDefinition& smoke = burst.mParticles[0];  // in the emitter's order
  // The emitter keeps the sheet's texture, the one its kinds' frames also sample.
  EXPECT_EQ(burst.mTexture, smoke.mFrame.texture);
  EXPECT_EQ(smoke.mFrame.width, 4.0f);
  // The colour 5 is a number rather than a string, so it is ignored and the kind stays white.
  EXPECT_EQ(smoke.mColor.GetColorARGB(), 0xFFFFFFFFu) << "a number is no colour: white";
  // With no scale key at all, the scale range defaults to 1.
  EXPECT_EQ(smoke.mScale.GetMinimum(), 1.0f);
  EXPECT_EQ(smoke.mLifeTime.GetMinimum(), 1000);
  // global_acceleration defaults to true when absent.
  EXPECT_TRUE(smoke.mGlobalAcceleration);

  const ParticleDefinition& spark = burst.mParticles[1];
  EXPECT_EQ(spark.mFrame.x, 6.0f);
  EXPECT_EQ(spark.mFrame.y, 2.0f);
  // The corner frame is x 6, width 2 on the 8 x 4 sheet image, so its left edge is 6 / 8 = 0.75.
  // It is also y 2, height 2, so its bottom is (2 + 2) / 4 = 1.
  EXPECT_FLOAT_EQ(spark.mFrame.GetUVLeft(), 0.75f);
  EXPECT_FLOAT_EQ(spark.mFrame.GetUVBottom(), 1.0f);
  EXPECT_EQ(spark.mFrame.texture, smoke.mFrame.texture);
  // The plain "scale": 2 sets both ends and "min_scale": 1.5 then lowers the minimum, giving 1.5
  // to 2.
  EXPECT_EQ(spark.mScale.GetMinimum(), 1.5f);
  EXPECT_EQ(spark.mScale.GetMaximum(), 2.0f);
  EXPECT_EQ(spark.mSpeed.GetMinimum(), 100.0f);
  EXPECT_EQ(spark.mSpeed.GetMaximum(), 150.0f);
  EXPECT_EQ(spark.mDrag.GetMaximum(), 0.5f);
  // acceleration_x sets both ends of x to 3, while acceleration_y takes its ends from min_ and
  // max_ separately.
  EXPECT_EQ(spark.mAcceleration.GetMinimum().x, 3.0f);
  EXPECT_EQ(spark.mAcceleration.GetMinimum().y, -4.0f);
  EXPECT_EQ(spark.mAcceleration.GetMaximum().y, 4.0f);
  EXPECT_FALSE(spark.mGlobalAcceleration);
  EXPECT_EQ(spark.mColor.GetColorARGB(), 0xFF00FF00u) << "opaque green";
  // One launch_angle of 30 becomes the symmetric range -30 to 30.
  EXPECT_EQ(spark.mLaunchAngle.GetMinimum(), -30.0f);
  EXPECT_EQ(spark.mLaunchAngle.GetMaximum(), 30.0f);
  EXPECT_EQ(spark.mLifeTime.GetMinimum(), 200);
  EXPECT_EQ(spark.mLifeTime.GetMaximum(), 400);
  EXPECT_EQ(spark.mFadeOutTime.GetMinimum(), 100);
  // Without a spawn offset key, the offset range is 0 to 0.
  EXPECT_EQ(spark.mSpawnOffset.GetMaximum(), 0.0f);
}

TEST_F(ParticleSheetTest, LoadsInlineFramesWithoutAFrameTableAndKindsNamedBeforeTheyAreDefined)
{
  // The emitter comes first in the file and names a kind defined after the
  // one it names first.
  const std::string path = WriteSheet("inline.json", Sheet(R"(
    "emitters": [ { "name": "e", "particles": ["late"], "life_time": 10, "spawn_rate": 5 } ],
    "particles": [
      { "name": "early", "frame": { "x": 4, "width": 4 }, "life_time": 10 },
      { "name": "late", "frame": { "x": 2, "y": 1, "width": 1, "height": 3 }, "life_time": 10 } ])"));
  // A sheet with no particle_frames table loads. Unlike particles and emitters, that table is
  // optional.
  ASSERT_TRUE(mManager.LoadParticleSheet("s", path));
  // The emitter names only "late", so OnlyKind gives that kind even though "early" is defined
  // first.
  const ParticleDefinition& late = OnlyKind();
  EXPECT_EQ(late.mFrame.x, 2.0f);
  EXPECT_EQ(late.mFrame.height, 3.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ParticleSheetTest, LogsWarningsForMissingTimesAndALaunchAngleOutOfRange)
{
  // Neither the particle nor the emitter has a life time, and the emitter has no spawn rate. The
  // launch angle of 200 is out of range.
  const std::string path = WriteSheet("warn.json", Sheet(R"(
    "particles": [ { "name": "p", "frame": {}, "launch_angle": 200 } ],
    "emitters": [ { "name": "e", "particles": ["p"] } ])"));
  // These faults are warnings only, so the load still succeeds.
  ASSERT_TRUE(mManager.LoadParticleSheet("s", path));
  const ParticleDefinition& kind = OnlyKind();
  // Unlike the other range faults, which refuse the sheet, an out-of-range launch angle is logged
  // and replaced by 0 to 0.
  EXPECT_EQ(kind.mLaunchAngle.GetMinimum(), 0.0f);
  EXPECT_EQ(kind.mLaunchAngle.GetMaximum(), 0.0f);
  EXPECT_EQ(kind.mLifeTime.GetMaximum(), 0) << "no life time: dies on its first update";
  const EmitterDefinition& emitter = mManager.GetEmitterDefinition("s", "e");
  // Missing emitter values default to a life of 0 and a spawn rate of 0, while the spawn count
  // defaults to 1.
  EXPECT_EQ(emitter.mLifeTime, 0u);
  EXPECT_EQ(emitter.mSpawnRate, 0u);
  EXPECT_EQ(emitter.mSpawnCount, 1);

  const std::string log = LogText();
  // The launch-angle warning is matched without a line end, so text after its period is allowed.
  // The others must end the line.
  for (const std::string& warning : {
           "mqDataWarning: \"launch_angle\" is out of range for particle \"p\" on sheet \"" + path + "\".",
           "mqDataWarning: Particle \"p\" on sheet \"" + path + "\" does not have a \"life_time\" value.\n",
           "mqDataWarning: Emitter \"e\" on sheet \"" + path + "\" does not have a \"life_time\" value.\n",
           "mqDataWarning: Emitter \"e\" on sheet \"" + path + "\" does not have a \"spawn_rate\" value.\n"}) {
    // Each warning is looked for anywhere in the log, so their order is not checked.
    EXPECT_NE(log.find(warning), std::string::npos) << warning << "\nlog:\n" << log;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(ParticleSheetTest, ReadsColoursOnlyFromHexadecimalStrings)
{
  // One colour case. member is the JSON text added to the kind, and an empty member leaves the
  // colour out.
  struct Case
  {
    // Inserted as is between the kind's braces.
    const char* member;
    // The packed ARGB value the kind must end up with.
    std::uint32_t argb;
  };
  // As a hexadecimal stream read takes them: an 0x or 0X before the digits
  // and blanks around them are no part of the colour.
  const Case cases[] = {
      {"\"color\": \"FF00FF00\"", 0xFF00FF00u},   {"\"color\": \"80ff0000\"", 0x80FF0000u},
      {"\"color\": \"7\"", 0x00000007u},          {"\"color\": 5", 0xFFFFFFFFu},
      {"\"color\": true", 0xFFFFFFFFu},             {"", 0xFFFFFFFFu},
      {"\"color\": \"0xFF00FF00\"", 0xFF00FF00u}, {"\"color\": \"0X80ff0000\"", 0x80FF0000u},
      {"\"color\": \" FF00FF00\"", 0xFF00FF00u},  {"\"color\": \"FF00FF00 \"", 0xFF00FF00u},
      {"\"color\": \"\\t0x7\\n\"", 0x00000007u},   {"\"color\": \"0x0\"", 0x00000000u},
  };
  // A counter that gives each load its own sheet name ("colour0", "colour1", and so on), since a
  // name can be loaded only once.
  int sheet = 0;
  for (const Case& test : cases) {
    const std::string name = "colour" + std::to_string(sheet++);
    // ASSERT, so that OnlyKind is never asked about a sheet that failed to load.
    ASSERT_TRUE(LoadKind(test.member, name)) << test.member;
    EXPECT_EQ(OnlyKind(name).mColor.GetColorARGB(), test.argb) << test.member;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // Text that holds anything but the digits of one word is refused.
  for (const std::string text : {"FF00FG00", "", " ", "0x", "0x 12", "0x0x1", "FF00FF00 1", "+FF", "0xFF00FF00F"}) {
    // Cleared on each pass, so the exact-match check below sees only this load's message.
    mErrors.Clear();
    const std::string name = "colour" + std::to_string(sheet++);
    EXPECT_FALSE(LoadKind("\"color\": \"" + text + "\"", name)) << '"' << text << '"';
    // The message quotes the text as written, and it names the sheet by the path WriteSheet gave
    // it.
    EXPECT_EQ(mErrors.Messages(),
              std::vector<std::string>{"mqDataError: Expected \"color\" of particle \"p\" to be one to eight "
                                       "hexadecimal digits of a packed ARGB colour, not \"" + text +
                                       "\". Sheet: \"" + Path(name + ".json") + "\""})
        << '"' << text << '"';
  }
}

// A malformed sheet and the message that refuses it ($SHEET: the file's
// path, $IMAGE: the sheet image's).
struct BadSheetCase
{
  // A short description, printed when the case fails.
  const char* fault;
  // Sheet file contents. Every "$IMAGE" becomes the real sheet image's path, so the load fails
  // only on the named fault.
  const char* text;
  // The expected last error. Every "$SHEET" becomes the written file's path.
  const char* message;
};

// The expected messages differ in quoting and spacing from case to case, and they are compared
// whole. Some worked numbers follow. A frame at x 6 with width 4 ends at 10, past the image's 8
// pixels. A min_acceleration_y of 2 exceeds the default maximum of 0. An x of 70000 exceeds 65535.
const BadSheetCase kBadSheets[] = {
    {"an array", "[1, 2]",
     "mqDataError: Expected particle sheet data to be a structure of information.  Sheet: $SHEET"},
    {"broken JSON", R"({ "texture": )",
     "mqDataError: Expected particle sheet data to be a structure of information.  Sheet: $SHEET"},
    {"an empty file", "", "mqDataError: Expected particle sheet data to be a structure of information.  Sheet: $SHEET"},
    {"no texture", R"({ "particles": [], "emitters": [] })",
     "mqDataError: Expected particle sheet to have a string named: texture. Sheet: \"$SHEET\""},
    {"a texture that is no string", R"({ "texture": ["a.png"], "particles": [], "emitters": [] })",
     "mqDataError: Expected particle sheet to have a string named: texture. Sheet: \"$SHEET\""},
    {"a missing image", R"({ "texture": "missing.png", "particles": [], "emitters": [] })",
     "mqDataError: Was unable to load texture: \"missing.png\" (mqExternalError: Texture \"missing.png\" could not be "
     "loaded from file.) Sheet: \"$SHEET\""},
    {"an image that is no image", R"({ "texture": "bad.json", "particles": [], "emitters": [] })",
     "mqDataError: Was unable to load texture: \"bad.json\" (mqExternalError: Texture \"bad.json\" could not be "
     "loaded from file.) Sheet: \"$SHEET\""},
    {"frames not an array", R"({ "texture": "$IMAGE", "particle_frames": {}, "particles": [], "emitters": [] })",
     "mqDataError: Expected particle sheet to have an array named: particle_frames. Sheet: \"$SHEET\""},
    {"no particles", R"({ "texture": "$IMAGE", "emitters": [] })",
     "mqDataError: Expected particle sheet to have an array named: particles. Sheet: \"$SHEET\""},
    {"particles not an array", R"({ "texture": "$IMAGE", "particles": "p", "emitters": [] })",
     "mqDataError: Expected particle sheet to have an array named: particles. Sheet: \"$SHEET\""},
    {"no emitters", R"({ "texture": "$IMAGE", "particles": [] })",
     "mqDataError: Expected particle sheet to have an array named: emitters. Sheet: \"$SHEET\""},
    {"emitters not an array", R"({ "texture": "$IMAGE", "particles": [], "emitters": 3 })",
     "mqDataError: Expected particle sheet to have an array named: emitters. Sheet: \"$SHEET\""},
    {"a frame without a name", R"({ "texture": "$IMAGE", "particle_frames": [ { "x": 1 } ], "particles": [],
       "emitters": [] })",
     "mqDataError: Expected particle frame to have a member: \"name\". Sheet: \"$SHEET\""},
    {"a frame that is no object", R"({ "texture": "$IMAGE", "particle_frames": [ 4 ], "particles": [],
       "emitters": [] })",
     "mqDataError: Expected particle frame to have a member: \"name\". Sheet: \"$SHEET\""},
    {"a particle without a name", R"({ "texture": "$IMAGE", "particles": [ { "name": 5, "frame": {} } ],
       "emitters": [] })",
     "mqDataError: Expected particle to have a string member: \"name\". Sheet: \"$SHEET\""},
    {"an emitter without a name", R"({ "texture": "$IMAGE", "particles": [], "emitters": [ { "particles": [] } ] })",
     "mqDataError: Expected emitter to have a member: \"name\". Sheet: \"$SHEET\""},
    {"two frames of one name", R"({ "texture": "$IMAGE", "particle_frames": [ { "name": "f" }, { "name": "f" } ],
       "particles": [], "emitters": [] })",
     "mqError: Expected not to find a frame with name \"f\" already loaded on the sheet: \"$SHEET\"."},
    {"two particles of one name", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} },
       { "name": "p", "frame": {} } ], "emitters": [] })",
     "mqError: Expected not to find a particle with name \"p\" already loaded on the sheet: \"$SHEET\"."},
    {"two emitters of one name", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} } ],
       "emitters": [ { "name": "e", "particles": ["p"] }, { "name": "e", "particles": ["p"] } ] })",
     "mqError: Expected not to find a emitter with name \"e\" already loaded on the sheet: \"$SHEET\"."},
    {"an unknown frame name", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": "nowhere" } ],
       "emitters": [] })",
     "mqDataError: Could not find particle frame named: \"nowhere\". Sheet: \"$SHEET\""},
    {"a frame that is a number", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": 3 } ],
       "emitters": [] })",
     "mqDataError: Expected particle \"p\" to have a string or structure member: \"frame\". Sheet: \"$SHEET\""},
    {"no frame", R"({ "texture": "$IMAGE", "particles": [ { "name": "p" } ], "emitters": [] })",
     "mqDataError: Expected particle \"p\" to have a string or structure member: \"frame\". Sheet: \"$SHEET\""},
    {"an unknown kind name", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} } ],
       "emitters": [ { "name": "e", "particles": ["p", "q"] } ] })",
     "mqDataError: Expected to find definition in particles table for particle named: \"q\" in emitter \"e\". "
     "Sheet: \"$SHEET\""},
    {"an emitter without kinds", R"({ "texture": "$IMAGE", "particles": [], "emitters": [ { "name": "e",
       "particles": [] } ] })",
     "mqDataError: Expected emitter object \"e\" to have an array named: particles with at least one particle. "
     "Sheet: \"$SHEET\""},
    {"kinds that are no array", R"({ "texture": "$IMAGE", "particles": [], "emitters": [ { "name": "e",
       "particles": "p" } ] })",
     "mqDataError: Expected emitter object \"e\" to have an array named: particles with at least one particle. "
     "Sheet: \"$SHEET\""},
    {"a frame x beyond 65535", R"({ "texture": "$IMAGE", "particle_frames": [ { "name": "f", "x": 70000 } ],
       "particles": [], "emitters": [] })",
     "mqDataError: \"x\" is out of range for particle frame \"f\" on sheet \"$SHEET\". "
     "(Expected: 0 <= _value(70000)_ <= 65535"},
    {"a negative inline frame height", R"({ "texture": "$IMAGE", "particles": [ { "name": "p",
       "frame": { "height": -1 } } ], "emitters": [] })",
     "mqDataError: \"height\" is out of range for particle frame \"\" on sheet \"$SHEET\". "
     "(Expected: 0 <= _value(-1)_ <= 65535"},
    {"a frame off the texture", R"({ "texture": "$IMAGE", "particles": [ { "name": "p",
       "frame": { "x": 6, "width": 4 } } ], "emitters": [] })",
     "mqDataError: Expected particle frame \"\" (x 6, y 0, width 4, height 0) to fit on its texture of 8 x 4 "
     "pixels. Sheet: \"$SHEET\""},
    {"a particle life beyond a minute", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "max_life_time": 60001 } ], "emitters": [] })",
     "mqDataError: \"max_life_time\" is out of range for particle \"p\" on sheet \"$SHEET\". "
     "(Expected: 0 <= _value(60001)_ <= 60000"},
    {"a negative fade-out", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "life_time": 10, "min_fade_out": -1 } ], "emitters": [] })",
     "mqDataError: \"min_fade_out\" is out of range for particle \"p\" on sheet \"$SHEET\". "
     "(Expected: 0 <= _value(-1)_ <= 5000"},
    {"a spawn count of 0", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} } ],
       "emitters": [ { "name": "e", "particles": ["p"], "spawn_count": 0 } ] })",
     "mqDataError: \"spawn_count\" is out of range for emitter \"e\" on sheet \"$SHEET\". "
     "(Expected: 1 <= _value(0)_ <= 255"},
    {"a spawn count of 256", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} } ],
       "emitters": [ { "name": "e", "particles": ["p"], "spawn_count": "256" } ] })",
     "mqDataError: \"spawn_count\" is out of range for emitter \"e\" on sheet \"$SHEET\". "
     "(Expected: 1 <= _value(256)_ <= 255"},
    {"a spawn rate beyond a minute", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} } ],
       "emitters": [ { "name": "e", "particles": ["p"], "spawn_rate": 60001 } ] })",
     "mqDataError: \"spawn_rate\" is out of range for emitter \"e\" on sheet \"$SHEET\". "
     "(Expected: 0 <= _value(60001)_ <= 60000"},
    {"a negative emitter life", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {} } ],
       "emitters": [ { "name": "e", "particles": ["p"], "life_time": -5 } ] })",
     "mqDataError: \"life_time\" is out of range for emitter \"e\" on sheet \"$SHEET\". "
     "(Expected: 0 <= _value(-5)_ <= 60000"},
    {"a colour that is no hexadecimal", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "color": "red" } ], "emitters": [] })",
     "mqDataError: Expected \"color\" of particle \"p\" to be one to eight hexadecimal digits of a packed ARGB "
     "colour, not \"red\". Sheet: \"$SHEET\""},
    {"a colour of nine digits", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "color": "FF00FF00F" } ], "emitters": [] })",
     "mqDataError: Expected \"color\" of particle \"p\" to be one to eight hexadecimal digits of a packed ARGB "
     "colour, not \"FF00FF00F\". Sheet: \"$SHEET\""},
    {"a speed that is no number", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "speed": "fast" } ], "emitters": [] })",
     "mqDataError: Expected \"speed\" to be a finite number for particle \"p\". Sheet: \"$SHEET\""},
    {"a scale in an array", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "min_scale": [1] } ], "emitters": [] })",
     "mqDataError: Expected \"min_scale\" to be a finite number for particle \"p\". Sheet: \"$SHEET\""},
    {"an endless drag", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "drag": "inf" } ], "emitters": [] })",
     "mqDataError: Expected \"drag\" to be a finite number for particle \"p\". Sheet: \"$SHEET\""},
    {"a frame width that is an object", R"({ "texture": "$IMAGE", "particle_frames": [ { "name": "f",
       "width": {} } ], "particles": [], "emitters": [] })",
     "mqDataError: Expected \"width\" to be a finite number for particle frame \"f\". Sheet: \"$SHEET\""},
    {"a switch that is an array", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "global_acceleration": [] } ], "emitters": [] })",
     "mqDataError: Expected \"global_acceleration\" to be a boolean for particle \"p\". Sheet: \"$SHEET\""},
    // Drawn from at every launch, a range that runs backwards would be
    // reported there first, naming neither sheet nor key.
    {"a speed range that runs backwards", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "speed": 5, "max_speed": 1.5 } ], "emitters": [] })",
     "mqDataError: Expected the minimum of \"speed\" (5) to be at most its maximum (1.5) for particle \"p\". "
     "Sheet: \"$SHEET\""},
    {"an acceleration range that runs backwards", R"({ "texture": "$IMAGE", "particles": [ { "name": "p",
       "frame": {}, "min_acceleration_y": 2 } ], "emitters": [] })",
     "mqDataError: Expected the minimum of \"acceleration_y\" (2) to be at most its maximum (0) for particle \"p\". "
     "Sheet: \"$SHEET\""},
    {"a life time range that runs backwards", R"({ "texture": "$IMAGE", "particles": [ { "name": "p", "frame": {},
       "min_life_time": 300, "max_life_time": 200 } ], "emitters": [] })",
     "mqDataError: Expected the minimum of \"life_time\" (300) to be at most its maximum (200) for particle \"p\". "
     "Sheet: \"$SHEET\""},
};

TEST_F(ParticleSheetTest, RefusesMalformedSheetsWithAMessageNamingTheFileAndKeepsTheStoredSheets)
{
  // A good sheet "s" with speed 7 is loaded first, so that each refusal can be shown to leave it
  // untouched.
  ASSERT_TRUE(LoadKind("\"speed\": 7"));
  for (const BadSheetCase& test : kBadSheets) {
    mErrors.Clear();
    // Every case rewrites the same file, "bad.json", and loads it under the same name.
    const std::string path = WriteSheet("bad.json", Fill(test.text, "$IMAGE", Path("sheet.png")));
    EXPECT_FALSE(mManager.LoadParticleSheet("bad", path)) << test.fault;
    const std::vector<std::string> messages = mErrors.Messages();
    ASSERT_FALSE(messages.empty()) << test.fault;
    // back() is compared because a refusal may report more than one message. The first message,
    // checked next, need only contain the path.
    EXPECT_EQ(messages.back(), Fill(test.message, "$SHEET", path)) << test.fault;
    // The game shows only the first report.
    EXPECT_NE(messages.front().find(path), std::string::npos) << test.fault << ": " << messages.front();

    // Neither a new sheet nor a changed one.
    mErrors.Clear();
    // Asking for "bad" after each refusal proves that no partial sheet was stored under that name.
    // A stored sheet would also make the next case fail as a duplicate name.
    mManager.GetEmitterDefinition("bad", "e");
    EXPECT_EQ(mErrors.Messages(),
              std::vector<std::string>{"mqExternalError: Could not find particle sheet \"bad\", was it loaded?"})
        << test.fault;
    // The earlier sheet still gives speed 7 after the failed load.
    EXPECT_EQ(OnlyKind().mSpeed.GetMinimum(), 7.0f) << test.fault;
  }
}

TEST_F(ParticleSheetTest, RefusesASecondSheetOfTheSameName)
{
  ASSERT_TRUE(LoadKind("\"speed\": 7"));
  // The refusal depends on the name alone: the file, which is the same one, is not considered.
  EXPECT_FALSE(mManager.LoadParticleSheet("s", Path("s.json")));
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqError: Expected not to find a particle sheet with name \"s\" already loaded."});
}

TEST_F(ParticleSheetTest, ReportsUnknownSheetsAndEmittersAndGivesADefinitionThatNeverEmits)
{
  ASSERT_TRUE(LoadKind(""));
  // Each tuple holds a sheet name, an emitter name and the single error expected when asking for
  // them.
  for (const auto& [sheet, emitter, message] : {
           std::tuple{"nowhere", "e", "mqExternalError: Could not find particle sheet \"nowhere\", was it loaded?"},
           std::tuple{"s", "nothing", "mqExternalError: Could not find emitter \"nothing\" on particle sheet \"s\""}}) {
    mErrors.Clear();
    // Both unknown cases return a fallback definition rather than failing.
    const EmitterDefinition& fallback = mManager.GetEmitterDefinition(sheet, emitter);
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{message});
    // The fallback has no kinds, so it has nothing to launch.
    EXPECT_TRUE(fallback.mParticles.empty());
    EXPECT_EQ(fallback.mLifeTime, 0u);
    // The fallback's spawn rate is 100, while a loaded emitter that lacks the value gets 0.
    EXPECT_EQ(fallback.mSpawnRate, 100u);
    EXPECT_EQ(fallback.mSpawnCount, 1);
  }
}

TEST_F(ParticleSheetTest, HotReloadUpdatesTheFirstNameOfAFileLoadedUnderTwo)
{
  const std::string warning = "mqExternalWarning: Using multiple Particle Sheet names for a single file will break "
                              "hot-loading support.\n";
  ASSERT_TRUE(LoadKind("\"speed\": 7"));
  // Loading the same file under a second name is allowed, but it logs the warning.
  ASSERT_TRUE(mManager.LoadParticleSheet("second", Path("s.json")));
  EXPECT_EQ(LogCount(warning), 1);
  // The file is unchanged, so nothing is loaded again, and the warning count stays at 1.
  mManager.HotReloadSheets();
  EXPECT_EQ(LogCount(warning), 1) << "an unchanged file is not loaded again";

  // Rewrite changes the file on disk, making the next reload see it as changed.
  Rewrite(Path("s.json"), Fill(ReadFile("s.json"), "\"speed\": 7", "\"speed\": 9"));
  // Only the first name, "s", takes the new speed of 9, while "second" keeps the 7 it was loaded
  // with.
  mManager.HotReloadSheets();
  EXPECT_EQ(OnlyKind("s").mSpeed.GetMinimum(), 9.0f);
  EXPECT_EQ(OnlyKind("second").mSpeed.GetMinimum(), 7.0f);
  // Every reload logs the warning once more, under its temporary name.
  EXPECT_EQ(LogCount(warning), 2);

  // The temporary name is free again, and so is no other.
  mErrors.Clear();
  // "s" is still taken. This refusal is the one error counted below.
  EXPECT_FALSE(mManager.LoadParticleSheet("s", Path("s.json")));
  // The temporary name used while reloading is released once the reload ends, so a load under it
  // succeeds.
  EXPECT_TRUE(mManager.LoadParticleSheet("___moonquill_hotload_sheet___", Path("s.json")));
  // Exactly one error: the load under the temporary name reports none.
  EXPECT_EQ(mErrors.Messages().size(), 1u);
}

TEST_F(ParticleSheetTest, HotReloadOfAFileThatNoLongerLoadsLogsWhyAndKeepsTheOldSheet)
{
  // One bad rewrite of the file. logged is text that must appear in the log.
  struct Case
  {
    const char* fault;
    std::string text;
    std::string logged;
  };
  // The good sheet, with speed 7. Each case derives its fault from this text with Fill.
  const std::string good = Sheet(R"("particles": [ { "name": "p", "frame": {}, "life_time": 5, "speed": 7 } ],
                                    "emitters": [ { "name": "e", "particles": ["p"], "life_time": 1,
                                    "spawn_rate": 1 } ])");
  const std::string path = Path("reload.json");
  // Some worked numbers. "{ \"texture\": " is 13 characters long, so the parser stops at column
  // 14, just past its end. A life time of 99999 is beyond the 60000 limit. The missing-image case
  // swaps the sheet image's path for one with no file behind it.
  const Case cases[] = {
      {"broken JSON", "{ \"texture\": ", "Was unable to load json file: " + path + " (line 1, column 14: "},
      {"an empty file", "", "Was unable to load json file: " + path + " (the file is empty)\n"},
      {"a data error", Fill(good, "[\"p\"]", "[\"q\"]"),
       "mqDataError: Expected to find definition in particles table for particle named: \"q\""},
      {"an out-of-range value", Fill(good, "\"life_time\": 5", "\"life_time\": 99999"),
       "mqDataError: \"life_time\" is out of range for particle \"p\""},
      {"a missing image", Fill(good, Path("sheet.png"), Path("gone.png")),
       "mqDataError: Was unable to load texture: \"" + Path("gone.png") + "\" (mqExternalError: Texture \"" +
           Path("gone.png") + "\" could not be loaded from file.) Sheet: \"" + path + "\"\n"},
  };
  // The good sheet must load before any reload, so that there is a sheet to keep.
  WriteSheet("reload.json", good);
  ASSERT_TRUE(mManager.LoadParticleSheet("s", path));
  for (const Case& test : cases) {
    // Each case overwrites the file, so the reload that follows sees it as changed.
    Rewrite(path, test.text);
    mManager.HotReloadSheets();
    // A failed reload writes its reason to the log. The check below shows it raises no error
    // report.
    EXPECT_NE(LogText().find(test.logged), std::string::npos) << test.fault << "\nlog:\n" << LogText();
    // The sheet loaded from the good text stays in place.
    EXPECT_EQ(OnlyKind().mSpeed.GetMinimum(), 7.0f) << test.fault;
  }
  // Failed reloads must leave no error reports at all.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // A vanished file is not examined, and its sheet stays.
  std::remove(path.c_str());
  // With the file gone, the reload keeps the sheet and logs nothing about it.
  mManager.HotReloadSheets();
  EXPECT_EQ(OnlyKind().mSpeed.GetMinimum(), 7.0f);

  // Reports are made again once the reload is over.
  EXPECT_FALSE(mManager.LoadParticleSheet("other", Path("vanished.json")));
  EXPECT_FALSE(mErrors.Messages().empty());
}

}  // namespace
