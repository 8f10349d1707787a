// What a front-end frame drew (the blit record of BlitRecorder.h), and blank
// stand-in sheets so that the widgets draw at all without the pack.
#pragma once

#include <SDL.h>

#include <vector>

#include "media/Video.h"
#include "BlitRecorder.h"

inline SurfacePtr BlankSheet(int w, int h)
{
  return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
}

// True when a button face (of mainmenuicons.png) was drawn at (x, y).
inline bool ButtonDrawnAt(int x, int y)
{
  for (const Blit& s : BlitsOf(ImgMainMenuIcons))
    if (s.x == x && s.y == y) return true;
  return false;
}
