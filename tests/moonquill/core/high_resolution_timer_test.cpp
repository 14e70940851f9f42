/*
 * The tests swap in a hand-moved counter at 1000 ticks per second, so every expected time in
 * seconds is the tick count divided by 1000, and each fixture test starts from the same reading.
 * The high-resolution clock is initialized and updated against that counter. Stopwatches are then
 * checked against the clock: where their first delta starts, and that each keeps its own base. The
 * last test runs the real counter against a short sleep.
 */
#include "moonquill/core/high_resolution_timer.h"

#include "moonquill/core/implementation/high_resolution_counter.h"
#include "moonquill/core/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

namespace Clock = Moonquill::Core::HighResolutionTimer;
using Moonquill::Core::Stopwatch;

// A counter the test moves by hand: 1000 ticks per second, so one tick is a
// millisecond and every expected time is exact in binary up to rounding of
// the division, which the tests allow for.
std::int64_t sTicks = 0;
// Added after each read, so a test can make successive reads differ; zero keeps the counter still
// between calls to Advance.
std::int64_t sTicksPerRead = 0;

// Returns the count before adding the step, so with a step of 1 the reads give 1000000, 1000001,
// 1000002 in turn.
std::int64_t ReadManualCounter()
{
  const std::int64_t value = sTicks;
  sTicks += sTicksPerRead;
  return value;
}

class ManualClockTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A large starting count means every expected time comes from differences between reads, never
    // from the raw value.
    sTicks = 1000000;
    sTicksPerRead = 0;
    mqImplementation::SetHighResolutionCounter(&ReadManualCounter, 1000);
  }
  void TearDown() override { mqImplementation::SetHighResolutionCounter(nullptr, 0); }

  static void Advance(std::int64_t milliseconds) { sTicks += milliseconds; }
};

TEST_F(ManualClockTest, InitializeReadsStartAfterCurrentSoElapsedStartsSmall)
{
  // One tick per read puts each read one millisecond after the one before, so the expected 0.001
  // is a single tick.
  sTicksPerRead = 1;
  Clock::Initialize();
  // Reads: current, start (+1), the update's current (+2).
  EXPECT_DOUBLE_EQ(Clock::GetElapsedTime(), 0.001);
  EXPECT_DOUBLE_EQ(Clock::GetDeltaTime(), 0.001);
}

TEST_F(ManualClockTest, UpdatesWithoutCounterAdvanceGiveZeroDelta)
{
  Clock::Initialize();
  // 250 ticks at 1000 per second is 0.25 s.
  Advance(250);
  Clock::Update();
  EXPECT_DOUBLE_EQ(Clock::GetElapsedTime(), 0.25);
  EXPECT_DOUBLE_EQ(Clock::GetDeltaTime(), 0.25);
  // Without Advance the still counter reads the same value twice, so the delta is exactly zero,
  // and EXPECT_EQ can be used.
  Clock::Update();
  EXPECT_EQ(Clock::GetDeltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(Clock::GetElapsedTime(), 0.25);
}

TEST_F(ManualClockTest, ReinitializingMovesTheZeroPoint)
{
  Clock::Initialize();
  Advance(5000);
  Clock::Update();
  Clock::Initialize();
  EXPECT_EQ(Clock::GetElapsedTime(), 0.0);
  EXPECT_EQ(Clock::GetDeltaTime(), 0.0);
}

TEST_F(ManualClockTest, StartMeasuresItsFirstDeltaFromTheClocksLastUpdate)
{
  Clock::Initialize();
  Advance(100);
  Clock::Update();  // the clock now reads 0.1
  // These 30 ticks fall after the clock's last update, and they count in the stopwatch's first
  // delta; 16 more then give an elapsed time of 46 ms.
  Advance(30);
  Stopwatch stopwatch;
  stopwatch.Start();
  EXPECT_NEAR(stopwatch.GetDeltaTime(), 0.030, 1e-12);

  Advance(16);
  stopwatch.Update();
  EXPECT_NEAR(stopwatch.GetDeltaTime(), 0.016, 1e-12);
  EXPECT_NEAR(stopwatch.GetElapsedTime(), 0.046, 1e-12);
}

TEST_F(ManualClockTest, StopwatchesSharingTheClockKeepTheirOwnDeltas)
{
  Clock::Initialize();
  Stopwatch frame;
  Stopwatch other;
  frame.Start();
  other.Start();
  Advance(10);
  other.Update();
  Advance(10);
  frame.Update();
  EXPECT_NEAR(frame.GetDeltaTime(), 0.020, 1e-12);
  EXPECT_NEAR(other.GetDeltaTime(), 0.010, 1e-12);
  // The clock's own delta only describes the latest two updates of anyone.
  EXPECT_NEAR(Clock::GetDeltaTime(), 0.010, 1e-12);
}

TEST_F(ManualClockTest, ElapsedReadingMovesTheBaseOfTheNextDelta)
{
  Clock::Initialize();
  Stopwatch stopwatch;
  stopwatch.Start();
  Advance(40);
  stopwatch.Update();
  Advance(60);
  // Reading the elapsed time, 40 plus 60 ticks, moves the base, so the next update measures only
  // the 5 ticks after it.
  EXPECT_NEAR(stopwatch.GetElapsedTime(), 0.100, 1e-12);
  EXPECT_NEAR(stopwatch.GetDeltaTime(), 0.040, 1e-12);  // left as it was
  Advance(5);
  stopwatch.Update();
  EXPECT_NEAR(stopwatch.GetDeltaTime(), 0.005, 1e-12);
}

TEST_F(ManualClockTest, NeverStartedStopwatchMeasuresFromTheClocksZeroPoint)
{
  Clock::Initialize();
  // A stopwatch that was never started measures 1500 ticks, or 1.5 s, from Initialize.
  Advance(1500);
  Stopwatch stopwatch;
  EXPECT_NEAR(stopwatch.GetElapsedTime(), 1.5, 1e-12);
}

TEST(HighResolutionClock, FollowsRealTime)
{
  Clock::Initialize();
  Stopwatch stopwatch;
  stopwatch.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stopwatch.Update();
  // The bound of 0.019 leaves a millisecond for the sleep's own rounding; 5.0 only catches a badly
  // wrong tick rate.
  EXPECT_GE(stopwatch.GetDeltaTime(), 0.019);
  EXPECT_LT(stopwatch.GetDeltaTime(), 5.0);
  EXPECT_GE(Clock::GetElapsedTime(), stopwatch.GetDeltaTime());
}

}  // namespace
