// Design rules every layout of the pattern file keeps, and the figures a
// designer looks at when reviewing one.
#pragma once

#include "LevelGrid.h"

#include <string>
#include <vector>

namespace datagen {

struct LevelStats {
  int bricks = 0;    // every brick placed
  int toClear = 0;   // bricks that must be destroyed to finish
  int hits = 0;      // ball hits needed for those (bombs counted as one)
  int multiHit = 0;  // kinds 51..80
  int animated = 0;  // kinds 41..50, the bonus brick included
  int bonus = 0;     // kind 48
  int strong = 0;    // kinds 81..83
  int movable = 0;   // kinds 84..86
  int cannons = 0;   // kinds 87..88
  int bombs = 0;     // kinds 89..90
};

LevelStats MeasureLayout(const LevelLayout& layout);

// The fewest bricks to clear that any three-column strip of the layout keeps
// within six rows in a row (counted round the bottom edge). Composed levels
// keep one strip, shifted, and mirror six rows of it, so above zero means
// no composed level can come out with nothing to clear.
int ThinnestStrip(const LevelLayout& layout);

// Problems that make a layout unfit, one line each; empty when it is fine:
// values above 90, bricks to clear that a ball from the paddle side cannot
// reach without breaking very strong bricks or cannons, movable bricks with
// no room in their column, strips that could compose an empty level.
std::vector<std::string> CheckLayout(const LevelLayout& layout);

}  // namespace datagen
