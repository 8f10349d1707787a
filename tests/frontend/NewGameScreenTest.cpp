// The new-game dialog: the saved-game summary, the buttons and what each
// hands back, and the two play preferences.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "ScreenSprites.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/PlayerFiles.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/Sound.h"
#include "media/Video.h"

namespace fs = std::filesystem;

namespace {

int Silent(int, int) { return -1; }

class NewGameScreenTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    root = MakeTempDir("newgame");
    UserDir = root;
    ResetSettingsToDefaults();
    MenuButtonSound = Silent;
    LeftButton = false;
    RightButton = false;
    ScreenState = Menu;
  }
  void TearDown() override
  {
    fs::remove_all(root);
    UserDir.clear();
    ResetSettingsToDefaults();
    MenuButtonSound = PlaySound;
  }

  // A saved game of level index 4 with 3000 points, 2 lives and a stack of two.
  void WriteSave(int32_t level = 4)
  {
    SavedGame game;
    game.header.level = level;
    game.header.score = 3000;
    game.header.lives = 2;
    game.header.levelKind = -1;
    game.bricks.resize(2);
    game.stack = {3, 9};
    ASSERT_TRUE(WriteSavedGame(SavedGamePath(), game));
  }

  // Replaces the last stack entry of the saved game with a kind no game has.
  void SpoilLastStackEntry()
  {
    std::string bytes = ReadWholeFile(SavedGamePath());
    uint8_t entry[4] = {15, 0, 0, 0};
    ScrambleBytes(entry, 4);
    bytes.replace(bytes.size() - 4, 4, reinterpret_cast<const char*>(entry), 4);
    WriteWholeFile(SavedGamePath(), bytes);
  }

  int ClickAt(int x, int y)
  {
    MouseX = x;
    MouseY = y;
    LeftButton = true;
    return menu.MenuFrame();
  }

  std::string root;
  CMainMenu menu;
};

TEST_F(NewGameScreenTest, SummaryShowsExactlyTheGamesThatCanBeContinued)
{
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* text;
  };
  const char* none = "NO SAVED GAME TO CONTINUE";
  const Case cases[] = {
      {"no file", [] {}, none},
      {"a saved game", [this] { WriteSave(); }, "LEVEL: 5, SCORE: 3000, LIVES: 2"},
      {"the highest level a file can hold", [this] { WriteSave(INT32_MAX); },
       "LEVEL: 2147483648, SCORE: 3000, LIVES: 2"},
      {"shorter than a header",
       [this] { WriteWholeFile(SavedGamePath(), std::string(47, 'Z')); }, none},
      {"wrong magic",
       [this] {
         WriteSave();
         std::string bytes = ReadWholeFile(SavedGamePath());
         bytes[0] ^= 1;
         WriteWholeFile(SavedGamePath(), bytes);
       },
       none},
      // A stack the game could not restore rules the file out whichever way
      // bonuses are used: flipping that option in the dialog must not make
      // the summary come and go.
      {"a damaged stack",
       [this] {
         WriteSave();
         SpoilLastStackEntry();
       },
       none},
  };
  for (const Case& c : cases) {
    fs::remove(SavedGamePath());
    c.prepare();
    for (bool autoUse : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (autoUse ? ", bonuses used at once" : ", bonuses collected"));
      AutoUseBonuses = autoUse;
      menu.savedGameText = "stale";
      menu.savedGameAvailable = c.text != none;  // the opposite of what the look-up must find
      menu.OpenMenuScreen(NewGameScreen, false);
      EXPECT_EQ(menu.savedGameText, c.text);
      EXPECT_EQ(menu.savedGameAvailable, c.text != none);
    }
  }
}

TEST_F(NewGameScreenTest, SummaryIsTakenWhenTheDialogOpensOnly)
{
  WriteSave();
  menu.OpenMenuScreen(NewGameScreen, false);
  fs::remove(SavedGamePath());
  MouseX = 10;
  MouseY = 10;
  menu.MenuFrame();
  EXPECT_TRUE(menu.savedGameAvailable);
  EXPECT_EQ(ClickAt(300, 190), ChoiceContinue);

  // Another screen leaves the summary alone; opening the dialog again looks afresh.
  menu.OpenMenuScreen(HighScoreScreen, false);
  EXPECT_TRUE(menu.savedGameAvailable);
  menu.OpenMenuScreen(NewGameScreen, false);
  EXPECT_FALSE(menu.savedGameAvailable);
}

