// The game's own phases: the level intro, the pause, the leave dialog and the
// game-over screen, each drawn dimmed over the game screen.
#include <cstdio>

#include "app/Globals.h"
#include "app/Input.h"
#include "game/BrixarGame.h"
#include "media/MyString.h"
#include "media/Sound.h"
#include "media/Video.h"

void (*OpenOptionsHook)() = nullptr;
bool (*DialogButtonHook)(int x, int y, int icon) = nullptr;

namespace {

constexpr int EscapeKey = 27;
constexpr int PauseKey = 112;     // P
constexpr int PauseBreakKey = 19;  // the keyboard's own Pause key
constexpr int ConfirmIcon = 6;  // the short confirming button
constexpr int StayIcon = 7;     // the short button beside it
constexpr int OptionsIcon = 2;  // the full-width options button

// The dialogs' buttons are the front end's; without them nothing is clickable.
bool MenuButton(int x, int y, int icon) { return DialogButtonHook ? DialogButtonHook(x, y, icon) : false; }

bool KeyPressed(int key) { return IsKeyDown(key) && IsKeyChanged(key); }
bool PausePressed() { return KeyPressed(PauseKey) || KeyPressed(PauseBreakKey); }

// Texts of the dialogs are centred on the whole screen.
void Centred(CMyString& font, int y, const char* text)
{
  font.SetTextBox(0, 0, 640, 480);
  font.DrawText(0, y, text, AlignCentre);
}

struct StatLine {
  const char* label;
  int labelY;
  int32_t CBrixarGame::*value;
  int valueY;
};

const StatLine StatLines[] = {
    {"Bricks destroyed", 242, &CBrixarGame::bricksDestroyed, 240},
    {"Monsters destroyed", 262, &CBrixarGame::monstersDestroyed, 260},
    {"Score gained", 282, &CBrixarGame::levelScore, 280},
    {"Bonuses collected", 302, &CBrixarGame::bonusesCollected, 300},
    {"Balls lost", 322, &CBrixarGame::ballsLost, 320},
};

}  // namespace

void CBrixarGame::PauseGame()
{
  if (phase != Playing) return;
  SetMenuPointer(true);
  phase = Paused;
}

void CBrixarGame::EscapeAction()
{
  switch (phase) {
    case Playing:
      SetMenuPointer(true);
      phase = LeaveConfirm;
      break;
    case Paused:
      RightButton = false;
      LeftButton = false;
      SetMenuPointer(false);
      phase = Playing;
      break;
    case LevelIntro:
      // The figures of a level are kept until the intro of the next one has
      // been read; after a lost life they go on counting.
      if (level != statsLevel) {
        statsLevel = level;
        bonusesCollected = 0;
        bricksDestroyed = 0;
        levelScore = 0;
        monstersDestroyed = 0;
        ballsLost = 0;
      }
      RightButton = false;
      phase = Playing;
      ResetLevelState();
      SetMenuPointer(false);
      break;
    case GameOver:
      // The main loop leaves the game; the phase stays.
      levelKind = NormalLevel;
      StopSound(forceFieldChannel);
      RightButton = false;
      LeftButton = false;
      break;
    case LeaveConfirm:
      RightButton = false;
      SetMenuPointer(false);
      phase = Playing;
      break;
    default:
      break;
  }
}

void CBrixarGame::DrawPauseScreen()
{
  DimScreen();
  Centred(FontBig, 222, "GAME PAUSED");
  Centred(FontSmall, 252, "Press the <P> key to resume.");
  bool over = MenuButton(258, 272, ConfirmIcon);
  if (RightButton || (LeftButton && over) || KeyPressed(EscapeKey) || PausePressed()) EscapeAction();
}

bool CBrixarGame::DrawLevelIntro()
{
  DimScreen();
  char heading[64];
  const char* goal = nullptr;
  if (levelKind == NormalLevel) {
    std::snprintf(heading, sizeof heading, "LEVEL %d\nGET READY!", level + 1);
    // A resumed game shows neither the banner nor the figures.
    if (!banner.empty() && statsLevel != -2) goal = banner.c_str();
  } else {
    std::snprintf(heading, sizeof heading, "BONUS LEVEL %d\nGET READY!", (level + 1) / 5);
    goal = levelKind == CannonLevel ? "Destroy all the cannons before you lose 5 balls!"
                                    : "Keep the wreckage off your paddle for 3 minutes!";
  }
  // Custom levels chosen with none saved: the built-in ones are played, and
  // the player is told so.
  if (!goal && customLevels && generator.customLevelsMissing)
    goal = "No custom levels saved yet: playing the built-in levels.";
  if (goal) Centred(FontSmall2, 218, goal);
  Centred(FontBig, 170, heading);

  // The level's figures were read at its first intro and go on counting; the
  // intro that opens again after a lost life says only what changed: why the
  // life went (the banner above) and how many are left.
  if (statsLevel == level) {
    char livesLine[32];
    if (lives == 0)
      std::snprintf(livesLine, sizeof livesLine, "LAST CHANCE!");
    else
      std::snprintf(livesLine, sizeof livesLine, lives == 1 ? "%d LIFE LEFT" : "%d LIVES LEFT", lives);
    Centred(FontBig, 270, livesLine);
  } else if (statsLevel != -2) {
    FontSmall.SetTextBox(0, 0, 640, 480);
    FontBig.SetTextBox(0, 0, 640, 480);
    for (const StatLine& line : StatLines) {
      FontSmall.DrawText(200, line.labelY, line.label, AlignLeft);
      // Right-aligned 200 pixels from the right edge of the screen.
      FontBig.DrawNumber(this->*line.value, 200, line.valueY, AlignRight);
    }
  }

  // Under the button, where nothing else is drawn.
  if (saveFailed) {
    Centred(FontBig, 396, "GAME NOT SAVED!");
    Centred(FontSmall, 420, "The saved game could not be written; this level goes on.");
  }

  bool over = MenuButton(258, 350, ConfirmIcon);
  if (LeftButton && over) {
    LeftButton = false;
    return true;
  }
  return false;
}

bool CBrixarGame::DrawGameOver()
{
  DimScreen();
  Centred(FontBig, 222, "GAME OVER");
  char line[96];
  std::snprintf(line, sizeof line, "You reached level %d and scored %d points", level + 1, score);
  Centred(FontSmall, 252, line);
  bool over = MenuButton(258, 272, ConfirmIcon);
  if (RightButton || (LeftButton && over) || KeyPressed(EscapeKey)) {
    EscapeAction();
    return true;
  }
  return false;
}

void CBrixarGame::DrawLeaveDialog()
{
  DimScreen();
  Centred(FontBig, 222, "DO YOU REALLY WANT TO LEAVE");
  Centred(FontBig, 242, "THIS BOARD?");
  bool overLeave = MenuButton(196, 272, ConfirmIcon);
  bool overStay = MenuButton(320, 272, StayIcon);
  bool overOptions = MenuButton(196, 311, OptionsIcon);
  if (LeftButton) {
    LeftButton = false;
    if (overOptions) {
      // The options screen opens in front of the paused game and leads back to it.
      SetMenuPointer(true);
      phase = Paused;
      ScreenState = Menu;
      if (OpenOptionsHook) OpenOptionsHook();
    } else if (overStay) {
      EscapeAction();
    } else if (overLeave) {
      // Leaving the board ends the game with the score reached; no life is taken.
      SetMenuPointer(true);
      phase = GameOver;
    }
  }
  if (KeyPressed(EscapeKey) || RightButton) EscapeAction();
}
