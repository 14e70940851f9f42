// Animated sprites: sequences built by hand and from sprite maps, the frame
// timing (one frame per update at most, overshoot dropped), copies that play
// their own sequences, and the checks on sequences and playing.

#include "graphics_fixture.h"
#include "test_images.h"

#include "moonquill/graphics/animated_sprite.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;

// The prefix of the report made both when GetFrame is past the end and when an empty sequence is
// played.
constexpr const char* kOutOfRange = "mqExternalError: Expected frameIndex to be within range: (0 <= frameIndex < frameCount";

// The strip texture is 8 x 2, with four 2 x 2 frames side by side. The second 4 x 4 texture
// supplies frames and maps whose texture does not match.
class AnimatedSpriteTest : public GraphicsFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    GraphicsFixture<GLContextFixture>::SetUp();
    // Four 2 x 2 frames in a row: red, green, blue, white.
    const std::uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    std::vector<std::uint32_t> pixels(8 * 2);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
      // index % 8 is the pixel's column within its row, and / 2 turns it into a frame number. For
      // example, index 13 is column 5, so frame 2.
      pixels[index] = colors[(index % 8) / 2];
    }
    mStrip = theTextureManager.CreateTextureFromPixels(pixels.data(), 8, 2);
    mOther = theTextureManager.CreateBlankTexture(4, 4);
  }

  void TearDown() override
  {
    theTextureManager.DestroyTexture(mStrip);
    theTextureManager.DestroyTexture(mOther);
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  // A sprite on the strip with the sequence "walk" of its first count
  // frames.
  AnimatedSprite Walker(std::size_t count) const
  {
    // The sprite starts on strip frame 0. "walk" takes count frames from index 0 of a 2 x 2 map,
    // so frame k sits at x = 2k.
    AnimatedSprite sprite(SpriteFrame::CreateWith(mStrip, 0, 0, 2, 2));
    sprite.AddSequence("walk", SpriteMap(mStrip, 2, 2, 0, 0, 0, 0), 0, count);
    return sprite;
  }

  // The strip frame shown, 0..3.
  static int ShownFrame(const AnimatedSprite& sprite) { return static_cast<int>(sprite.GetSpriteFrame().x) / 2; }

  TextureHandle mStrip = InvalidTextureHandle();
  TextureHandle mOther = InvalidTextureHandle();
};

// Each case plays "walk" with the given settings, then checks the frame after each update and
// whether the sprite still plays.
struct TimingCase
{
  const char* name;
  std::size_t frames;
  bool looping;
  bool forward;
  float timePerFrame;
  std::vector<std::pair<float, int>> updates;  // delta, frame shown after it
  bool playingAtEnd;
};

