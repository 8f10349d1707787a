// A scripted platform on which no key and no left button is held, with the
// input pumped once, so that a screen's test starts from a still keyboard.
#pragma once

#include <SDL.h>

#include "app/Input.h"
#include "app/Platform.h"

inline void StartWithNothingHeld()
{
  StartScriptedPlatform();
  CreateKeyArrays(SDLK_LAST);
  for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
  PumpInput();
  LeftButton = false;
}
