// The level generator: the ten fixed layouts, composed and mirrored levels,
// the custom levels file and its fall-backs, and damaged or missing data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "levels/GenerateLevel.h"
#include "media/ResourcePack.h"

namespace fs = std::filesystem;

namespace {

using Grid = std::vector<uint8_t>;  // 143 cells, column by column

// Columns lie one after another, eleven cells each: column 3, row 4 is cell 3 * 11 + 4 = 37.
int At(const uint8_t* cells, int c, int r) { return cells[c * FieldRows + r]; }

// Ten or more layouts with a spread of kinds, empty cells and values above
// the last kind. Record 2 is laid out by hand, record 9 is empty.
struct PatternSet {
  // A cell is filled when (3c + r + n) is a multiple of 4. Record 1, column 1, row 0 gives 4, so
  // it gets (37 + 13) % 101 = 50. Values run from 0 to 100, so a few chosen cells stay empty and
  // those from 91 up must place no brick.
  explicit PatternSet(int count) : data(static_cast<size_t>(count) * FieldCells, 0)
  {
    for (int n = 0; n < count; ++n)
      for (int c = 0; c < FieldColumns; ++c)
        for (int r = 0; r < FieldRows; ++r)
          if ((c * 3 + r + n) % 4 == 0) Set(n, c, r, (n * 37 + c * 13 + r * 7) % 101);
    // The special records are overwritten after the general fill, and only if the set is large
    // enough to hold them.
    if (count > 2) {
      std::fill_n(&data[2 * FieldCells], FieldCells, 0);
      for (const auto& [c, r, v] : HandMade) Set(2, c, r, v);
    }
    if (count > 9) std::fill_n(&data[9 * FieldCells], FieldCells, 0);
  }
  void Set(int n, int c, int r, int v) { data[n * FieldCells + c * FieldRows + r] = static_cast<uint8_t>(v); }
  const uint8_t* Record(int n) const { return &data[n * FieldCells]; }

  struct Cell {
    int c, r, v;
  };
  // Chosen around the limits: 81 and 88 are the ends of the range with 15 hits, 89 and 90 the last
  // kinds that place a brick, 91 and 255 values that place none. It also holds three cannons and
  // two turning movers, whose order matters.
  static constexpr Cell HandMade[] = {
      {0, 0, 87}, {12, 0, 1},  {5, 2, 85},  {6, 2, 84},  {7, 2, 86},  {8, 2, 91},   {9, 2, 84},
      {3, 4, 90}, {4, 4, 88},  {1, 10, 88}, {2, 10, 255}, {11, 10, 89}, {12, 10, 81},
  };
  std::vector<uint8_t> data;
};

// The bricks put back onto a grid by their positions.
Grid GridOf(const std::vector<Brick>& bricks)
{
  // Reverses the placement: a brick at (110, 220) gives column (110 - 50) / 20 = 3 and row (220 -
  // 100) / 30 = 4.
  Grid g(FieldCells, 0);
  for (const Brick& b : bricks) {
    const int c = (static_cast<int>(b.x) - FieldLeft) / BrickWidth;
    const int r = (static_cast<int>(b.y) - FieldTop) / BrickHeight;
    // The division rounds, so a brick a few pixels off would still land in the right cell;
    // computing the position back catches that.
    EXPECT_EQ(b.x, FieldLeft + BrickWidth * c);
    EXPECT_EQ(b.y, FieldTop + BrickHeight * r);
    // A brick outside the field must not write past the grid.
    if (c >= 0 && c < FieldColumns && r >= 0 && r < FieldRows) g[c * FieldRows + r] = b.kind;
  }
  return g;
}

// What a layout should leave: the cells of kinds 1 to 90.
Grid PlacedCells(const uint8_t* cells)
{
  Grid g(cells, cells + FieldCells);
  for (uint8_t& v : g)
    if (v > 90) v = 0;
  return g;
}

bool SameBricks(const std::vector<Brick>& a, const std::vector<Brick>& b)
{
  // Compares raw bytes, so each field counts, along with any padding. The empty case is taken out
  // first because data() may be null then, which memcmp does not allow.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Brick)) == 0);
}

int CountLines(const std::string& log, const std::string& line)
{
  int n = 0;
  // Counts occurrences of the text, which may be just the end of a line, such as "skip to next\n".
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  return n;
}

class GenerateLevelTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The custom levels file is looked up in UserDir, so the folder is swapped for a temporary one
    // and put back afterwards; otherwise the tests would read or overwrite the player's own
    // levels.
    savedUserDir = UserDir;
    root = MakeTempDir("levels");
    UserDir = root;
    generator.SetPatterns(patterns.data.data(), patterns.data.size());
    // A fixed seed makes the tests that do not seed for themselves repeatable.
    SeedGameRandom(1234);
  }
  void TearDown() override
  {
    UserDir = savedUserDir;
    fs::remove_all(root);
  }

  std::string Generate(int level, bool custom)
  {
    // Googletest allows a single stdout capture at a time. A test that captures by itself has to
    // call the generator directly, not through this helper.
    testing::internal::CaptureStdout();
    generator.Generate(level, custom, bricks);
    return testing::internal::GetCapturedStdout();
  }

  void WriteCustom(const std::vector<Grid>& records)
  {
    // Records follow each other without header or separator, so the file's length divided by 143
    // is their number.
    std::string bytes;
    for (const Grid& g : records) bytes.append(g.begin(), g.end());
    WriteWholeFile(UserDir + "customlevels", bytes);
  }

  // A custom record with one brick of that kind at (c, r).
  static Grid OneBrick(int c, int r, int kind)
  {
    Grid g(FieldCells, 0);
    g[c * FieldRows + r] = static_cast<uint8_t>(kind);
    return g;
  }

  std::string savedUserDir;
  std::string root;
  // Declared before the generator and so destroyed after it, which keeps the bytes in place for as
  // long as the generator could read them.
  PatternSet patterns{12};
  CGenerateLevel generator;
  std::vector<Brick> bricks;
};

