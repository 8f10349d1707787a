#include "LevelRules.h"

#include <algorithm>
#include <climits>

namespace datagen {
namespace {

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
  auto passable = [&](int kind) {
    return kind == 0 || kind > 90 || MustBeCleared(kind) || IsMovable(kind);
  };
  auto visit = [&](int c, int r, bool forced) {
    if (c < 0 || c >= GridColumns || r < 0 || r >= GridRows)
      return;
    const int index = c * GridRows + r;
    if (reached[size_t(index)] || (!forced && !passable(layout.cells[size_t(index)])))
      return;
    reached[size_t(index)] = true;
    open.push_back(index);
  };
  for (int r = 0; r < GridRows; ++r)
    visit(GridColumns - 1, r, false);
  while (!open.empty()) {
    const int index = open.back();
    open.pop_back();
    const int c = index / GridRows, r = index % GridRows;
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

}  // namespace

LevelStats MeasureLayout(const LevelLayout& layout)
{
  LevelStats s;
  for (uint8_t kind : layout.cells) {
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

int ThinnestStrip(const LevelLayout& layout)
{
  int thinnest = INT_MAX;
  for (int strip = 0; strip < 4; ++strip) {
    for (int top = 0; top < GridRows; ++top) {
      int count = 0;
      for (int c = 3 * strip; c < 3 * strip + 3; ++c)
        for (int k = 0; k < 6; ++k)
          count += MustBeCleared(layout.At(c, (top + k) % GridRows));
      thinnest = std::min(thinnest, count);
    }
  }
  return thinnest;
}

std::vector<std::string> CheckLayout(const LevelLayout& layout)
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
        const bool upFree = r > 0 && layout.At(c, r - 1) == 0;
        const bool downFree = r < GridRows - 1 && layout.At(c, r + 1) == 0;
        const bool room = kind == 84 ? (upFree || downFree) : kind == 85 ? downFree : upFree;
        if (!room)
          problems.push_back(CellName(c, r) + ": movable brick has no room to move");
      }
    }
  }
  if (ThinnestStrip(layout) == 0)
    problems.push_back("a strip has six rows with nothing to clear");
  return problems;
}

}  // namespace datagen
