// The high-score table: where a final score goes, the typing of the name,
// the table's file after an entry, and what the screen draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../game/GameDrawing.h"
#include "ScreenTexts.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Timer.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/MyString.h"
#include "media/SinusString.h"
#include "media/Sound.h"
#include "replay/GameRecording.h"

namespace fs = std::filesystem;

namespace {

int Silent(int, int) { return -1; }

class HighScoreTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // As the shell's start-up does: the menus and the replays behind the hooks.
    InstallMenuHooks();
    InstallReplayHooks();
    root = MakeTempDir("scores");
    UserDir = root + ".brixar/";
    Reset();
  }
  void TearDown() override
  {
    Reset();
    fs::remove_all(root);
    UserDir.clear();
    MenuButtonSound = PlaySound;
    SetMenuPointer(false);
  }

  // The table, the menu and the keyboard as every case starts from.
  void Reset()
  {
    fs::remove_all(UserDir);
    PlayerFilesWritable = true;
    ResetSettingsToDefaults();
    SinusString.fontLoaded = true;  // the top menu's scroller needs no pack here
    MenuButtonSound = Silent;
    LeftButton = false;
    RightButton = false;
    ScreenState = Menu;
    MouseX = 10;
    MouseY = 10;
    // Names a..j, scores 1000, 900, 900, 700, ... 100: a tie at places 2 and 3.
    for (int i = 0; i < HighScoreCount; ++i) {
      std::memset(HighScoreTable[i].name, 0, sizeof HighScoreTable[i].name);
      HighScoreTable[i].name[0] = static_cast<char>('a' + i);
      HighScoreTable[i].level = i;
      HighScoreTable[i].score = i == 2 ? 900 : 1000 - 100 * i;
    }
    NewEntryIndex = -1;
    MainMenu.screen = TopMenu;
    MainMenu.nameEntryActive = false;
    MainMenu.celebrating = false;
    MainMenu.nameBuffer.clear();
    ReleaseKeys();
  }

  static void ReleaseKeys()
  {
    for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
    PumpInput();
    PumpInput();
  }

  // One frame of the menu with these keys going down together, then all let go.
  static void Press(std::initializer_list<int> keys)
  {
    for (int key : keys) SetKeptKey(key, true);
    PumpInput();
    MainMenu.MenuFrame();
    ReleaseKeys();
  }

  // Letters only; capitals with the left Shift key.
  static void Type(const std::string& text)
  {
    for (char c : text) {
      if (std::isupper(static_cast<unsigned char>(c)))
        Press({SDLK_LSHIFT, std::tolower(static_cast<unsigned char>(c))});
      else
        Press({static_cast<unsigned char>(c)});
    }
  }

  std::string root;
};

