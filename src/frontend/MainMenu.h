// The front end: the top menu and the screens reached from it.
#pragma once

#include <cstdint>
#include <string>

enum MenuScreen : int {
  TopMenu = 0,
  NewGameScreen = 1,
  HighScoreScreen = 2,
  OptionsScreen = 3,
  HelpScreen = 4,
  ComfortsScreen = 5  // reached from the options screen, back to it
};

class CMainMenu {
public:
  CMainMenu();
  virtual ~CMainMenu();

  int MenuFrame();
  void OpenMenuScreen(int screen, bool returnToGame);
  void MenuBack();

  // One frame of each screen; the top menu and the new-game dialog give a MenuChoice.
  int TopMenuFrame();
  int NewGameFrame();
  void HighScoreFrame();
  void OptionsFrame();
  void ComfortsFrame();
  void HelpFrame();
  // Reads the saved game's header into savedGameText and savedGameAvailable;
  // run whenever the new-game dialog opens.
  void LookUpSavedGame();

  int screen = TopMenu;
  bool screenOpened = true;
  bool returnToGame = false;
  std::string nameBuffer;
  bool nameEntryActive = false;
  // A score that entered the table is celebrated while its name is typed:
  // since when (clock ms), and whether the celebration has begun.
  bool celebrating = false;
  uint32_t celebrationStart = 0;
  int pendingDepthIndex = 0;
  bool pendingFullscreen = false;
  bool pendingOpenGL = false;
  std::string savedGameText;
  bool savedGameAvailable = false;

  bool scrollTextGiven = false;
  // The top-menu item under the pointer in the last frame, -1 for none.
  int hoveredItem = -1;
  // Since when (clock ms) the top menu has been left alone; idleCounting is
  // cleared by every frame that does not show it.
  bool idleCounting = false;
  uint32_t idleSince = 0;
};

extern CMainMenu MainMenu;

// The tip text the scroller runs on the top menu.
extern const char* const MenuTipText;

// Name entry of the high-score screen: the character of the first mapped key
// that went down this frame (shifted while a Shift key is held), 0 for none.
char ReadTypedChar();
// The blinking cursor after the name being typed, and when it last blinked.
extern bool nameCursorOn;
extern uint32_t nameCursorToggleTime;

// The menu's lines of the state summary (HighScoreRank: the rank whose name
// is being typed, -1 when none).
void MenuDumpLines(std::string& out);

// Puts the menus behind the platform's hooks: inserting a score opens the
// high-score screen and its name entry, and the summary names the screen.
void InstallMenuHooks();

// What the high-score screen reaches in the replay module above it, filled
// in by that module; with the hooks empty no entry has a game to watch.
struct TableReplayHooks {
  void (*rename)(int entry, const char* name) = nullptr;  // the new entry's name was typed
  bool (*entryHasReplay)(int entry) = nullptr;
  void (*request)(int entry) = nullptr;  // play the entry's game back
  // Why the last request was refused (empty when it was not), and when.
  std::string (*refusal)(uint32_t& time) = nullptr;
  // The top menu was left alone: play a game as a demo.
  void (*playDemo)() = nullptr;
};
extern TableReplayHooks TableReplayHookTable;

// The options screen's pending video values and the help page shown, as
// lines of the state summary.
void OptionsDumpLines(std::string& out);

// The help book: the page shown (kept between visits), the animation frame
// of each power-up icon on its legend page and when they last moved on, and
// the power-ups' legends by bonus kind.
constexpr int HelpPageCount = 6;
extern int helpPage;
extern int powerUpIconFrame[15];
extern uint32_t powerUpIconLastStep;
extern const char* const PowerUpLegends[15];

// The top menu left alone this long plays a demo.
constexpr uint32_t AttractIdleMs = 30000;

// Top-menu layout: five items stacked from (196, 235), one face height apart.
constexpr int TopMenuItemX = 196;
constexpr int TopMenuItemY = 235;
constexpr int TopMenuItemStep = 29;
constexpr int TopMenuItemCount = 5;