TEST_F(GenerateLevelTest, FixedLevelsReproduceTheirPatternsCellByCell)
{
  for (int level = 0; level < FixedLevelCount; ++level) {
    SCOPED_TRACE(level);
    // Each level gets a known seed, so the random numbers it takes can be replayed below.
    SeedGameRandom(99 + level);
    const std::string log = Generate(level, false);
    EXPECT_EQ(GridOf(bricks), PlacedCells(patterns.Record(level)));
    EXPECT_EQ(log, "Total bricks on level " + std::to_string(bricks.size()) + "\n");

    int cannons = 0, turning = 0;
    for (const Brick& b : bricks) {
      // Kinds 81 to 88 take 15 hits; the others carry -1.
      EXPECT_EQ(b.hits, b.kind >= 81 && b.kind <= 88 ? 15 : -1) << int(b.kind);
      // Kind 84 may start in either direction, which is drawn at random, while 85 starts downwards
      // and the remaining kinds have 0.
      if (b.kind == 84) {
        EXPECT_LE(b.movingDown, 1);
        ++turning;
      } else {
        EXPECT_EQ(b.movingDown, b.kind == 85 ? 1 : 0) << int(b.kind);
      }
      // Checked before the counter goes up: a brick gets 5 * (cannons before it + 1), so the first
      // cannon has 5 and the bricks after it, up to and including the second cannon, have 10.
      EXPECT_EQ(b.fireTimer, 5 * (cannons + 1));
      if (b.kind == 87 || b.kind == 88) ++cannons;
      EXPECT_EQ(b.flashFrame, 0);
      EXPECT_EQ(b.flashColumn, -1);
      EXPECT_EQ(b.moveWait, 0);
      EXPECT_EQ(b.unused, 0);
    }
    // The direction of a turning mover is the only random number a fixed level takes.
    const uint32_t after = GameRandomState;
    // Replays the same seed and takes one number per turning mover. An equal state proves that
    // laying out the level took exactly that many.
    SeedGameRandom(99 + level);
    for (int i = 0; i < turning; ++i) GameRandom();
    EXPECT_EQ(GameRandomState, after);
  }
  // The empty layout still ends the usual way.
  EXPECT_TRUE(bricks.empty());
}

