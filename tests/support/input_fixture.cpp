/*
 * Puts every key up, the mouse at (0, 0), and the step table empty and sampled per step.
 */
#include "support/input_fixture.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/game/implementation/step_key_table.h"
#include "moonquill/game/input.h"

namespace TestSupport {

void ReleaseAllInput()
{
  namespace Input = Moonquill::Application::Input;
  for (int key = 0; key < Moonquill::Application::KeyCount; ++key) {
    Input::SetKeyUp(static_cast<Moonquill::Application::Key>(key));
  }
  Input::SetMouseState(0, 0);
  // The released state becomes the previous one too.
  Input::UpdateInputState();
  // Cleared after the frame update, so no released key is left in it.
  mqImplementation::StepKeyTable().clear();
  Moonquill::Game::Input::SetKeyStatesPerStep(true);
}

}  // namespace TestSupport
