#include "game/TutorialHints.h"

#include <SDL.h>

#include "app/Globals.h"
#include "app/Input.h"
#include "media/MyString.h"
#include "media/Video.h"

namespace {

// Each text opens with its title in capitals on a line of its own.
const char* const GameEventTexts[] = {
    "CANNON\n\nDANGER! Cannons fire at you (their shots invert your mouse for 3 seconds).",
    "SELF-DESTRUCTION\n\nWhen 5 bricks or fewer are left on a level, the self-destruction "
    "starts and goes off in 20 seconds.",
    "CAUGHT BONUS\n\nThe bonus you caught goes onto the stack. The right mouse button uses a "
    "bonus. The mouse wheel selects one.",
    "CANNON\n\nDANGER! Cannons fire at you (their shots freeze your mouse for 3 seconds).",
    "BRICKS DESTROYED\nAll bricks are destroyed, but perhaps not all bonuses are caught.",
    "GRAVITATIONAL ANOMALY\n\nATTENTION! Gravitational anomalies bend the flight of balls and "
    "missiles.",
    "BOMB\n\nThis brick blows up some bricks around.",
    "BONUS BRICK\n\nATTENTION! This brick always has a bonus.",
    "STRONG BRICKS\n\n15-hit bricks. These bricks do not need to be cleared.",
};

const char* const MonsterHintTexts[] = {
    "KAMIKAZE\n\nDANGER! It's a kamikaze - this monster blows up the paddle.",
    "HELICOPTER\n\nFollows the nearest ball.",
    "ROBOTIC EYE\n\nATTENTION! Robotic eye follows your paddle.",
    "SUPERNOVA\n\nThis monster disturbs your ball's flight.",
    "SPACESHIP\n\nThis monster disturbs your ball's flight.",
    "ROBOTIC HAND\n\nATTENTION! The robotic hand catches your ball and carries it off for a while.",
    "TURBINE\n\nThis monster disturbs your ball's flight.",
    "UFO\n\nThis monster disturbs your ball's flight.",
    "FIERY METEORITE\n\nDANGER! A fiery meteorite blows up the paddle.",
    "ICE METEORITE\n\nDANGER! An ice meteorite freezes the paddle for 3 seconds.",
};

// The tutorial's wording, not the rules: the launcher and the clock work as
// the power-ups themselves say.
const char* const PowerUpHintTexts[] = {
    "SPLIT BALL\n\nThis bonus doubles the number of your balls.",
    "FIREBALL\n\nYour ball will burn through bricks for 8 seconds.",
    "GHOST BALL\n\nATTENTION! Your ball will pass through bricks for 8 seconds. (Bad bonus!)",
    "EXPAND BALL\n\nThis bonus increases your ball size.",
    "SHRINK BALL\n\nATTENTION! This bonus decreases your ball size. (Bad bonus!)",
    "MAGNET\n\nThis bonus makes your paddle magnetic.\nUseful for more accurate aiming.",
    "PLASMA CANNON\n\nOne-shot plasma cannon. Its single shot burns through all bricks.",
    "ROCKET LAUNCHER\n\nRocket launcher with 8 rockets. Each rocket blows up the bricks around it.",
    "LASER\n\nLaser gun with 40 shots. Each shot destroys one 1-hit brick.",
    "ENGINE\n\nLets your paddle fly. Be careful: kamikazes and fiery meteorites are about!",
    "EXPAND PADDLE\n\nThis bonus increases your paddle size.",
    "SHRINK PADDLE\n\nATTENTION! This bonus decreases your paddle size. (Bad bonus!)",
    "FORCE FIELD\n\nForce field. You need not worry about your ball for 30 seconds.",
    "CLOCK\n\nATTENTION! This bonus slows down time for 30 seconds.",
    "NUCLEAR BOMB\n\nThis bonus turns all bricks into 1-hit bricks and kills all monsters.",
};

template <size_t N> const char* Pick(const char* const (&texts)[N], int index)
{
  return index >= 0 && static_cast<size_t>(index) < N ? texts[index] : nullptr;
}

// The pop-up and its controls, in tutorial_dlg.png.
constexpr int DialogW = 256;
constexpr int DialogH = 188;
constexpr int ControlsRow = 376;    // source row of the label, button and tick
constexpr int LabelLeft = 115;      // from the dialog's left edge
constexpr int LabelW = 100;
constexpr int LabelHoverX = 371;    // source column of the lit label
constexpr int CloseLeft = 220;
constexpr int CloseW = 25;
constexpr int CloseHoverX = 476;
constexpr int TickLeft = 197;
constexpr int TickW = 12;
constexpr int ControlH = 20;
constexpr int TextInset = 20;
constexpr int TextW = 216;
constexpr int TextH = 110;

}  // namespace

