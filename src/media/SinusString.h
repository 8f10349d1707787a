// The dot-matrix tip scroller riding a sine wave across the main menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One lit dot of the last frame, at the dot sprite's top-left corner.
struct ScrollerDot {
  int x;
  int y;
};

class CSinusString {
public:
  CSinusString();
  virtual ~CSinusString();

  void SetScrollText(const char* text, int startX, int baseY);
  void ScrollerFrame();

  // The two halves of a frame, apart so a test can hold the clock.
  void DrawAndAdvance();
  void Ripple(uint32_t now);

  std::vector<uint8_t> font;
  int32_t phase = 0;
  int32_t amplitude = 1;
  int32_t baseY = 0;
  double scrollX = 0.0;
  int32_t firstVisible = 0;
  int32_t length = 0;
  std::string text;

  bool fontLoaded = false;
  uint32_t lastRippleTime = 0;

  // The dots lit in the last frame and whether a letter reached the right edge.
  std::vector<ScrollerDot> drawnDots;
  bool reachedRightEdge = false;

private:
  void LoadScrollerFont();
  bool GlyphBit(unsigned char code, int row, int column) const;
};

extern CSinusString SinusString;
