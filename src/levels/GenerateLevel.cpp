#include "levels/GenerateLevel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/FileAccess.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "media/ResourcePack.h"

namespace {

// A composed level is four strips of three columns, each from another pattern.
constexpr int StripColumns = 3;
constexpr int StripCount = 4;
// Mirroring copies this many columns (rows) onto the far side; the next one is the axis.
constexpr int MirroredColumns = 6;
constexpr int MirroredRows = 5;
// The "iteration" the composition log line has always shown.
constexpr int CompositionIterations = 100;
// Cell values above the last brick kind make no brick.
constexpr int LastBrickKind = 90;
// The records of a custom levels file that count. Empty records are walked
// one by one at a level start, so a file of gigabytes of zeros would stall
// the game for minutes; the editor never writes a tenth of this many.
constexpr long MaxCustomRecords = 65536;

uint8_t& Cell(LevelGrid& grid, int column, int row) { return grid[column * FieldRows + row]; }

bool IsStrongKind(int kind) { return kind >= FirstStrongKind && kind <= FreezingCannonKind; }
bool IsCannonKind(int kind) { return kind == InvertingCannonKind || kind == FreezingCannonKind; }

// One column shift: every column moves one place towards the far wall, the
// first one comes round to the paddle side.
void ShiftColumns(LevelGrid& grid)
{
  uint8_t first[FieldRows];
  std::memcpy(first, grid, FieldRows);
  std::memmove(grid, grid + FieldRows, (FieldColumns - 1) * FieldRows);
  std::memcpy(grid + (FieldColumns - 1) * FieldRows, first, FieldRows);
}

// One row shift: every row moves one place up, the top row comes round to the bottom.
void ShiftRows(LevelGrid& grid)
{
  for (int c = 0; c < FieldColumns; ++c) {
    uint8_t top = Cell(grid, c, 0);
    for (int r = 0; r + 1 < FieldRows; ++r) Cell(grid, c, r) = Cell(grid, c, r + 1);
    Cell(grid, c, FieldRows - 1) = top;
  }
}

void MirrorLeftRight(LevelGrid& grid)
{
  for (int c = 0; c < MirroredColumns; ++c)
    for (int r = 0; r < FieldRows; ++r) Cell(grid, FieldColumns - 1 - c, r) = Cell(grid, c, r);
}

void MirrorTopBottom(LevelGrid& grid)
{
  for (int c = 0; c < FieldColumns; ++c)
    for (int r = 0; r < MirroredRows; ++r) Cell(grid, c, FieldRows - 1 - r) = Cell(grid, c, r);
}

// The custom levels file, opened once per level start. Only the records the
// level actually walks through are read, so a huge file costs no memory.
class CustomLevelsFile {
public:
  explicit CustomLevelsFile(const std::string& path) : file(OpenPlayerFileForReading(path))
  {
    if (!file) return;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // Shorter than one record is as good as no file: there is no record to
    // take the level number modulo.
    if (size >= FieldCells) count = static_cast<int>(std::min<long>(size / FieldCells, MaxCustomRecords));
  }
  ~CustomLevelsFile()
  {
    if (file) std::fclose(file);
  }
  CustomLevelsFile(const CustomLevelsFile&) = delete;
  CustomLevelsFile& operator=(const CustomLevelsFile&) = delete;

  int Count() const { return count; }

