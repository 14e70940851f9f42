/*
 * Checks that RangedCast converts an integer to a type of another width or signedness as a plain
 * cast would, and reports values outside the target's range through the error handler with one
 * fixed message. Each case gets its own RecordingErrorHandler so a report from one value is not
 * counted for the next.
 */
#include "moonquill/core/mq_defines.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Moonquill::Core::RangedCast;

struct CastCase
{
  int value;
  std::uint16_t expected;
  bool reported;
};

TEST(RangedCast, ReportsValuesOutsideTheTargetRangeAndStillConverts)
{
  // Out-of-range values still convert and wrap: -1 gives 65535 and 65536 gives 0. Only the report
  // tells the caller.
  const CastCase cases[] = {{0, 0, false}, {65535, 65535, false}, {1234, 1234, false}, {65536, 0, true}, {-1, 65535, true},
      {70000, static_cast<std::uint16_t>(70000), true}};
  for (const CastCase& c : cases) {
    TestSupport::RecordingErrorHandler recorder;
    EXPECT_EQ(RangedCast<std::uint16_t>(c.value), c.expected) << c.value;
    ASSERT_EQ(recorder.Messages().size(), c.reported ? 1u : 0u) << c.value;
    if (c.reported) {
      EXPECT_EQ(recorder.Messages()[0], "mqCastingError: Value is outside the range of the following cast.");
    }
  }
}

TEST(RangedCast, ComparesSignedAndUnsignedWithoutWrapping)
{
  TestSupport::RecordingErrorHandler recorder;
  EXPECT_EQ(RangedCast<std::int8_t>(-128), -128);
  EXPECT_EQ(RangedCast<std::uint32_t>(std::int64_t{4294967295}), 4294967295u);
  EXPECT_TRUE(recorder.Messages().empty());
  // -1 has no uint32 value and 2147483648 is one past the int32 maximum, so each makes one report,
  // while the boundary values above made none.
  RangedCast<std::uint32_t>(std::int64_t{-1});
  RangedCast<std::int32_t>(std::uint32_t{2147483648u});
  EXPECT_EQ(recorder.Messages().size(), 2u);
}

}  // namespace
