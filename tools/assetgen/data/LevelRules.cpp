/*
 * Judges a level grid without changing it or keeping anything between calls. CheckLayout gathers
 * the complaints: it floods the grid from the paddle side to find walled-in bricks, looks at the
 * neighbours of movable bricks, and asks ThinnestStrip and the colour functions about each strip.
 * MeasureLayout stands apart and only counts bricks by kind.
 */
#include "LevelRules.h"

#include <algorithm>
#include <climits>

namespace datagen {
namespace {

// Bricks that need not be cleared give 0, so they add nothing to the hit total: kinds 5, 65, 89
// and 82 together make 1 + 3 + 1 + 0 = 5.
int HitsOf(int kind)
{
  if (kind >= 51 && kind <= 60)
    return 2;
  if (kind >= 61 && kind <= 70)
    return 3;
  if (kind >= 71 && kind <= 80)
    return 4;
  return MustBeCleared(kind) ? 1 : 0;
}

std::string CellName(int column, int row)
{
  return "column " + std::to_string(column) + " row " + std::to_string(row);
}

// Balls come in from the paddle side, past column 12; the gaps to the far,
// top and bottom walls are narrower than the smallest ball. A ball gets
// through empty cells, through bricks it destroys and past movable bricks,
// which slide away; very strong bricks and cannons stop it, unless a bomb
// it sets off blows them away.
std::array<bool, GridBytes> ReachableCells(const LevelLayout& layout)
{
  std::array<bool, GridBytes> reached{};
  std::vector<int> open;
  // Values above 90 are treated like empty cells.
  auto passable = [&](int kind) {
    return kind == 0 || kind > 90 || MustBeCleared(kind) || IsMovable(kind);
  };
  // A forced visit skips the passable test but still respects the edges. A solid cell refused here
  // stays unmarked, so a bomb found later can still open it.
  auto visit = [&](int c, int r, bool forced) {
    if (c < 0 || c >= GridColumns || r < 0 || r >= GridRows)
      return;
    const int index = c * GridRows + r;
    if (reached[size_t(index)] || (!forced && !passable(layout.cells[size_t(index)])))
      return;
    // Marking a cell as it is pushed lets it enter the list only once, which is why the loop below
    // ends.
    reached[size_t(index)] = true;
    open.push_back(index);
  };
  for (int r = 0; r < GridRows; ++r)
    visit(GridColumns - 1, r, false);
  while (!open.empty()) {
    const int index = open.back();
    open.pop_back();
    // Undoes c * GridRows + r: index 25 is column 2, row 3.
    const int c = index / GridRows, r = index % GridRows;
    // A reached bomb opens its neighbours whatever they hold. Those cells are then expanded like
    // others, so a neighbouring bomb carries the chain on and a blown-away steel brick gives way
    // to the cells behind it.
    if (IsBomb(layout.cells[size_t(index)])) {
      for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr)
          visit(c + dc, r + dr, true);
    }
    visit(c - 1, r, false);
    visit(c + 1, r, false);
    visit(c, r - 1, false);
    visit(c, r + 1, false);
  }
  return reached;
}

constexpr int HueCount = 8;  // red .. pink form a ring; grey and brown stand apart

// Every colour present in a strip, as "red, orange".
std::string ColourList(unsigned colours)
{
  std::string out;
  for (int c = 0; c < ColourCount; ++c)
    if (colours & (1u << c))
      out += (out.empty() ? "" : ", ") + std::string(ColourName(c));
  return out;
}

}  // namespace

int ColourOf(int kind)
{
  // Kind 48 has to leave before the swap below, which would otherwise turn its column 7 into red.
  if (kind == 48 || kind < 1 || kind > 80)
    return -1;
  const int column = (kind - 1) % 10;
  // The animated row swaps pink and red, so that the bonus brick is its one
  // red brick: kind 41 shows pink (and 48 would be red).
  if (kind >= 41 && kind <= 50 && (column == Red || column == Pink))
    return column == Red ? Pink : Red;
  return column;
}

const char* ColourName(int colour)
{
  static const char* const Names[ColourCount] = {"red",  "orange", "yellow", "green", "cyan",
                                                 "blue", "violet", "pink",   "grey",  "brown"};
  return colour >= 0 && colour < ColourCount ? Names[colour] : "none";
}

