// Presents the game's software-drawn frame: through OpenGL (the 640x480
// surface is uploaded into one texture and drawn as a single quad, scaled to
// the window with its aspect kept and black bars around it), or, on the
// software path, straight into the window's pixels.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "media/Video.h"

// Where a picture of srcW x srcH lands inside a drawable of dstW x dstH when
// it is scaled as large as fits with its aspect kept, centred.
struct FitRect {
  int x, y, w, h;
};
FitRect FitPicture(int srcW, int srcH, int dstW, int dstH);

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

// ---------------------------------------------------------------- the window presenter
// The software path's presentation: the 32-bit frame is copied into the
// window's own pixels, scaled to the window by whole or uneven steps with the
// same nearest-pixel sampling the renderer uses, and only the rows of the
// frame that changed since the last present are copied and sent on.

// Where the renderer puts a logical picture of logicalW x logicalH in an
// output of outW x outH (bars where the aspects differ), with its rounding.
FitRect LogicalViewport(int outW, int outH, int logicalW, int logicalH);

// The window's pixels: 32 bits, red in bits 16..23, green 8..15, blue 0..7;
// `opaqueByte` when the top byte is the window's alpha (written as 0xFF).
struct WindowPixels {
  Uint32* pixels = nullptr;
  int pitch = 0;  // bytes
  int w = 0, h = 0;
  bool opaqueByte = false;
};

// A rectangle of the window that was rewritten.
struct WindowRect {
  int x, y, w, h;
};

// Which parts of a frame may have changed: the frame cut into tiles of
// DamageTile x DamageTile pixels, one mask of tile columns (bit i for the
// tile from x = DamageTile * i) per band of DamageTile rows; frames up to
// DamageColumns tiles wide.
constexpr int DamageTile = 16;
constexpr int DamageColumns = 64;
using DamageBand = uint64_t;

class CWindowPresenter {
public:
  CWindowPresenter();
  virtual ~CWindowPresenter();

  // Targets a window (its pixels, and where the frame of frameW x frameH
  // lands in it); the next present rewrites all of it, bars included. False
  // when the frame would have to shrink, which this presenter does not do.
  bool Attach(const WindowPixels& target, const FitRect& picture, int frameW, int frameH);
  void Detach();
  bool Attached() const { return window.pixels != nullptr; }
  // The window lost what it showed (exposed, resized): send all of it again.
  void Invalidate() { wholeWindow = true; }

  // Brings the window up to date with the frame and returns what changed,
  // in window coordinates (empty when nothing did). With `bands`, only the
  // tiles marked there can have changed since the last present.
  const std::vector<WindowRect>& Present(const Uint32* frame, int framePitch, const DamageBand* bands = nullptr);

  WindowPixels window;
  FitRect picture = {0, 0, 0, 0};
  int frameW = 0, frameH = 0;
  bool scaled = false;
  bool doubled = false;  // exactly twice the frame each way
  bool wholeWindow = true;
  // The first window column (row) that shows frame column (row) i; one
  // entry more than the frame has, closing the last span.
  std::vector<int> columnStart, rowStart;
  // The frame as last presented, kept only when the window is scaled (at
  // 1x the window's own pixels are the record).
  std::vector<Uint32> shown;
  std::vector<WindowRect> rects;

private:
  void CopySpan(const Uint32* frameRow, int y, int x0, int x1);
  void AddRect(int x0, int x1, int y0, int y1);
};