TEST_F(GenerateLevelTest, BrickFieldsOfAHandMadeLayout)
{
  SeedGameRandom(5);
  // The two movers of kind 84 stand in row 2 at columns 6 and 9. Bricks are laid out row by row,
  // so the first number belongs to column 6.
  const int first = GameRandom() % 2, second = GameRandom() % 2;
  SeedGameRandom(5);
  Generate(2, false);

  // Positions are 50 + 20 * column and 100 + 30 * row: the 85 at column 5, row 2 stands at (150,
  // 160). The list is in layout order, which the fire timers depend on.
  struct Expected {
    double x, y;
    int kind, hits, movingDown, fireTimer;
  } const expected[] = {
      {50, 100, 87, 15, 0, 5},  {290, 100, 1, -1, 0, 10},   // the first cannon fires after 5
      {150, 160, 85, 15, 1, 10}, {170, 160, 84, 15, first, 10}, {190, 160, 86, 15, 0, 10},
      {230, 160, 84, 15, second, 10},                        // 91 at column 8 makes no brick
      {110, 220, 90, -1, 0, 10}, {130, 220, 88, 15, 0, 10},  // second cannon: 10
      {70, 400, 88, 15, 0, 15},                              // third cannon: 15; 255 no brick
      {270, 400, 89, -1, 0, 20}, {290, 400, 81, 15, 0, 20},
  };
  // Stops here on a wrong count, because the loop below indexes both lists together.
  ASSERT_EQ(bricks.size(), std::size(expected));
  for (size_t i = 0; i < bricks.size(); ++i) {
    SCOPED_TRACE(i);
    const Brick& b = bricks[i];
    const Expected& e = expected[i];
    EXPECT_EQ(b.x, e.x);
    EXPECT_EQ(b.y, e.y);
    EXPECT_EQ(b.kind, e.kind);
    EXPECT_EQ(b.hits, e.hits);
    EXPECT_EQ(b.movingDown, e.movingDown);
    EXPECT_EQ(b.fireTimer, e.fireTimer);
  }
}

// Whether the grid reads the same mirrored left to right (about column 6)
// or top to bottom (about row 5).
bool MirroredLeftRight(const uint8_t* g)
{
  // Columns 0 to 5 are compared with 12 down to 7; column 6 is its own mirror image and is left
  // out.
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < FieldRows; ++r)
      if (At(g, c, r) != At(g, 12 - c, r)) return false;
  return true;
}
bool MirroredTopBottom(const uint8_t* g)
{
  // Rows 0 to 4 are compared with 10 down to 6; row 5 is the axis.
  for (int c = 0; c < FieldColumns; ++c)
    for (int r = 0; r < 5; ++r)
      if (At(g, c, r) != At(g, c, 10 - r)) return false;
  return true;
}