TEST_F(NewGameScreenTest, EachButtonHandsBackItsChoice)
{
  struct Case {
    const char* what;
    int x, y;
    bool saved;
    int choice;
    int screen;
    bool tutorialFlips;
    bool autoUseFlips;
  };
  const Case cases[] = {
      {"new game", 300, 160, false, ChoiceNewGame, NewGameScreen, false, false},
      {"continue", 300, 190, true, ChoiceContinue, NewGameScreen, false, false},
      {"continue without a save", 300, 190, false, ChoiceNone, NewGameScreen, false, false},
      {"custom levels", 300, 220, false, ChoiceCustomGame, NewGameScreen, false, false},
      {"level editor", 300, 250, true, ChoiceEditor, NewGameScreen, false, false},
      {"back", 300, 280, true, ChoiceNone, TopMenu, false, false},
      {"tutorial, previous", 240, 380, false, ChoiceNone, NewGameScreen, true, false},
      {"tutorial, next", 400, 380, false, ChoiceNone, NewGameScreen, true, false},
      {"auto use, previous", 240, 430, false, ChoiceNone, NewGameScreen, false, true},
      {"auto use, next", 400, 430, false, ChoiceNone, NewGameScreen, false, true},
      {"beside every button", 100, 100, true, ChoiceNone, NewGameScreen, false, false},
      // The hot area stops 24 pixels below a button's top: new game ends before 179.
      {"below the new-game button's hot area", 300, 179, true, ChoiceNone, NewGameScreen, false, false},
      // The back button is half as wide as the choices above it.
      {"right of the back button", 390, 280, true, ChoiceNone, NewGameScreen, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool before : {true, false}) {
      menu.OpenMenuScreen(NewGameScreen, false);
      menu.savedGameAvailable = c.saved;
      TutorialHints = before;
      AutoUseBonuses = !before;
      EXPECT_EQ(ClickAt(c.x, c.y), c.choice);
      EXPECT_EQ(menu.screen, c.screen);
      EXPECT_FALSE(LeftButton) << "every click on the dialog is used up";
      EXPECT_EQ(TutorialHints, c.tutorialFlips ? !before : before);
      EXPECT_EQ(AutoUseBonuses, c.autoUseFlips ? before : !before);
      EXPECT_EQ(ScreenState, Menu);
    }
  }
}

int hoverChimes = 0;
int CountChime(int, int)
{
  ++hoverChimes;
  return -1;
}

TEST_F(NewGameScreenTest, ContinueIsDrawnUnavailableWithoutASavedGame)
{
  Images[ImgMainMenuIcons] = BlankSheet(496, 377);
  Images[ImgTransp] = BlankSheet(160, 120);
  DrawSpriteHook = RecordBlit;
  MenuButtonSound = CountChime;
  const MenuIcon& face = MenuIcons[11];
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "a saved game" : "no saved game");
    menu.OpenMenuScreen(NewGameScreen, false);
    menu.savedGameAvailable = saved;
    lastHoverIcon = -1;
    hoverChimes = 0;
    BlitLog().clear();
    MouseX = 300;
    MouseY = 190;  // on the continue button
    menu.MenuFrame();
    bool plainFace = false, litFace = false;
    for (const Blit& s : BlitsOf(ImgMainMenuIcons)) {
      if (s.x != 196 || s.y != 184) continue;
      plainFace = plainFace || s.source.x == face.sourceX;
      litFace = litFace || s.source.x == face.sourceX + MenuIconHoverOffset;
    }
    const std::vector<Blit> shade = BlitsOf(ImgTransp);
    int shaded = 0;
    for (const Blit& s : shade)
      if (s.y == 184 && s.x >= 196 && s.x < 196 + face.width) shaded += s.source.w;
    EXPECT_EQ(litFace, saved) << "the button lights up under the pointer only when it can be chosen";
    EXPECT_EQ(plainFace, !saved);
    EXPECT_EQ(shaded, saved ? 0 : face.width) << "an unavailable button is shaded over its whole width";
    EXPECT_EQ(hoverChimes, saved ? 1 : 0);
  }
  DrawSpriteHook = nullptr;
  Images[ImgMainMenuIcons].reset();
  Images[ImgTransp].reset();
}

TEST_F(NewGameScreenTest, ArrowsFlipOnlyWhenClicked)
{
  menu.OpenMenuScreen(NewGameScreen, false);
  // Hovering does nothing.
  MouseX = 240;
  MouseY = 380;
  EXPECT_EQ(menu.MenuFrame(), ChoiceNone);
  EXPECT_TRUE(TutorialHints);

  // Either arrow of a pair, clicked twice, brings the value back.
  ClickAt(240, 380);
  EXPECT_FALSE(TutorialHints);
  ClickAt(400, 380);
  EXPECT_TRUE(TutorialHints);
  ClickAt(400, 430);
  ClickAt(400, 430);
  EXPECT_TRUE(AutoUseBonuses);

  // The preference chosen stays for the game the next click starts.
  ClickAt(240, 430);
  EXPECT_EQ(ClickAt(300, 160), ChoiceNewGame);
  EXPECT_FALSE(AutoUseBonuses);
}

}  // namespace
