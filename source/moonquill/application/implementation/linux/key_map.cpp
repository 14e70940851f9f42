/*
 * Maps SDL key codes to the framework's Key values through one function-local static map.
 * BuildKeyMap fills it and must run before FindMappedKey, otherwise every lookup misses. Calling
 * BuildKeyMap again only rewrites the same entries.
 */
#include "moonquill/application/implementation/linux/platform_window.h"

#include <map>

namespace {

using Moonquill::Application::Key;

std::map<SDL_Keycode, Key>& TheKeyMap()
{
  static std::map<SDL_Keycode, Key> keyMap;
  return keyMap;
}

}  // namespace

namespace mqImplementation {

void BuildKeyMap()
{
  std::map<SDL_Keycode, Key>& keyMap = TheKeyMap();
  for (int digit = 0; digit < 10; ++digit) {
    // Each digit maps by offset: SDLK_0 plus n gives Key0 plus n, so for n = 3 the '3' key becomes
    // Key0 + 3.
    keyMap[SDLK_0 + digit] = static_cast<Key>(Moonquill::Application::Key0 + digit);
  }
  // SDL names letter keys by their lower-case character.
  for (int letter = 0; letter < 26; ++letter) {
    keyMap[SDLK_a + letter] = static_cast<Key>(Moonquill::Application::KeyA + letter);
  }
  keyMap[SDLK_SPACE] = Moonquill::Application::KeySpace;
  keyMap[SDLK_ESCAPE] = Moonquill::Application::KeyEscape;
  // Both Enter keys, as one virtual key code covers both elsewhere.
  keyMap[SDLK_RETURN] = Moonquill::Application::KeyEnter;
  keyMap[SDLK_KP_ENTER] = Moonquill::Application::KeyEnter;
  keyMap[SDLK_UP] = Moonquill::Application::KeyUp;
  keyMap[SDLK_DOWN] = Moonquill::Application::KeyDown;
  keyMap[SDLK_LEFT] = Moonquill::Application::KeyLeft;
  keyMap[SDLK_RIGHT] = Moonquill::Application::KeyRight;
}

// Returns false for any key code not listed above, and then leaves key unchanged.
bool FindMappedKey(SDL_Keycode keycode, Key& key)
{
  const auto found = TheKeyMap().find(keycode);
  if (found == TheKeyMap().end()) {
    return false;
  }
  key = found->second;
  return true;
}

}  // namespace mqImplementation
