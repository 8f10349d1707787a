// The help book: turning pages with the buttons and the arrow keys, the page
// kept between visits, the legends laid out with the game's sprites and the
// monster page's live monsters.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenSprites.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "game/TutorialHints.h"
#include "media/SinusString.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "monsters/Monster.h"

namespace {

// Stands in for PlaySound behind MenuButtonSound while a test runs, so clicking a button plays
// nothing.
int Silent(int, int) { return -1; }

// Each test gets its own menu, but the page number, the icon frames, the monsters and the input
// state are globals. SetUp and TearDown therefore put back what a test may have moved.
class HelpScreenTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    MenuButtonSound = Silent;
    SinusString.fontLoaded = true;  // no pack here
    ScreenState = Menu;
    LeftButton = false;
    RightButton = false;
    Images[ImgMainMenuIcons] = BlankSheet(496, 377);
    Images[ImgBricks] = BlankSheet(200, 300);
    // Fifteen kinds down by fifteen frames across, 36 pixels each: 15 * 36 = 540.
    Images[ImgBonuses] = BlankSheet(540, 540);
    DrawSpriteHook = RecordBlit;
    helpPage = 0;
    menu.OpenMenuScreen(HelpScreen, false);
  }
  void TearDown() override
  {
    DrawSpriteHook = nullptr;
    MenuButtonSound = PlaySound;
    Images[ImgMainMenuIcons].reset();
    Images[ImgBricks].reset();
    Images[ImgBonuses].reset();
    // The monster page fills the game's own list, so its ten would otherwise still be there for
    // the next test.
    Monsters.ClearMonsters();
    helpPage = 0;
  }

  // Draws one frame with the pointer at the given place; the default corner is clear of the
  // buttons. The log is emptied first, so BlitsOf and ButtonDrawnAt see this frame alone.
  void Frame(int x = 5, int y = 5, bool click = false)
  {
    MouseX = x;
    MouseY = y;
    LeftButton = click;
    BlitLog().clear();
    menu.MenuFrame();
  }
  // Holds the key for exactly one frame. The second PumpInput lets the menu's input see the
  // release, so that pressing the same key again counts as a new press.
  void PressKey(int key)
  {
    SetKeptKey(key, true);
    PumpInput();
    Frame();
    SetKeptKey(key, false);
    PumpInput();
  }

  CMainMenu menu;
};

TEST_F(HelpScreenTest, PageButtonsAndArrowKeysStopAtTheFirstAndLastPage)
{
  enum Action { Next, Previous, KeyRight, KeyLeft };
  struct Step {
    Action action;
    // The steps run as one sequence, each starting on the page the step before it left.
    int pageAfter;
  };
  // From page 0: the ends hold against buttons and keys alike.
  const Step steps[] = {
      {Previous, 0}, {KeyLeft, 0}, {Next, 1},     {KeyRight, 2}, {Next, 3},  {Next, 4},
      {KeyRight, 5}, {Next, 5},    {KeyRight, 5}, {Previous, 4}, {KeyLeft, 3},
  };
  for (const Step& s : steps) {
    // Kept for the failure message, since the frame itself changes helpPage.
    const int before = helpPage;
    switch (s.action) {
      case Next: Frame(420, 442, true); break;
      case Previous: Frame(200, 442, true); break;
      case KeyRight: PressKey(SDLK_RIGHT); break;
      case KeyLeft: PressKey(SDLK_LEFT); break;
    }
    EXPECT_EQ(helpPage, s.pageAfter) << "action " << s.action << " on page " << before;
    // The click must be used up even at the ends, where the page button under the pointer is not
    // drawn.
    EXPECT_FALSE(LeftButton);
    EXPECT_EQ(menu.screen, HelpScreen);
  }
}

