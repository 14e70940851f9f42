#ifndef TESTS_SUPPORT_INPUT_FIXTURE_H
#define TESTS_SUPPORT_INPUT_FIXTURE_H

#include <gtest/gtest.h>

namespace TestSupport {

// Leaves the input as a new process finds it, apart from the first pass
// being over: every key and mouse button up and the cursor at (0, 0) in
// the frame state, with nothing pressed, released or moved; the game's step
// table empty and sampled once per step again.
void ReleaseAllInput();

// For tests that feed the input state: releases everything afterwards, so
// the next case of the same process starts with no key down. Only
// afterwards, so that the first case of a process still meets the first
// pass.
class InputFixture : public ::testing::Test
{
protected:
  void TearDown() override { ReleaseAllInput(); }
};

}  // namespace TestSupport

#endif
