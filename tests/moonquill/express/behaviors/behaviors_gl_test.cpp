// The animation behaviour on a real sprite, which needs a texture and so a
// context.

#include "../../graphics/graphics_fixture.h"

#include "moonquill/express/behaviors/action_behaviors.h"
#include "moonquill/express/behaviors/delay_behaviors.h"
#include "moonquill/game/entity.h"
#include "moonquill/graphics/animated_sprite.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using MoonquillExpress::Behaviors::DelayBehavior;
using MoonquillExpress::Behaviors::PlayAnimationBehavior;

// A concrete Entity of type "thing"; the test only needs something to carry the behaviour stack.
class Thing : public Moonquill::Game::Entity
{
public:
  Thing() : Entity("thing") {}
  ~Thing() override = default;
};

using PlayAnimationSteps = TestSupport::GraphicsFixture<TestSupport::GLContextFixture>;

TEST_F(PlayAnimationSteps, StartsTheSequenceInTheStepTheBehaviourAboveItPops)
{
  using namespace Moonquill::Graphics;
  // Two different pixels in a 2 x 1 texture: frame 0 covers pixel left 0 and frame 1 pixel left 1,
  // so GetPixelLeft tells which frame is showing.
  const std::uint32_t pixels[2] = {0xFFFF0000u, 0xFF00FF00u};
  const TextureHandle texture = theTextureManager.CreateTextureFromPixels(pixels, 2, 1);
  AnimationSequence sequence(texture);
  sequence.AddFrame(0, 0, 1, 1);
  sequence.AddFrame(1, 0, 1, 1);
  AnimatedSprite sprite(SpriteFrame::CreateWith(texture, 0, 0, 1, 1));
  sprite.AddSequence("walk", sequence);

  Thing entity;
  entity.PushBehavior(new PlayAnimationBehavior(entity, sprite, "walk", true, false));
  // The 10 ms delay sits on top and pops in the first step, and the animation behaviour under it
  // starts and pops within that same step.
  entity.PushBehavior(new DelayBehavior(entity, 10));
  // Pushing the behaviour starts nothing; the sequence begins only in Simulate.
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  entity.Simulate();
  EXPECT_TRUE(sprite.IsAnimationPlaying("walk"));
  EXPECT_EQ(entity.GetActiveBehavior(), nullptr) << "the animation behaviour popped at once";
  EXPECT_EQ(sprite.GetSpriteFrame().GetPixelLeft(), 1) << "backward starts on the last frame";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
