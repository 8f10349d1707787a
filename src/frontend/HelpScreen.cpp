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
#include "game/HudLayout.h"
#include "media/MyString.h"
#include "media/Video.h"
#include "monsters/Monster.h"
#include "objects/Bonus.h"

// Zero-based, while the counter shows it plus one. HelpFrame turns it one page at a time and stops
// at 0 and HelpPageCount - 1.
int helpPage = 0;
// The current animation frame of each icon in the power-up legend. The staggered start values keep
// neighbouring icons out of step, and since all of them advance together, the offsets last.
int powerUpIconFrame[BonusKindCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
uint32_t powerUpIconLastStep = 0;

// The power-ups' legends on the help's fourth page, by BonusKind.
const char* const PowerUpLegends[BonusKindCount] = {
    "Split balls",
    "Fireballs for 8 seconds",
    "Ghost balls for 8 seconds",
    "Expand ball size",
    "Shrink ball size",
    "Magnetic paddle",
    "Plasma cannon",
    "Missile cannon",
    "Laser cannon",
    "Flying paddle",
    "Expand paddle size",
    "Shrink paddle size",
    "Force field for 30 seconds",
    "Slow down balls and objects",
    "Decrease brick strength",
};

namespace {

constexpr int ConfirmIcon = 6;
constexpr int LeftArrowIcon = 8;
constexpr int RightArrowIcon = 9;
constexpr int LeftArrowKey = 276;
constexpr int RightArrowKey = 275;

// The page counter, right-aligned this far from the screen's right edge,
// stays in the backdrop's panel beside the buttons.
constexpr int PageCounterRightMargin = 640 - (MenuPanel.x + MenuPanel.w) + 12;
constexpr int PageCounterY = 436;

constexpr int PowerUpIconSize = 36;
constexpr int PowerUpIconFrames = 15;
// TimerFires needs more than this many milliseconds, so a step takes at least 31 ms and a full
// round of 15 frames at least 465 ms.
constexpr uint32_t PowerUpIconStepMs = 30;

const char* const ControlsText =
    "To steer your paddle, simply move your mouse in the direction you want the paddle to move. "
    "The left mouse button launches the ball into play and fires your weapons, if you have "
    "collected the right power-up. The P key or the Pause key pauses the game, and the Esc key "
    "brings up the menu.";

const char* const RulesText =
    "To start, you are given three lives. The number of reserve lives is displayed on the "
    "scoreboard at the top of the screen. The game is over when you have no reserve lives. Every "
    "5000 points will get you a reserve life. Each level in \"Brikon: Zentra\" is made up of a "
    "varying number of bricks. Most of these bricks are destroyed by bouncing your ball off "
    "them (or shooting them) between one and four times. When all such one-to-four-hit bricks have "
    "been cleared, you have successfully completed the level and automatically advance "
    "to the next level. Note that many levels contain 15-hit bricks that do not need to be "
    "cleared. All levels of the game are grouped into sets of 5. When you complete a "
    "set of 5 levels you reach a Bonus level. There you score as many points as you can by "
    "shooting down enemy cannons or dodging debris flying at you. On a Bonus "
    "level with cannons you must not lose 5 balls. On a Bonus level with debris, "
    "you have to last 3 minutes and keep the debris off your paddle.\n"
    "There are two modes of the game: in the usual one, bonuses act as soon as you catch them. "
    "In the second mode, caught bonuses pile up on a stack and you choose which one to use "
    "and when.";

const char* const PowerUpIntroText =
    "Power-ups are available across all environments. They have the potential to both help and "
    "hinder you as you try to complete each round.";

// The monsters' legends on the help's monster page, by MonsterKind.
const char* const MonsterLegends[MonsterKindCount] = {
    "It's a kamikaze - this monster blows up the paddle.",
    "Follows the nearest ball.",
    "Robotic eye follows your paddle.",
    "Disturbs your ball's flight.",
    "This monster disturbs your ball's flight.",
    "Robotic hand catches your ball and carries it off for a while.",
    "This monster disturbs your ball's flight.",
    "This monster disturbs your ball's flight.",
    "Fiery meteorite blows up the paddle.",
    "Ice meteorite freezes the paddle for 3 seconds.",
};

// The last row of the brick legend: very strong, movable, cannons and bombs,
// each group set a little apart.
const int SpecialBrickX[10] = {197, 217, 237, 272, 292, 312, 347, 367, 402, 422};

// Holds the font's address rather than a copy, so the table can be set up no matter whether the
// font objects in the other source file have been constructed yet.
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

// Both tests are needed: a key that is merely down would turn a page on every frame it is held,
// and a mere change would also count the release.
bool KeyWentDown(int key) { return IsKeyDown(key) && IsKeyChanged(key); }

// Heading, then the paragraph word-wrapped and justified between x 100 and 540.
void ParagraphPage(const char* heading, const char* text)
{
  // FontSmall is shared, so its text box is narrowed only for the paragraph and then set back to
  // the full 640 by 480 screen. Left narrow, it would also confine later text in that font, such
  // as the page counter that HelpFrame draws after the page.
  Centred(FontBig, 20, heading);
  FontSmall.SetTextBox(100, 0, 440, 480);
  FontSmall.DrawParagraph(0, 50, text);
  FontSmall.SetTextBox(0, 0, 640, 480);
}

void ControlsPage()
{
  // ParagraphPage has put the full-screen box back by the time it returns, so the goals below must
  // narrow it again. The goals start at fixed heights, so a longer ControlsText could run into the
  // heading at y 180.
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
  Centred(FontSmall, 50, "One-hit bricks (easy to destroy). The red animated brick always has a bonus.");
  // Bricks 1 to 50 in two rows of 25. Brick 27 gives column 26 % 25 = 1 and row 26 / 25 = 1, so it
  // is drawn at x 90, y 110.
  for (int k = 1; k <= 50; ++k) DrawBrickIcon(70 + 20 * ((k - 1) % 25), 80 + 30 * ((k - 1) / 25), k);
  Centred(FontSmall, 160, "Strong bricks (2 to 4 hits)");
  // Bricks 51 to 80 in three rows of ten. Brick 65 gives column 14 % 10 = 4 and row 14 / 10 = 1,
  // so it is drawn at x 300, y 220.
  for (int k = 51; k <= 80; ++k) DrawBrickIcon(220 + 20 * ((k - 51) % 10), 190 + 30 * ((k - 51) / 10), k);
  Centred(FontSmall, 300, "Very strong (3), movable (3), cannons (2), bombs (2)");
  // The index k - 81 runs from 0 to 9, exactly the size of SpecialBrickX; a longer brick range
  // needs more positions there.
  for (int k = 81; k <= 90; ++k) DrawBrickIcon(SpecialBrickX[k - 81], 330, k);
}

void PowerUpPage()
{
  ParagraphPage("POWER-UPS", PowerUpIntroText);
  for (int j = 0; j < BonusKindCount; ++j) {
    // Even kinds go to the left column and odd ones to the right, two to a row. Kind 11 lands at x
    // 365 and y 120 + 36 * 5 = 300.
    const int x = j % 2 == 0 ? 45 : 365;
    const int y = 120 + 36 * (j / 2);
    // Without the sprite sheet the icon is left out, but its legend is still drawn.
    if (Images[ImgBonuses]) {
      SDL_Rect source;
      // The sheet has one row per kind and one column per animation frame. Kind 11 at frame 1 is
      // cut from x 36, y 396.
      MakeRect(source, powerUpIconFrame[j] * PowerUpIconSize, j * PowerUpIconSize, PowerUpIconSize,
               PowerUpIconSize);
      DrawSprite(x, y, Images[ImgBonuses].get(), &source);
    }
    FontSmall.DrawText(x + 45, y + 8, PowerUpLegends[j], AlignLeft);
  }
  // One timer moves all the icons, and it is polled only while this page is drawn, so they stand
  // still on the other pages. After a long absence they move on by a single frame.
  if (TimerFires(powerUpIconLastStep, PowerUpIconStepMs)) {
    for (int& frame : powerUpIconFrame) frame = (frame + 1) % PowerUpIconFrames;
  }
}

void CreditsPage()
{
  for (const CreditLine& line : Credits) Centred(*line.font, line.y, line.text);
}

// The flag is the menu's own, passed by reference: OpenMenuScreen sets it and this page clears it.
// Until this page is reached it stays set, so merely opening the help does not create the
// monsters.
void MonsterPage(bool& screenOpened)
{
  Centred(FontBig, 20, "OBJECTS");
  // A fresh set of monsters each time the help is opened; paging away and
  // back keeps the same ones animating.
  if (screenOpened) {
    screenOpened = false;
    // Without this, opening the help again would add a second set on top of the one from the last
    // visit.
    Monsters.ClearMonsters();
    // Shown, not met: their hints wait for the monsters of a game.
    for (int i = 0; i < MonsterKindCount; ++i)
      Monsters.AddMonster(i % 2 == 0 ? 40 : 360, 100 + 60 * (i / 2), i, false);
  }
  Monsters.DrawMonsters();
  // The row and column arithmetic must match the AddMonster call above, or legends and monsters
  // drift apart. Monster 5 stands at x 360, y 220, and its legend starts 80 pixels to its right,
  // at x 440, on the same height.
  for (int i = 0; i < MonsterKindCount; ++i) {
    // The box is 160 wide, so a left-hand legend wraps before x 280 and stays clear of the
    // right-hand monsters at x 360.
    FontSmall.SetTextBox(i % 2 == 0 ? 120 : 440, 0, 160, 480);
    FontSmall.DrawParagraph(0, 100 + 60 * (i / 2), MonsterLegends[i]);
  }
  FontSmall.SetTextBox(0, 0, 640, 480);
}

}  // namespace

// Draws the current page first and handles input afterwards, so a page turned by key or click has
// its contents drawn from the next frame on. The keys act before the counter and the buttons,
// which therefore already go by the new page number.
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

  // The limits are checked at each step, so the first and last pages do not wrap round to each
  // other.
  if (KeyWentDown(LeftArrowKey) && helpPage > 0) --helpPage;
  if (KeyWentDown(RightArrowKey) && helpPage < HelpPageCount - 1) ++helpPage;

  char counter[32];
  std::snprintf(counter, sizeof counter, "Page %d of %d", helpPage + 1, HelpPageCount);
  // Inside the backdrop's panel, right of the next-page button.
  FontSmall.DrawText(PageCounterRightMargin, PageCounterY, counter, AlignRight);

  const bool overConfirm = MenuButton(258, 430, ConfirmIcon);
  // The page test comes first and short-circuits: on the first page MenuButton is not even called,
  // and the flag stays false. The next-page button works likewise on the last page.
  const bool overPrevious = helpPage > 0 && MenuButton(171, 430, LeftArrowIcon);
  const bool overNext = helpPage < HelpPageCount - 1 && MenuButton(392, 430, RightArrowIcon);

  // The click is used up even when it hits none of the buttons, so it cannot act again on a later
  // frame or on the screen opened next.
  if (!LeftButton) return;
  LeftButton = false;
  // No range check is needed here, because overNext and overPrevious are true only when there is a
  // page to turn to.
  if (overNext)
    ++helpPage;
  else if (overPrevious)
    --helpPage;
  else if (overConfirm)
    screen = TopMenu;
}
