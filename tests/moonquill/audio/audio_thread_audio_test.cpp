// The audio thread's life at the edges of a program.

#include "moonquill/audio/audio_manager.h"
#include "moonquill/core/log.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A program may leave without stopping the thread (an early return from
// main, exit()): the thread is stopped and joined on the way out, where a
// running std::thread would end the program in std::terminate.
TEST(AudioThread, ProgramLeavingWithTheThreadRunningExitsNormally)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestSupport::TemporaryDirectory folder;
        Moonquill::Core::OpenLog("log.txt", false);
        Moonquill::Audio::StartAudioThread();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
