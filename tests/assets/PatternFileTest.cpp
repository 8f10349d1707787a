// The level pattern file: 143-byte layouts of 13 columns by 11 rows, stored
// column by column, and the generator that builds it from the text grids.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Columns = 13;
constexpr int Rows = 11;
constexpr size_t RecordSize = 143;

const std::string PatternsPath = BRIXAR_BINARY_DIR "/assets/pak/patterns.bin";
const std::string GeneratorPath = BRIXAR_BINARY_DIR "/tools/assetgen/brixar-gen-data";

bool MustBeCleared(int kind) { return (kind >= 1 && kind <= 80) || kind == 89 || kind == 90; }

// Ball hits a brick takes to destroy; bombs go off at the first.
int HitsToClear(int kind)
{
  if (kind >= 51 && kind <= 80)
    return 2 + (kind - 51) / 10;
  return MustBeCleared(kind) ? 1 : 0;
}

struct Layout {
  const uint8_t* cells;
  int At(int column, int row) const { return cells[column * Rows + row]; }
};

class PatternFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    bytes = ReadWholeFile(PatternsPath);
    ASSERT_FALSE(bytes.empty()) << PatternsPath;
  }
  size_t Count() const { return bytes.size() / RecordSize; }
  Layout Record(size_t n) const
  {
    return Layout{reinterpret_cast<const uint8_t*>(bytes.data()) + n * RecordSize};
  }
  std::string bytes;
};

TEST_F(PatternFile, IsWholeRecordsOfBrickKinds)
{
  EXPECT_EQ(bytes.size() % RecordSize, 0u);
  EXPECT_GE(Count(), 20u) << "composed levels want plenty of strips to draw from";
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_LE(uint8_t(bytes[i]), 90) << "record " << i / RecordSize << " byte " << i % RecordSize;
}

TEST_F(PatternFile, PlayedFixedLevelsHaveBricksToClear)
{
  // Records 4 and 9 fall on bonus levels and are only strip material.
  for (size_t n : {0, 1, 2, 3, 5, 6, 7, 8}) {
    int toClear = 0;
    for (int c = 0; c < Columns; ++c)
      for (int r = 0; r < Rows; ++r)
        toClear += MustBeCleared(Record(n).At(c, r));
    EXPECT_GT(toClear, 0) << "record " << n;
  }
}

// The fixed levels form the first climb of a game: each one played takes more
// hits than the one before. Records 4 and 9 fall on bonus levels.
TEST_F(PatternFile, FixedLevelsTakeMoreHitsEachTime)
{
  int previous = 0;
  size_t previousRecord = 0;
  for (size_t n : {0, 1, 2, 3, 5, 6, 7, 8}) {
    int hits = 0;
    for (int c = 0; c < Columns; ++c)
      for (int r = 0; r < Rows; ++r)
        hits += HitsToClear(Record(n).At(c, r));
    EXPECT_GT(hits, previous) << "record " << n << " against record " << previousRecord;
    previous = hits;
    previousRecord = n;
  }
}

// A composed level keeps at least one whole three-column strip of some record,
// shifted by rows and then mirrored about row 5, which leaves six rows in a
// row (counted round the edge) of it. Each such piece must give work to do.
TEST_F(PatternFile, EveryStripKeepsBricksToClearInAnySixRows)
{
  for (size_t n = 0; n < Count(); ++n) {
    for (int strip = 0; strip < 4; ++strip) {
      for (int top = 0; top < Rows; ++top) {
        int toClear = 0;
        for (int c = 3 * strip; c < 3 * strip + 3; ++c)
          for (int k = 0; k < 6; ++k)
            toClear += MustBeCleared(Record(n).At(c, (top + k) % Rows));
        EXPECT_GT(toClear, 0) << "record " << n << " strip " << strip << " rows from " << top;
      }
    }
  }
}

// A ball enters from the paddle side (right of column 12). It passes empty
// cells, bricks it can destroy and movable bricks; very strong bricks and
// cannons stop it unless a bomb it reaches blasts them away.
TEST_F(PatternFile, BricksToClearCanBeReachedFromThePaddleSide)
{
  for (size_t n = 0; n < Count(); ++n) {
    const Layout level = Record(n);
    std::vector<bool> reached(RecordSize, false);
    std::vector<int> open;
    auto enter = [&](int c, int r, bool blasted) {
      if (c < 0 || c >= Columns || r < 0 || r >= Rows || reached[size_t(c * Rows + r)])
        return;
      const int kind = level.At(c, r);
      const bool wall = (kind >= 81 && kind <= 83) || kind == 87 || kind == 88;
      if (wall && !blasted)
        return;
      reached[size_t(c * Rows + r)] = true;
      open.push_back(c * Rows + r);
    };
    for (int r = 0; r < Rows; ++r)
      enter(Columns - 1, r, false);
    while (!open.empty()) {
      const int c = open.back() / Rows, r = open.back() % Rows;
      open.pop_back();
      const bool bomb = level.At(c, r) >= 89;
      for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr)
          if (bomb || dc == 0 || dr == 0)
            enter(c + dc, r + dr, bomb);
    }
    for (int c = 0; c < Columns; ++c)
      for (int r = 0; r < Rows; ++r)
        if (MustBeCleared(level.At(c, r))) {
          EXPECT_TRUE(reached[size_t(c * Rows + r)])
              << "record " << n << ": walled in at column " << c << " row " << r;
        }
  }
}

