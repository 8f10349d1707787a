// The custom levels file: read by the level editor and saved again, and
// played by the custom-levels game through the level generator.
#include <cstring>
#include <vector>

#include "FuzzCommon.h"
#include "app/PlayerFiles.h"
#include "levels/GenerateLevel.h"
#include "levels/LevelEditor.h"

namespace {

void CheckBricks(const std::vector<Brick>& bricks)
{
  FUZZ_CHECK(bricks.size() <= static_cast<size_t>(FieldCells));
  for (const Brick& b : bricks) {
    FUZZ_CHECK(b.kind >= 1 && b.kind <= MaxBrickKind);
    FUZZ_CHECK(b.x >= FieldLeft && b.x < FieldLeft + FieldColumns * BrickWidth);
    FUZZ_CHECK(b.y >= FieldTop && b.y < FieldTop + FieldRows * BrickHeight);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzFolder();
  PlayerFilesWritable = true;
  WriteFuzzFile(CustomLevelsPath(), data, size);

  {
    LevelEditor editor;
    editor.current = size > 0 ? data[0] : 0;
    editor.LoadCustomLevels();
    FUZZ_CHECK(editor.count >= 1 && editor.count <= MaxCustomLevels);
    FUZZ_CHECK(editor.levels.size() == static_cast<size_t>(editor.count) * FieldCells);
    FUZZ_CHECK(editor.current >= 0 && editor.current < editor.count);
    // Only whole records are read; the save writes exactly those back.
    const size_t whole = size / FieldCells * FieldCells;
    if (whole > 0 && whole <= static_cast<size_t>(MaxCustomLevels) * FieldCells)
      FUZZ_CHECK(std::memcmp(editor.levels.data(), data, whole) == 0);
    const std::vector<uint8_t> levels = editor.levels;
    editor.SaveCustomLevels();
    FUZZ_CHECK(!editor.saveFailed);
    LevelEditor reread;
    reread.LoadCustomLevels();
    FUZZ_CHECK(reread.levels == levels);
  }
  WriteFuzzFile(CustomLevelsPath(), data, size);

  // The custom-levels game walks the records from its level on.
  static CGenerateLevel generator;
  static bool ready = false;
  if (!ready) {
    const std::vector<uint8_t> patterns = TenPlainPatterns();
    generator.SetPatterns(patterns.data(), patterns.size());
    ready = true;
  }
  std::vector<Brick> bricks;
  bricks.reserve(FieldCells);
  const int levels[] = {0, 1, size > 1 ? data[1] : 2, static_cast<int>(size / FieldCells), 1000};
  for (int level : levels) {
    generator.Generate(level, true, bricks);
    CheckBricks(bricks);
  }
  return 0;
}
