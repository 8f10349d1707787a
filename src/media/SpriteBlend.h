// Our own blending of sprites onto the screen. Almost every image is 32-bit
// with per-pixel alpha and the screen is 32-bit without; such a sprite is
// blended by the game itself, with the very arithmetic of the library's own
// blitter (checked once against it, bit for bit), instead of going through
// two layers of blit set-up for every letter and dot. Any other pair of
// formats, or a library that blends differently, is left to SDL_BlitSurface.
// Used by the frame's drawing (media/FrameDrawing.cpp) and the presenters.
#pragma once

#include <SDL.h>

// The screen's format the blend writes: 32-bit XRGB.
inline bool IsFrameFormat(const SDL_PixelFormat* f)
{
  return f->BitsPerPixel == 32 && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
         f->Bmask == 0x000000FF && f->Amask == 0;
}

// The sprites' format the blend reads: 32-bit ARGB.
inline bool IsSpriteFormat(const SDL_PixelFormat* f)
{
  return f->BitsPerPixel == 32 && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
         f->Bmask == 0x000000FF && f->Amask == 0xFF000000;
}

// Blends h rows of w sprite pixels (from, rows fromPitch bytes apart) onto
// the screen's pixels (to, rows toPitch bytes apart) as the library would.
void BlendRows(Uint8* to, int toPitch, const Uint8* from, int fromPitch, int w, int h);

// Whether this library blends exactly as BlendRows does (asked once).
bool OwnBlendingAllowed();

// Pictures without a single pixel below full alpha (the JPEG backdrops):
// their blits are plain row copies, which is what the blend does with them.
// Noted and looked up on the main thread only; every entry is checked
// against the surface it names.
bool AllOpaque(const SDL_Surface* s);
void NoteOpaque(SDL_Surface* s);
bool IsOpaque(const SDL_Surface* s);
// Whether what is noted about pictures may be dropped now: false on a
// worker thread, and at exit once the list of opaque pictures is gone.
bool MayForgetPictures();
void ForgetOpaque(const SDL_Surface* s);