// ---- the generator on small fixture folders ----

// A valid level: plain bricks everywhere, with marker kinds in two corners.
std::string FixtureLevel(const std::string& legendExtra = "", std::vector<std::string> grid = {})
{
  if (grid.empty()) {
    for (int r = 0; r < Rows; ++r)
      grid.push_back("a a a a a a a a a a a a a");
    grid[0] = "a a a a a a a a a a a a b";   // column 12, row 0: nearest the paddle, top
    grid[10] = "c a a a a a a a a a a a a";  // column 0, row 10: far wall, bottom
  }
  std::string text = "# fixture\ntitle fixture\na 1\nb 2\nc 3\n" + legendExtra + "grid\n";
  for (const std::string& row : grid)
    text += row + "\n";
  return text;
}

struct GeneratorRun {
  int status;
  std::string output;
  std::string patterns;
  std::string printed;  // the review printer's view of patterns.bin
};

// Writes the levels as level01.txt, level02.txt, ... (an empty text leaves
// that number out) and runs the generator on them.
GeneratorRun RunGenerator(const std::vector<std::string>& levels)
{
  const std::string dir = MakeTempDir("levels");
  std::system(("mkdir -p '" + dir + "src/levels' '" + dir + "pak'").c_str());
  for (size_t i = 0; i < levels.size(); ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "src/levels/level%02u.txt", unsigned(i + 1));
    if (!levels[i].empty())
      WriteWholeFile(dir + name, levels[i]);
  }
  const std::string tool = "'" + GeneratorPath + "' ";
  const int raw = std::system(
      (tool + "'" + dir + "pak' '" + dir + "res' '" + dir + "src' > '" + dir + "log' 2>&1")
          .c_str());
  GeneratorRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(dir + "log"),
                   ReadWholeFile(dir + "pak/patterns.bin"), ""};
  if (!run.patterns.empty()) {
    std::system((tool + "--print '" + dir + "pak/patterns.bin' > '" + dir + "print'").c_str());
    run.printed = ReadWholeFile(dir + "print");
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return run;
}

TEST(PatternGenerator, StoresTheTextPictureColumnByColumn)
{
  std::vector<std::string> levels(10, FixtureLevel());
  levels[1] = FixtureLevel("d 90\n");  // an unused symbol is fine
  const GeneratorRun run = RunGenerator(levels);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.patterns.size(), 10 * RecordSize);
  const auto cell = [&](int record, int column, int row) {
    return int(uint8_t(run.patterns[size_t(record) * RecordSize + size_t(column * Rows + row)]));
  };
  for (int record : {0, 9}) {
    EXPECT_EQ(cell(record, 12, 0), 2);  // byte 132
    EXPECT_EQ(cell(record, 0, 10), 3);  // byte 10
    EXPECT_EQ(cell(record, 1, 0), 1);   // byte 11
    EXPECT_EQ(cell(record, 11, 10), 1);
  }
  // The printer shows the picture the right way round again: row 0 ends in
  // the kind-2 marker, row 10 starts with the kind-3 one.
  EXPECT_NE(run.printed.find("\n 0  01 01 01 01 01 01 01 01 01 01 01 01 02"), std::string::npos)
      << run.printed;
  EXPECT_NE(run.printed.find("\n10  03 01 01"), std::string::npos);
}

