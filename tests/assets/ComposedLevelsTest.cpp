// Levels from the eleventh on are composed by the game's own generator from
// strips of the built pattern file. Drawn many times, they must carry the
// special bricks often enough that a player meets them as a matter of course.
#include "TestSupport.h"

#include "app/GameRandom.h"
#include "levels/GenerateLevel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string PatternsPath = BRIXAR_BINARY_DIR "/assets/pak/patterns.bin";

struct ComposedFigures {
  int levels = 0;
  int withCannons = 0;
  int withMovers = 0;
  int withBombs = 0;
  int withManyCannons = 0;  // more than four
  long hits = 0;
};

int HitsToClear(int kind)
{
  if (kind >= 51 && kind <= 80)
    return (kind - 31) / 10;  // 51..60 two, 61..70 three, 71..80 four
  return (kind >= 1 && kind <= 50) || kind >= 89 ? 1 : 0;
}

// Runs the game's generator through `count` composed levels in the order a
// long game reaches them: every fifth level is a bonus level, which is not
// generated, so the mirror flags and the pattern history carry over the way
// they do in play.
ComposedFigures ComposeLikeTheGame(const std::string& patterns, int count, uint32_t seed)
{
  CGenerateLevel generator;
  generator.SetPatterns(reinterpret_cast<const uint8_t*>(patterns.data()), patterns.size());
  SeedGameRandom(seed);
  ComposedFigures figures;
  std::vector<Brick> bricks;
  bricks.reserve(FieldCells);
  testing::internal::CaptureStdout();  // the generator logs every level
  for (int level = FixedLevelCount; figures.levels < count; ++level) {
    if (level % 5 == 4)
      continue;
    generator.Generate(level, false, bricks);
    bool mover = false, bomb = false;
    int cannons = 0;
    for (const Brick& b : bricks) {
      cannons += b.kind == InvertingCannonKind || b.kind == FreezingCannonKind;
      mover |= b.kind >= TurningMoverKind && b.kind <= UpMoverKind;
      bomb |= b.kind >= FirstBombKind;
      figures.hits += HitsToClear(b.kind);
    }
    figures.levels++;
    figures.withCannons += cannons > 0;
    figures.withManyCannons += cannons > 4;
    figures.withMovers += mover;
    figures.withBombs += bomb;
  }
  testing::internal::GetCapturedStdout();
  return figures;
}

TEST(ComposedLevels, CarryCannonsMoversAndBombsOften)
{
  const std::string patterns = ReadWholeFile(PatternsPath);
  ASSERT_GE(patterns.size(), size_t(FixedLevelCount) * FieldCells) << PatternsPath;
  const int count = 20000;
  const ComposedFigures f = ComposeLikeTheGame(patterns, count, 20061);
  ASSERT_EQ(f.levels, count);
  const double cannons = 100.0 * f.withCannons / count;
  const double movers = 100.0 * f.withMovers / count;
  const double bombs = 100.0 * f.withBombs / count;
  std::printf("%d composed levels: %.1f %% with cannons (%d with more than four), %.1f %% with "
              "movable bricks, %.1f %% with bombs, %.1f hits to clear on average\n",
              count, cannons, f.withManyCannons, movers, bombs, double(f.hits) / count);
  // Cannons in about one level in three or four: common enough to expect,
  // rare enough to stay an event, since they shoot at the paddle. Movers and
  // bombs are harmless to the player and may come more often.
  EXPECT_GE(cannons, 20.0);
  EXPECT_LE(cannons, 50.0);
  EXPECT_GE(movers, 30.0);
  EXPECT_GE(bombs, 45.0);
  // Mirroring copies a cannon up to four times; more than four in one level
  // (two strips with cannons off the mirror lines) should stay a rarity.
  EXPECT_LE(f.withManyCannons, count / 100);
}

}  // namespace
