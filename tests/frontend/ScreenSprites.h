// What a front-end frame drew: every sprite's position, image and source
// rectangle, caught through the sprite observer, and blank stand-in sheets so
// that the widgets draw at all without the pack.
#pragma once

#include <SDL.h>

#include <vector>

#include "media/Video.h"

struct DrawnSprite {
  int x, y;
  SDL_Surface* image;
  SDL_Rect source;  // all zero when the whole image was drawn
};

inline std::vector<DrawnSprite>& DrawnSprites()
{
  static std::vector<DrawnSprite> sprites;
  return sprites;
}

inline void NoteSprite(int x, int y, SDL_Surface* image, const SDL_Rect* source)
{
  DrawnSprites().push_back({x, y, image, source ? *source : SDL_Rect{0, 0, 0, 0}});
}

inline SurfacePtr BlankSheet(int w, int h)
{
  return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
}

// The sprites of one image in the order they were drawn.
inline std::vector<DrawnSprite> SpritesOf(ImageSlot slot)
{
  std::vector<DrawnSprite> out;
  for (const DrawnSprite& s : DrawnSprites())
    if (s.image && s.image == Images[slot].get()) out.push_back(s);
  return out;
}

// True when a button face (of mainmenuicons.png) was drawn at (x, y).
inline bool ButtonDrawnAt(int x, int y)
{
  for (const DrawnSprite& s : SpritesOf(ImgMainMenuIcons))
    if (s.x == x && s.y == y) return true;
  return false;
}
