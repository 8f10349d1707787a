#include "game/TutorialHints.h"

#include <SDL.h>

#include "app/Globals.h"
#include "app/Input.h"
#include "media/MyString.h"
#include "media/Video.h"

namespace {

// Two texts carry the three bytes EF BF BD where an apostrophe or a hyphen
// once stood; they are kept and drawn as they are.
const char* const GameEventTexts[] = {
    "CANNON\n\nDANGER! Cannons fire on you (it's shots are inverted your mouse for 3 seconds).",
    "SELF DESTRUCTION\n\nWhen on level stay 5 bricks or less self destruction activated and "
    "starts within 20 seconds.",
    "CATCH BONUS\n\nYou catched bonus placed in to stack. Use right mouse button to use bonus. "
    "Use mouse scroll to select bonus.",
    "CANNON\n\nDANGER! Cannons fire on you (it's shots are frozen your mouse for 3 seconds).",
    "BRICKS DESTROYED\nAll bricks destroyed but probabaly not all bonuses captured.",
    "GRAVITATIONAL ANOMALY\n\nATTENTION! Gravitational anomalies effect on flights of balls and "
    "missiles.",
    "BOMB\n\nThis brick blows up some bricks around.",
    "BONUS BRICK\n\nATTENTION! This brick always has a bonus.",
    "STRONG BRICKS\n\n15 - hit-bricks. These bricks not need to be cleared.",
};

const char* const MonsterTexts[] = {
    "KAMIKAZE\n\nDANGER! It\xEF\xBF\xBD"
    "s a kamikaze - this monster blows up the paddle.",
    "HELICOPTER\n\nFollows the nearest ball.",
    "ROBOTIC EYE\n\nATTENTION! Robotic eye follows your paddle.",
    "SUPERNOVA\n\nThis monster disturb to ball moving.",
    "SPACESHIP\n\nThis monster disturb to ball moving.",
    "ROBOTIC HAND\n\nATTENTION! Robotic hand catches your paddle and holds it at the moment.",
    "TURBINE\n\nThis monster disturb to ball moving.",
    "UFO\n\nThis monster disturb to ball moving.",
    "FIERY METEORITE\n\nDANGER! Fiery meteorite blows up the paddle.",
    "ICE-METEORITE\n\nDANGER! Ice-meteorite freezes up the paddle for 3 seconds.",
};

// The tutorial's wording, not the rules: the launcher and the clock work as
// the power-ups themselves say.
const char* const PowerUpTexts[] = {
    "SPLIT BALL\n\nThis bonus doubles number of your balls.",
    "FIREBALL\n\nYour ball will burn through bricks for 8 seconds.",
    "GHOST BALL\n\nATTENTION! Your ball will crossing through bricks for 8 seconds. (Bad bonus!)",
    "EXPAND BALL\n\nThis bonus increases your ball size.",
    "SHRINK BALL\n\nATTENTION! This bonus decreases your ball size. (Bad bonus!)",
    "MAGNET\n\nThis bonus make magnetic paddle.\nUseful for more accuracy aiming.",
    "PLASMA CANNON\n\nOne\xEF\xBF\xBD"
    "shot plasma cannon. A disposable shot of this cannon burns through all bricks.",
    "ROCKET LAUNCHER\n\nRocket launcher with 8 rockets. Every rocket blows up some bricks around.",
    "LASER\n\nLaser gun for 40 shots. The one shot destroys the one 1-hit brick.",
    "ENGINE\n\nAllow padlle to fly. Be careful, Kamikaze and Fiery meteorite within!",
    "EXPAND PADDLE\n\nThis bonus increases your paddle size.",
    "SHRINK PADDLE\n\nATTENTION! This bonus decreases your paddle size. (Bad bonus!)",
    "FORCE FIELD\n\nForce field. You will not worry about your ball for 30 seconds.",
    "CLOCK\n\nATTENTION! This bonus slows down time for 30 seconds.",
    "NUCLEAR BOMB\n\nThis bonus decreases all bricks to 1-hit-bricks and kills all monsters.",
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
      return Pick(MonsterTexts, index);
    case PowerUpHints:
      return Pick(PowerUpTexts, index);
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
