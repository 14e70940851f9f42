#ifndef TESTS_SUPPORT_RECORDING_APPLICATION_HANDLER_H
#define TESTS_SUPPORT_RECORDING_APPLICATION_HANDLER_H

#include "moonquill/application/application_handler_interface.h"

#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// Keeps the name of every hook the shell calls, in order, hands the shell
// the window properties a test asks for, and runs a test's step on every
// pass of the loop (with the pass number, 1 first).
class RecordingApplicationHandler : public Moonquill::Application::ApplicationHandlerInterface
{
public:
  void OnWindowOpen() override { mCalls.push_back("OnWindowOpen"); }
  void OnWindowClose() override { mCalls.push_back("OnWindowClose"); }
  void OnBecomeActive() override { mCalls.push_back("OnBecomeActive"); }
  void OnBecomeInactive() override { mCalls.push_back("OnBecomeInactive"); }
  void OnContextCreated() override { mCalls.push_back("OnContextCreated"); }
  void OnContextDestroyed() override { mCalls.push_back("OnContextDestroyed"); }

  void CollectWindowProperties(Moonquill::Application::WindowProperties& properties) override
  {
    mCalls.push_back("CollectWindowProperties");
    properties = mWanted;
  }

  void OnRealtimeUpdate() override
  {
    ++mPasses;
    mCalls.push_back("OnRealtimeUpdate");
    if (mEachPass) {
      mEachPass(mPasses);
    }
  }

  // The calls so far, leaving out activation: whether the window gains the
  // focus depends on where the shared display's pointer happens to be.
  std::vector<std::string> CallsWithoutActivation() const
  {
    std::vector<std::string> calls;
    for (const std::string& call : mCalls) {
      if (call != "OnBecomeActive" && call != "OnBecomeInactive") {
        calls.push_back(call);
      }
    }
    return calls;
  }

  const std::vector<std::string>& Calls() const { return mCalls; }

  Moonquill::Application::WindowProperties mWanted;
  std::function<void(int pass)> mEachPass;

private:
  std::vector<std::string> mCalls;
  int mPasses = 0;
};

}  // namespace TestSupport

#endif
