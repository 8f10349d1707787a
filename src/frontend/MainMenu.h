// The front end: the top menu and the screens reached from it.
#pragma once

#include <string>

enum MenuScreen : int {
  TopMenu = 0,
  NewGameScreen = 1,
  HighScoreScreen = 2,
  OptionsScreen = 3,
  HelpScreen = 4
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
  void HelpFrame();

  int screen = TopMenu;
  bool screenOpened = true;
  bool returnToGame = false;
  std::string nameBuffer;
  bool nameEntryActive = false;
  int pendingDepthIndex = 0;
  bool pendingFullscreen = false;
  bool pendingOpenGL = false;
  std::string savedGameText;
  bool savedGameAvailable = false;

  bool scrollTextGiven = false;
  // The top-menu item under the pointer in the last frame, -1 for none.
  int hoveredItem = -1;
};

extern CMainMenu MainMenu;

// The tip text the scroller runs on the top menu.
extern const char* const MenuTipText;

// Top-menu layout: five items stacked from (196, 235), one face height apart.
constexpr int TopMenuItemX = 196;
constexpr int TopMenuItemY = 235;
constexpr int TopMenuItemStep = 29;
constexpr int TopMenuItemCount = 5;
