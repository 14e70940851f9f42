// Millisecond timers that move by the fixed simulation step.

#include "moonquill/game/game_timer.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Moonquill::Game::GameTimer;

// The step length is the whole process's: a case that changes it puts the
// default back when it ends.
class DefaultStepLengthAfterwards
{
public:
  DefaultStepLengthAfterwards() = default;
  // Puts back the default of 10 ms that the step-length test expects.
  ~DefaultStepLengthAfterwards() { GameTimer::SetMillisecondsPerStep(10); }
  // Not copyable, so each guard restores the step length only once.
  DefaultStepLengthAfterwards(const DefaultStepLengthAfterwards&) = delete;
  DefaultStepLengthAfterwards& operator=(const DefaultStepLengthAfterwards&) = delete;
};

TEST(GameTimer, CountdownReportsDoneOnceItReachesZeroAndOnEveryCallAfter)
{
  struct Case
  {
    std::uint32_t start;
    std::vector<std::pair<bool, std::uint32_t>> calls;  // result, count after
  };
  // Each call takes one 10 ms step. 25 goes to 15, then 5, then stops at 0 and returns true.
  // Further calls stay at 0 and keep returning true. 11 ends at 0 rather than wrapping, and 0 is
  // done on the first call.
  const std::vector<Case> cases = {
      {25, {{false, 15}, {false, 5}, {true, 0}, {true, 0}}},
      {10, {{true, 0}}},
      {11, {{false, 1}, {true, 0}}},
      {0, {{true, 0}}},
  };
  for (const Case& testCase : cases) {
    GameTimer timer(testCase.start);
    for (const auto& [result, after] : testCase.calls) {
      EXPECT_EQ(timer.DecrementStep(), result) << "from " << testCase.start;
      EXPECT_EQ(timer.GetMilliseconds(), after) << "from " << testCase.start;
    }
  }
}

// From 30, a full step would reach 40, past 35. The step is cut to 35, true is returned, and the
// timer stays at 35 after that.
TEST(GameTimer, CountUpShortensTheLastStepToReachTheMaximumExactly)
{
  GameTimer timer;
  EXPECT_FALSE(timer.IncrementStep(GameTimer(35)));
  EXPECT_EQ(timer.GetMilliseconds(), 10u);
  EXPECT_FALSE(timer.IncrementStep(GameTimer(35)));
  EXPECT_EQ(timer.GetMilliseconds(), 20u);
  EXPECT_FALSE(timer.IncrementStep(GameTimer(35)));
  EXPECT_EQ(timer.GetMilliseconds(), 30u);
  EXPECT_TRUE(timer.IncrementStep(GameTimer(35)));
  EXPECT_EQ(timer.GetMilliseconds(), 35u);
  EXPECT_TRUE(timer.IncrementStep(GameTimer(35)));
  EXPECT_EQ(timer.GetMilliseconds(), 35u);
}

TEST(GameTimer, CountingUpToInfinityNeverWrapsAround)
{
  // 15 below the top plus 10 leaves 5 below. The next step would pass the top, so it stops at
  // Infinity and reports true.
  GameTimer timer(0xFFFFFFFFu - 15u);
  EXPECT_FALSE(timer.IncrementStep(GameTimer::Infinity()));
  EXPECT_EQ(timer.GetMilliseconds(), 0xFFFFFFFFu - 5u);
  EXPECT_TRUE(timer.IncrementStep(GameTimer::Infinity()));
  EXPECT_EQ(timer, GameTimer::Infinity());
}

TEST(GameTimer, MaximumBelowOneStepIsReportedAndNeverOvershot)
{
  TestSupport::RecordingErrorHandler errors;
  GameTimer timer;
  // A maximum of 4 ms under the 10 ms step is reported as an error but still honoured: the timer
  // stops at 4.
  EXPECT_TRUE(timer.IncrementStep(GameTimer(4)));
  EXPECT_EQ(timer.GetMilliseconds(), 4u);
  EXPECT_TRUE(errors.Contains("mqExternalError: maximumValue must be larger than MillisecondsPerStep."))
      << errors.AllMessages();
}

