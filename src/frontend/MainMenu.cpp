/*
 * Runs the menu one frame at a time: MenuFrame draws the backdrop, hands over to the current
 * screen's own frame method and then deals with the scroller or the way back. The screen member is
 * the shared state that decides which method runs, and the frame methods change it to move about.
 * OpenMenuScreen is the way in and MenuBack the way out, to the top menu or to a waiting game.
 * InstallMenuHooks must run before other code can reach the menu through the hooks.
 */
#include "frontend/MainMenu.h"

#include "app/Globals.h"
#include "app/Input.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "app/Timer.h"
#include "frontend/MenuWidgets.h"
#include "media/MyString.h"
#include "media/SinusString.h"
#include "media/Video.h"

const char* const MenuTipText =
    "TIP: Try another video mode to improve performance.   "
    "TIP: Kamikazes and fiery meteorites blow up the paddle.   "
    "TIP: Ice meteorites freeze the paddle for 3 seconds.   "
    "TIP: For extra points, try to destroy the very strong bricks.   "
    "TIP: A bomb brick blows up the bricks around it.   "
    "TIP: Cannons fire at you (their shots freeze or invert the paddle).   "
    "TIP: The red brick always has a bonus.   "
    "TIP: The right mouse button returns to the main menu.   "
    " ";

namespace {

constexpr int EscapeKey = 27;
constexpr int ScrollerStartX = 640;
constexpr int ScrollerBaseY = 420;

}  // namespace

CMainMenu::CMainMenu()
{
  nameBuffer.reserve(100);
  savedGameText.reserve(100);
}

CMainMenu::~CMainMenu() = default;

// The pending video settings are copied afresh from those in force, so changes left unapplied on
// an earlier visit are dropped.
void CMainMenu::OpenMenuScreen(int newScreen, bool backToGame)
{
  SetMenuPointer(true);
  screenOpened = true;
  pendingDepthIndex = DepthIndex;
  pendingFullscreen = Fullscreen;
  pendingOpenGL = UseOpenGL;
  screen = newScreen;
  returnToGame = backToGame;
  if (newScreen == NewGameScreen) LookUpSavedGame();
}

void CMainMenu::MenuBack()
{
  // Used up here, or the same press would step back again on the next frame.
  RightButton = false;
  // The comforts page steps back to the options it was opened from.
  if (screen == ComfortsScreen) {
    // returnToGame is left alone, so a further step back from the options still leads to the
    // waiting game.
    screen = OptionsScreen;
    return;
  }
  screen = TopMenu;
  nameEntryActive = false;
  if (returnToGame) ScreenState = Game;
}

int CMainMenu::TopMenuFrame()
{
  hoveredItem = -1;
  for (int i = 0; i < TopMenuItemCount; ++i) {
    if (MenuButton(TopMenuItemX, TopMenuItemY + TopMenuItemStep * i, i)) hoveredItem = i;
  }
  // Left alone, the top menu shows a game being played; not while a game
  // waits behind it.
  const uint32_t now = GetTicks();
  if (!idleCounting || InputTouched || returnToGame) {
    idleCounting = true;
    idleSince = now;
  } else if (ElapsedMs(idleSince, now) >= AttractIdleMs && TableReplayHookTable.playDemo) {
    // Makes the idle time start from zero when the menu next runs; otherwise the demo would start
    // again at once.
    idleCounting = false;
    TableReplayHookTable.playDemo();
  }
  if (!LeftButton) return ChoiceNone;

  LeftButton = false;
  // Items 0 to 3 open the screen numbered one higher, so the order of the buttons must follow the
  // screen numbers.
  if (hoveredItem == 4) return ChoiceQuit;
  if (hoveredItem >= 0) {
    OpenMenuScreen(hoveredItem + 1, false);
  } else {
    // A click beside the buttons is used up and leaves the menu as it is.
    OpenMenuScreen(TopMenu, false);
  }
  return ChoiceNone;
}

int CMainMenu::MenuFrame()
{
  const ImageSlot backdrop = screen == TopMenu ? ImgMainMenuBg : ImgMainMenuBg2;
  if (Images[backdrop]) DrawSprite(0, 0, Images[backdrop].get(), nullptr);

  int result = ChoiceNone;
  switch (screen) {
    case TopMenu: result = TopMenuFrame(); break;
    case NewGameScreen: result = NewGameFrame(); break;
    case HighScoreScreen: HighScoreFrame(); break;
    case OptionsScreen: OptionsFrame(); break;
    case ComfortsScreen: ComfortsFrame(); break;
    case HelpScreen: HelpFrame(); break;
    default: break;
  }

  // The tips are handed over once; afterwards the scroller keeps its place
  // whenever the top menu is left and entered again.
  if (!scrollTextGiven) {
    scrollTextGiven = true;
    SinusString.SetScrollText(MenuTipText, ScrollerStartX, ScrollerBaseY);
  }

  // Tests the screen as the switch left it, so a click that has just led back to the top menu gets
  // the scroller in the same frame.
  if (screen == TopMenu) {
    SinusString.ScrollerFrame();
    FontSmall.DrawText(5, 461, VersionText, AlignLeft);
    return result;
  }

  if ((IsKeyDown(EscapeKey) && IsKeyChanged(EscapeKey)) || RightButton) MenuBack();
  return result;
}

// The two score table hooks may be called in either order, since OpenMenuScreen does not touch
// nameEntryActive.
void InstallMenuHooks()
{
  ScoreTableHookTable.openTable = [] { MainMenu.OpenMenuScreen(HighScoreScreen, false); };
  ScoreTableHookTable.openNameEntry = [](bool open) { MainMenu.nameEntryActive = open; };
  MenuScreenHook = [] { return MainMenu.screen; };
}
