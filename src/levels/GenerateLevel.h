// Level layouts: the ten fixed layouts of the pattern file, composed and
// mirrored levels after them, and the custom levels the editor writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/Brick.h"

// One layout: 143 brick kinds stored column by column (cell c, r at c * 11 + r).
using LevelGrid = uint8_t[FieldCells];

constexpr int PatternHistoryLength = 8;
// The fixed levels need this many layouts; a shorter pattern file cannot make a game.
constexpr int FixedLevelCount = 10;

// What the level builder carries from one game to the next: the layouts it
// chose last (it avoids them) and how it mirrored the last one.
struct LevelPatternsCarried {
  int32_t patternHistory[PatternHistoryLength] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool rowsMirrored = false;
  bool columnsMirrored = false;
};

class CGenerateLevel {
public:
  CGenerateLevel();
  virtual ~CGenerateLevel();

  // Reads patterns.bin from the pack; prints "loaded %d patterns".
  void LoadPatterns();
  // Takes the pattern data from memory (tests, and LoadPatterns itself).
  void SetPatterns(const uint8_t* data, size_t size);
  // Clears bricks and fills it with the layout of that level (0-based).
  void Generate(int level, bool customLevels, std::vector<Brick>& bricks);
  // True when the internal levels can be built.
  bool Usable() const { return patternCount >= FixedLevelCount; }
  void SaveCarried(LevelPatternsCarried& carried) const;
  void RestoreCarried(const LevelPatternsCarried& carried);

  std::vector<uint8_t> patternData;
  int patternCount = 0;
  bool rowsMirrored = false;
  bool columnsMirrored = false;
  int patternHistory[PatternHistoryLength] = {-1, -1, -1, -1, -1, -1, -1, -1};
  LevelGrid grid = {};
  // The last custom level asked for came from the built-in layouts: the
  // player has no custom levels saved.
  bool customLevelsMissing = false;
};
