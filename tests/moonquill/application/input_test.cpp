// The frame-based key and mouse state, fed the way the window layer feeds it:
// roll over at the start of a pass, then the pass's key changes.

#include "moonquill/application/implementation/input_state.h"
#include "moonquill/application/input.h"

#include "support/fresh_process.h"
#include "support/input_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Moonquill::Application;
using namespace Moonquill::Application::Input;

using KeyboardState = TestSupport::InputFixture;
using MouseState = TestSupport::InputFixture;

// The three queries for one key, taken at the same moment so one pass's state can be compared in a
// single check.
struct KeyReading
{
  bool down;
  bool pressed;
  bool released;
};

KeyReading Read(Key key)
{
  return {IsKeyDown(key), IsKeyPressed(key), IsKeyReleased(key)};
}

// The when label names the step of the test in any failure message.
void ExpectReading(Key key, KeyReading expected, const char* when)
{
  const KeyReading actual = Read(key);
  EXPECT_EQ(actual.down, expected.down) << when;
  EXPECT_EQ(actual.pressed, expected.pressed) << when;
  EXPECT_EQ(actual.released, expected.released) << when;
}

TEST_F(KeyboardState, EveryKeyReadsUpBeforeTheFirstPassAndAfterIt)
{
  // The first pass comes once per process.
  if (TestSupport::RanInAFreshProcess()) {
    return;
  }
  // Before any UpdateInputState call, all keys read up with no press or release edge.
  for (int key = 0; key < KeyCount; ++key) {
    ExpectReading(static_cast<Key>(key), {false, false, false}, "before the first pass");
  }
  // A key marked down before the loop ever ran is cleared by the first pass.
  SetKeyDown(KeyA);
  // Unlike later passes, where a key-down after the roll-over reads pressed, the first pass clears
  // a key set before it.
  UpdateInputState();
  ExpectReading(KeyA, {false, false, false}, "after the first pass");
}

TEST_F(KeyboardState, HeldKeyReadsPressedInItsFirstPassOnlyAndReleasedOnce)
{
  // Rolling over first makes the key-down belong to a pass, the order the window layer uses.
  UpdateInputState();
  SetKeyDown(KeySpace);
  ExpectReading(KeySpace, {true, true, false}, "pass of the key-down");

  // In each later pass the key stays down but the pressed edge is gone.
  for (int pass = 0; pass < 3; ++pass) {
    UpdateInputState();
    ExpectReading(KeySpace, {true, false, false}, "held");
  }

  UpdateInputState();
  // Released holds only in the pass of the key-up and is cleared by the next roll-over.
  SetKeyUp(KeySpace);
  ExpectReading(KeySpace, {false, false, true}, "pass of the key-up");
  UpdateInputState();
  ExpectReading(KeySpace, {false, false, false}, "after the release");
}

TEST_F(KeyboardState, KeyDownAndUpWithinOnePassIsNeverSeen)
{
  UpdateInputState();
  SetKeyDown(KeyEnter);
  SetKeyUp(KeyEnter);
  // A down undone before any reading leaves no trace, not even a pressed or released edge.
  ExpectReading(KeyEnter, {false, false, false}, "same pass");
  UpdateInputState();
  ExpectReading(KeyEnter, {false, false, false}, "next pass");
}

TEST_F(KeyboardState, KeysAreIndependentOfEachOther)
{
  UpdateInputState();
  // Mouse buttons share the key table with keyboard keys.
  SetKeyDown(MouseLeft);
  SetKeyDown(KeyZ);
  UpdateInputState();
  SetKeyUp(KeyZ);
  // MouseLeft went down in the previous pass, so it reads held, not pressed.
  ExpectReading(MouseLeft, {true, false, false}, "left button held");
  ExpectReading(KeyZ, {false, false, true}, "Z released");
  ExpectReading(MouseMiddle, {false, false, false}, "middle button untouched");
}

TEST_F(KeyboardState, ValuesOutsideTheKeyTableAreIgnored)
{
  UpdateInputState();
  // -1, KeyCount and 1000 all lie outside 0 to KeyCount - 1.
  for (const int value : {-1, static_cast<int>(KeyCount), 1000}) {
    const Key outside = static_cast<Key>(value);
    SetKeyDown(outside);
    ExpectReading(outside, {false, false, false}, "outside the table");
  }
  // Writes to outside values must not spill into any real key.
  for (int key = 0; key < KeyCount; ++key) {
    EXPECT_FALSE(IsKeyDown(static_cast<Key>(key))) << "key " << key;
  }
}

TEST_F(MouseState, MovementIsTheChangeBetweenTwoPasses)
{
  // The -1 starting values show that each call actually wrote its outputs.
  int x = -1;
  int y = -1;
  int dx = -1;
  int dy = -1;
  UpdateInputState();
  SetMouseState(10, 20);
  GetMousePosition(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_TRUE(GetMouseMovement(dx, dy));
  // Movement is the position now minus the one at the last roll-over: 10 - 0 and 20 - 0 here.
  EXPECT_EQ(dx, 10);
  EXPECT_EQ(dy, 20);

  UpdateInputState();
  SetMouseState(7, 20);
  EXPECT_TRUE(GetMouseMovement(dx, dy));
  // 7 - 10 gives -3, and 20 - 20 gives 0.
  EXPECT_EQ(dx, -3);
  EXPECT_EQ(dy, 0);

  // The cursor rests: no movement, and (0, 0) reported.
  UpdateInputState();
  SetMouseState(7, 20);
  // With an unchanged position the call returns false and still writes zeros.
  EXPECT_FALSE(GetMouseMovement(dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

}  // namespace
