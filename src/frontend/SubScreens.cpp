// The menu's sub-screens as they stand for now: each shows its heading on the
// common backdrop and a way back; the new-game screen can already start a game.
#include "app/Globals.h"
#include "app/Input.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/MyString.h"

namespace {

constexpr int BackIcon = 7;
constexpr int NewGameIcon = 10;
constexpr int BackButtonX = 258;
constexpr int BackButtonY = 400;

// Heading and hint line of a screen that has no content yet; true when the
// back button was clicked.
bool PlaceholderScreen(const char* heading)
{
  FontBig.DrawText(320, 20, heading, AlignCentre);
  FontSmall.DrawText(320, 200, "Esc or the right mouse button leads back to the main menu.", AlignCentre);
  return MenuButton(BackButtonX, BackButtonY, BackIcon);
}

// A click is used up on these screens even when it hits nothing, so that it
// cannot fall through to the top menu after going back.
bool TakeClick()
{
  if (!LeftButton) return false;
  LeftButton = false;
  return true;
}

}  // namespace

int CMainMenu::NewGameFrame()
{
  bool back = PlaceholderScreen("NEW GAME");
  bool start = MenuButton(TopMenuItemX, 235, NewGameIcon);
  if (!TakeClick()) return ChoiceNone;
  if (start) return ChoiceNewGame;
  if (back) MenuBack();
  return ChoiceNone;
}

void CMainMenu::HighScoreFrame()
{
  if (PlaceholderScreen("HIGH SCORES") && TakeClick()) MenuBack();
  TakeClick();
}

void CMainMenu::OptionsFrame()
{
  if (PlaceholderScreen("OPTIONS") && TakeClick()) MenuBack();
  TakeClick();
}

void CMainMenu::HelpFrame()
{
  if (PlaceholderScreen("HELP") && TakeClick()) MenuBack();
  TakeClick();
}