TEST_F(GenerateLevelTest, ComposedLevelsRepeatUnderOneSeedAndAreSymmetric)
{
  // Composing depends on state kept from earlier levels, namely the pattern history and the mirror
  // flags, as well as on the seed. The twin therefore has to build the same levels in the same
  // order, or its results would drift apart.
  CGenerateLevel twin;
  twin.SetPatterns(patterns.data.data(), patterns.data.size());
  std::vector<Brick> twinBricks;
  const uint32_t seeds[] = {1, 77, 4096};
  for (uint32_t seed : seeds) {
    for (int level = 10; level < 40; ++level) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << level);
      SeedGameRandom(seed + level);
      const std::string log = Generate(level, false);
      // Seeded again because the first generator has already moved the shared random state on.
      SeedGameRandom(seed + level);
      testing::internal::CaptureStdout();
      twin.Generate(level, false, twinBricks);
      const std::string twinLog = testing::internal::GetCapturedStdout();
      EXPECT_TRUE(SameBricks(bricks, twinBricks));
      EXPECT_EQ(log, twinLog);

      // The flags tell which symmetry was drawn, and the grid has it.
      EXPECT_TRUE(generator.columnsMirrored || generator.rowsMirrored);
      // Reads as "if the flag is set, the grid is symmetric". The reverse is not claimed, since a
      // grid can be symmetric by chance.
      EXPECT_TRUE(!generator.columnsMirrored || MirroredLeftRight(generator.grid));
      EXPECT_TRUE(!generator.rowsMirrored || MirroredTopBottom(generator.grid));
      EXPECT_EQ(GridOf(bricks), PlacedCells(generator.grid));

      // Values above 90 count in the log line but place no brick.
      int filled = 0;
      // Counts the non-zero cells of the grid, so the number in this log line can be larger than
      // the number of bricks placed.
      for (uint8_t v : generator.grid) filled += v != 0;
      EXPECT_NE(log.find("Bricks count " + std::to_string(filled) + ", iteration 100\n"),
                std::string::npos)
          << log;
      EXPECT_NE(log.find("Total bricks on level " + std::to_string(bricks.size()) + "\n"),
                std::string::npos);
    }
  }
}

TEST_F(GenerateLevelTest, NoPatternComesBackWithinEightDraws)
{
  PatternSet ten(10);  // as few as a game may have: two free numbers per draw
  generator.SetPatterns(ten.data.data(), ten.data.size());
  // Eight entries of -1 stand for a history without draws, so the window is full from the first
  // level on and -1 can never equal a pattern number.
  std::vector<int> draws(8, -1);
  int rejected = 0;
  for (int level = 10; level < 60; ++level) {
    SCOPED_TRACE(level);
    // Copied before the level's own draws are appended, because the rejections further down are
    // judged against the window as it stood.
    const std::vector<int> before(draws.end() - 8, draws.end());
    const std::string log = Generate(level, false);
    const std::vector<int> history(generator.patternHistory, generator.patternHistory + 8);
    // The history is the last eight draws, oldest first.
    EXPECT_TRUE(std::equal(history.begin(), history.begin() + 4, before.begin() + 4));
    // A level draws four patterns: the older half of the history drops out, the newer half moves
    // to slots 0 to 3 and the new draws fill slots 4 to 7.
    for (int i = 4; i < 8; ++i) {
      const int p = history[i];
      ASSERT_GE(p, 0);
      ASSERT_LT(p, 10);
      // The window moves on with each push_back, so the fourth draw is compared with the three
      // before it in this level and with five from earlier ones.
      EXPECT_EQ(std::count(draws.end() - 8, draws.end(), p), 0) << "draw " << p << " repeats";
      draws.push_back(p);
    }
    // Every rejection named a number that was in the window at the time.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      int p = -1;
      // Lines of another form are skipped; those that match carry the rejected number.
      if (std::sscanf(line.c_str(), "pattern %d already used", &p) != 1) continue;
      ++rejected;
      // A number can be barred by the levels before or by a draw made earlier in this one, so both
      // halves are searched.
      const bool recent = std::count(before.begin(), before.end(), p) > 0 ||
                          std::count(history.begin() + 4, history.end(), p) > 0;
      EXPECT_TRUE(recent) << line;
    }
  }
  // Without a single rejection the loop above would have proved nothing.
  EXPECT_GT(rejected, 0);
}

