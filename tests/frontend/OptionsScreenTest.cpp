// The options screen: the volume rows, the pending video values, the buttons
// that apply, drop or confirm them, and the way back to a running game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "ScreenSprites.h"
#include "ScreenTexts.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/SinusString.h"
#include "media/Sound.h"
#include "media/Video.h"

namespace {

int Silent(int, int) { return -1; }

// Where to click on the screen: inside each arrow of a row, and on the
// buttons below the rows.
int RowY(int row) { return 100 + 50 * row + 12; }
constexpr int LeftArrow = 240;
constexpr int RightArrow = 400;
constexpr int MusicRow = 0, SoundRow = 1, FullscreenRow = 2, DepthRow = 3, OpenGlRow = 4;

class OptionsScreenTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    MenuButtonSound = Silent;
    SinusString.fontLoaded = true;  // no pack here
    ResetSettingsToDefaults();
    Fullscreen = false;
    ScreenState = Menu;
    LeftButton = false;
    RightButton = false;
    GiveSheets();
    DrawSpriteHook = RecordBlit;
    menu.OpenMenuScreen(OptionsScreen, false);
  }
  void TearDown() override
  {
    DrawSpriteHook = nullptr;
    MenuButtonSound = PlaySound;
    Images[ImgMainMenuIcons].reset();
    SetOpenGlUnavailable(false);
    ResetSettingsToDefaults();
  }

  void GiveSheets() { Images[ImgMainMenuIcons] = BlankSheet(496, 377); }

  void Click(int x, int y)
  {
    MouseX = x;
    MouseY = y;
    LeftButton = true;
    menu.MenuFrame();
    EXPECT_FALSE(LeftButton) << "the click is used up";
  }
  // A frame with the pointer away from every button: what the screen shows now.
  void Look()
  {
    MouseX = 5;
    MouseY = 5;
    BlitLog().clear();
    menu.MenuFrame();
  }
  bool ApplyAndBackShown()
  {
    Look();
    bool apply = ButtonDrawnAt(196, 360), back = ButtonDrawnAt(320, 360), confirm = ButtonDrawnAt(258, 360);
    EXPECT_EQ(apply, back) << "apply and back come together";
    EXPECT_NE(apply, confirm) << "the confirm button stands alone";
    return apply;
  }

  CMainMenu menu;
};

TEST_F(OptionsScreenTest, VolumeArrowsStepByOneAndStopAtTheLimits)
{
  struct Case {
    int row, x, before, after;
  };
  const Case cases[] = {
      {MusicRow, LeftArrow, 0, 0},   {MusicRow, RightArrow, 10, 10}, {MusicRow, RightArrow, 3, 4},
      {MusicRow, LeftArrow, 1, 0},   {SoundRow, LeftArrow, 0, 0},    {SoundRow, RightArrow, 10, 10},
      {SoundRow, LeftArrow, 4, 3},   {SoundRow, RightArrow, 9, 10},
  };
  for (const Case& c : cases) {
    MusicVolume = 5;
    SoundVolume = 5;
    (c.row == MusicRow ? MusicVolume : SoundVolume) = c.before;
    Click(c.x, RowY(c.row));
    int32_t changed = c.row == MusicRow ? MusicVolume : SoundVolume;
    int32_t other = c.row == MusicRow ? SoundVolume : MusicVolume;
    EXPECT_EQ(changed, c.after) << "row " << c.row << " from " << c.before << (c.x == LeftArrow ? " left" : " right");
    EXPECT_EQ(other, 5) << "the other volume stays";
    EXPECT_EQ(menu.screen, OptionsScreen);
  }
  EXPECT_FALSE(ApplyAndBackShown()) << "volumes are no pending video change";
}

TEST_F(OptionsScreenTest, DepthArrowsRunThroughTheFiveDepthsBothWays)
{
  struct Case {
    int x;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {LeftArrow, {24, 16, 15, 8, 32}},
      {RightArrow, {8, 15, 16, 24, 32}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(menu.pendingDepthIndex, 0);
    std::vector<int> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      Click(c.x, RowY(DepthRow));
      shown.push_back(VideoDepths[menu.pendingDepthIndex]);
    }
    EXPECT_EQ(shown, c.shown) << (c.x == LeftArrow ? "left" : "right") << " arrow";
    EXPECT_EQ(DepthIndex, 0) << "only the pending value moves";
  }
}

