#ifndef MOONQUILL_GAME_GAME_APPLICATION_H
#define MOONQUILL_GAME_GAME_APPLICATION_H

// The application shell turned into a game: constructing it opens the
// window with its OpenGL context and renderer and starts the audio thread;
// RunGame runs scenes through the fixed-step game loop until the window
// closes. It is also the program's error handler: the first error reported
// after construction is shown in a message box and ends the program. Every
// way of closing (Escape, the close box, SIGINT or SIGTERM, a report,
// destroying the application with its window open) stops the audio thread
// and writes a GIF capture still recording. One per process. Main thread
// only.

#include "moonquill/application/application_handler_interface.h"
#include "moonquill/application/realtime_application.h"
#include "moonquill/application/window_properties.h"
#include "moonquill/core/error.h"

#include <cstdint>
#include <string>
#include <thread>

namespace Moonquill::Game {

class GameScene;

// The exit status of a program whose window could not open.
constexpr int kNoWindowExitCode = 1;
// The exit status of a game ended by a reported error, once its box was
// answered.
constexpr int kReportedErrorExitCode = 3;

class GameApplication : public Application::RealtimeApplication, public Core::Error::ErrorHandlerInterface
{
public:
  // Opens the window. Mode, width and height all 0 select the default
  // window (1280 x 720 at (100, 100), windowed); a full-screen mode with a
  // size of 0 x 0 opens at the desktop size. A second GameApplication in the
  // same process is reported. Errors reported while opening only reach the
  // log: the error handler is registered afterwards. A game cannot run
  // without its window: when none opens (no display), the reason and what to
  // do about it go to the log and the standard error, and the program ends
  // with kNoWindowExitCode.
  GameApplication(const Application::WindowMode& windowMode, const std::uint16_t& width,
      const std::uint16_t& height, bool vsync);

  // Unregisters the error handler; the shell then closes a window still
  // open and saves the log.
  ~GameApplication() override;

  // Makes firstScene pending and runs the loop; returns once the window has
  // closed.
  void RunGame(GameScene& firstScene);

  // The current frame finishes (its update and render), the scene gets
  // OnClose, then the window closes and RunGame returns.
  static void MarkForClose();

  // Whether the window has the keyboard focus; the loop runs either way.
  static bool IsWindowActive();

  // Receives menu and dialog actions, and the window's close before the audio
  // thread stops (not owned; null for none).
  void SetApplicationHandler(Application::ApplicationHandlerInterface* handler);

  // Shows the message with the file and line of the report in a message box
  // titled "Error Condition Triggered", then ends the program without
  // unwinding (the error path has already saved the log) with
  // kReportedErrorExitCode. The crash guard stays out of it: the failure was
  // reported and answered, it is not a crash to report again. A GIF capture is
  // written first when the report comes from the main thread, whose capture
  // it is.
  void OnErrorFired(const std::string& message) override;

private:
  std::thread::id mMainThread;
};

}  // namespace Moonquill::Game

#endif
