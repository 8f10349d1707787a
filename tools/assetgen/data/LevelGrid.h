// Level layouts as the game stores them: 13 columns by 11 rows of brick
// kinds, column by column (cell (c, r) is byte c * 11 + r), 143 bytes each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int GridColumns = 13;
constexpr int GridRows = 11;
constexpr int GridBytes = GridColumns * GridRows;

struct LevelLayout {
  std::string title;
  std::array<uint8_t, GridBytes> cells{};

  uint8_t At(int column, int row) const { return cells[size_t(column * GridRows + row)]; }
  uint8_t& At(int column, int row) { return cells[size_t(column * GridRows + row)]; }
};

// Kinds 1..80 and the bombs 89..90 have to be destroyed to finish a level;
// very strong, movable and cannon bricks (81..88) do not.
inline bool MustBeCleared(int kind)
{
  return (kind >= 1 && kind <= 80) || kind == 89 || kind == 90;
}
inline bool IsMovable(int kind) { return kind >= 84 && kind <= 86; }
inline bool IsCannon(int kind) { return kind == 87 || kind == 88; }
inline bool IsBomb(int kind) { return kind == 89 || kind == 90; }

// Reads one level source file (a legend of symbols and an 11-line picture,
// see levels/README.txt). False with "file:line: reason" in error.
bool ParseLevelFile(const std::string& path, LevelLayout& layout, std::string& error);

// Every record as rows of two-character codes ("..", "01".."90", "??" for
// values the game ignores) with a line of counts and the colours of each
// strip under each. Composed levels get neither the bonus-slot labels nor
// the colour rule, which only the records themselves have to keep.
std::string FormatPatterns(const std::vector<uint8_t>& patterns, bool composed = false);

}  // namespace datagen
