// The record of what was drawn: every sprite blitted through the sprite
// observer, with its position, image and source rectangle, so that a test can
// ask where a screen or the game put each image.
#pragma once

#include <SDL.h>

#include <vector>

#include "media/Video.h"

struct Blit {
  int x, y;
  SDL_Surface* image;
  SDL_Rect source;  // all zero when the whole image was drawn
};

inline std::vector<Blit>& BlitLog()
{
  static std::vector<Blit> log;
  return log;
}

// The sprite observer's callback: notes one blit.
inline void RecordBlit(int x, int y, SDL_Surface* image, const SDL_Rect* source)
{
  BlitLog().push_back({x, y, image, source ? *source : SDL_Rect{0, 0, 0, 0}});
}

// The blits of one image slot, in the order they were made.
inline std::vector<Blit> BlitsOf(int slot)
{
  std::vector<Blit> out;
  for (const Blit& b : BlitLog())
    if (b.image && b.image == Images[slot].get()) out.push_back(b);
  return out;
}

// Records every DrawSprite call for as long as it lives.
class BlitWatch {
public:
  BlitWatch()
  {
    BlitLog().clear();
    DrawSpriteHook = RecordBlit;
  }
  ~BlitWatch() { DrawSpriteHook = nullptr; }
  BlitWatch(const BlitWatch&) = delete;
  BlitWatch& operator=(const BlitWatch&) = delete;

  static std::vector<Blit> Of(int slot) { return BlitsOf(slot); }
};
