/*
 * Drives the main menu one frame at a time: a test sets the global pointer, button or key state,
 * calls MenuFrame, then checks the returned choice, the screen now showing and whether the input
 * was used up. Opening a sub-screen goes through OpenMenuScreen, whose second argument decides
 * whether leaving it sets ScreenState back to Game. The menu object is new for each test, but the
 * input, settings and scroller are globals that outlive it, so tests set what they depend on
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/SinusString.h"
#include "media/Sound.h"

namespace {

int Silent(int, int) { return -1; }

class MainMenuTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    MenuButtonSound = Silent;
    SinusString.fontLoaded = true;  // no pack here: the scroller runs blank
    menu.screen = TopMenu;
    menu.returnToGame = false;
    LeftButton = false;
    RightButton = false;
    ScreenState = Menu;
  }
  void TearDown() override { MenuButtonSound = PlaySound; }

  // The pointer stays where the click put it, so later MenuFrame calls in the same test still
  // hover there.
  int ClickAt(int x, int y)
  {
    MouseX = x;
    MouseY = y;
    LeftButton = true;
    return menu.MenuFrame();
  }

  CMainMenu menu;
};

TEST_F(MainMenuTest, TopMenuItemsOpenTheirScreensOrQuit)
{
  struct Case {
    int x, y;
    int choice;
    int screen;
  };
  // The buttons start at y 235 and repeat every 29 pixels, so each click lands 5 pixels into its
  // item: 240 + 4 * 29 = 356 is the last one, Quit.
  const Case cases[] = {
      {300, 240, ChoiceNone, NewGameScreen}, {300, 269, ChoiceNone, HighScoreScreen},
      {300, 298, ChoiceNone, OptionsScreen}, {300, 327, ChoiceNone, HelpScreen},
      {300, 356, ChoiceQuit, TopMenu},
      {300, 261, ChoiceNone, TopMenu},  // the lower edge of item 0's face is not part of it
      {100, 240, ChoiceNone, TopMenu},  // beside the buttons
  };
  for (const Case& c : cases) {
    // The case before may have left a sub-screen open, where the same point would mean something
    // else.
    menu.screen = TopMenu;
    EXPECT_EQ(ClickAt(c.x, c.y), c.choice) << "click at (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(menu.screen, c.screen) << "click at (" << c.x << ", " << c.y << ")";
    EXPECT_FALSE(LeftButton) << "the click is used up";
  }
}

TEST_F(MainMenuTest, RightButtonLeavesSubScreensOnly)
{
  for (int screen : {NewGameScreen, HighScoreScreen, OptionsScreen, HelpScreen}) {
    menu.OpenMenuScreen(screen, false);
    MouseX = 10;
    MouseY = 10;
    RightButton = true;
    EXPECT_EQ(menu.MenuFrame(), ChoiceNone);
    EXPECT_EQ(menu.screen, TopMenu) << "from screen " << screen;
    EXPECT_FALSE(RightButton);
    EXPECT_EQ(ScreenState, Menu);
  }
  // The loop ended on the top menu, so this press has no screen to leave.
  RightButton = true;
  menu.MenuFrame();
  EXPECT_EQ(menu.screen, TopMenu);
  EXPECT_TRUE(RightButton) << "the top menu leaves the right button alone";
}

TEST_F(MainMenuTest, ScreenOpenedFromTheGameGoesBackToIt)
{
  DepthIndex = 2;
  Fullscreen = false;
  UseOpenGL = true;
  SetMenuPointer(false);  // as in the running game
  menu.OpenMenuScreen(OptionsScreen, true);
  EXPECT_EQ(menu.pendingDepthIndex, 2);
  EXPECT_FALSE(menu.pendingFullscreen);
  EXPECT_TRUE(menu.pendingOpenGL);
  EXPECT_TRUE(menu.screenOpened);
  EXPECT_TRUE(MenuPointerShown);

  // Starting from Menu proves that the right click, not an earlier value, sets Game.
  ScreenState = Menu;
  menu.nameEntryActive = true;
  RightButton = true;
  menu.MenuFrame();
  EXPECT_EQ(ScreenState, Game);
  EXPECT_EQ(menu.screen, TopMenu);
  EXPECT_FALSE(menu.nameEntryActive);
  ResetSettingsToDefaults();
}

TEST_F(MainMenuTest, EscapeGoesBackOnTheFrameItGoesDown)
{
  struct Case {
    int screen;
    bool returnToGame;
    int screenAfter;
    int stateAfter;
  };
  const Case cases[] = {
      {HelpScreen, false, TopMenu, Menu},       {HighScoreScreen, false, TopMenu, Menu},
      {NewGameScreen, false, TopMenu, Menu},    {OptionsScreen, true, TopMenu, Game},
      {TopMenu, true, TopMenu, Menu},  // the top menu ignores Escape
  };
  MouseX = 10;
  MouseY = 10;
  for (const Case& c : cases) {
    ScreenState = Menu;
    menu.OpenMenuScreen(c.screen, c.returnToGame);
    SetKeptKey(SDLK_ESCAPE, true);
    // PumpInput takes in the key state, so it has to run between SetKeptKey and the frame that
    // reacts to it.
    PumpInput();
    menu.MenuFrame();
    EXPECT_EQ(menu.screen, c.screenAfter) << "screen " << c.screen;
    EXPECT_EQ(ScreenState, c.stateAfter) << "screen " << c.screen;

    // Still held on the next screen: only a key going down leads back.
    ScreenState = Menu;
    menu.OpenMenuScreen(HelpScreen, false);
    PumpInput();
    menu.MenuFrame();
    EXPECT_EQ(menu.screen, HelpScreen);
    // Without this release the next case's Escape would count as still held, not as going down.
    SetKeptKey(SDLK_ESCAPE, false);
    PumpInput();
  }
}

TEST_F(MainMenuTest, TipsAreGivenOnceAndTheScrollerContinues)
{
  MouseX = 10;
  MouseY = 10;
  FrameScale = 1.0;
  menu.MenuFrame();
  ASSERT_EQ(SinusString.text, MenuTipText);
  EXPECT_EQ(SinusString.baseY, 420);
  EXPECT_DOUBLE_EQ(SinusString.scrollX, 639.0) << "the tips start at the right edge and moved once";
  // The last seven characters are "nu." and four blanks, so this pins the gap that ends the tips.
  EXPECT_EQ(std::string(MenuTipText).substr(SinusString.text.size() - 7), "nu.    ");

  // One pixel a frame at scale 1.0: 639 - 9 = 630.
  for (int i = 0; i < 9; ++i) menu.MenuFrame();
  EXPECT_DOUBLE_EQ(SinusString.scrollX, 630.0);

  // A sub-screen holds the scroller; back on the top menu it goes on from there.
  ClickAt(300, 327);
  ASSERT_EQ(menu.screen, HelpScreen);
  // The click frame that opened the help screen must not move the text either, or this would read
  // 629.
  for (int i = 0; i < 5; ++i) menu.MenuFrame();
  EXPECT_DOUBLE_EQ(SinusString.scrollX, 630.0);
  menu.MenuBack();
  menu.MenuFrame();
  EXPECT_DOUBLE_EQ(SinusString.scrollX, 629.0);
}

TEST_F(MainMenuTest, NewGameScreenCanStartAGame)
{
  menu.OpenMenuScreen(NewGameScreen, false);
  EXPECT_EQ(ClickAt(100, 100), ChoiceNone);  // nothing there
  EXPECT_EQ(menu.screen, NewGameScreen);
  EXPECT_EQ(ClickAt(300, 160), ChoiceNewGame);  // the new-game button at (196, 155)
  EXPECT_FALSE(LeftButton);
}

}  // namespace