TEST_F(HighScoreTest, FinalScoreTakesItsPlaceBelowEqualScores)
{
  struct Case {
    int32_t score;
    int place;  // -1: the table is only shown
  };
  const Case cases[] = {
      {5000, 0}, {1001, 0}, {1000, 1}, {901, 1}, {900, 3}, {101, 9}, {100, -1}, {-7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Reset();
    NewEntryIndex = 4;  // a name typed after an earlier game
    InsertHighScore(c.score, 12);
    EXPECT_EQ(MainMenu.screen, HighScoreScreen);
    EXPECT_EQ(MainMenu.nameEntryActive, c.place >= 0);
    EXPECT_EQ(NewEntryIndex, c.place >= 0 ? c.place : 4);

    std::string order;
    for (const HighScoreEntry& entry : HighScoreTable) order += entry.name[0];
    const std::string before = "abcdefghij";
    EXPECT_EQ(order, c.place < 0 ? before : before.substr(0, c.place) + "A" + before.substr(c.place, 9 - c.place));
    if (c.place >= 0) {
      EXPECT_STREQ(HighScoreTable[c.place].name, "Anonymous");
      EXPECT_EQ(HighScoreTable[c.place].score, c.score);
      EXPECT_EQ(HighScoreTable[c.place].level, 12);
    }

    // A score that stayed out of the table must not rename the earlier entry.
    Type("zz");
    Press({SDLK_RETURN});
    EXPECT_STREQ(HighScoreTable[4].name, c.place == 4 ? "zz" : c.place >= 0 && c.place < 4 ? "d" : "e");
  }
}

TEST_F(HighScoreTest, TypedKeysFollowTheKeyboardMap)
{
  struct Case {
    std::initializer_list<int> keys;
    const char* typed;
  };
  const Case cases[] = {
      {{'a'}, "a"},
      {{SDLK_LSHIFT, 'a'}, "A"},
      {{SDLK_RSHIFT, 'm'}, "M"},
      {{SDLK_LSHIFT, '2'}, "@"},
      {{SDLK_LSHIFT, '\''}, "\""},
      {{SDLK_LSHIFT, '\\'}, "|"},
      {{SDLK_LSHIFT, '`'}, "~"},
      {{' '}, " "},
      {{SDLK_LCTRL, 'x'}, "x"},  // only Shift shifts
      {{'q', '1'}, "1"},          // two at once: the one first in the map
      {{'/', ']'}, "]"},
      {{'`'}, "?"},  // the name fonts have no back-quote
      {{SDLK_F1}, ""},
      {{SDLK_LSHIFT}, ""},
      {{SDLK_KP1}, ""},
  };
  for (const Case& c : cases) {
    Reset();
    InsertHighScore(2000, 0);
    Press(c.keys);
    EXPECT_EQ(MainMenu.nameBuffer, c.typed) << "case typing \"" << c.typed << "\"";
  }

  // A key held down types once.
  Reset();
  InsertHighScore(2000, 0);
  SetKeptKey('k', true);
  for (int frame = 0; frame < 3; ++frame) {
    PumpInput();
    MainMenu.MenuFrame();
  }
  EXPECT_EQ(MainMenu.nameBuffer, "k");
}

TEST_F(HighScoreTest, NameStopsAt99CharactersAndBackspaceTakesOneOff)
{
  InsertHighScore(2000, 0);
  MainMenu.nameBuffer = std::string(97, 'x');
  Type("ab");
  EXPECT_EQ(MainMenu.nameBuffer, std::string(97, 'x') + "ab");
  Type("cd");
  EXPECT_EQ(MainMenu.nameBuffer.size(), 99u) << "full: further keys are ignored";

  Press({SDLK_BACKSPACE});
  EXPECT_EQ(MainMenu.nameBuffer, std::string(97, 'x') + "a");
  // A character typed in the frame of a Backspace goes with it.
  Press({'e', SDLK_BACKSPACE});
  EXPECT_EQ(MainMenu.nameBuffer, std::string(97, 'x'));

  MainMenu.nameBuffer.clear();
  Press({'e', SDLK_BACKSPACE});
  EXPECT_EQ(MainMenu.nameBuffer, "e") << "Backspace on an empty name rubs nothing out";
  Press({SDLK_BACKSPACE});
  Press({SDLK_BACKSPACE});
  EXPECT_EQ(MainMenu.nameBuffer, "");
  EXPECT_TRUE(MainMenu.nameEntryActive);
}

TEST_F(HighScoreTest, EnteredNameIsStoredAndWrittenAtOnce)
{
  InsertHighScore(950, 7);
  ASSERT_EQ(NewEntryIndex, 1);
  Type("Zed");
  // The entry is on the disk from the moment it entered the table, so a game
  // stopped while the name is typed keeps its score.
  std::string typing = ReadWholeFile(ScoresFilePath());
  ASSERT_EQ(typing.size(), HighScoreFileSize);
  ScrambleBytes(reinterpret_cast<uint8_t*>(typing.data()), typing.size());
  EXPECT_EQ(typing.substr(108, 10), std::string("Anonymous\0", 10));
  Press({SDLK_RETURN});
  EXPECT_FALSE(MainMenu.nameEntryActive);
  EXPECT_EQ(std::string(HighScoreTable[1].name, sizeof HighScoreTable[1].name), "Zed" + std::string(97, '\0'));

  // The file holds the whole table, scrambled, and reads back into it.
  std::string bytes = ReadWholeFile(ScoresFilePath());
  ASSERT_EQ(bytes.size(), HighScoreFileSize);
  ScrambleBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(HighScoreTable), HighScoreFileSize));
  const std::string entry = bytes.substr(108, 108);
  EXPECT_EQ(entry.substr(0, 4), std::string("Zed\0", 4));
  EXPECT_EQ(entry.substr(100), std::string("\x07\0\0\0\xb6\x03\0\0", 8));  // level 7, score 950
  EXPECT_TRUE(fs::exists(SettingsFilePath()));

  HighScoreEntry written[HighScoreCount];
  std::memcpy(written, HighScoreTable, sizeof written);
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  LoadPlayerFiles();
  EXPECT_EQ(std::memcmp(written, HighScoreTable, sizeof written), 0);

  // The next game that makes the table offers the same name again.
  InsertHighScore(5000, 9);
  EXPECT_EQ(MainMenu.nameBuffer, "Zed");
  Press({SDLK_RETURN});
  EXPECT_STREQ(HighScoreTable[0].name, "Zed");
}

