// The high-score table and the games it keeps: a click on an entry with a
// replay asks for it, other clicks stay the table's, a damaged replay is
// refused on the screen, and the name typed for a new entry reaches its
// replay.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "game/BrixarGame.h"
#include "media/Sound.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

namespace {

// One test writes small replay files beside a known score table, clicks at chosen heights and
// checks whether ReplayPlayer got a request, a refusal or nothing. The other records a one-frame
// game, enters its score and types a name, then reads the replay back from disk. Both work on the
// global menu, table, recorder and player, so the fixture gives them a fixed start and a temporary
// user directory, and clears up afterwards.
int Silent(int, int) { return -1; }

class HighScoreReplayTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // As the shell's start-up does: the menus and the replays behind the hooks.
    InstallMenuHooks();
    InstallReplayHooks();
    root = MakeTempDir("table-replays");
    UserDir = root + ".brixar/";
    fs::create_directories(UserDir + "replays");
    PlayerFilesWritable = true;
    MenuButtonSound = Silent;
    ScreenState = Menu;
    for (int i = 0; i < HighScoreCount; ++i) {
      std::memset(HighScoreTable[i].name, 0, sizeof HighScoreTable[i].name);
      HighScoreTable[i].name[0] = static_cast<char>('a' + i);
      HighScoreTable[i].level = i;
      HighScoreTable[i].score = 1000 - 100 * i;
    }
    NewEntryIndex = -1;
    MainMenu.nameEntryActive = false;
    MainMenu.nameBuffer.clear();
    MainMenu.OpenMenuScreen(HighScoreScreen, false);
    // The layouts a replay is stamped with; no pack is needed for them here.
    patternsPending = false;
    BrixarGame.generator.SetPatterns(reinterpret_cast<const uint8_t*>("layouts"), 7);
    ReplayPlayer.refusal.clear();
    ReplayPlayer.pending = false;
  }
  void TearDown() override
  {
    ReplayPlayer.pending = false;
    GameRecorder.Cancel();
    fs::remove_all(root);
    UserDir.clear();
    LeftButton = false;
    MenuButtonSound = PlaySound;
    SetMenuPointer(false);
  }

  static void KeepReplayFor(int entry)
  {
    ReplayFile r;
    r.score = HighScoreTable[entry].score;
    r.level = HighScoreTable[entry].level;
    r.patternsCrc = PatternsCrc();
    ReplayInputWriter writer;
    writer.Start(r.body, r.start.mouseX, r.start.mouseY);
    writer.End(1);
    r.endFrame = 1;
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    WriteWholeFile(EntryReplayPath(entry), std::string(bytes.begin(), bytes.end()));
  }

  // One frame of the table with the pointer at y and the left button down.
  static void ClickAt(int y)
  {
    // The test changes replay files behind the menu's back, so the player must be told before the
    // table is asked about them.
    ReplayPlayer.ReplayFilesChanged();
    MouseX = 300;
    MouseY = y;
    LeftButton = true;
    MainMenu.MenuFrame();
  }

  std::string root;
};

TEST_F(HighScoreReplayTest, AClickOnAnEntryWithAReplayAsksForIt)
{
  KeepReplayFor(1);
  KeepReplayFor(3);
  WriteWholeFile(EntryReplayPath(3), ReadWholeFile(EntryReplayPath(3)).substr(0, 120));
  const struct {
    const char* what;
    int y;
    bool naming;
    bool pending;
    bool clickTaken;
    const char* refusal;
  } cases[] = {
      {"the entry's row", 175, false, true, true, ""},
      {"the row's top line", 170, false, true, true, ""},
      {"the row above, without a replay", 169, false, false, false, ""},
      {"a row without a replay", 195, false, false, false, ""},
      {"a row whose replay is cut short", 215, false, false, true, "Replay refused: it is cut short"},
      {"above the table", 149, false, false, false, ""},
      {"while a name is typed", 175, true, false, false, ""},
  };
  for (const auto& c : cases) {
    ReplayPlayer.pending = false;
    ReplayPlayer.refusal.clear();
    MainMenu.nameEntryActive = c.naming;
    NewEntryIndex = c.naming ? 0 : -1;
    ClickAt(c.y);
    EXPECT_EQ(ReplayPlayer.pending, c.pending) << c.what;
    EXPECT_EQ(!LeftButton, c.clickTaken) << c.what;
    EXPECT_EQ(ReplayPlayer.refusal, c.refusal) << c.what;
    EXPECT_EQ(MainMenu.screen, HighScoreScreen) << c.what << ": the table stays";
  }
  // The name shown with the replay is the table's.
  ClickAt(175);
  EXPECT_EQ(ReplayPlayer.displayName, "b");
}

TEST_F(HighScoreReplayTest, TheNameTypedForANewEntryReachesItsReplay)
{
  SetVirtualClock(1000000);
  GameRecorder.Begin(ChoiceNewGame);
  AdvanceFrameClock(16);
  GameRecorder.StartFrame();
  GameRecorder.Finish(950, 2);
  InsertHighScore(950, 2);
  ASSERT_TRUE(MainMenu.nameEntryActive);
  ASSERT_EQ(NewEntryIndex, 1);
  for (int key : {SDLK_j, SDLK_o, SDLK_RETURN}) {
    SetKeptKey(key, true);
    PumpInput();
    MainMenu.MenuFrame();
    SetKeptKey(key, false);
    PumpInput();
  }
  EXPECT_STREQ(HighScoreTable[1].name, "jo");
  ReplayFile r;
  std::string why;
  ASSERT_TRUE(ReadReplayFile(EntryReplayPath(1), r, why)) << why;
  EXPECT_EQ(r.name, "jo");
  EXPECT_EQ(r.score, 950);
  // The entry's replay under its "Anonymous" name is gone with that name.
  HighScoreEntry before = HighScoreTable[1];
  std::memset(before.name, 0, sizeof before.name);
  std::strcpy(before.name, "Anonymous");
  EXPECT_FALSE(fs::exists(ReplayFilePath(before)));
  EXPECT_EQ(std::distance(fs::directory_iterator(UserDir + "replays"), fs::directory_iterator()), 1);
}

}  // namespace
