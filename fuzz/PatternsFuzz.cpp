// The pattern file and the level generator over it: the ten fixed levels,
// then composed and mirrored ones, as a long game reaches them.
#include <vector>

#include "FuzzCommon.h"
#include "app/GameRandom.h"
#include "levels/GenerateLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzFolder();  // no custom levels file there: the custom game falls back to these
  static CGenerateLevel generator;
  generator = CGenerateLevel();
  generator.SetPatterns(data, size);
  FUZZ_CHECK(generator.patternCount == static_cast<int>(size / FieldCells));
  SeedGameRandom(size > 0 ? data[size - 1] : 0);

  std::vector<Brick> bricks;
  bricks.reserve(FieldCells);
  const int levels = 4 + (size > 0 ? data[0] % 40 : 0);
  for (int level = 0; level < levels; ++level) {
    generator.Generate(level, level % 7 == 3, bricks);
    if (!generator.Usable()) {
      FUZZ_CHECK(bricks.empty());
      continue;
    }
    FUZZ_CHECK(bricks.size() <= static_cast<size_t>(FieldCells));
    for (const Brick& b : bricks) {
      FUZZ_CHECK(b.kind >= 1 && b.kind <= 90);
      FUZZ_CHECK(b.x >= FieldLeft && b.x < FieldLeft + FieldColumns * BrickWidth);
      FUZZ_CHECK(b.y >= FieldTop && b.y < FieldTop + FieldRows * BrickHeight);
    }
    // The history only ever names patterns the file holds.
    for (int used : generator.patternHistory) FUZZ_CHECK(used >= -1 && used < generator.patternCount);
  }
  return 0;
}
