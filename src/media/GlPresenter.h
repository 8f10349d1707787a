// Presents the game's software-drawn frame through OpenGL: the 640x480
// surface is uploaded into one texture and drawn as a single quad, scaled to
// the window with its aspect kept and black bars around it. The software
// path's presenter is CWindowPresenter (media/WindowPresenter.h).
#pragma once

#include <SDL.h>

#include <string>

#include "media/Video.h"
#include "media/Viewport.h"

// True when an OpenGL renderer's name (GL_RENDERER) is a software
// rasteriser: then OpenGL costs many times the CPU of the game's own
// software path and brings nothing.
bool IsSoftwareRenderer(const char* name);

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
  bool lastSwapLong = false;
};
