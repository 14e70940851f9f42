#include "moonquill/graphics/screen.h"

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Graphics;

TEST(ScreenSize, HoldsTheDefaultWindowSizeUntilTheWindowSetsIt)
{
  EXPECT_EQ(ScreenWidth(), 1280);
  EXPECT_EQ(ScreenHeight(), 720);
  EXPECT_FLOAT_EQ(ScreenAspectRatio(), 1280.0f / 720.0f);
}

TEST(ScreenSize, FollowsTheSizeTheWindowWrites)
{
  mqImplementation::SetScreenSize(800, 600);
  EXPECT_EQ(ScreenWidth(), 800);
  EXPECT_EQ(ScreenHeight(), 600);
  EXPECT_FLOAT_EQ(ScreenAspectRatio(), 800.0f / 600.0f);
}

}  // namespace
