// The dot-matrix tip scroller riding a sine wave across the main menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSinusString {
public:
  CSinusString();
  virtual ~CSinusString();

  void SetScrollText(const char* text, int startX, int baseY);
  void ScrollerFrame();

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
};

extern CSinusString SinusString;