TEST_F(GenerateLevelTest, AShiftIsBlockedOnlyOnTheSideTheLastLevelMirrored)
{
  // Every record holds the same lopsided layout, so an unshifted level is
  // exactly that layout (without column 12) mirrored.
  PatternSet same(10);
  // With identical records it does not matter which patterns are drawn, so any difference from the
  // mirrored layout must come from a shift.
  for (int n = 0; n < 10; ++n) {
    std::fill_n(&same.data[n * FieldCells], FieldCells, 0);
    same.Set(n, 0, 0, 1);
    same.Set(n, 1, 3, 2);
    same.Set(n, 4, 1, 3);
    same.Set(n, 12, 9, 4);  // never taken: no strip covers column 12
  }
  Grid strips(same.Record(0), same.Record(0) + FieldCells);
  // Columns are stored one after another, so column 12 is the last eleven cells.
  std::fill(strips.end() - FieldRows, strips.end(), 0);
  // Builds the level expected without a shift. The 2 at column 1, row 3 is copied to column 11 by
  // the left-right mirror, and the second step then copies both to row 7.
  auto unshifted = [&](bool lr, bool tb) {
    Grid g = strips;
    if (lr)
      for (int c = 0; c < 6; ++c)
        for (int r = 0; r < FieldRows; ++r) g[(12 - c) * FieldRows + r] = g[c * FieldRows + r];
    if (tb)
      for (int c = 0; c < FieldColumns; ++c)
        for (int r = 0; r < 5; ++r) g[c * FieldRows + 10 - r] = g[c * FieldRows + r];
    return g;
  };

  int shiftedFirst = 0, afterFourFold = 0;
  // The mirroring is drawn at random, so forty seeds are tried; the two counters at the end
  // confirm that the wanted cases did turn up.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // A new generator per seed, because the flags left by an earlier level would block shifts in
    // this one.
    CGenerateLevel fresh;
    fresh.SetPatterns(same.data.data(), same.data.size());
    SeedGameRandom(seed);
    testing::internal::CaptureStdout();
    fresh.Generate(10, false, bricks);
    const Grid first(fresh.grid, fresh.grid + FieldCells);
    // Has to be read before the second level is generated, which overwrites the flags.
    const bool fourFold = fresh.columnsMirrored && fresh.rowsMirrored;
    shiftedFirst += first != unshifted(fresh.columnsMirrored, fresh.rowsMirrored);
    fresh.Generate(11, false, bricks);
    testing::internal::GetCapturedStdout();
    // After a level mirrored both ways, neither direction may shift, so the whole grid can be
    // predicted. After a level mirrored one way the other shift stays possible, and those seeds
    // are passed over.
    if (fourFold) {
      ++afterFourFold;
      EXPECT_EQ(Grid(fresh.grid, fresh.grid + FieldCells),
                unshifted(fresh.columnsMirrored, fresh.rowsMirrored))
          << "seed " << seed;
    }
  }
  // A run starts with both flags clear, so its first composed level can shift.
  EXPECT_GT(shiftedFirst, 0);
  EXPECT_GT(afterFourFold, 0);
}

TEST_F(GenerateLevelTest, CustomRecordIsTakenByLevelModuloTheRecordCount)
{
  // Level 4 with three records takes record 4 % 3 = 1. Its brick at column 3, row 4 belongs at 50
  // + 60 = 110 and 100 + 120 = 220.
  WriteCustom({OneBrick(0, 0, 1), OneBrick(3, 4, 87), OneBrick(12, 10, 2)});
  const std::string log = Generate(4, true);
  EXPECT_EQ(log, "Use custom levels mode.\nTotal bricks on level 1\n");
  ASSERT_EQ(bricks.size(), 1u);
  EXPECT_EQ(bricks[0].kind, 87);
  EXPECT_EQ(bricks[0].x, 110);
  EXPECT_EQ(bricks[0].y, 220);
  EXPECT_EQ(bricks[0].hits, 15);
  EXPECT_EQ(bricks[0].fireTimer, 5);
}

TEST_F(GenerateLevelTest, EmptyCustomRecordPastTheFileSwitchesToInternalLevels)
{
  // Level 4 again lands on record 1, which is empty here. As the level number is already greater
  // than the three records, the generator turns to the internal levels instead of trying the next
  // record.
  WriteCustom({OneBrick(0, 0, 1), Grid(FieldCells, 0), OneBrick(12, 10, 2)});
  std::vector<Brick> internal;
  CGenerateLevel reference;
  reference.SetPatterns(patterns.data.data(), patterns.data.size());
  SeedGameRandom(31);
  testing::internal::CaptureStdout();
  reference.Generate(4, false, internal);
  const std::string internalLog = testing::internal::GetCapturedStdout();

  // The same seed as the reference, so any turning movers get the same directions and the bricks
  // can be compared byte by byte.
  SeedGameRandom(31);
  const std::string log = Generate(4, true);
  EXPECT_EQ(log, "Use custom levels mode.\nCustom level empty, switch to internal levels\n" + internalLog);
  EXPECT_TRUE(SameBricks(bricks, internal));
  EXPECT_EQ(GridOf(bricks), PlacedCells(patterns.Record(4)));
}

