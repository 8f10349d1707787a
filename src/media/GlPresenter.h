// Presents the game's software-drawn frame through OpenGL: the 640x480
// surface is uploaded into one texture and drawn as a single quad, scaled to
// the window with its aspect kept and black bars around it.
#pragma once

#include <SDL.h>

#include "media/Video.h"

// Where a picture of srcW x srcH lands inside a drawable of dstW x dstH when
// it is scaled as large as fits with its aspect kept, centred.
struct FitRect {
  int x, y, w, h;
};
FitRect FitPicture(int srcW, int srcH, int dstW, int dstH);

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
  // Draw, then swap.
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
};