unsigned StripColours(const LevelLayout& layout, int strip)
{
  unsigned colours = 0;
  // The last strip is one column wider: 3 * 3 + 2 would stop at 11 and miss column 12.
  const int last = strip == 3 ? GridColumns - 1 : 3 * strip + 2;
  for (int c = 3 * strip; c <= last; ++c)
    for (int r = 0; r < GridRows; ++r) {
      const int colour = ColourOf(layout.At(c, r));
      // Colourless bricks give -1, which must not be used as a shift count.
      if (colour >= 0)
        colours |= 1u << colour;
    }
  return colours;
}

bool IsOnePalette(unsigned colours)
{
  const unsigned stone = (1u << Grey) | (1u << Brown);
  // An empty set passes here too, so a strip without coloured bricks is fine.
  if ((colours & ~stone) == 0)
    return true;
  for (int first = 0; first < HueCount; ++first) {
    unsigned family = 0;
    // The modulo closes the ring: first = 7 gives pink, red and orange. Red with yellow fits the
    // family starting at red, red with green fits none, and a hue mixed with grey or brown fails
    // as well.
    for (int k = 0; k < 3; ++k)
      family |= 1u << ((first + k) % HueCount);
    if ((colours & ~family) == 0)
      return true;
  }
  return false;
}

LevelStats MeasureLayout(const LevelLayout& layout)
{
  LevelStats s;
  for (uint8_t kind : layout.cells) {
    // Values above 90 are left out of the figures altogether; CheckLayout reports them.
    if (kind == 0 || kind > 90)
      continue;
    s.bricks++;
    s.toClear += MustBeCleared(kind);
    s.hits += HitsOf(kind);
    s.multiHit += kind >= 51 && kind <= 80;
    s.animated += kind >= 41 && kind <= 50;
    s.bonus += kind == 48;
    s.strong += kind >= 81 && kind <= 83;
    s.movable += IsMovable(kind);
    s.cannons += IsCannon(kind);
    s.bombs += IsBomb(kind);
  }
  return s;
}

// Tries each of the 11 starting rows in each strip and keeps the lowest count, which lies between
// 0 and 18.
int ThinnestStrip(const LevelLayout& layout)
{
  int thinnest = INT_MAX;
  for (int strip = 0; strip < 4; ++strip) {
    for (int top = 0; top < GridRows; ++top) {
      int count = 0;
      // Three columns for the last strip too, so column 12 is left out here, unlike in
      // StripColours. The rows wrap: top = 8 looks at rows 8, 9, 10, 0, 1 and 2.
      for (int c = 3 * strip; c < 3 * strip + 3; ++c)
        for (int k = 0; k < 6; ++k)
          count += MustBeCleared(layout.At(c, (top + k) % GridRows));
      thinnest = std::min(thinnest, count);
    }
  }
  return thinnest;
}

std::vector<std::string> CheckLayout(const LevelLayout& layout, bool palettes)
{
  std::vector<std::string> problems;
  const auto reached = ReachableCells(layout);
  for (int c = 0; c < GridColumns; ++c) {
    for (int r = 0; r < GridRows; ++r) {
      const int kind = layout.At(c, r);
      if (kind > 90)
        problems.push_back(CellName(c, r) + ": value " + std::to_string(kind) +
                           " is no brick kind");
      if (MustBeCleared(kind) && !reached[size_t(c * GridRows + r)])
        problems.push_back(CellName(c, r) + ": brick to clear is walled in");
      if (IsMovable(kind)) {
        // Only a directly adjacent cell holding 0 counts as room; the grid's edge does not.
        const bool upFree = r > 0 && layout.At(c, r - 1) == 0;
        const bool downFree = r < GridRows - 1 && layout.At(c, r + 1) == 0;
        // Kind 84 is content with either side, 85 needs the cell below and 86 the one above.
        const bool room = kind == 84 ? (upFree || downFree) : kind == 85 ? downFree : upFree;
        if (!room)
          problems.push_back(CellName(c, r) + ": movable brick has no room to move");
      }
    }
  }
  if (ThinnestStrip(layout) == 0)
    problems.push_back("a strip has six rows with nothing to clear");
  // With palettes false the loop ends before its first strip.
  for (int strip = 0; palettes && strip < 4; ++strip) {
    const unsigned colours = StripColours(layout, strip);
    if (!IsOnePalette(colours))
      problems.push_back("strip " + std::to_string(strip) + " (columns " +
                         std::to_string(3 * strip) + "-" +
                         std::to_string(strip == 3 ? GridColumns - 1 : 3 * strip + 2) +
                         ") mixes " + ColourList(colours) +
                         ": keep a strip to three neighbouring hues or to grey and brown");
  }
  return problems;
}

}  // namespace datagen