TEST(PatternGenerator, RefusesBrokenLevels)
{
  std::vector<std::string> walledIn(Rows, "a a a a a a a a a a a a a");
  walledIn[0] = "a S a a a a a a a a a a a";
  walledIn[1] = "S a a a a a a a a a a a a";
  std::vector<std::string> stuckMover(Rows, "a a a a a a a a a a a a a");
  stuckMover[4] = "a a a a a M a a a a a a a";
  std::vector<std::string> thinStrip(Rows, "a a a a a a a a a a a a a");
  for (int r = 0; r < 6; ++r)
    thinStrip[size_t(r)] = ". . . a a a a a a a a a a";
  std::vector<std::string> shortRow(Rows, "a a a a a a a a a a a a a");
  shortRow[3] = "a a a a a a a a a a a a";
  std::vector<std::string> unknownSymbol(Rows, "a a a a a a a a a a a a a");
  unknownSymbol[7] = "a a a a a a a z a a a a a";
  std::vector<std::string> tooFewRows(Rows - 1, "a a a a a a a a a a a a a");

  const struct {
    const char* what;
    std::string level;
  } cases[] = {
      {"brick walled in by very strong bricks", FixtureLevel("S 81\n", walledIn)},
      {"movable brick with no room", FixtureLevel("M 85\n", stuckMover)},
      {"strip with six empty rows", FixtureLevel("", thinStrip)},
      {"row of twelve cells", FixtureLevel("", shortRow)},
      {"symbol missing from the legend", FixtureLevel("", unknownSymbol)},
      {"ten rows", FixtureLevel("", tooFewRows)},
      {"kind above 90", FixtureLevel("k 91\n")},
      {"empty cell given a kind", FixtureLevel(". 4\n")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> levels(10, FixtureLevel());
    levels[5] = c.level;
    const GeneratorRun run = RunGenerator(levels);
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_NE(run.output.find("level06.txt"), std::string::npos) << c.what << ": " << run.output;
    EXPECT_TRUE(run.patterns.empty()) << c.what;
  }
  const GeneratorRun nine = RunGenerator(std::vector<std::string>(9, FixtureLevel()));
  EXPECT_NE(nine.status, 0);
  EXPECT_TRUE(nine.patterns.empty());
  std::vector<std::string> gap(12, FixtureLevel());
  gap[10] = "";  // level11.txt missing, level12.txt present
  const GeneratorRun gapped = RunGenerator(gap);
  EXPECT_NE(gapped.status, 0);
  EXPECT_NE(gapped.output.find("level11.txt"), std::string::npos) << gapped.output;
}

// The accepting side of the same checks: layouts at the very edge of each rule
// are valid and must go through.
TEST(PatternGenerator, AcceptsLevelsAtTheEdgeOfEachRule)
{
  // Very strong bricks wall a corner in, but a bomb beside them blows the
  // wall open, so the corner can be cleared.
  std::vector<std::string> bombOpensWall(Rows, "a a a a a a a a a a a a a");
  bombOpensWall[0] = "a S a a a a a a a a a a a";
  bombOpensWall[1] = "S B a a a a a a a a a a a";
  // A cannon wall with the bomb only diagonal to the brick behind it.
  std::vector<std::string> diagonalBlast(Rows, "a a a a a a a a a a a a a");
  diagonalBlast[0] = "a C a a a a a a a a a a a";
  diagonalBlast[1] = "C a B a a a a a a a a a a";
  // Movable bricks with exactly one free cell in the direction they go.
  std::vector<std::string> downMover(Rows, "a a a a a a a a a a a a a");
  downMover[4] = "a a a a a M a a a a a a a";
  downMover[5] = "a a a a a . a a a a a a a";
  std::vector<std::string> upMover(Rows, "a a a a a a a a a a a a a");
  upMover[3] = "a a a a a a a . a a a a a";
  upMover[4] = "a a a a a a a U a a a a a";
  std::vector<std::string> turningMover(Rows, "a a a a a a a a a a a a a");
  turningMover[9] = "a a T a a a a a a a a a a";
  turningMover[10] = "a a . a a a a a a a a a a";
  // Exactly five rows of a strip with nothing to clear: any six still hold one.
  std::vector<std::string> thinButEnough(Rows, "a a a a a a a a a a a a a");
  for (int r = 0; r < 5; ++r)
    thinButEnough[size_t(r)] = ". . . a a a a a a a a a a";

  const struct {
    const char* what;
    std::string level;
  } cases[] = {
      {"wall opened by a bomb's blast", FixtureLevel("S 81\nB 89\n", bombOpensWall)},
      {"cannon wall opened diagonally by a bomb", FixtureLevel("C 87\nB 90\n", diagonalBlast)},
      {"downward mover with one free cell", FixtureLevel("M 85\n", downMover)},
      {"upward mover with one free cell", FixtureLevel("U 86\n", upMover)},
      {"turning mover free one way only", FixtureLevel("T 84\n", turningMover)},
      {"strip with five empty rows", FixtureLevel("", thinButEnough)},
  };
  for (const auto& c : cases) {
    std::vector<std::string> levels(10, FixtureLevel());
    levels[5] = c.level;
    const GeneratorRun run = RunGenerator(levels);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.output;
    EXPECT_EQ(run.patterns.size(), 10 * RecordSize) << c.what;
  }
}

// A layout whose middle strip (columns 3-5) is all kind x but for one kind y
// in its top row; the other strips stay red, orange and yellow.
std::string StripLevel(int x, int y)
{
  std::vector<std::string> grid(Rows, "a a a x x x a a a a a a a");
  grid[0] = "a a a x y x a a a a a a b";
  grid[10] = "c a a x x x a a a a a a a";
  return FixtureLevel("x " + std::to_string(x) + "\ny " + std::to_string(y) + "\n", grid);
}

// Each strip keeps to one palette family: three neighbouring hues of the ring
// red, orange, yellow, green, cyan, blue, violet, pink, or grey with brown.
TEST(PatternGenerator, KeepsEachStripToOnePaletteFamily)
{
  const struct {
    const char* what;
    int x, y;
    bool accepted;
  } cases[] = {
      {"green with blue, two hues apart", 4, 6, true},
      {"green with violet, three apart", 4, 7, false},
      {"pink with orange, round the ring", 8, 2, true},
      {"pink with yellow", 8, 3, false},
      {"grey with brown", 9, 10, true},
      {"grey with red", 9, 1, false},
      {"four-hit blue with green", 76, 4, true},
      {"four-hit blue with red", 76, 1, false},
      {"animated kind 41 shows pink: with blue", 41, 6, true},
      {"animated kind 41 shows pink: with yellow", 41, 3, false},
      {"the bonus brick in a green strip", 4, 48, true},
      {"a cannon in a blue strip", 6, 87, true},
      {"a bomb in a blue strip", 6, 90, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> levels(10, FixtureLevel());
    levels[5] = StripLevel(c.x, c.y);
    const GeneratorRun run = RunGenerator(levels);
    if (c.accepted) {
      EXPECT_EQ(run.status, 0) << c.what << ": " << run.output;
      EXPECT_EQ(run.patterns.size(), 10 * RecordSize) << c.what;
    } else {
      EXPECT_NE(run.status, 0) << c.what;
      EXPECT_NE(run.output.find("level06.txt: strip 1 (columns 3-5) mixes"), std::string::npos)
          << c.what << ": " << run.output;
      EXPECT_TRUE(run.patterns.empty()) << c.what;
    }
  }
  // Column 12 is in no strip of a composed level, but the player sees it
  // beside the last strip on a fixed level: it counts with that strip.
  std::vector<std::string> greenEdge(Rows, "a a a a a a a a a a a a a");
  greenEdge[0] = "a a a a a a a a a a a a g";
  std::vector<std::string> levels(10, FixtureLevel());
  levels[5] = FixtureLevel("g 4\n", greenEdge);
  const GeneratorRun edge = RunGenerator(levels);
  EXPECT_NE(edge.status, 0);
  EXPECT_NE(edge.output.find("level06.txt: strip 3 (columns 9-12) mixes red, green"),
            std::string::npos)
      << edge.output;
}

// The generator warns (and still builds) when a fixed level that is played
// takes no more hits than the one before; the bonus level slots are skipped.
TEST(PatternGenerator, WarnsOfFixedLevelsThatDoNotClimb)
{
  // Every fixture cell is a brick: 143 hits, plus one per two-hit brick.
  auto withTwoHit = [](int count) {
    std::vector<std::string> grid(Rows, "a a a a a a a a a a a a a");
    for (int c = 0; c < count; ++c)
      grid[5][size_t(2 * c)] = 'T';
    return FixtureLevel("T 51\n", grid);
  };
  const struct {
    const char* what;
    std::vector<int> twoHit;  // per record, 0..9
    const char* warned;       // the level named, or null for no warning
  } cases[] = {
      {"climbing, with light bonus slots", {0, 1, 2, 3, 0, 4, 5, 6, 7, 0}, nullptr},
      {"level 7 no heavier than level 6", {0, 1, 2, 3, 0, 4, 4, 6, 7, 0}, "level07.txt"},
      {"level 6 lighter than level 4", {0, 1, 2, 3, 9, 2, 5, 6, 7, 0}, "level06.txt"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> levels;
    for (int n : c.twoHit)
      levels.push_back(withTwoHit(n));
    const GeneratorRun run = RunGenerator(levels);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.output;
    EXPECT_EQ(run.patterns.size(), 10 * RecordSize) << c.what;
    const size_t warning = run.output.find("warning");
    if (!c.warned) {
      EXPECT_EQ(warning, std::string::npos) << c.what << ": " << run.output;
    } else {
      EXPECT_NE(run.output.find(std::string(c.warned) + ": warning"), std::string::npos)
          << c.what << ": " << run.output;
      EXPECT_EQ(run.output.find("warning", warning + 1), std::string::npos)
          << c.what << ": one warning only: " << run.output;
    }
  }
}

}  // namespace