TEST_F(HighScoreTest, EmptyNameStaysAnonymousAndIsOfferedNextTime)
{
  InsertHighScore(2000, 0);
  Press({SDLK_RETURN});
  EXPECT_FALSE(MainMenu.nameEntryActive);
  EXPECT_STREQ(HighScoreTable[0].name, "Anonymous");
  EXPECT_EQ(MainMenu.nameBuffer, "Anonymous");
  EXPECT_TRUE(fs::exists(ScoresFilePath()));

  InsertHighScore(3000, 0);
  Press({'!'});  // not a key of the map: '!' is Shift with 1
  Press({SDLK_LSHIFT, '1'});
  Press({SDLK_RETURN});
  EXPECT_STREQ(HighScoreTable[0].name, "Anonymous!");
}

TEST_F(HighScoreTest, OverlongOrUndrawableNameIsCutAndReplacedInsideItsField)
{
  PlayerFilesWritable = false;  // as in a scripted run: the table stays in memory
  InsertHighScore(800, 3);
  ASSERT_EQ(NewEntryIndex, 3);
  const HighScoreEntry below = HighScoreTable[4];

  std::string name(150, 'n');
  name[0] = '\x80';
  name[1] = '`';
  name[2] = '\0';
  name[3] = '\t';
  name[4] = '~';
  name[98] = 'L';  // the last character that fits
  name[99] = 'X';
  MainMenu.nameBuffer = name;
  Press({SDLK_RETURN});

  const HighScoreEntry& entry = HighScoreTable[3];
  EXPECT_EQ(std::string(entry.name, sizeof entry.name), "???\?~" + std::string(93, 'n') + "L" + '\0');
  EXPECT_EQ(entry.level, 3);
  EXPECT_EQ(entry.score, 800);
  EXPECT_EQ(std::memcmp(&HighScoreTable[4], &below, sizeof below), 0);
  EXPECT_EQ(MainMenu.nameBuffer, std::string(entry.name)) << "the next entry offers what was stored";
  EXPECT_FALSE(fs::exists(ScoresFilePath()));
}

TEST_F(HighScoreTest, ConfirmButtonOnlyOnceTheNameIsIn)
{
  InsertHighScore(2000, 0);
  MouseX = 300;
  MouseY = 440;  // over the confirm button's place
  LeftButton = true;
  MainMenu.MenuFrame();
  EXPECT_EQ(MainMenu.screen, HighScoreScreen) << "no confirm button while typing";

  LeftButton = false;
  Press({SDLK_RETURN});
  LeftButton = true;
  MainMenu.MenuFrame();
  EXPECT_EQ(MainMenu.screen, TopMenu);
  EXPECT_FALSE(LeftButton);

  // Viewing from the top menu: a click beside the button changes nothing.
  MainMenu.OpenMenuScreen(HighScoreScreen, false);
  MouseX = 200;
  LeftButton = true;
  MainMenu.MenuFrame();
  EXPECT_EQ(MainMenu.screen, HighScoreScreen);
  MouseX = 300;
  MainMenu.MenuFrame();
  EXPECT_EQ(MainMenu.screen, TopMenu);
}

