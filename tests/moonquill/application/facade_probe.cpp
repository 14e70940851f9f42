// A tiny program on the application facade for the end-to-end test, which
// drives it from outside through the display server: it opens its window,
// logs every tracked key pressed and the window's opening and closing, and
// exits 0 once the window was closed.

#include "moonquill/application/input.h"
#include "moonquill/application/realtime_application.h"
#include "moonquill/core/log.h"

#include <chrono>
#include <thread>

namespace {

using namespace Moonquill::Application;

class ProbeHandler : public ApplicationHandlerInterface
{
public:
  void CollectWindowProperties(WindowProperties& properties) override
  {
    properties.width = 320;
    properties.height = 240;
  }

  void OnWindowOpen() override { Moonquill::Core::Log("Probe: window open\n"); }
  void OnWindowClose() override { Moonquill::Core::Log("Probe: window closed\n"); }

  void OnRealtimeUpdate() override
  {
    for (int key = 0; key < KeyCount; ++key) {
      Moonquill::Core::LogIf(Input::IsKeyPressed(static_cast<Key>(key)), "Probe: key pressed %d\n", key);
    }
    // The virtual display has no vertical sync to pace the loop; the probe
    // need not take a whole processor while it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

}  // namespace

int main()
{
  Moonquill::Core::OpenLog("debug_log.txt", false);
  ProbeHandler handler;
  RealtimeApplication application(handler);
  application.Open();
  application.SetWindowTitle("Moonquill probe");
  application.Run();
  return 0;
}