TEST_F(OptionsScreenTest, ApplyAndBackShowOnlyWhilePendingValuesDiffer)
{
  EXPECT_FALSE(ApplyAndBackShown());
  for (int row : {FullscreenRow, OpenGlRow, DepthRow}) {
    Click(LeftArrow, RowY(row));
    EXPECT_TRUE(ApplyAndBackShown()) << "after changing row " << row;
    // Both arrows of a yes/no row flip it; the depth's right arrow undoes its left.
    Click(RightArrow, RowY(row));
    EXPECT_FALSE(ApplyAndBackShown()) << "after changing row " << row << " back";
  }
  EXPECT_FALSE(menu.pendingFullscreen);
  EXPECT_FALSE(menu.pendingOpenGL);
  EXPECT_EQ(menu.pendingDepthIndex, 0);
}

TEST_F(OptionsScreenTest, LeavingDropsUnappliedVideoChanges)
{
  Click(LeftArrow, RowY(FullscreenRow));
  Click(LeftArrow, RowY(DepthRow));
  Click(RightArrow, RowY(OpenGlRow));
  Click(340, 372);  // back
  EXPECT_EQ(menu.screen, TopMenu);
  EXPECT_EQ(ScreenState, Menu);
  EXPECT_FALSE(Fullscreen);
  EXPECT_EQ(DepthIndex, 0);
  EXPECT_FALSE(UseOpenGL);

  menu.OpenMenuScreen(OptionsScreen, false);
  EXPECT_FALSE(menu.pendingFullscreen);
  EXPECT_EQ(menu.pendingDepthIndex, 0);
  EXPECT_FALSE(menu.pendingOpenGL);
  EXPECT_FALSE(ApplyAndBackShown());
}

TEST_F(OptionsScreenTest, ConfirmAndBackReturnToTheGameThatOpenedTheScreen)
{
  struct Case {
    bool fromGame;
    bool changeFirst;  // a pending change: the back button instead of confirm
    int x;
    int stateAfter;
  };
  const Case cases[] = {
      {true, false, 300, Game},   // confirm
      {true, true, 440, Game},    // back
      {false, false, 300, Menu},  // confirm
      {false, true, 340, Menu},   // back
  };
  for (const Case& c : cases) {
    ScreenState = Menu;
    menu.OpenMenuScreen(OptionsScreen, c.fromGame);
    if (c.changeFirst) Click(LeftArrow, RowY(OpenGlRow));
    Click(c.x, 372);
    EXPECT_EQ(menu.screen, TopMenu) << "from game " << c.fromGame << ", change " << c.changeFirst;
    EXPECT_EQ(ScreenState, c.stateAfter) << "from game " << c.fromGame << ", change " << c.changeFirst;
    EXPECT_FALSE(UseOpenGL);
  }
  // Where the apply button stands when there is something to apply, a click
  // does nothing while there is not.
  ScreenState = Menu;
  menu.OpenMenuScreen(OptionsScreen, true);
  Click(250, 372);
  EXPECT_EQ(menu.screen, OptionsScreen);
  EXPECT_EQ(ScreenState, Menu);
}

TEST_F(OptionsScreenTest, TheEscapeLineSaysWhereEscapeGoes)
{
  struct Case {
    bool fromGame;
    const char* says;
    const char* never;
    int stateAfter;
  } cases[] = {
      {false, "<Esc> return to main menu.", "return to the game", Menu},
      {true, "<Esc> return to the game.", "main menu", Game},
  };
  for (const Case& c : cases) {
    ScreenState = Menu;
    menu.OpenMenuScreen(OptionsScreen, c.fromGame);
    TextWatch texts;
    Look();
    EXPECT_NE(texts.Find(c.says), nullptr) << "from game " << c.fromGame;
    EXPECT_EQ(texts.Find(c.never), nullptr) << "from game " << c.fromGame;
    // And Escape (the menu's way back) goes there.
    menu.MenuBack();
    EXPECT_EQ(ScreenState, c.stateAfter) << "from game " << c.fromGame;
  }
}