TEST_F(HighScoreTest, EscapeEndsTheEntryAndLeavesAnonymous)
{
  InsertHighScore(2000, 0);
  Type("Bo");
  Press({SDLK_ESCAPE});
  EXPECT_EQ(MainMenu.screen, TopMenu);
  EXPECT_FALSE(MainMenu.nameEntryActive);
  EXPECT_STREQ(HighScoreTable[0].name, "Anonymous");
  EXPECT_EQ(MainMenu.nameBuffer, "Bo");
}

TEST_F(HighScoreTest, SummaryNamesTheRankBeingEntered)
{
  auto rank = [] {
    std::string out;
    MenuDumpLines(out);
    size_t at = out.find("HighScoreRank ");
    return at == std::string::npos ? std::string("missing") : out.substr(at + 14, out.find('\n', at) - at - 14);
  };
  EXPECT_EQ(rank(), "-1");
  InsertHighScore(750, 0);
  EXPECT_EQ(rank(), "4");
  Press({SDLK_RETURN});
  EXPECT_EQ(rank(), "-1");
}

TEST_F(HighScoreTest, AScoreThatEntersTheTableIsCelebratedWithItsRank)
{
  struct Case {
    int32_t score;
    const char* headline;  // nullptr: the score stays out of the table
  } const cases[] = {
      {5000, "NEW HIGH SCORE - RANK 1"},
      {950, "NEW HIGH SCORE - RANK 2"},
      {900, "NEW HIGH SCORE - RANK 4"},  // below the equal scores
      {101, "NEW HIGH SCORE - RANK 10"},
      {100, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Reset();
    InsertHighScore(c.score, 3);
    TextWatch texts;
    Press({});
    const DrawnText* shown = texts.Find("NEW HIGH SCORE");
    if (!c.headline) {
      EXPECT_EQ(shown, nullptr);
      EXPECT_FALSE(MainMenu.celebrating);
      continue;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, c.headline);
    EXPECT_EQ(shown->font, &FontBig);
    EXPECT_TRUE(MainMenu.celebrating);
    EXPECT_EQ(MainMenu.celebrationStart, GetTicks());
  }

  // The headline flashes at first, then stays until the name is in.
  Reset();
  InsertHighScore(950, 3);
  int on = 0, off = 0;
  for (uint32_t ms = 0; ms < 3400; ms += 20) {
    TextWatch texts;
    Press({});
    const bool shown = texts.Find("NEW HIGH SCORE - RANK 2") != nullptr;
    if (ElapsedMs(MainMenu.celebrationStart, GetTicks()) < 2400) {
      (shown ? on : off) += 1;
    } else {
      EXPECT_TRUE(shown) << "steady after the flashing";
    }
    AdvanceFrameClock(20);
  }
  EXPECT_GT(on, off) << "mostly on";
  EXPECT_GT(off, 10) << "it flashes";
  Type("Zed");
  Press({SDLK_RETURN});
  TextWatch texts;
  Press({});
  EXPECT_EQ(texts.Find("NEW HIGH SCORE"), nullptr) << "gone with the name entry";
  EXPECT_FALSE(MainMenu.celebrating);
}

// What the screen draws, read back from the real fonts as characters.
class HighScoreDrawingTest : public HighScoreTest {
protected:
  void SetUp() override
  {
    HighScoreTest::SetUp();
    ASSERT_TRUE(OpenGameScreen({}));
    for (CMyString* font : {&FontBig, &FontSmall, &FontSmall2}) font->placedGlyphs = &placed[font];
  }
  void TearDown() override
  {
    for (CMyString* font : {&FontBig, &FontSmall, &FontSmall2}) font->placedGlyphs = nullptr;
    HighScoreTest::TearDown();
  }

  void Frame()
  {
    for (auto& [font, glyphs] : placed) glyphs.clear();
    PumpInput();
    MainMenu.MenuFrame();
  }

  // The text a font drew on the row at y, and where its last glyph ends.
  std::string Row(CMyString& font, const char* charSet, int y, int fromX = 0, int toX = 640)
  {
    std::vector<PlacedGlyph> row;
    for (const PlacedGlyph& g : placed[&font])
      if (g.y == y) row.push_back(g);
    return PlacedText(font, charSet, row, fromX, toX);
  }
  int RightEnd(CMyString& font, int y, int fromX, int toX)
  {
    int end = -1;
    for (const PlacedGlyph& g : placed[&font])
      if (g.y == y && g.x >= fromX && g.x < toX) end = std::max(end, g.x + font.GlyphWidth(g.glyph));
    return end;
  }

  std::map<CMyString*, std::vector<PlacedGlyph>> placed;
};

TEST_F(HighScoreDrawingTest, TableRowsAndTheNameBeingTyped)
{
  nameCursorOn = true;
  nameCursorToggleTime = GetTicks();
  InsertHighScore(850, 5);  // place 3, on the row at y 210
  HighScoreTable[9].score = 1234567;  // out of order, only to show a wide number
  HighScoreTable[9].level = 41;
  std::strcpy(HighScoreTable[9].name, "Jo Bloggs");
  Type("Ann");

  Frame();
  EXPECT_EQ(Row(FontBig, CharSetBig, 110), "BEST PLAYERSSCORELEV");
  EXPECT_EQ(RightEnd(FontBig, 110, 400, 560), 540);
  EXPECT_EQ(RightEnd(FontBig, 110, 560, 640), 620);
  EXPECT_EQ(Row(FontSmall, CharSetA, 80), "Enter your name, please");

  // Each row: rank at x 20, score right-aligned on 540, level (shown from 1) on 620.
  EXPECT_EQ(Row(FontBig, CharSetBig, 150, 0, 60), "1");
  EXPECT_EQ(Row(FontBig, CharSetBig, 330, 0, 60), "10");
  EXPECT_EQ(Row(FontBig, CharSetBig, 330, 300, 560), "1234567");
  EXPECT_EQ(RightEnd(FontBig, 330, 300, 560), 540);
  EXPECT_EQ(Row(FontBig, CharSetBig, 330, 560, 640), "42");
  EXPECT_EQ(RightEnd(FontBig, 330, 560, 640), 620);
  EXPECT_EQ(Row(FontSmall, CharSetA, 330), "Jo Bloggs");

  // The new entry's row shows the name being typed in the other font, with the cursor.
  EXPECT_EQ(Row(FontSmall2, CharSetA, 210), "Ann_");
  EXPECT_EQ(Row(FontSmall, CharSetA, 210), "");
  EXPECT_EQ(placed[&FontSmall2].front().x, 60);
  EXPECT_EQ(Row(FontBig, CharSetBig, 210, 300, 640), "8506");

  // The cursor blinks after more than half a second.
  AdvanceFrameClock(500);
  Frame();
  EXPECT_EQ(Row(FontSmall2, CharSetA, 210), "Ann_");
  AdvanceFrameClock(1);
  Frame();
  EXPECT_EQ(Row(FontSmall2, CharSetA, 210), "Ann");

  // Once the name is in, the stored name stays highlighted and the prompt goes.
  Press({SDLK_RETURN});
  Frame();
  EXPECT_EQ(Row(FontSmall2, CharSetA, 210), "Ann");
  EXPECT_EQ(Row(FontSmall, CharSetA, 80), "");
}

}  // namespace