TEST_F(HelpScreenTest, PreviousAndNextButtonsAppearOnlyWhereThereIsAPage)
{
  struct Case {
    int page;
    bool previous, next;
  };
  // Both ends and the page next to each, where a wrong bound would show.
  const Case cases[] = {{0, false, true}, {1, true, true}, {4, true, true}, {5, true, false}};
  for (const Case& c : cases) {
    helpPage = c.page;
    Frame();
    EXPECT_EQ(ButtonDrawnAt(171, 430), c.previous) << "page " << c.page;
    EXPECT_EQ(ButtonDrawnAt(392, 430), c.next) << "page " << c.page;
    EXPECT_TRUE(ButtonDrawnAt(258, 430)) << "page " << c.page;
  }
}

TEST_F(HelpScreenTest, ConfirmLeavesAndTheHelpReopensOnTheSamePage)
{
  helpPage = 2;
  // This point lies on the button drawn at 258, 430, which is there on every page tested above.
  Frame(300, 442, true);
  EXPECT_EQ(menu.screen, TopMenu);
  EXPECT_EQ(helpPage, 2);
  menu.OpenMenuScreen(HelpScreen, false);
  Frame();
  EXPECT_EQ(BlitsOf(ImgBricks).size(), 90u) << "the brick legend again";
}

TEST_F(HelpScreenTest, BrickLegendPlacesEveryKindInItsRow)
{
  helpPage = 2;
  Frame();
  const std::vector<Blit> bricks = BlitsOf(ImgBricks);
  ASSERT_EQ(bricks.size(), 90u);
  struct Case {
    int kind, x, y;
  };
  // The first and last kinds of the runs. Bricks in a run stand 20 apart, so kind 25 is at 70 + 24
  // * 20 = 550; a wider gap parts the runs that share a row, as between 83 at 237 and 84 at 272.
  const Case cases[] = {
      {1, 70, 80},   {25, 550, 80},  {26, 70, 110},  {50, 550, 110}, {51, 220, 190}, {60, 400, 190},
      {61, 220, 220}, {80, 400, 250}, {81, 197, 330}, {83, 237, 330}, {84, 272, 330}, {86, 312, 330},
      {87, 347, 330}, {88, 367, 330}, {89, 402, 330}, {90, 422, 330},
  };
  for (const Case& c : cases) {
    // Relies on the page drawing the kinds in ascending order, kind 1 first.
    const Blit& s = bricks[c.kind - 1];
    EXPECT_EQ(s.x, c.x) << "kind " << c.kind;
    EXPECT_EQ(s.y, c.y) << "kind " << c.kind;
    SDL_Rect expected;
    // The rectangle has no values until this call fills it, so the test stops here if the call
    // fails.
    ASSERT_TRUE(BrickIconRect(c.kind, expected));
    EXPECT_EQ(s.source.x, expected.x) << "kind " << c.kind;
    EXPECT_EQ(s.source.y, expected.y) << "kind " << c.kind;
  }
}

TEST_F(HelpScreenTest, PowerUpIconsStandInTwoColumnsAndAnimateEvery30Ms)
{
  helpPage = 3;
  // Kind 9 starts on the last frame, so its first step must wrap: (14 + 1) % 15 = 0.
  const int start[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 0, 1, 2, 3, 4};
  for (int j = 0; j < 15; ++j) powerUpIconFrame[j] = start[j];
  powerUpIconLastStep = GetTicks();

  struct Case {
    uint32_t advance;  // clock moved before the frame
    int frameStep;     // steps taken by the frame drawn before this one
  };
  // The frame draws first and moves the icons on afterwards.
  const Case cases[] = {{0, 0}, {30, 0}, {1, 0}, {0, 1}, {31, 1}, {0, 2}};
  for (const Case& c : cases) {
    AdvanceFrameClock(c.advance);
    Frame();
    const std::vector<Blit> icons = BlitsOf(ImgBonuses);
    ASSERT_EQ(icons.size(), 15u);
    for (int j = 0; j < 15; ++j) {
      const Blit& s = icons[j];
      EXPECT_EQ(s.x, j % 2 == 0 ? 45 : 365) << "kind " << j;
      // Two kinds share a row, so kind 14 stands alone in the left column at 120 + 36 * 7 = 372.
      EXPECT_EQ(s.y, 120 + 36 * (j / 2)) << "kind " << j;
      EXPECT_EQ(s.source.x, (start[j] + c.frameStep) % 15 * 36) << "kind " << j << " after " << c.frameStep;
      EXPECT_EQ(s.source.y, j * 36) << "kind " << j;
      EXPECT_EQ(s.source.w, 36);
    }
  }
}