TEST(GameTimer, ArithmeticWrapsOnAdditionAndStopsAtZeroOnSubtraction)
{
  // 5 minus 8 stops at 0 instead of wrapping, while Infinity plus 1 wraps to 0.
  EXPECT_EQ((GameTimer(5) - GameTimer(8)).GetMilliseconds(), 0u);
  EXPECT_EQ((GameTimer(8) - GameTimer(5)).GetMilliseconds(), 3u);
  EXPECT_EQ((GameTimer::Infinity() + GameTimer(1)).GetMilliseconds(), 0u);
  GameTimer timer(7);
  timer -= GameTimer(9);
  EXPECT_TRUE(timer.IsZero());
  timer += GameTimer(12);
  EXPECT_EQ(timer.GetMilliseconds(), 12u);
}

TEST(GameTimer, ComparesByCount)
{
  const GameTimer small(140);
  const GameTimer large(350);
  EXPECT_TRUE(small < large);
  EXPECT_FALSE(large < small);
  EXPECT_TRUE(large > small);
  EXPECT_TRUE(large >= large);
  EXPECT_TRUE(small <= large);
  EXPECT_TRUE(small == GameTimer(140));
  EXPECT_TRUE(small != large);
  EXPECT_FALSE(small < small);
}

TEST(GameTimer, PercentageOfAnotherTimer)
{
  // The result is a plain ratio, 175 / 350 = 0.5, and can pass 1: 700 / 350 = 2.
  EXPECT_FLOAT_EQ(GameTimer(175).GetPercentageOf(GameTimer(350)), 0.5f);
  EXPECT_FLOAT_EQ(GameTimer(700).GetPercentageOf(GameTimer(350)), 2.0f);

  TestSupport::RecordingErrorHandler errors;
  // A zero divisor yields 0 and reports an error instead of dividing.
  EXPECT_EQ(GameTimer(175).GetPercentageOf(GameTimer::Zero()), 0.0f);
  EXPECT_TRUE(errors.Contains("mqExternalError: Expected timeValue to be a non-zero time value."));
}

TEST(GameTimer, StepLengthIsTenMillisecondsUntilChanged)
{
  const DefaultStepLengthAfterwards restore;
  EXPECT_EQ(GameTimer::GetMillisecondsPerStep(), 10u);
  EXPECT_FLOAT_EQ(GameTimer::GetSecondsPerStep(), 0.01f);

  // At 16 ms per step, one decrement takes 40 down to 24.
  GameTimer::SetMillisecondsPerStep(16);
  EXPECT_FLOAT_EQ(GameTimer::GetSecondsPerStep(), 0.016f);
  GameTimer timer(40);
  EXPECT_FALSE(timer.DecrementStep());
  EXPECT_EQ(timer.GetMilliseconds(), 24u);
}

TEST(GameTimer, ZeroStepLengthIsReported)
{
  const DefaultStepLengthAfterwards restore;
  TestSupport::RecordingErrorHandler errors;
  // Both the external error from the setter and the internal error must be on record once the
  // getter has run.
  GameTimer::SetMillisecondsPerStep(0);
  EXPECT_TRUE(errors.Contains("mqExternalError: Expected millisecondsPerStep to be greater than zero."));
  GameTimer::GetMillisecondsPerStep();
  EXPECT_TRUE(errors.Contains("mqInternalError: Expected sMillisecondsPerStep to be greater than zero."));
}

TEST(GameTimer, ConvertsBetweenSecondsAndMilliseconds)
{
  EXPECT_FLOAT_EQ(GameTimer::ToSeconds(2500), 2.5f);
  // 0.0129 s gives 12 ms, so the fraction is dropped, not rounded.
  EXPECT_EQ(GameTimer::ToMilliseconds(0.0129f), 12u);
  EXPECT_EQ(GameTimer::ToMilliseconds(3.0f), 3000u);

  TestSupport::RecordingErrorHandler errors;
  // A negative time clamps to 0 and a time too large clamps to the top value. Each clamp reports
  // one error, two in all.
  EXPECT_EQ(GameTimer::ToMilliseconds(-1.0f), 0u);
  EXPECT_EQ(GameTimer::ToMilliseconds(1.0e9f), 0xFFFFFFFFu);
  EXPECT_EQ(errors.Messages().size(), 2u) << errors.AllMessages();
}

}  // namespace
