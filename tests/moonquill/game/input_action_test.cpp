// Actions read from the step-based key table, fed the way the window layer
// and the game loop feed it: a pass rolls the frame state over, keys change,
// then the loop samples once per step.

#include "moonquill/game/input_action.h"

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/game/input.h"

#include "support/input_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Application;
using Moonquill::Game::InputAction;
namespace GameInput = Moonquill::Game::Input;

using InputActionTest = TestSupport::InputFixture;
using GameInputTest = TestSupport::InputFixture;

// The expected down, pressed and released results of one action at one step.
struct Reading
{
  bool down;
  bool pressed;
  bool released;
};

void ExpectReading(const InputAction& action, Reading expected, const char* when)
{
  EXPECT_EQ(action.IsDown(), expected.down) << when;
  EXPECT_EQ(action.IsPressed(), expected.pressed) << when;
  EXPECT_EQ(action.IsReleased(), expected.released) << when;
}

// One pass of the run loop with the key changes of that pass.
void Pass(std::initializer_list<Key> down = {}, std::initializer_list<Key> up = {})
{
  // Rolls the frame state over before this pass's key changes, in the same order as the run loop.
  Input::UpdateInputState();
  for (Key key : down) {
    Input::SetKeyDown(key);
  }
  for (Key key : up) {
    Input::SetKeyUp(key);
  }
}

TEST_F(InputActionTest, DefaultActionIsNeverDown)
{
  Pass({KeyA});
  InputAction action;
  // An action with no keys reads false for everything, even with A held.
  GameInput::UpdateKeyStates();
  ExpectReading(action, {false, false, false}, "no keys");
}

// The first query only registers Space, with a fresh state, so it reads nothing. The next sample
// sees the held key as newly down, which reads down and pressed.
TEST_F(InputActionTest, ConstructedActionLearnsItsKeyAtTheFirstQuery)
{
  Pass({KeySpace});
  InputAction action(KeySpace);
  GameInput::UpdateKeyStates();
  ExpectReading(action, {false, false, false}, "first query, key held");
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, true, false}, "next sample");
}

// Several samples inside one frame: only the first sees the press, and only the first sample after
// the release sees the release.
TEST_F(InputActionTest, PressIsSeenByExactlyOneStepOfAFrame)
{
  InputAction action;
  action.AddKey(KeyW);
  Pass({KeyW});
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, true, false}, "first step of the frame");
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, false, false}, "second step of the frame");
  Pass({}, {KeyW});
  GameInput::UpdateKeyStates();
  ExpectReading(action, {false, false, true}, "step after the release");
  GameInput::UpdateKeyStates();
  ExpectReading(action, {false, false, false}, "later step");
}

// Adding D to the second action resets the shared entry for D, so the first action reads all false
// at once. At the next sample the still-held D reads as newly pressed for both actions.
TEST_F(InputActionTest, AddingAKeyResetsItForEveryActionSharingIt)
{
  InputAction first;
  first.AddKey(KeyD);
  Pass({KeyD});
  GameInput::UpdateKeyStates();
  GameInput::UpdateKeyStates();
  ExpectReading(first, {true, false, false}, "held");

  InputAction second;
  second.AddKey(KeyD);
  ExpectReading(first, {false, false, false}, "entry reset");
  GameInput::UpdateKeyStates();
  ExpectReading(first, {true, true, false}, "held key reads pressed again");
  ExpectReading(second, {true, true, false}, "shared state");
}

// The readings combine over the keys. Down stays true while Escape is held, pressed comes from
// Escape, and released comes from A even though the action stays down.
TEST_F(InputActionTest, AnyOfSeveralKeysTriggersTheAction)
{
  InputAction action;
  action.AddKey(KeyA);
  action.AddKey(KeyEscape);
  Pass({KeyA});
  GameInput::UpdateKeyStates();
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, false, false}, "A held");
  Pass({KeyEscape});
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, true, false}, "Escape pressed while A held");
  Pass({}, {KeyA});
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, false, true}, "A released while Escape held");
}

// Both bindings of A go away, B keeps working, and ClearKeys makes the action read false at once.
TEST_F(InputActionTest, RemovingAKeyRemovesEveryOccurrence)
{
  InputAction action;
  action.AddKey(KeyA);
  action.AddKey(KeyB);
  action.AddKey(KeyA);
  action.RemoveKey(KeyA);
  Pass({KeyA});
  GameInput::UpdateKeyStates();
  ExpectReading(action, {false, false, false}, "A removed");
  Pass({KeyB});
  GameInput::UpdateKeyStates();
  ExpectReading(action, {true, true, false}, "B still bound");
  action.ClearKeys();
  ExpectReading(action, {false, false, false}, "cleared");
}

// Movement is the new frame's position minus the previous frame's: 14 - 11 = 3 and 16 - 20 = -4.
TEST_F(GameInputTest, MouseReadsAsFloatsOfTheFrameState)
{
  // Without a window the cursor cannot move; the stored state is what reads.
  Input::UpdateInputState();
  Input::SetMouseState(11, 20);
  const Moonquill::Math::Vector2 position = GameInput::GetMousePosition();
  EXPECT_EQ(position.x, 11.0f);
  EXPECT_EQ(position.y, 20.0f);
  Input::UpdateInputState();
  Input::SetMouseState(14, 16);
  const Moonquill::Math::Vector2 movement = GameInput::GetMouseMovement();
  EXPECT_EQ(movement.x, 3.0f);
  EXPECT_EQ(movement.y, -4.0f);
}

}  // namespace
