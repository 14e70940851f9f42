#include "moonquill/application/implementation/message_box.h"

#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/core/log.h"

namespace {

enum MessageBoxButton : int
{
  kCancelButton = 0,
  kOkayButton = 1,
};

mqImplementation::MessageBoxResponder& Responder()
{
  static mqImplementation::MessageBoxResponder responder = nullptr;
  return responder;
}

}  // namespace

namespace mqImplementation {

void SetMessageBoxResponder(MessageBoxResponder responder)
{
  Responder() = responder;
}

bool ShowMessageBox(const std::string& title,
                    const std::string& message,
                    const std::string& /*okayLabel*/,
                    const std::string& cancelLabel)
{
  const bool hasCancel = !cancelLabel.empty();
  if (Responder() != nullptr) {
    return Responder()(title, message, hasCancel);
  }

  // Enter answers OK; Escape answers Cancel, or OK when that is the only
  // button.
  const SDL_MessageBoxButtonData buttons[] = {
    {static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | (hasCancel ? 0 : SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)),
     kOkayButton, "OK"},
    {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelButton, "Cancel"},
  };
  const SDL_MessageBoxData box = {
    SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
    ApplicationWindow(),
    title.c_str(),
    message.c_str(),
    hasCancel ? 2 : 1,
    buttons,
    nullptr,
  };
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // Logged, not reported: the error path itself may be showing this box.
    Moonquill::Core::Log("mqExternalWarning: Could not show the message box \"%s\": %s\n", title.c_str(),
                         SDL_GetError());
    return false;
  }
  // A box with only OK has no other answer: closing it counts as OK, as the
  // system's own one-button box answers.
  return pressed == kOkayButton || !hasCancel;
}

}  // namespace mqImplementation
