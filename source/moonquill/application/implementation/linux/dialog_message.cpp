/*
 * An event filter that takes no SDL event, leaving each one to the game.
 */
#include "moonquill/application/implementation/linux/platform_window.h"

namespace mqImplementation {

bool HandleDialogMessage(const SDL_Event& /*event*/)
{
  return false;
}

}  // namespace mqImplementation
