// The saved game: checked by its reader, then continued and played for a
// while, so that whatever the reader lets through meets the game itself.
#include <cstring>

#include "FuzzCommon.h"
#include "app/GameRandom.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "objects/Bonus.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzFolder();
  StartScriptedPlatform();
  FillTrigTables();
  CreateKeyArrays(SDLK_LAST);
  AudioAvailable = false;
  PlayerFilesWritable = false;  // the game would write its own save over the input
  patternsPending = false;
  const std::vector<uint8_t> patterns = TenPlainPatterns();
  BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string path = SavedGamePath();
  if (size >= 4 && std::memcmp(data, "ZUPH", 4) == 0) {
    std::vector<uint8_t> file(data, data + size);
    ScrambleSaveBlocks(file, false);
    WriteFuzzFile(path, file.data(), file.size());
  } else {
    WriteFuzzFile(path, data, size);
  }

  SavedGame game;
  const bool whole = ReadSavedGame(path, game, true);
  SavedGame headerOnly;
  const bool withoutStack = ReadSavedGame(path, headerOnly, false);
  SaveHeader header;
  FUZZ_CHECK(ReadSavedGameHeader(path, header) == whole);
  // Leaving the stack unread may accept a save the full read refuses, never the other way.
  FUZZ_CHECK(!whole || withoutStack);
  if (whole) {
    FUZZ_CHECK(game.header.brickCount == static_cast<int32_t>(game.bricks.size()));
    FUZZ_CHECK(game.header.stackCount == static_cast<int32_t>(game.stack.size()));
    FUZZ_CHECK(game.bricks.size() <= static_cast<size_t>(MaxSavedBricks));
    FUZZ_CHECK(game.header.level >= 0);
    for (int32_t kind : game.stack) FUZZ_CHECK(kind >= 0 && kind <= MaxBonusKind);
    for (const auto& record : game.bricks) FUZZ_CHECK(record[BrickRecordKind] <= MaxBrickKind);

    // Written again, it reads back as it was.
    const std::string again = path + "-again";
    FUZZ_CHECK(WriteSavedGame(again, game));
    SavedGame reread;
    FUZZ_CHECK(ReadSavedGame(again, reread, true));
    // Writers put zero in the spare field; everything else comes back.
    SaveHeader expected = game.header;
    expected.reserved2 = 0;
    FUZZ_CHECK(std::memcmp(&reread.header, &expected, sizeof(SaveHeader)) == 0);
    FUZZ_CHECK(reread.bricks == game.bricks && reread.stack == game.stack);
  }

  // Continue it and play: the intro is closed, the ball launched now and
  // then, the paddle steered by the input's own bytes.
  AutoUseBonuses = size > 0 && (data[0] & 1) != 0;
  SeedGameRandom(static_cast<uint32_t>(size));
  // The new-game dialog's summary of it, then the game: one frame of the
  // level's intro, then play.
  MainMenu.LookUpSavedGame();
  FUZZ_CHECK(MainMenu.savedGameAvailable == whole);
  if (!BrixarGame.ContinueGame()) return 0;
  BrixarGame.GameTick();
  if (BrixarGame.phase == LevelIntro) BrixarGame.EscapeAction();
  for (int frame = 0; frame < 150; ++frame) {
    AdvanceFrameClock(16);
    FrameScale = 16 / 6.0;
    const uint8_t steer = size > 0 ? data[frame % size] : 0;
    MouseDY = static_cast<int8_t>(steer) / 8.0;
    MouseDX = 0;
    LeftButton = frame % 9 == 0;
    RightButton = frame % 23 == 0;
    if (BrixarGame.GameTick()) break;
  }
  Bonuses.ClearBonuses(true);
  return 0;
}
