// The software path's presentation: the 32-bit frame is copied into the
// window's own pixels, scaled to the window by whole or uneven steps with the
// same nearest-pixel sampling the renderer uses, and only the rows of the
// frame that changed since the last present are copied and sent on. Which
// window it writes into, and when, is media/CompatWindow.cpp's business; this
// class only knows pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "media/Viewport.h"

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