TEST_F(AnimatedSpriteTest, AdvancesAtMostOneFramePerUpdateOnceTheFrameTimeRunsOut)
{
  // From rest, the first update advances whatever its delta is. After that, a frame needs
  // accumulated time above timePerFrame: 0.05 alone stays, and 0.05 + 0.06 = 0.11 advances.
  // Likewise, 0.1 alone stays on frame 1 and 0.1 + 0.001 moves on. A non-looping sequence still
  // plays on its last frame and stops on the next due step.
  const TimingCase cases[] = {
      {"the first update after a start from rest moves on", 3, false, true, 0.1f,
       {{0.001f, 1}, {0.05f, 1}, {0.06f, 2}}, true},
      {"one frame per update, however long", 4, false, true, 0.1f, {{5.0f, 1}, {5.0f, 2}, {5.0f, 3}}, true},
      {"played once, it stops on the last frame", 3, false, true, 0.1f,
       {{0.001f, 1}, {0.1f, 1}, {0.001f, 2}, {0.2f, 2}}, false},
      {"looping forward wraps to the first frame", 3, true, true, 0.1f, {{1.0f, 1}, {1.0f, 2}, {1.0f, 0}}, true},
      {"looping backward wraps to the last frame", 3, true, false, 0.1f, {{1.0f, 1}, {1.0f, 0}, {1.0f, 2}}, true},
      {"backward once stops on the first frame", 3, false, false, 0.1f, {{1.0f, 1}, {1.0f, 0}, {1.0f, 0}}, false},
      {"a one-frame loop stays and plays", 1, true, true, 0.1f, {{1.0f, 0}, {1.0f, 0}}, true},
      {"a second of frame time is accepted", 2, true, true, 1.0f, {{0.5f, 1}, {0.9f, 1}, {0.2f, 0}}, true},
  };
  for (const TimingCase& test : cases) {
    AnimatedSprite sprite = Walker(test.frames);
    sprite.PlayAnimation("walk", test.looping, test.forward, test.timePerFrame);
    // Forward play starts on frame 0 and backward play starts on the last frame.
    EXPECT_EQ(ShownFrame(sprite), test.forward ? 0 : static_cast<int>(test.frames) - 1) << test.name;
    int step = 0;
    for (const auto& [delta, frame] : test.updates) {
      sprite.Update(delta);
      EXPECT_EQ(ShownFrame(sprite), frame) << test.name << ", update " << step++;
    }
    EXPECT_EQ(sprite.IsAnimationPlaying(), test.playingAtEnd) << test.name;
    EXPECT_EQ(sprite.GetCurrentSequenceName(), "walk") << test.name;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AnimatedSpriteTest, RefusesFrameTimesOutsideOneSecondAndUnknownOrEmptySequences)
{
  const char* timeRange = "mqExternalError: Expected timePerFrame to be within range: (0.0f < timePerFrame <= 1.0)";
  // The accepted range is 0 < timePerFrame <= 1, so 1.0 plays and 0, -1 and 1.5 are refused with
  // the same message.
  const std::pair<float, const char*> times[] = {{1.0f, nullptr}, {0.0f, timeRange}, {-1.0f, timeRange},
                                                 {1.5f, timeRange}};
  for (const auto& [time, reported] : times) {
    mErrors.Clear();
    AnimatedSprite sprite = Walker(2);
    sprite.PlayAnimation("walk", true, true, time);
    // A refused start leaves the sprite not playing and adds exactly one message.
    EXPECT_EQ(sprite.IsAnimationPlaying(), reported == nullptr) << time;
    EXPECT_EQ(mErrors.Messages(), reported == nullptr ? std::vector<std::string>{} : std::vector<std::string>{reported})
        << time;
  }

  mErrors.Clear();
  AnimatedSprite sprite = Walker(2);
  // Adding an empty sequence is accepted; playing it is what gets reported, with the out-of-range
  // message.
  sprite.AddSequence("nothing", AnimationSequence(mStrip));
  sprite.PlayAnimation("run");
  sprite.PlayAnimation("nothing", true, false, 0.1f);
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{"mqExternalError: Expected to find an animation named run to play.",
                                                          kOutOfRange}));
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  // After both failed starts no sequence is current, and updates keep the first strip frame.
  EXPECT_EQ(sprite.GetCurrentSequenceName(), "");
  sprite.Update(1.0f);
  EXPECT_EQ(ShownFrame(sprite), 0);
}

TEST_F(AnimatedSpriteTest, GivesAPlaceholderForAFramePastTheEndOfASequence)
{
  const AnimationSequence empty(mStrip);
  // Both 0 and the largest size_t are past the end of an empty sequence. Each gives a frame with
  // the invalid texture and reports once.
  for (const std::size_t index : {std::size_t{0}, SIZE_MAX}) {
    mErrors.Clear();
    EXPECT_EQ(empty.GetFrame(index).texture, InvalidTextureHandle());
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{kOutOfRange});
  }
  AnimationSequence sequence(mStrip);
  sequence.AddFrame(2, 0, 2, 2);
  sequence.AddFrame(SpriteFrame::CreateWith(mOther));
  // The frame from the other texture was refused, so only the frame at x = 2 was added.
  EXPECT_EQ(sequence.GetFrameCount(), 1u);
  EXPECT_EQ(sequence.GetFrame(0).x, 2.0f);
  EXPECT_TRUE(mErrors.Contains("mqExternalErro: Expected frame texture to be the same as the texture of sequence."));
}