TEST_F(GenerateLevelTest, EmptyCustomRecordWithinTheFileSkipsToTheNext)
{
  // Level 0 is not past the three records, so an empty record moves on to level 1, whose brick at
  // column 6, row 5 stands at (170, 250).
  WriteCustom({Grid(FieldCells, 0), OneBrick(6, 5, 48), OneBrick(12, 10, 2)});
  const std::string log = Generate(0, true);
  EXPECT_EQ(log,
            "Use custom levels mode.\nNow bricks on custom level 0, skip to next\n"
            "Use custom levels mode.\nTotal bricks on level 1\n");
  ASSERT_EQ(bricks.size(), 1u);
  EXPECT_EQ(bricks[0].kind, 48);
  EXPECT_EQ(bricks[0].x, 170);
  EXPECT_EQ(bricks[0].y, 250);
}

TEST_F(GenerateLevelTest, MissingEmptyOrShortCustomFileUsesTheInternalLayout)
{
  struct Case {
    const char* name;
    int bytes;  // -1: no file, -2: a folder in its place
  } const cases[] = {{"missing", -1}, {"folder", -2}, {"empty", 0}, {"one short", 142}};
  // Whole records are what counts: 142 bytes are one short of a record and are treated like a
  // missing file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = UserDir + "customlevels";
    // Removes a file as well as the folder left by the case before.
    fs::remove_all(path);
    if (c.bytes == -2) fs::create_directory(path);
    if (c.bytes >= 0) WriteWholeFile(path, std::string(c.bytes, char(7)));

    const std::string log = Generate(13, true);  // 13 mod 12 patterns: record 1
    // The exact log shows that nothing is composed here. In custom mode without records, level 13
    // is laid out straight from its pattern, although as a normal level it would be a composed
    // one.
    EXPECT_EQ(log, "Use custom levels mode.\n  No custom levels found, using internal levels set.\n"
                   "Total bricks on level " + std::to_string(bricks.size()) + "\n");
    EXPECT_FALSE(bricks.empty());
    EXPECT_EQ(GridOf(bricks), PlacedCells(patterns.Record(1)));
  }
}

TEST_F(GenerateLevelTest, MissingCustomFileWithAnEmptyLayoutEndsInTheInternalLevel)
{
  // Record 9 is empty: with no file there are no records, so 0 < 9 and the
  // internal level 9 is laid out (empty as well) in a single step.
  const std::string log = Generate(9, true);
  EXPECT_EQ(log,
            "Use custom levels mode.\n  No custom levels found, using internal levels set.\n"
            "Custom level empty, switch to internal levels\nTotal bricks on level 0\n");
  EXPECT_TRUE(bricks.empty());
}

