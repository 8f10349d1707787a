// The help: six pages (controls and goals, rules, bricks, power-ups, monsters
// and the credits). The legends show the game's own sprites, the monsters
// alive and animating.
#include <cstdio>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "media/MyString.h"
#include "media/Video.h"
#include "monsters/Monster.h"
#include "objects/Bonus.h"

int helpPage = 0;
int powerUpIconFrame[BonusKindCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
uint32_t powerUpIconLastStep = 0;

// The help's texts keep their long-standing wording, slips and all.
const char* const PowerUpTexts[BonusKindCount] = {
    "Split balls",
    "Fireballs for 8 seconds",
    "Ghost balls for 8 seconds",
    "Expand ball size",
    "Shrink ball size",
    "Magnetic balls",
    "Plazma canon",
    "Missile cannon",
    "Laser cannon",
    "Flying paddle",
    "Expand paddle size",
    "Shrink paddle size",
    "Force field for 30 seconds",
    "Slowdown balls and objects",
    "Decrease brick strength",
};

namespace {

constexpr int ConfirmIcon = 6;
constexpr int LeftArrowIcon = 8;
constexpr int RightArrowIcon = 9;
constexpr int LeftArrowKey = 276;
constexpr int RightArrowKey = 275;

constexpr int PowerUpIconSize = 36;
constexpr int PowerUpIconFrames = 15;
constexpr uint32_t PowerUpIconStepMs = 30;

const char* const ControlsText =
    "To manage your paddle, simply move your mouse in the direction you want the paddle to move. "
    "The Left mouse button will launch the sphere into play and shoot your weapons - if you have "
    "collected the appropriate power-up. The Esc key, or Pause key will pause the game and bring "
    "up menu screens.";

// The three bytes before "you have to pass 3" have always stood there; what
// the font makes of them is up to its glyph set.
const char* const RulesText =
    "To start, you are given three lives. The number of reserve lives is displayed on the "
    "scoreboard on the top of the screen. The game is over if you have no reserve spheres. Every "
    "5000 points will get you a reserve life. Each level in \"Brikon: Zentra\" is comprised of a "
    "varying number of bricks. Most of these bricks are destructible by bouncing your ball off of "
    "them (or shooting them) between one and four times. When all such one-to-four-hit bricks have "
    "been cleared, you will have successfully completed the level and will automatically advance "
    "to the next rlevel. Note that many levels contain 15-time-hit bricks that do not need to be "
    "cleared. All levels of the game are grouped into sets of 5. When you will complete a given "
    "set of 5 levels you reach a Bonus level. You have to reach as many scores as you can by "
    "shaking down enemy gunnery or debris flying on you at a Bonus level. If you have a Bonus "
    "level with gunnery you have to pass 5 balls. In case of debris "
    "\xEF\xBF\xBD"
    "you have to pass 3 pushing off debris with paddle.\n"
    "There are two modes of the game: the first one is usual when bonuses activate by taking them "
    "at once. The second mode is an accumulation of bonuses when you may chose any balls for "
    "using.";

const char* const PowerUpIntroText =
    "Power-ups are available across all environments. They have the potential to both help and "
    "hinder you as you try to complete each round.";

const char* const MonsterTexts[MonsterKindCount] = {
    "It's a kamikaze - this monster blows up the paddle.",
    "Follows the nearest ball.",
    "Robotic eye follows your paddle.",
    "Disturb to ball moving",
    "This monster disturb to ball moving.",
    "Robotic hand catches your paddle and holds it at the moment.",
    "This monster disturb to ball moving.",
    "This monster disturb to ball moving.",
    "Fiery meteorite blows up the paddle.",
    "Ice-meteorite freezes up the paddle for 3 seconds.",
};

// The last row of the brick legend: very strong, movable, cannons and bombs,
// each group set a little apart.
const int SpecialBrickX[10] = {197, 217, 237, 272, 292, 312, 347, 367, 402, 422};

struct CreditLine {
  CMyString* font;
  int y;
  const char* text;
};

// Who made the game and what it stands on: the libraries it runs on and
// those the asset generator draws, writes and encodes every picture, sound
// and tune with.
const CreditLine Credits[] = {
    {&FontBig, 100, "CREDITS"},
    {&FontSmall2, 130, "Brikon: Zentra"},
    {&FontSmall, 150, "Code, pictures, sounds and music made by the Brikon: Zentra project"},
    {&FontSmall, 170, "Copyright (c) the Brikon: Zentra developers"},
    {&FontBig, 220, "THANKS TO"},
    {&FontSmall2, 250, "SDL, SDL-image, SDL-mixer projects"},
    {&FontSmall, 270, "SDL 1.2 (sdl12-compat), SDL_image and SDL_mixer - zlib licence"},
    {&FontSmall2, 290, "Asset tools / cairo, FreeType, libpng, libjpeg, libogg, libvorbis, zlib"},
    {&FontSmall, 310, "cairo LGPL-2.1/MPL-1.1, FreeType FTL/GPL-2, libpng licence, libjpeg IJG"},
    {&FontSmall, 330, "libogg and libvorbis BSD-3-Clause, zlib licence"},
    {&FontSmall2, 350, "Fonts / DejaVu, Jura, console-setup"},
    {&FontSmall, 370, "DejaVu Bitstream Vera licence, Jura SIL OFL 1.1, console-setup free licence"},
    {&FontSmall2, 390, "Music / written by the Brikon: Zentra project's own music generator"},
};

void Centred(CMyString& font, int y, const char* text) { font.DrawText(0, y, text, AlignCentre); }

bool KeyWentDown(int key) { return IsKeyDown(key) && IsKeyChanged(key); }

// Heading, then the paragraph word-wrapped and justified between x 100 and 540.
void ParagraphPage(const char* heading, const char* text)
{
  Centred(FontBig, 20, heading);
  FontSmall.SetTextBox(100, 0, 440, 480);
  FontSmall.DrawParagraph(0, 50, text);
  FontSmall.SetTextBox(0, 0, 640, 480);
}

void ControlsPage()
{
  ParagraphPage("BASIC CONTROLS", ControlsText);
  Centred(FontBig, 180, "GOALS");
  FontSmall.SetTextBox(100, 0, 440, 480);
  FontSmall.DrawParagraph(0, 210, "There are two main goals of \"Brikon: Zentra\":");
  FontSmall.DrawParagraph(0, 230,
                          "a) Keep your ball in play for as long as possible to advance to the next round.");
  FontSmall.DrawParagraph(0, 270,
                          "b) Accumulate the highest score possible by breaking as many bricks, collecting "
                          "as many power-ups, and destroying as many monsters as you can.");
  FontSmall.SetTextBox(0, 0, 640, 480);
}

void BrickPage()
{
  Centred(FontBig, 20, "BRICKS");
  Centred(FontSmall, 50, "One strike bricks (easy to destroy). Red animated brick always has a bonus.");
  for (int k = 1; k <= 50; ++k) DrawBrickIcon(70 + 20 * ((k - 1) % 25), 80 + 30 * ((k - 1) / 25), k);
  Centred(FontSmall, 160, "Strong bricks (4-strike briks)");
  for (int k = 51; k <= 80; ++k) DrawBrickIcon(220 + 20 * ((k - 51) % 10), 190 + 30 * ((k - 51) / 10), k);
  Centred(FontSmall, 300, "Very strong (3), movable (3), mortiras (2), bombs (2)");
  for (int k = 81; k <= 90; ++k) DrawBrickIcon(SpecialBrickX[k - 81], 330, k);
}

void PowerUpPage()
{
  ParagraphPage("POWER-UPS", PowerUpIntroText);
  for (int j = 0; j < BonusKindCount; ++j) {
    const int x = j % 2 == 0 ? 45 : 365;
    const int y = 120 + 36 * (j / 2);
    if (Images[ImgBonuses]) {
      SDL_Rect source;
      MakeRect(source, powerUpIconFrame[j] * PowerUpIconSize, j * PowerUpIconSize, PowerUpIconSize,
               PowerUpIconSize);
      DrawSprite(x, y, Images[ImgBonuses].get(), &source);
    }
    FontSmall.DrawText(x + 45, y + 8, PowerUpTexts[j], AlignLeft);
  }
  if (TimerFires(powerUpIconLastStep, PowerUpIconStepMs)) {
    for (int& frame : powerUpIconFrame) frame = (frame + 1) % PowerUpIconFrames;
  }
}

void CreditsPage()
{
  for (const CreditLine& line : Credits) Centred(*line.font, line.y, line.text);
}

void MonsterPage(bool& screenOpened)
{
  Centred(FontBig, 20, "OBJECTS");
  // A fresh set of monsters each time the help is opened; paging away and
  // back keeps the same ones animating.
  if (screenOpened) {
    screenOpened = false;
    Monsters.ClearMonsters();
    for (int i = 0; i < MonsterKindCount; ++i) Monsters.AddMonster(i % 2 == 0 ? 40 : 360, 100 + 60 * (i / 2), i);
  }
  Monsters.DrawMonsters();
  for (int i = 0; i < MonsterKindCount; ++i) {
    FontSmall.SetTextBox(i % 2 == 0 ? 120 : 440, 0, 160, 480);
    FontSmall.DrawParagraph(0, 100 + 60 * (i / 2), MonsterTexts[i]);
  }
  FontSmall.SetTextBox(0, 0, 640, 480);
}

}  // namespace

void CMainMenu::HelpFrame()
{
  switch (helpPage) {
    case 0: ControlsPage(); break;
    case 1: ParagraphPage("RULES OF PLAY", RulesText); break;
    case 2: BrickPage(); break;
    case 3: PowerUpPage(); break;
    case 4: MonsterPage(screenOpened); break;
    case 5: CreditsPage(); break;
    default: break;
  }

  if (KeyWentDown(LeftArrowKey) && helpPage > 0) --helpPage;
  if (KeyWentDown(RightArrowKey) && helpPage < HelpPageCount - 1) ++helpPage;

  char counter[32];
  std::snprintf(counter, sizeof counter, "Page %d of %d", helpPage + 1, HelpPageCount);
  FontSmall.DrawText(10, 458, counter, AlignRight);

  const bool overConfirm = MenuButton(258, 430, ConfirmIcon);
  const bool overPrevious = helpPage > 0 && MenuButton(171, 430, LeftArrowIcon);
  const bool overNext = helpPage < HelpPageCount - 1 && MenuButton(392, 430, RightArrowIcon);

  if (!LeftButton) return;
  LeftButton = false;
  if (overNext)
    ++helpPage;
  else if (overPrevious)
    --helpPage;
  else if (overConfirm)
    screen = TopMenu;
}