TEST_F(AnimatedSpriteTest, TakesSequencesOfUpTo256FramesUnderNewNamesOnly)
{
  AnimationSequence longest(mStrip);
  for (int frame = 0; frame < 256; ++frame) {
    // x cycles 0, 2, 4, 6 across the strip's four frames.
    longest.AddFrame(SpriteFrame::CreateWith(mStrip, static_cast<PixelSpace>(frame % 4 * 2), 0, 2, 2));
  }
  AnimationSequence tooLong = longest;
  // The copy plus one more frame gives 257 frames, one past the limit.
  tooLong.AddFrame(SpriteFrame::CreateWith(mStrip, 0, 0, 2, 2));

  AnimatedSprite sprite = Walker(2);
  sprite.AddSequence("longest", longest);
  sprite.AddSequence("too long", tooLong);
  sprite.AddSequence("", longest);
  sprite.AddSequence("walk", longest);
  sprite.AddSequence("elsewhere", SpriteMap(mOther, 2, 2, 0, 0, 0, 0), 0, 1);
  // A map with an explicit index list may repeat indices; the frames play in the listed order.
  sprite.AddSequence("picked", SpriteMap(mStrip, 2, 2, 0, 0, 0, 0), std::vector<std::size_t>{3, 1, 3});
  // The four refusals are reported in call order: too many frames, empty name, existing name
  // "walk", and the map from the other texture. The accepted adds report nothing.
  EXPECT_EQ(mErrors.Messages(),
            (std::vector<std::string>{
                "mqExternalError: Expected sequence to contain no more than 256 frames of animation.",
                "mqExternalError: Expected sequenceName to not be an empty string.",
                "mqExternalError: A sequence with name \"walk\" already exists in this AnimatedSprite.",
                "mqExternalError: SpriteMap Texture is different from AnimatedSprite texture.",
            }));
  mErrors.Clear();
  sprite.PlayAnimation("longest", false, true, 0.1f);
  // 255 updates move through frames 1 to 255 with play still running. The 256th update stops it on
  // the last frame.
  for (int update = 0; update < 255; ++update) {
    sprite.Update(1.0f);
  }
  EXPECT_TRUE(sprite.IsAnimationPlaying());
  sprite.Update(1.0f);
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  // "too long" was never added, so playing it reports that no sequence of that name exists.
  sprite.PlayAnimation("too long");
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Expected to find an animation named too long to play."});

  mErrors.Clear();
  sprite.PlayAnimation("picked", false, true, 0.1f);
  std::vector<int> shown = {ShownFrame(sprite)};
  for (int update = 0; update < 2; ++update) {
    sprite.Update(1.0f);
    shown.push_back(ShownFrame(sprite));
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 1, 3}));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AnimatedSpriteTest, KeepsPlayingWhileSequencesAreAddedAndTellsWhichOnePlays)
{
  AnimatedSprite sprite = Walker(3);
  sprite.PlayAnimation("walk", true, true, 0.1f);
  sprite.Update(1.0f);
  // Adding "run" (strip frames 2 and 3) while "walk" plays disturbs neither the current sequence
  // nor its timing.
  sprite.AddSequence("run", SpriteMap(mStrip, 2, 2, 0, 0, 0, 0), 2, 2);
  EXPECT_TRUE(sprite.IsAnimationPlaying("walk"));
  EXPECT_FALSE(sprite.IsAnimationPlaying("run"));
  sprite.Update(1.0f);
  EXPECT_EQ(ShownFrame(sprite), 2);

  // Stopping keeps the current sequence name and frame; updates no longer advance it.
  sprite.StopAnimation();
  EXPECT_FALSE(sprite.IsAnimationPlaying("walk"));
  EXPECT_EQ(sprite.GetCurrentSequenceName(), "walk");
  sprite.Update(1.0f);
  EXPECT_EQ(ShownFrame(sprite), 2);

  // Played again from rest, the first update moves on at once.
  sprite.PlayAnimation("run", false, true, 0.5f);
  // Strip frame 2 is the first frame of "run". The update after it moves on at once despite the
  // 0.5 s frame time.
  EXPECT_EQ(ShownFrame(sprite), 2);
  sprite.Update(0.001f);
  EXPECT_EQ(ShownFrame(sprite), 3);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AnimatedSpriteTest, CopiesPlayTheirOwnSequences)
{
  auto source = std::make_unique<AnimatedSprite>(Walker(4));
  source->PlayAnimation("walk", true, true, 0.1f);
  source->Update(1.0f);

  // The source is on frame 1 when both copies are taken.
  AnimatedSprite copy(*source);
  AnimatedSprite assigned = Walker(1);
  assigned = *source;
  copy.Update(1.0f);
  EXPECT_EQ(ShownFrame(copy), 2);
  EXPECT_EQ(ShownFrame(*source), 1);

  // Neither copy points into the source's sequences.
  source.reset();
  for (AnimatedSprite* sprite : {&copy, &assigned}) {
    EXPECT_EQ(sprite->GetCurrentSequenceName(), "walk");
    EXPECT_TRUE(sprite->IsAnimationPlaying("walk"));
    sprite->Update(1.0f);
    sprite->Update(1.0f);
  }
  EXPECT_EQ(ShownFrame(copy), 0);
  EXPECT_EQ(ShownFrame(assigned), 3);
  // Self-assignment must leave the sprite's sequence intact.
  assigned = assigned;
  EXPECT_EQ(assigned.GetCurrentSequenceName(), "walk");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(AnimatedSpriteTest, PlaysAFileStripAtOnceAndDrawsTheFrameItReached)
{
  // A 4 x 2 image holding two 2 x 2 frames, red then green.
  WriteFile("strip.png", TestImages::Png(4, 2, {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen}));
  // The file constructor starts its "automatic" sequence at once.
  AnimatedSprite sprite("strip.png", 0, 0, 2, 2, 2);
  EXPECT_TRUE(sprite.IsAnimationPlaying("automatic"));
  sprite.SetPosition(20, 20);
  const auto drawn = [&] {
    DrawFrame([&] { sprite.Render(); });
    // (20, 20) and (21, 21) lie inside the 2 x 2 sprite drawn at (20, 20); (22, 20) is just
    // outside it and stays black.
    return std::vector<Rgba>{Pixel(20, 20), Pixel(21, 21), Pixel(22, 20)};
  };
  EXPECT_EQ(drawn(), (std::vector<Rgba>{kRed, kRed, kBlack}));
  sprite.Update(0.001f);
  EXPECT_EQ(drawn(), (std::vector<Rgba>{kGreen, kGreen, kBlack}));
  // The second frame was the last, so the sequence loops back to red.
  sprite.Update(1.0f);
  EXPECT_EQ(drawn(), (std::vector<Rgba>{kRed, kRed, kBlack}));

  // A file that cannot be loaded leaves a still sprite; only the loading is
  // reported.
  mErrors.Clear();
  AnimatedSprite missing("missing.png", 0, 0, 2, 2, 2);
  EXPECT_FALSE(missing.IsAnimationPlaying());
  EXPECT_EQ(mErrors.Messages().size(), 1u) << mErrors.AllMessages();
  // The texture loaded from the file is not one of the fixture's, so the test destroys it through
  // the sprite's frame.
  theTextureManager.DestroyTexture(sprite.GetSpriteFrame().texture);
}

TEST_F(AnimatedSpriteTest, DefaultFrameTimeFollowsTheFramesPerSecondForLaterStarts)
{
  EXPECT_FLOAT_EQ(AnimatedSprite::kDefaultTimePerFrame, 1.0f / 30.0f);
  AnimatedSprite sprite = Walker(3);
  // kDefaultTimePerFrame is set to 1 / fps, here 1 / 4 = 0.25.
  AnimatedSprite::SetDefaultFramesPerSecond(4);
  EXPECT_EQ(AnimatedSprite::kDefaultTimePerFrame, 0.25f);
  sprite.PlayAnimation("walk");
  // The start above keeps 0.25 after the default is restored. So 0.2 does not advance (0.2 <
  // 0.25), while 0.2 + 0.1 = 0.3 does. Restoring 30 also leaves the default as other tests expect
  // it.
  AnimatedSprite::SetDefaultFramesPerSecond(30);
  sprite.Update(0.001f);
  sprite.Update(0.2f);
  EXPECT_EQ(ShownFrame(sprite), 1);
  sprite.Update(0.1f);
  EXPECT_EQ(ShownFrame(sprite), 2);
  EXPECT_EQ(AnimatedSprite::kDefaultTimePerFrame, 1.0f / 30.0f);
}

}  // namespace
