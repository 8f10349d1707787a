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

// The colours of the brick sheet's ten columns, as the player sees them.
enum BrickColour { Red, Orange, Yellow, Green, Cyan, Blue, Violet, Pink, Grey, Brown, ColourCount };

// The colour a brick shows, or -1 for bricks that carry none of their own
// (steel, movers, cannons, bombs) and for the bonus brick, which is meant to
// stand out wherever it sits.
int ColourOf(int kind);
const char* ColourName(int colour);

// The colours of one strip as a bit set (bit n for colour n). The strips are
// columns 0-2, 3-5, 6-8 and 9-12: column 12 goes with the last strip, beside
// which the player sees it on a fixed level.
unsigned StripColours(const LevelLayout& layout, int strip);

// A palette family is three neighbouring hues of the ring red, orange,
// yellow, green, cyan, blue, violet, pink (and round to red again), or the
// stone colours grey and brown. True when all the colours fit one family.
bool IsOnePalette(unsigned colours);

// The fewest bricks to clear that any three-column strip of the layout keeps
// within six rows in a row (counted round the bottom edge). Composed levels
// keep one strip, shifted, and mirror six rows of it, so above zero means
// no composed level can come out with nothing to clear.
int ThinnestStrip(const LevelLayout& layout);

// Problems that make a layout unfit, one line each; empty when it is fine:
// values above 90, bricks to clear that a ball from the paddle side cannot
// reach without breaking very strong bricks or cannons, movable bricks with
// no room in their column, strips that could compose an empty level, and
// strips whose colours belong to no one palette family (a composed level puts
// strips of different layouts side by side, and only strips that each keep
// to one family come out as bands rather than a patchwork).
// Composed levels put strips of different records side by side on purpose:
// `palettes` false leaves the colour rule out for them.
std::vector<std::string> CheckLayout(const LevelLayout& layout, bool palettes = true);

}  // namespace datagen
