// The small rectangle the object iterators hand out (16-bit fields).
#pragma once

#include <cstdint>

struct Rect16 {
  int16_t x = 0;
  int16_t y = 0;
  int16_t w = 0;
  int16_t h = 0;
};
