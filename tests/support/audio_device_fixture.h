#ifndef TESTS_SUPPORT_AUDIO_DEVICE_FIXTURE_H
#define TESTS_SUPPORT_AUDIO_DEVICE_FIXTURE_H

// Runs each test in a fresh temporary folder with the log open in
// "log.txt" and the audio thread started (so the OpenAL device and context
// are open), and stops both afterwards, leaving the audio manager as a new
// process finds it. Reports are recorded instead of ending the test. Tests
// run with ALSOFT_DRIVERS=null, so no sound card is needed.

#include "moonquill/audio/audio_manager.h"
#include "moonquill/audio/implementation/audio_manager_state.h"
#include "moonquill/core/log.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace TestSupport {

class AudioDeviceFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Moonquill::Core::OpenLog("log.txt", false);
    Moonquill::Audio::StartAudioThread();
  }

  void TearDown() override
  {
    Moonquill::Audio::StopAudioThread();
    Moonquill::Core::CloseLog();
    ResetAudioManager();
  }

  // The manager object lives as long as the process and keeps counting
  // handles and channels across device openings. Once the device is closed
  // no sound is left, so the next case may count from the start again, as
  // in a new process, at full master volume.
  static void ResetAudioManager()
  {
    Moonquill::Audio::theAudioManager.SetMusicVolume(1.0f);
    Moonquill::Audio::theAudioManager.SetEffectsVolume(1.0f);
    std::lock_guard<std::mutex> lock(mqImplementation::AudioMutex());
    mqImplementation::CurrentAudioManager()->nextAudioHandle = 0;
    mqImplementation::CurrentAudioManager()->channelCounter = 0;
  }

  // Everything logged so far.
  static std::string LogText()
  {
    Moonquill::Core::SaveLog();
    return ReadFile("log.txt");
  }

  // Players the manager holds (finished ones stay until the audio thread's
  // next update pass drops them).
  static std::size_t PlayerCount()
  {
    std::lock_guard<std::mutex> lock(mqImplementation::AudioMutex());
    return mqImplementation::CurrentAudioManager()->players.size();
  }

  // Waits, at most 2 s, until condition holds; gives its last value.
  template<typename Condition>
  static bool Eventually(Condition condition)
  {
    for (int wait = 0; wait < 100; ++wait) {
      if (condition()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
  }

  TemporaryDirectory mDirectory;
  RecordingErrorHandler mErrors;
};

}  // namespace TestSupport

#endif
