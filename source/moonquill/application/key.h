#ifndef MOONQUILL_APPLICATION_KEY_H
#define MOONQUILL_APPLICATION_KEY_H

#include <cstdint>

namespace Moonquill::Application {

// The keys and mouse buttons the application shell tracks. Only these reach
// the input state; every other key is ignored. The values index the state
// tables, so their order is fixed.
enum Key : std::int32_t
{
  Key0,
  Key1,
  Key2,
  Key3,
  Key4,
  Key5,
  Key6,
  Key7,
  Key8,
  Key9,
  KeyA,
  KeyB,
  KeyC,
  KeyD,
  KeyE,
  KeyF,
  KeyG,
  KeyH,
  KeyI,
  KeyJ,
  KeyK,
  KeyL,
  KeyM,
  KeyN,
  KeyO,
  KeyP,
  KeyQ,
  KeyR,
  KeyS,
  KeyT,
  KeyU,
  KeyV,
  KeyW,
  KeyX,
  KeyY,
  KeyZ,
  KeySpace,
  KeyEscape,
  KeyEnter,
  KeyUp,
  KeyDown,
  KeyLeft,
  KeyRight,
  MouseLeft,
  MouseRight,
  MouseMiddle,
  KeyCount
};

static_assert(KeyCount == 46, "the input state tables hold exactly 46 keys");

}  // namespace Moonquill::Application

#endif