  // Reads record n; a failed read (a folder in the file's place, a file cut
  // short since it was measured) gives up on the file for good.
  bool Read(int n, LevelGrid& grid)
  {
    if (count == 0) return false;
    long offset = static_cast<long>(n) * FieldCells;
    if (std::fseek(file, offset, SEEK_SET) != 0 ||
        std::fread(grid, 1, FieldCells, file) != static_cast<size_t>(FieldCells)) {
      count = 0;
      return false;
    }
    return true;
  }

private:
  std::FILE* file = nullptr;
  int count = 0;
};

void ComposeLevel(CGenerateLevel& g)
{
  for (int s = 0; s < StripCount; ++s) {
    int pattern = 0;
    for (;;) {
      pattern = GameRandom() % g.patternCount;
      bool used = false;
      for (int h : g.patternHistory) used = used || h == pattern;
      if (!used) break;
      std::printf("pattern %d already used\n", pattern);
    }
    std::memmove(g.patternHistory, g.patternHistory + 1, (PatternHistoryLength - 1) * sizeof(int));
    g.patternHistory[PatternHistoryLength - 1] = pattern;

    const int offset = s * StripColumns * FieldRows;
    std::memcpy(g.grid + offset, &g.patternData[pattern * FieldCells + offset],
                StripColumns * FieldRows);
  }

  // The flags are those of the previous composed level: a mirrored side stays
  // put. The numbers are drawn either way, so the sequence does not depend on them.
  if (GameRandom() % 2 == 0) {
    const int k = GameRandom() % (FieldColumns - 1);
    if (!g.columnsMirrored)
      for (int i = 0; i < k; ++i) ShiftColumns(g.grid);
  } else {
    const int k = GameRandom() % (FieldRows - 1);
    if (!g.rowsMirrored)
      for (int i = 0; i < k; ++i) ShiftRows(g.grid);
  }

  g.rowsMirrored = false;
  g.columnsMirrored = false;
  const int symmetry = GameRandom() % 4;
  if (symmetry != 3) {
    MirrorLeftRight(g.grid);
    g.columnsMirrored = true;
  }
  if (symmetry != 2) {
    MirrorTopBottom(g.grid);
    g.rowsMirrored = true;
  }

  int filled = 0;
  for (uint8_t cell : g.grid) filled += cell != 0;
  std::printf("Bricks count %d, iteration %d\n", filled, CompositionIterations);
}

void PlaceBricks(CGenerateLevel& g, std::vector<Brick>& bricks)
{
  int cannons = 0;
  for (int r = 0; r < FieldRows; ++r) {
    for (int c = 0; c < FieldColumns; ++c) {
      const int kind = Cell(g.grid, c, r);
      if (kind < 1 || kind > LastBrickKind) continue;
      Brick brick;
      brick.x = FieldLeft + BrickWidth * c;
      brick.y = FieldTop + BrickHeight * r;
      brick.kind = static_cast<uint8_t>(kind);
      brick.hits = IsStrongKind(kind) ? 15 : -1;
      brick.flashFrame = 0;
      brick.flashColumn = -1;
      if (kind == TurningMoverKind)
        brick.movingDown = GameRandom() % 2 == 1 ? 1 : 0;
      else
        brick.movingDown = kind == DownMoverKind ? 1 : 0;
      brick.moveWait = 0;
      // Cannons open fire one after another, five cannon ticks apart, in scan
      // order; other bricks just carry the running value.
      brick.fireTimer = 5 * (cannons + 1);
      if (IsCannonKind(kind)) ++cannons;
      bricks.push_back(brick);
    }
  }
}

// The line has always said "level" while showing the brick count.
void ReportTotal(const std::vector<Brick>& bricks)
{
  std::printf("Total bricks on level %d\n", static_cast<int>(bricks.size()));
}

void BuildInternalLevel(CGenerateLevel& g, int level, std::vector<Brick>& bricks)
{
  bricks.clear();
  std::memset(g.grid, 0, sizeof(g.grid));
  if (level < FixedLevelCount)
    std::memcpy(g.grid, &g.patternData[level * FieldCells], FieldCells);
  else
    ComposeLevel(g);
  PlaceBricks(g, bricks);
  ReportTotal(bricks);
}

}  // namespace

CGenerateLevel::CGenerateLevel() = default;
CGenerateLevel::~CGenerateLevel() = default;

void CGenerateLevel::LoadPatterns()
{
  uint32_t size = 0;
  uint8_t* data = ResourcePack.ReadMember("patterns.bin", size);
  if (data) {
    SetPatterns(data, size);
    CResourcePack::ReleaseMember(data);
  }
  std::printf("loaded %d patterns\n", patternCount);
}

void CGenerateLevel::SetPatterns(const uint8_t* data, size_t size)
{
  if (!data) size = 0;
  patternData.assign(data, data + size);
  patternCount = static_cast<int>(std::min<size_t>(size / FieldCells, INT_MAX));
}

void CGenerateLevel::Generate(int level, bool customLevels, std::vector<Brick>& bricks)
{
  bricks.clear();
  customLevelsMissing = false;
  // Without the ten fixed layouts no level can be built (the game refuses to
  // start then); nothing below may divide by the pattern count or read past it.
  if (!Usable() || patternData.size() / FieldCells < static_cast<size_t>(patternCount)) return;
  // A level number below zero (a damaged saved game) plays the first layout.
  if (level < 0) level = 0;

  if (!customLevels) {
    BuildInternalLevel(*this, level, bricks);
    return;
  }

  // An empty custom record moves on to the next one; the walk ends once the
  // level number is past the number of records, with the internal level.
  CustomLevelsFile file(UserDir + "customlevels");
  for (;;) {
    std::memset(grid, 0, sizeof(grid));
    bricks.clear();
    std::printf("Use custom levels mode.\n");
    const int records = file.Count();
    if (!file.Read(level % (records > 0 ? records : 1), grid)) {
      std::printf("  No custom levels found, using internal levels set.\n");
      customLevelsMissing = true;
      std::memset(grid, 0, sizeof(grid));
      std::memcpy(grid, &patternData[(level % patternCount) * FieldCells], FieldCells);
    }
    const int n = file.Count();
    PlaceBricks(*this, bricks);
    if (!bricks.empty()) {
      ReportTotal(bricks);
      return;
    }
    if (n < level) {
      std::printf("Custom level empty, switch to internal levels\n");
      BuildInternalLevel(*this, level, bricks);
      return;
    }
    std::printf("Now bricks on custom level %d, skip to next\n", level);
    ++level;
  }
}


void CGenerateLevel::SaveCarried(LevelPatternsCarried& carried) const
{
  std::copy(std::begin(patternHistory), std::end(patternHistory), carried.patternHistory);
  carried.rowsMirrored = rowsMirrored;
  carried.columnsMirrored = columnsMirrored;
}

void CGenerateLevel::RestoreCarried(const LevelPatternsCarried& carried)
{
  std::copy(std::begin(carried.patternHistory), std::end(carried.patternHistory), patternHistory);
  rowsMirrored = carried.rowsMirrored;
  columnsMirrored = carried.columnsMirrored;
}