TEST_F(HelpScreenTest, MonsterPageMeetsFreshMonstersOnEveryVisitButKeepsThemWhilePaging)
{
  helpPage = 4;
  Frame();
  ASSERT_EQ(Monsters.MonsterCount(), 10);
  for (int i = 0; i < 10; ++i) {
    const Monster& m = Monsters.monsters[i];
    EXPECT_EQ(m.kind, i);
    EXPECT_EQ(static_cast<int>(m.x), i % 2 == 0 ? 40 : 360) << "kind " << i;
    // Kinds 8 and 9 make the last row, at 100 + 60 * 4 = 340.
    EXPECT_EQ(static_cast<int>(m.y), 100 + 60 * (i / 2)) << "kind " << i;
  }

  // Away to the power-ups and back: the same monsters, still standing there.
  Monsters.monsters[0].angle = 1234;  // a mark a fresh set would not carry
  PressKey(SDLK_LEFT);
  ASSERT_EQ(helpPage, 3);
  PressKey(SDLK_RIGHT);
  // 200 ms of virtual time, in which a monster that could walk would have left its place.
  for (int i = 0; i < 5; ++i) {
    AdvanceFrameClock(40);
    Frame();
  }
  ASSERT_EQ(Monsters.MonsterCount(), 10);
  EXPECT_EQ(Monsters.monsters[0].angle, 1234);
  EXPECT_EQ(static_cast<int>(Monsters.monsters[1].x), 360) << "they animate but do not move";
  EXPECT_EQ(static_cast<int>(Monsters.monsters[1].y), 100);

  // Leaving and opening the help again brings a new set.
  menu.MenuBack();
  menu.OpenMenuScreen(HelpScreen, false);
  // The page number outlives the visit although the monsters do not.
  ASSERT_EQ(helpPage, 4);
  Frame();
  ASSERT_EQ(Monsters.MonsterCount(), 10);
  EXPECT_NE(Monsters.monsters[0].angle, 1234);
  EXPECT_EQ(Monsters.monsters[0].kind, 0);
}

TEST_F(HelpScreenTest, ShowcaseMonstersAskForNoHintsAndLeaveThemToTheGamesMonsters)
{
  TutorialHints = true;
  TutorialHintTable.requests.clear();
  TutorialHintTable.ResetHints();
  // The global page number is itself the counter and ends at 6, past the last page; no frame is
  // drawn after that, and TearDown sets it back to 0.
  for (helpPage = 0; helpPage < 6; ++helpPage) Frame();
  ASSERT_EQ(Monsters.MonsterCount(), 10) << "the monster page was drawn";
  EXPECT_EQ(TutorialHintTable.HintQueueSize(), 0);

  // The next game: its first kamikaze explains itself, once.
  TutorialHintTable.ResetHints();
  // Removes the ten showcase monsters, so only the two added below can ask for a hint.
  Monsters.ClearMonsters();
  Monsters.AddMonster(50, 200, Kamikaze);
  // The second one of the same kind must not queue another request.
  Monsters.AddMonster(50, 300, Kamikaze);
  ASSERT_EQ(TutorialHintTable.HintQueueSize(), 1);
  EXPECT_EQ(TutorialHintTable.requests[0].category, MonsterHints);
  EXPECT_EQ(TutorialHintTable.requests[0].index, static_cast<int>(Kamikaze));
  TutorialHintTable.requests.clear();
  TutorialHintTable.ResetHints();
}

}  // namespace
