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
};

extern CMainMenu MainMenu;

// The tip text the scroller runs on the top menu.
extern const char* const MenuTipText;
