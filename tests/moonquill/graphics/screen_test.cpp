#include "moonquill/graphics/screen.h"

#include "support/fresh_process.h"

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Graphics;

TEST(ScreenSize, HoldsTheDefaultWindowSizeUntilTheWindowSetsIt)
{
  // Only a process that never set the size holds the default.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  EXPECT_EQ(ScreenWidth(), 1280);
  EXPECT_EQ(ScreenHeight(), 720);
  EXPECT_FLOAT_EQ(ScreenAspectRatio(), 1280.0f / 720.0f);
  EXPECT_EQ(ScreenCenter(), Moonquill::Math::Vector2(640.0f, 360.0f));
}

TEST(ScreenSize, FollowsTheSizeTheWindowWrites)
{
  mqImplementation::SetScreenSize(801, 600);
  EXPECT_EQ(ScreenWidth(), 801);
  EXPECT_EQ(ScreenHeight(), 600);
  EXPECT_FLOAT_EQ(ScreenAspectRatio(), 801.0f / 600.0f);
  // The centre keeps the half pixel of an odd size.
  EXPECT_EQ(ScreenCenter(), Moonquill::Math::Vector2(400.5f, 300.0f));
}

}  // namespace
