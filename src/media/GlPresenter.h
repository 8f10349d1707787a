// Presents the game's software-drawn frame through OpenGL: the 640x480
// surface is uploaded into one texture and drawn as a single quad, scaled to
// the window with its aspect kept and black bars around it. The software
// path's presenter is CWindowPresenter (media/WindowPresenter.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "media/Video.h"
#include "media/Viewport.h"

// True when an OpenGL renderer's name (GL_RENDERER) is a software
// rasteriser: then OpenGL costs many times the CPU of the game's own
// software path and brings nothing.
bool IsSoftwareRenderer(const char* name);

// Whether the swaps pace the frames, told from how they behave: a granted
// swap interval is not always honoured (a virtual screen, a driver setting),
// and a swap that is merely slow (a busy machine, a slow GPU) is no refresh.
// The swaps pace only while two in a row blocked and the frames they leave
// come no faster than a 60 Hz screen's refresh allows (with some slack for
// its jitter), so a loop that trusts them can never run faster than that.
struct SwapPacing {
  static constexpr int64_t BlockedAtLeastNs = 2000000;  // a swap this long waited for something
  static constexpr int64_t FrameAtLeastNs = 15000000;   // 90 % of a 60 Hz refresh
  bool lastBlocked = false;
  // One present: whether the interval was granted, how long the swap took,
  // and the time since the last present returned (0 for the first one).
  bool Note(bool granted, int64_t swapNs, int64_t sinceLastNs)
  {
    const bool blocked = granted && swapNs >= BlockedAtLeastNs && sinceLastNs >= FrameAtLeastNs;
    const bool paces = blocked && lastBlocked;
    lastBlocked = blocked;
    return paces;
  }
};

class CGlPresenter {
public:
  CGlPresenter();
  virtual ~CGlPresenter();

  // Opens an OpenGL window through the mode hook (the desktop size in full
  // screen, where the quad does the scaling) and the frame surface. False,
  // with SDL's error text set, when no context can be had.
  bool Open(int bpp, bool fullscreen, int desktopW, int desktopH);
  // Uploads the frame and draws it into the back buffer.
  void Draw();
  // Draw, then swap. Notes whether the swap waited for the screen's refresh.
  void Present();
  // Drops the texture and the frame surface (while the context still lives).
  void Close();

  bool IsOpen() const { return open; }
  SDL_Surface* Frame() const { return frame.get(); }

  SurfacePtr frame;
  SDL_Surface* window = nullptr;
  unsigned int texture = 0;
  FitRect viewport = {0, 0, 640, 480};
  bool open = false;
  std::string renderer;      // GL_RENDERER of the context
  bool swapInterval = false;  // the driver granted a swap interval of 1
  bool swapWaited = false;    // the last swaps blocked until a refresh
  SwapPacing swapPacing;
  int64_t lastPresentNs = 0;  // steady clock when the last swap returned
};