// The dummy display grants every depth but 15 bits, as the real one here does.
SDL_Surface* NoFifteenBits(int w, int h, int bpp, Uint32 flags)
{
  if (bpp == 15) {
    SDL_SetError("Unsupported bits-per-pixel");
    return nullptr;
  }
  return SDL_SetVideoMode(w, h, bpp, flags);
}

TEST_F(OptionsScreenTest, ApplyRebuildsTheVideoModeAndStaysOpen)
{
  SetVideoModeHook = NoFifteenBits;
  Click(LeftArrow, RowY(DepthRow));
  Click(LeftArrow, RowY(DepthRow));  // 16 bits
  Click(220, 372);                   // apply
  EXPECT_EQ(menu.screen, OptionsScreen);
  EXPECT_EQ(DepthIndex, 2);
  ASSERT_NE(ScreenSurface, nullptr);
  EXPECT_EQ(ScreenSurface->format->BitsPerPixel, 16);
  GiveSheets();  // the reset freed every image
  EXPECT_FALSE(ApplyAndBackShown());

  // 15 bits is refused; the mode falls through to 8 bits and the screen says
  // so instead of offering to apply 15 bits again.
  Click(LeftArrow, RowY(DepthRow));
  ASSERT_EQ(VideoDepths[menu.pendingDepthIndex], 15);
  Click(220, 372);
  EXPECT_EQ(DepthIndex, 4);
  EXPECT_EQ(ScreenSurface->format->BitsPerPixel, 8);
  EXPECT_EQ(menu.pendingDepthIndex, 4);
  GiveSheets();
  EXPECT_FALSE(ApplyAndBackShown());

  SetVideoModeHook = SDL_SetVideoMode;
  ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
  ASSERT_NE(ScreenSurface, nullptr);
}

TEST_F(OptionsScreenTest, ADamagedPendingDepthStillShowsAndStepsWithinTheList)
{
  menu.pendingDepthIndex = -7;
  Look();  // drawing its value must not read outside the list
  Click(LeftArrow, RowY(DepthRow));
  EXPECT_GE(menu.pendingDepthIndex, 0);
  EXPECT_LT(menu.pendingDepthIndex, VideoDepthCount);
}

}  // namespace

TEST_F(OptionsScreenTest, OpenGlIsNotOfferedWhereItRendersInSoftware)
{
  struct Case {
    bool useOpenGl;  // the saved choice stays as it was
  } const cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SetOpenGlUnavailable(true);
    UseOpenGL = c.useOpenGl;
    menu.OpenMenuScreen(OptionsScreen, false);
    Look();
    EXPECT_FALSE(ButtonDrawnAt(203, 100 + 50 * OpenGlRow)) << c.useOpenGl;
    EXPECT_FALSE(ButtonDrawnAt(360, 100 + 50 * OpenGlRow)) << c.useOpenGl;
    EXPECT_TRUE(ButtonDrawnAt(203, 100 + 50 * DepthRow)) << "the other rows keep their arrows";
    // Where its arrows would be, a click changes nothing.
    Click(LeftArrow, RowY(OpenGlRow));
    Click(RightArrow, RowY(OpenGlRow));
    EXPECT_EQ(menu.pendingOpenGL, c.useOpenGl);
    EXPECT_FALSE(ApplyAndBackShown());
    EXPECT_EQ(UseOpenGL, c.useOpenGl);
  }
  // Where OpenGL works the row is offered as before.
  SetOpenGlUnavailable(false);
  UseOpenGL = false;
  menu.OpenMenuScreen(OptionsScreen, false);
  Click(RightArrow, RowY(OpenGlRow));
  EXPECT_TRUE(menu.pendingOpenGL);
  EXPECT_TRUE(ApplyAndBackShown());
}
