/*
 * Builds a run of random levels out of the pattern records and returns a text report on them. One
 * Composer makes the levels in turn and carries the random sequence, the recent picks and the last
 * mirroring from one to the next, so a level depends on those composed before it. The review
 * function measures and checks each grid, keeps running totals, and turns the first few grids into
 * text and records.
 */
#include "ComposeReview.h"

#include "LevelGrid.h"
#include "LevelRules.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cstdio>

namespace datagen {
namespace {

struct Composer {
  const std::vector<uint8_t>& patterns;
  int patternCount;
  assetgen::AssetRandom random{20061};
  // The last eight records picked, oldest first. The -1 entries match no record, so they bar
  // nothing at the start.
  int history[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool rowsMirrored = false;
  bool columnsMirrored = false;

  int Below(int n) { return int(random.Next() % uint32_t(n)); }

  LevelLayout Compose(std::string& how)
  {
    LevelLayout grid;
    how.clear();
    for (int s = 0; s < 4; ++s) {
      int n;
      // Redraws until the record is none of the last eight picks, which is two levels' worth. The
      // loop can end only when there are more than eight records.
      do
        n = Below(patternCount);
      while (std::find(std::begin(history), std::end(history), n) != std::end(history));
      std::copy(history + 1, history + 8, history);
      history[7] = n;
      // A strip keeps its place: strip 2 takes cells 66 to 98 of its record and puts them in cells
      // 66 to 98 of the grid.
      std::copy_n(patterns.begin() + long(n) * GridBytes + 33 * s, 33, grid.cells.begin() + 33 * s);
      how += (s ? " " : "strips from ") + std::to_string(n);
    }
    if (Below(2) == 0) {
      // k is drawn before the flag is tested, so a skipped shift still uses up its random number.
      // The flag still describes the previous level here: after a left-right mirrored level the
      // columns are not shifted.
      const int k = Below(12);
      if (!columnsMirrored) {
        for (int i = 0; i < k; ++i)
          std::rotate(grid.cells.begin(), grid.cells.begin() + GridRows, grid.cells.end());
        how += ", columns shifted " + std::to_string(k);
      }
    } else {
      const int k = Below(10);
      if (!rowsMirrored) {
        for (int c = 0; c < GridColumns; ++c) {
          auto column = grid.cells.begin() + c * GridRows;
          // Row k becomes row 0 and the rows before it wrap round: with k = 3, rows 0 to 2 end up
          // last.
          std::rotate(column, column + k, column + GridRows);
        }
        how += ", rows shifted " + std::to_string(k);
      }
    }
    rowsMirrored = columnsMirrored = false;
    // 0 and 1 mirror both ways, 2 only left to right and 3 only top to bottom, so a level has at
    // least one mirroring.
    const int symmetry = Below(4);
    if (symmetry != 3) {  // left to right about column 6
      for (int c = 0; c < 6; ++c)
        for (int r = 0; r < GridRows; ++r)
          grid.At(12 - c, r) = grid.At(c, r);
      columnsMirrored = true;
    }
    if (symmetry != 2) {  // top to bottom about row 5
      for (int c = 0; c < GridColumns; ++c)
        for (int r = 0; r < 5; ++r)
          grid.At(c, 10 - r) = grid.At(c, r);
      rowsMirrored = true;
    }
    how += columnsMirrored && rowsMirrored ? ", four-fold"
           : columnsMirrored               ? ", left-right"
                                           : ", top-bottom";
    return grid;
  }
};

}  // namespace

std::string ReviewComposedLevels(const std::vector<uint8_t>& patterns, int count, int shown,
                                 std::vector<uint8_t>& shownRecords)
{
  const int patternCount = int(patterns.size() / GridBytes);
  // Compose bars up to eight records at a time, so ten leave it at least two to choose from.
  if (patternCount < 10)
    return "too few records to compose levels\n";
  Composer composer{patterns, patternCount};
  std::string out;
  int fewest = 1 << 30, most = 0, mostHits = 0, walledIn = 0, withCannons = 0, mostCannons = 0;
  int withMovers = 0, withBombs = 0;
  long totalClear = 0, totalHits = 0;
  std::string sealedNotes;
  for (int i = 0; i < count; ++i) {
    std::string how;
    const LevelLayout level = composer.Compose(how);
    const LevelStats s = MeasureLayout(level);
    fewest = std::min(fewest, s.toClear);
    most = std::max(most, s.toClear);
    mostHits = std::max(mostHits, s.hits);
    totalClear += s.toClear;
    totalHits += s.hits;
    withCannons += s.cannons > 0;
    mostCannons = std::max(mostCannons, s.cannons);
    withMovers += s.movable > 0;
    withBombs += s.bombs > 0;
    bool sealed = false;
    // Recognised by the wording of the message, so changing that text in CheckLayout would change
    // this count.
    for (const std::string& problem : CheckLayout(level, false))
      sealed |= problem.find("walled in") != std::string::npos;
    walledIn += sealed;
    // walledIn already includes this level, so the first five get a note.
    if (sealed && walledIn <= 5)
      sealedNotes += "  walled in: composed level " + std::to_string(i + 1) + ", " + how + "\n";
    if (i < shown) {
      std::vector<uint8_t> one(level.cells.begin(), level.cells.end());
      shownRecords.insert(shownRecords.end(), one.begin(), one.end());
      std::string grid = FormatPatterns(one, true);
      grid = grid.substr(grid.find('\n', grid.find("record 0")) + 1);
      out += "\ncomposed level " + std::to_string(i + 1) + ": " + how + "\n" + grid;
    }
  }
  char buffer[320];
  std::snprintf(
      buffer, sizeof buffer,
      "\n%d composed levels: bricks to clear %d..%d (mean %.1f), hits up to %d (mean %.1f), "
      "%d with cannons (at most %d), %d with movable bricks, %d with bombs, "
      "%d with a brick walled in\n",
      count, fewest, most, double(totalClear) / count, mostHits, double(totalHits) / count,
      withCannons, mostCannons, withMovers, withBombs, walledIn);
  out += buffer;
  out += sealedNotes;
  return out;
}

}  // namespace datagen
