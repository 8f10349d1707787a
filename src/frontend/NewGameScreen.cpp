// The new-game dialog: a new game, the saved game, the custom levels or the
// level editor, and the two play preferences.
#include <cstdio>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/PlayerFiles.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/MyString.h"

namespace {

constexpr int NewGameIcon = 10;
constexpr int ContinueIcon = 11;
constexpr int EditorIcon = 13;
constexpr int CustomLevelsIcon = 14;
constexpr int BackIcon = 7;
constexpr int PreviousIcon = 8;
constexpr int NextIcon = 9;

constexpr int ChoiceColumnX = 196;
constexpr int PreviousArrowX = 203;
constexpr int NextArrowX = 360;
constexpr int TutorialArrowY = 375;
constexpr int AutoUseArrowY = 425;

const char* YesNo(bool value) { return value ? "YES" : "NO"; }

}  // namespace

void CMainMenu::LookUpSavedGame()
{
  SaveHeader header{};
  savedGameAvailable = ReadSavedGameHeader(SavedGamePath(), header);
  if (!savedGameAvailable) {
    savedGameText = "NO SAVED GAME TO CONTINUE";
    return;
  }
  // The level is shown counting from one; widened so the largest index a file
  // can hold does not overflow on the way.
  char text[100];
  std::snprintf(text, sizeof text, "LEVEL: %lld, SCORE: %d, LIVES: %d",
                static_cast<long long>(header.level) + 1, static_cast<int>(header.score),
                static_cast<int>(header.lives));
  savedGameText = text;
}

int CMainMenu::NewGameFrame()
{
  const bool newGame = MenuButton(ChoiceColumnX, 155, NewGameIcon);
  // Without a saved game the continue button is drawn dimmed and does nothing.
  bool continueGame = false;
  if (savedGameAvailable)
    continueGame = MenuButton(ChoiceColumnX, 184, ContinueIcon);
  else
    UnavailableButton(ChoiceColumnX, 184, ContinueIcon);
  const bool customLevels = MenuButton(ChoiceColumnX, 213, CustomLevelsIcon);
  const bool editor = MenuButton(ChoiceColumnX, 242, EditorIcon);
  const bool back = MenuButton(258, 271, BackIcon);

  FontBig.DrawText(0, 125, savedGameText.c_str(), AlignCentre);

  FontSmall.DrawText(0, 355, "Would you like some help while playing (tutorial)?", AlignCentre);
  FontBig.DrawText(0, 377, YesNo(TutorialHints), AlignCentre);
  const bool tutorialPrevious = MenuButton(PreviousArrowX, TutorialArrowY, PreviousIcon);
  const bool tutorialNext = MenuButton(NextArrowX, TutorialArrowY, NextIcon);

  FontSmall.DrawText(0, 405, "Should bonuses act as soon as they are caught?", AlignCentre);
  FontBig.DrawText(0, 427, YesNo(AutoUseBonuses), AlignCentre);
  const bool autoUsePrevious = MenuButton(PreviousArrowX, AutoUseArrowY, PreviousIcon);
  const bool autoUseNext = MenuButton(NextArrowX, AutoUseArrowY, NextIcon);

  if (!LeftButton) return ChoiceNone;
  LeftButton = false;

  // Both arrows of a pair flip the same yes/no value.
  if (autoUseNext || autoUsePrevious) {
    AutoUseBonuses = !AutoUseBonuses;
    return ChoiceNone;
  }
  if (tutorialNext || tutorialPrevious) {
    TutorialHints = !TutorialHints;
    return ChoiceNone;
  }
  if (back) {
    screen = TopMenu;
    return ChoiceNone;
  }
  if (editor) return ChoiceEditor;
  if (customLevels) return ChoiceCustomGame;
  if (newGame) return ChoiceNewGame;
  if (continueGame && savedGameAvailable) return ChoiceContinue;
  return ChoiceNone;
}