const char* HintText(int category, int index)
{
  switch (category) {
    case GameEventHints:
      return Pick(GameEventTexts, index);
    case MonsterHints:
      return Pick(MonsterHintTexts, index);
    case PowerUpHints:
      return Pick(PowerUpHintTexts, index);
    default:
      return nullptr;
  }
}

CTutorialHints::CTutorialHints() { requests.reserve(8); }
CTutorialHints::~CTutorialHints() = default;

void CTutorialHints::ResetHints()
{
  for (uint8_t& flag : shownFlags) flag = 0;
}

void CTutorialHints::TriggerHint(int x, int y, int category, int index)
{
  if (!TutorialHints) return;
  // Kinds from outside the table have no flag of their own.
  if (category < 0 || category >= HintCategoryCount || index < 0 || index >= HintsPerCategory)
    return;
  uint8_t& flag = shownFlags[category * HintsPerCategory + index];
  // Once per game, even when it was never shown.
  if (flag) return;
  flag = 1;
  requests.push_back({x, y, category, index});
  keepHints = true;
}

bool CTutorialHints::ShowHint()
{
  if (!TutorialHints || requests.empty()) return false;
  SetMenuPointer(true);

  // The dialog opens beside the object, towards the middle of the screen;
  // the sheet holds a variant for each quarter.
  const HintRequest& hint = requests.front();
  int left, sourceX;
  if (hint.x > 320) {
    left = hint.x - 271;
    sourceX = DialogW;
  } else {
    left = hint.x + 15;
    sourceX = 0;
  }
  int top, sourceY, textTop;
  if (hint.y >= 240) {
    top = hint.y - 203;
    sourceY = 0;
    textTop = top + 20;
  } else {
    top = hint.y + 15;
    sourceY = DialogH;
    textTop = top + 46;
  }

  const int row = textTop + TextH;  // the controls sit under the text
  const bool onRow = MouseY >= row && MouseY <= row + ControlH;
  const bool labelHover =
      onRow && MouseX > left + LabelLeft && MouseX < left + LabelLeft + LabelW;
  const bool closeHover = onRow && MouseX > left + CloseLeft && MouseX < left + CloseLeft + CloseW;

  SDL_Surface* sheet = Images[ImgTutorialDlg].get();
  SDL_Rect source;
  MakeRect(source, sourceX, sourceY, DialogW, DialogH);
  DrawSprite(left, top, sheet, &source);
  MakeRect(source, labelHover ? LabelHoverX : LabelLeft, ControlsRow, LabelW, ControlH);
  DrawSprite(left + LabelLeft, row, sheet, &source);
  MakeRect(source, closeHover ? CloseHoverX : CloseLeft, ControlsRow, CloseW, ControlH);
  DrawSprite(left + CloseLeft, row, sheet, &source);
  // A ticked box means the tutorial ends when this pop-up closes.
  if (!keepHints) {
    MakeRect(source, 0, ControlsRow, TickW, ControlH);
    DrawSprite(left + TickLeft, row, sheet, &source);
  }

  FontTutorial.SetTextBox(left + TextInset, textTop, TextW, TextH);
  FontTutorial.DrawParagraph(0, 0, HintText(hint.category, hint.index));

  if (labelHover && LeftButton) {
    LeftButton = false;
    keepHints = !keepHints;
  }
  if (RightButton || (closeHover && LeftButton)) {
    LeftButton = false;
    RightButton = false;
    SetMenuPointer(false);
    TutorialHints = keepHints;
    // The last request moves up, so the most recent waiting hint comes next.
    requests.front() = requests.back();
    requests.pop_back();
  }
  // Also in the frame that closes it: the game resumes with the next frame.
  return true;
}

void CTutorialHints::SaveCarried(HintsCarried& carried) const
{
  carried.keepHints = keepHints;
  carried.hintRequests = requests;
}

void CTutorialHints::RestoreCarried(const HintsCarried& carried)
{
  keepHints = carried.keepHints;
  requests = carried.hintRequests;
}