TEST_F(GenerateLevelTest, ThousandsOfEmptyCustomRecordsAreWalkedWithoutRecursion)
{
  constexpr int Empty = 20000;
  std::string bytes(static_cast<size_t>(Empty) * FieldCells, '\0');
  // One trailing partial record, which does not count.
  WriteWholeFile(UserDir + "customlevels", bytes + std::string(100, char(1)));
  const std::string log = Generate(0, true);
  // Levels 0 to 20000 are skipped, since the switch needs a level number greater than the 20000
  // records. That is 20001 skips, and level 20001 is the 20002nd attempt and the one that
  // switches.
  EXPECT_EQ(CountLines(log, "Use custom levels mode.\n"), Empty + 2);
  EXPECT_EQ(CountLines(log, "skip to next\n"), Empty + 1);
  EXPECT_NE(log.find("Now bricks on custom level 20000, skip to next\n"
                     "Use custom levels mode.\nCustom level empty, switch to internal levels\n"),
            std::string::npos);
  // Level 20001 of the internal levels is a composed one.
  EXPECT_NE(log.find("Bricks count "), std::string::npos);
  EXPECT_FALSE(bricks.empty());

  // With a brick in the last record the walk stops there.
  const Grid last = OneBrick(2, 2, 5);
  // The string itself never held the partial record, so its last 143 bytes are record 19999.
  // Levels 0 to 19998 are skipped, which makes 19999 lines.
  bytes.replace(bytes.size() - FieldCells, FieldCells, std::string(last.begin(), last.end()));
  WriteWholeFile(UserDir + "customlevels", bytes);
  const std::string found = Generate(0, true);
  EXPECT_EQ(CountLines(found, "skip to next\n"), Empty - 1);
  ASSERT_EQ(bricks.size(), 1u);
  EXPECT_EQ(bricks[0].kind, 5);
}

TEST_F(GenerateLevelTest, TooFewPatternsBuildNothing)
{
  struct Case {
    const char* name;
    size_t bytes;
  } const cases[] = {{"none", 0}, {"a partial record", 100}, {"nine", 9 * FieldCells},
                     {"nine and a partial tenth", 10 * FieldCells - 1}};
  // A usable custom level is put in place to show that custom mode builds nothing either while the
  // patterns are too few.
  WriteCustom({OneBrick(0, 0, 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGenerateLevel sparse;
    sparse.SetPatterns(c.bytes ? patterns.data.data() : nullptr, c.bytes);
    EXPECT_FALSE(sparse.Usable());
    // Covers fixed levels, both sides of the step from fixed to composed at 10, and a later
    // composed one.
    for (int level : {0, 8, 9, 10, 57}) {
      for (bool custom : {false, true}) {
        // Starts with three bricks, so an empty list afterwards proves that Generate cleared it
        // and did not just return.
        bricks.assign(3, Brick{});
        sparse.Generate(level, custom, bricks);
        EXPECT_TRUE(bricks.empty()) << level << " " << custom;
      }
    }
  }
  // Ten whole records and a partial one are enough.
  CGenerateLevel enough;
  // 1480 bytes hold ten records of 143 and 50 bytes more; the remainder is not counted.
  enough.SetPatterns(patterns.data.data(), 10 * FieldCells + 50);
  EXPECT_TRUE(enough.Usable());
  EXPECT_EQ(enough.patternCount, 10);
}

TEST_F(GenerateLevelTest, LoadPatternsReadsThePackMember)
{
  const std::string expected = ReadWholeFile(BRIXAR_BINARY_DIR "/assets/pak/patterns.bin");
  // Ten records are the least the generator accepts, so a smaller file would make the checks below
  // pointless.
  ASSERT_GE(expected.size(), 10u * FieldCells);

  // Without a pack the member is missing: nothing changes and the line says 0.
  CGenerateLevel missing;
  testing::internal::CaptureStdout();
  missing.LoadPatterns();
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log, "Resource file not loaded\nloaded 0 patterns\n");
  EXPECT_EQ(missing.patternCount, 0);
  EXPECT_FALSE(missing.Usable());

  testing::internal::CaptureStdout();
  // The path is relative, so the test has to run in the folder that holds res.
  ASSERT_TRUE(ResourcePack.Open("res/brixar.pak"));
  CGenerateLevel loaded;
  loaded.LoadPatterns();
  log = testing::internal::GetCapturedStdout();
  // The pack is a global. It is emptied before the checks, so that a failure there cannot leave it
  // open for tests that expect no pack.
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
  const int count = static_cast<int>(expected.size() / FieldCells);
  EXPECT_NE(log.find("Opening 'patterns.bin' resource...loaded " + std::to_string(count) + " patterns\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(loaded.patternCount, count);
  // Compares the stored bytes in full, so an incomplete record at the end of the file would have
  // to be kept too.
  EXPECT_EQ(std::string(loaded.patternData.begin(), loaded.patternData.end()), expected);
}

}  // namespace
