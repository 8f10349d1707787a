// The tutorial's pop-ups: asked for once per game, queued, placed beside
// their object, closed with or without switching the tutorial off, and the
// game holding still while one is open.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "GameDrawing.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/PlayerFiles.h"
#include "game/BrixarGame.h"
#include "game/TutorialHints.h"
#include "objects/Anomaly.h"
#include "objects/Ball.h"

namespace {

// Where a pop-up for an object at (x, y) puts itself: left and top edges, the
// variant in the sheet, and the rows of its text and its controls.
struct Placement {
  int left, top, sourceX, sourceY, textTop, controls;
};

// Works out the expected numbers separately from the pop-up code, so a test compares two
// calculations. For (100, 300) it gives left 115, top 97, text 117 and controls 227; for (500,
// 100) it gives left 229, top 115, text 161 and controls 271.
Placement PlacementFor(int x, int y)
{
  Placement p;
  // 271 is the pop-up's width of 256 plus a gap of 15. x = 320 still opens to the right at 335,
  // while x = 321 opens to the left at 50 and ends 15 short of the object.
  p.left = x > 320 ? x - 271 : x + 15;
  p.sourceX = x > 320 ? 256 : 0;
  // 203 is the height of 188 plus the same gap of 15, so from y = 240 on the pop-up ends 15 above
  // the object.
  p.top = y >= 240 ? y - 203 : y + 15;
  p.sourceY = y >= 240 ? 0 : 188;
  // The variant that hangs below its object has its text 26 rows lower than the one above.
  p.textTop = y >= 240 ? p.top + 20 : p.top + 46;
  p.controls = p.textTop + 110;
  return p;
}

// The text without its spaces and line breaks, as the glyphs spell it.
std::string WithoutBlanks(const char* text)
{
  // The text must not be null, because the loop reads its first character at once. An empty text
  // gives an empty string.
  std::string out;
  for (const char* c = text; *c; ++c)
    if (*c != ' ' && *c != '\n') out += *c;
  return out;
}

class TutorialHintsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The switch, buttons and mouse position are globals that outlive a test, so each test starts
    // from known values. The pointer at (0, 0) also keeps the controls unlit in tests that never
    // move it.
    TutorialHints = true;
    LeftButton = false;
    RightButton = false;
    MouseX = 0;
    MouseY = 0;
  }

  void TearDown() override
  {
    TutorialHints = true;
    LeftButton = false;
    RightButton = false;
    // A test may end with its pop-up still open and the pointer shown, so the pointer is hidden
    // here for the next one.
    SetMenuPointer(false);
  }

  // One frame of the open pop-up with a click of the left button at (x, y).
  bool ClickAt(int x, int y)
  {
    MouseX = x;
    MouseY = y;
    LeftButton = true;
    return hints.ShowHint();
  }

  // One frame with the right button, which closes the pop-up anywhere.
  bool RightClick()
  {
    // ShowHint clears the flag again when it closes the pop-up, so each call stands for one new
    // press.
    RightButton = true;
    return hints.ShowHint();
  }

  // GoogleTest builds a new fixture object for each test, so the queue and the shown flags start
  // fresh every time.
  CTutorialHints hints;
};

TEST_F(TutorialHintsTest, EachHintIsAskedForOncePerGame)
{
  hints.TriggerHint(100, 120, PowerUpHints, 7);
  // The repeat comes from another place on purpose: the first request has to keep its own
  // position, not take over the later one.
  hints.TriggerHint(300, 300, PowerUpHints, 7);
  ASSERT_EQ(hints.HintQueueSize(), 1);
  EXPECT_EQ(hints.requests[0].x, 100);
  EXPECT_EQ(hints.requests[0].y, 120);
  // The same index in another category is another hint.
  hints.TriggerHint(10, 10, MonsterHints, 7);
  hints.TriggerHint(10, 10, GameEventHints, 7);
  EXPECT_EQ(hints.HintQueueSize(), 3);

  while (hints.HintQueueSize() > 0) RightClick();
  // The loop above has emptied the queue, so a size of 0 here can come only from the shown flag
  // and not from a request still waiting.
  hints.TriggerHint(100, 120, PowerUpHints, 7);
  EXPECT_EQ(hints.HintQueueSize(), 0) << "already shown in this game";

  hints.ResetHints();
  hints.TriggerHint(100, 120, PowerUpHints, 7);
  EXPECT_EQ(hints.HintQueueSize(), 1) << "a new game shows it again";
}

TEST_F(TutorialHintsTest, ResetKeepsWaitingRequests)
{
  hints.TriggerHint(50, 50, GameEventHints, 6);
  hints.ResetHints();
  EXPECT_EQ(hints.HintQueueSize(), 1);
  hints.TriggerHint(50, 50, GameEventHints, 6);
  EXPECT_EQ(hints.HintQueueSize(), 2) << "the flag is clear again, so it may be asked for again";
}

TEST_F(TutorialHintsTest, HintsOutsideTheTableAreIgnored)
{
  struct Case {
    int category, index;
    bool accepted;
  };
  // Flags lie at category * 50 + index, so several bad pairs would land in a real slot: (0, 50) on
  // 50, (1, -1) on 49 and (-1, 149) on 99. Category and index therefore have to be checked
  // separately; checking the sum is not enough.
  const Case cases[] = {
      {0, 0, true},        {0, 49, true},         {2, 49, true},  {1, 9, true},
      {0, 50, false},      {1, -1, false},        {2, 50, false}, {-1, 0, false},
      {3, 0, false},       {INT_MIN, 0, false},   {0, INT_MAX, false},
      {-1, 149, false},    {2, 1000000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.category << "," << c.index);
    CTutorialHints table;
    table.TriggerHint(1, 2, c.category, c.index);
    EXPECT_EQ(table.HintQueueSize(), c.accepted ? 1 : 0);
    // Counting all the flags also catches a refused hint that marks a slot belonging to another
    // one.
    int flagsSet = 0;
    for (uint8_t f : table.shownFlags) flagsSet += f != 0;
    EXPECT_EQ(flagsSet, c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_EQ(table.shownFlags[c.category * 50 + c.index], 1);
      EXPECT_TRUE(table.ShowHint()) << "a hint without text still opens";
    }
  }
}

TEST_F(TutorialHintsTest, WithTheTutorialOffNothingIsAskedOrShown)
{
  TutorialHints = false;
  hints.TriggerHint(100, 100, GameEventHints, 1);
  EXPECT_EQ(hints.HintQueueSize(), 0);
  // GameEventHints is category 0, so its index 1 sits in slot 1.
  EXPECT_EQ(hints.shownFlags[1], 0) << "off, a hint is not used up";
  EXPECT_FALSE(hints.ShowHint());
  EXPECT_FALSE(MenuPointerShown);

  // A request left waiting when the tutorial went off shows once it is on again.
  TutorialHints = true;
  hints.TriggerHint(100, 100, GameEventHints, 1);
  TutorialHints = false;
  EXPECT_FALSE(hints.ShowHint());
  EXPECT_EQ(hints.HintQueueSize(), 1);
  TutorialHints = true;
  EXPECT_TRUE(hints.ShowHint());
}

TEST_F(TutorialHintsTest, QueuedHintsShowOneAfterAnother)
{
  EXPECT_FALSE(hints.ShowHint()) << "nothing waiting";
  hints.TriggerHint(100, 100, GameEventHints, 7);  // a bonus brick...
  hints.TriggerHint(110, 110, PowerUpHints, 3);    // ...and its capsule
  hints.TriggerHint(120, 120, MonsterHints, 2);

  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(hints.ShowHint());
  EXPECT_TRUE(MenuPointerShown);
  EXPECT_EQ(hints.requests[0].category, GameEventHints) << "the first stays until closed";

  EXPECT_TRUE(RightClick()) << "the closing frame still counts as open";
  // The press has to be used up here, or the same one would close the next waiting hint a frame
  // later.
  EXPECT_FALSE(RightButton);
  EXPECT_FALSE(MenuPointerShown);
  ASSERT_EQ(hints.HintQueueSize(), 2);
  // Closing puts the last request into slot 0. Game event, power-up, monster becomes monster,
  // power-up, so waiting hints do not come in the order they were asked for.
  EXPECT_EQ(hints.requests[0].category, MonsterHints) << "the newest moves up";

  // The pointer went away with the closed pop-up although two hints were waiting; the next frame
  // opens another one and brings it back.
  EXPECT_TRUE(hints.ShowHint());
  EXPECT_TRUE(MenuPointerShown);
  EXPECT_TRUE(RightClick());
  EXPECT_TRUE(RightClick());
  EXPECT_EQ(hints.HintQueueSize(), 0);
  EXPECT_FALSE(hints.ShowHint());
  EXPECT_TRUE(TutorialHints);
}

TEST_F(TutorialHintsTest, TheCheckboxDecidesWhetherTheTutorialGoesOn)
{
  const int x = 100, y = 300;
  const Placement p = PlacementFor(x, y);
  // Both points lie well inside their controls. With this object the label is clicked at (275,
  // 237) and the close button at (347, 237).
  const int labelX = p.left + 160, closeX = p.left + 232, rowY = p.controls + 10;

  // Closed untouched: the tutorial stays on.
  hints.TriggerHint(x, y, GameEventHints, 6);
  EXPECT_TRUE(hints.keepHints);
  EXPECT_TRUE(ClickAt(closeX, rowY));
  EXPECT_FALSE(LeftButton);
  EXPECT_EQ(hints.HintQueueSize(), 0);
  EXPECT_TRUE(TutorialHints);

  // Ticked and unticked again: still on.
  hints.TriggerHint(x, y, GameEventHints, 7);
  EXPECT_TRUE(ClickAt(labelX, rowY));
  EXPECT_FALSE(LeftButton);
  // keepHints is the reverse of the tick: ticking the box clears it. The global switch changes
  // only when the pop-up closes.
  EXPECT_FALSE(hints.keepHints);
  EXPECT_EQ(hints.HintQueueSize(), 1) << "ticking does not close";
  ClickAt(labelX, rowY);
  EXPECT_TRUE(hints.keepHints);
  ClickAt(closeX, rowY);
  EXPECT_TRUE(TutorialHints);

  // Ticked and closed: the tutorial is off, the next hint never comes.
  hints.TriggerHint(x, y, GameEventHints, 8);
  hints.TriggerHint(x, y, MonsterHints, 1);
  ClickAt(labelX, rowY);
  EXPECT_TRUE(ClickAt(closeX, rowY));
  EXPECT_FALSE(TutorialHints);
  EXPECT_FALSE(MenuPointerShown);
  EXPECT_FALSE(hints.ShowHint()) << "the waiting one stays hidden";
  EXPECT_EQ(hints.HintQueueSize(), 1);
  hints.TriggerHint(x, y, PowerUpHints, 1);
  EXPECT_EQ(hints.HintQueueSize(), 1);

  // Ticked and closed with the right button: off as well.
  TutorialHints = true;
  // A new table is used because the fixture's own still holds the waiting monster hint, which
  // would open first.
  CTutorialHints table;
  table.TriggerHint(x, y, GameEventHints, 0);
  MouseX = labelX;
  MouseY = rowY;
  LeftButton = true;
  table.ShowHint();
  RightButton = true;
  // This moves the pointer off the pop-up, whose left edge is at 115, to show that the right
  // button needs no control under it.
  MouseX = 0;
  EXPECT_TRUE(table.ShowHint());
  EXPECT_FALSE(TutorialHints);
  EXPECT_EQ(table.HintQueueSize(), 0);
}

TEST_F(TutorialHintsTest, ControlsReactOnlyInsideTheirBounds)
{
  const int x = 500, y = 100;  // opens left and below
  const Placement p = PlacementFor(x, y);
  const int row = p.controls;
  struct Case {
    int mx, my;
    bool ticks, closes;
  };
  // For this object left is 229 and the row 271, so the label reacts from x = 345 to 443 and the
  // close button from 450 to 473, both from y = 271 to 291. The cases step over each of these
  // edges by one.
  const Case cases[] = {
      {p.left + 115, row + 5, false, false},  // the label's bounds are open
      {p.left + 116, row + 5, true, false},
      {p.left + 214, row + 5, true, false},
      {p.left + 215, row + 5, false, false},
      {p.left + 150, row - 1, false, false},  // the row's are closed
      {p.left + 150, row, true, false},
      {p.left + 150, row + 20, true, false},
      {p.left + 150, row + 21, false, false},
      {p.left + 220, row + 5, false, false},
      {p.left + 221, row + 5, false, true},
      {p.left + 244, row + 20, false, true},
      {p.left + 245, row + 5, false, false},
      {p.left + 230, row + 21, false, false},
      {p.left + 60, p.top + 60, false, false},  // on the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mx - p.left << "," << c.my - row);
    // Ticks and closings change the table, so each case gets its own.
    CTutorialHints table;
    table.TriggerHint(x, y, GameEventHints, 0);
    MouseX = c.mx;
    MouseY = c.my;
    LeftButton = true;
    EXPECT_TRUE(table.ShowHint());
    EXPECT_EQ(table.keepHints, !c.ticks);
    EXPECT_EQ(table.HintQueueSize(), c.closes ? 0 : 1);
    EXPECT_EQ(LeftButton, !c.ticks && !c.closes) << "only a control takes the click";
    LeftButton = false;
  }
}

TEST_F(TutorialHintsTest, PopUpOpensBesideTheObjectTowardsTheMiddle)
{
  if (!OpenGameScreen({ImgTutorialDlg})) return;
  // The first four points cover the four ways to open. (320, 240) and (321, 239) sit on both sides
  // of the limits: the first opens right and above at (335, 37), the second left and below at (50,
  // 254).
  const int points[][2] = {{100, 300}, {500, 300}, {100, 100}, {500, 100},
                           {320, 240}, {321, 239}, {614, 90},  {568, 445}};
  for (const auto& pt : points) {
    const int x = pt[0], y = pt[1];
    SCOPED_TRACE(testing::Message() << x << "," << y);
    const Placement p = PlacementFor(x, y);
    CTutorialHints table;
    table.TriggerHint(x, y, GameEventHints, 5);
    for (bool tick : {false, true}) {
      // Setting the field directly avoids a click. The first pass leaves the pop-up open, so the
      // second draws the same request again, now with the tick.
      table.keepHints = !tick;
      BlitWatch watch;
      ASSERT_TRUE(table.ShowHint());
      std::vector<Blit> blits = BlitWatch::Of(ImgTutorialDlg);
      // The count must be exact before going on, since the arrays below hold values for three
      // controls at most.
      ASSERT_EQ(blits.size(), tick ? 4u : 3u);
      EXPECT_EQ(blits[0].x, p.left);
      EXPECT_EQ(blits[0].y, p.top);
      EXPECT_EQ(blits[0].source.x, p.sourceX);
      EXPECT_EQ(blits[0].source.y, p.sourceY);
      EXPECT_EQ(blits[0].source.w, 256);
      EXPECT_EQ(blits[0].source.h, 188);
      // Label, close button and, when ticked, the tick, all on the control row.
      const int wantX[] = {p.left + 115, p.left + 220, p.left + 197};
      // The controls are cut from row 376, just below the two rows of backgrounds, each 188 high.
      const int wantSourceX[] = {115, 220, 0};
      const int wantW[] = {100, 25, 12};
      for (size_t i = 1; i < blits.size(); ++i) {
        EXPECT_EQ(blits[i].x, wantX[i - 1]) << i;
        EXPECT_EQ(blits[i].y, p.controls) << i;
        EXPECT_EQ(blits[i].source.x, wantSourceX[i - 1]) << i;
        EXPECT_EQ(blits[i].source.y, 376) << i;
        EXPECT_EQ(blits[i].source.w, wantW[i - 1]) << i;
        EXPECT_EQ(blits[i].source.h, 20) << i;
      }
    }
  }
}

TEST_F(TutorialHintsTest, HoveredControlsLightUp)
{
  if (!OpenGameScreen({ImgTutorialDlg})) return;
  const Placement p = PlacementFor(200, 300);
  hints.TriggerHint(200, 300, GameEventHints, 5);
  const int row = p.controls + 10;
  struct Case {
    int mx;
    int labelSource, closeSource;
  };
  // The lit pictures lie 256 further right in the sheet: 115 becomes 371 and 220 becomes 476. The
  // last case points at neither control, so both stay unlit.
  const Case cases[] = {{p.left + 150, 371, 220}, {p.left + 230, 115, 476}, {p.left + 5, 115, 220}};
  for (const Case& c : cases) {
    MouseX = c.mx;
    MouseY = row;
    BlitWatch watch;
    hints.ShowHint();
    std::vector<Blit> blits = BlitWatch::Of(ImgTutorialDlg);
    ASSERT_GE(blits.size(), 3u);
    EXPECT_EQ(blits[1].source.x, c.labelSource) << c.mx - p.left;
    EXPECT_EQ(blits[2].source.x, c.closeSource) << c.mx - p.left;
  }
}

TEST_F(TutorialHintsTest, TextIsSetInTheDialogsTextBox)
{
  if (!OpenGameScreen({ImgTutorialDlg})) return;
  struct Case {
    int x, y, category, index;
  };
  const Case cases[] = {
      {500, 300, GameEventHints, 5}, {100, 100, MonsterHints, 2}, {200, 400, PowerUpHints, 14},
      {400, 150, GameEventHints, 8}, {150, 250, PowerUpHints, 5},
  };
  // Every text in use fits its box, wherever the pop-up opens.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // The number of texts in each category, in category order, 34 together. The loop below changes
  // the position with the index, so any four neighbouring indices cover all four ways to open.
  const int used[HintCategoryCount] = {9, 10, 15};
  for (int category = 0; category < HintCategoryCount; ++category)
    for (int index = 0; index < used[category]; ++index)
      all.push_back({index % 2 ? 500 : 100, index % 3 ? 300 : 100, category, index});
  for (const Case& c : all) {
    SCOPED_TRACE(testing::Message() << c.category << "," << c.index);
    const Placement p = PlacementFor(c.x, c.y);
    CTutorialHints table;
    table.TriggerHint(c.x, c.y, c.category, c.index);
    std::vector<PlacedGlyph> placed;
    FontTutorial.placedGlyphs = &placed;
    table.ShowHint();
    // The font must let go of the local vector before the ASSERT below can leave the function, or
    // it would keep a pointer to a destroyed object.
    FontTutorial.placedGlyphs = nullptr;
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(PlacedText(FontTutorial, CharSetB, placed),
              WithoutBlanks(HintText(c.category, c.index)));
    EXPECT_EQ(placed.front().y, p.textTop);
    for (const PlacedGlyph& g : placed) {
      EXPECT_GE(g.x, p.left + 20);
      EXPECT_LT(g.x, p.left + 20 + 216);
      EXPECT_GE(g.y, p.textTop);
      // The text box is 110 high and ends where the control row starts, so no glyph may be placed
      // on the controls.
      EXPECT_LT(g.y, p.textTop + 110);
    }
  }
}

TEST_F(TutorialHintsTest, EveryKindInUseHasItsText)
{
  struct Case {
    int category, used;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {GameEventHints, 9,
       "CANNON\n\nDANGER! Cannons fire at you (their shots invert your mouse for 3 seconds).",
       "STRONG BRICKS\n\n15-hit bricks. These bricks do not need to be cleared."},
      {MonsterHints, 10,
       "KAMIKAZE\n\nDANGER! It's a kamikaze - this monster blows up the paddle.",
       "ICE METEORITE\n\nDANGER! An ice meteorite freezes the paddle for 3 seconds."},
      {PowerUpHints, 15, "SPLIT BALL\n\nThis bonus doubles the number of your balls.",
       "NUCLEAR BOMB\n\nThis bonus turns all bricks into 1-hit bricks and kills all monsters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    EXPECT_STREQ(HintText(c.category, 0), c.first);
    EXPECT_STREQ(HintText(c.category, c.used - 1), c.last);
    EXPECT_EQ(HintText(c.category, c.used), nullptr);
    EXPECT_EQ(HintText(c.category, -1), nullptr);
    // Every text starts with its title in capitals.
    for (int i = 0; i < c.used; ++i) {
      // This has to stop the test on null, because strchr on the next line may not be given a null
      // pointer.
      ASSERT_NE(HintText(c.category, i), nullptr) << i;
      EXPECT_NE(std::strchr(HintText(c.category, i), '\n'), nullptr) << i;
    }
  }
  EXPECT_EQ(HintText(3, 0), nullptr);
  EXPECT_STREQ(HintText(PowerUpHints, 6),
               "PLASMA CANNON\n\nOne-shot plasma cannon. Its single shot burns through all bricks.");
  // One line break follows this title instead of a blank line, which is why the loop above looks
  // for just one.
  EXPECT_STREQ(HintText(GameEventHints, 4),
               "BRICKS DESTROYED\nAll bricks are destroyed, but perhaps not all bonuses are caught.");
}

// The game under an open pop-up: the real game, balls and hint table.
class HintedGameTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    FillTrigTables();
    FrameScale = 1.0;
    TutorialHints = true;
    PlayerFilesWritable = false;
    patternsPending = false;
    // Ten layouts stand one after another, a cell being column * FieldRows + row. Layout 3, for
    // example, has its bricks in row 3 of columns 0 to 7.
    std::vector<uint8_t> patterns(10 * FieldCells, 0);
    // Eight plain bricks a layout: too many for the self-destruction to arm.
    for (int n = 0; n < 10; ++n)
      for (int c = 0; c < 8; ++c) patterns[n * FieldCells + c * FieldRows + n % FieldRows] = 1;
    BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(BrixarGame.NewGame(false));
    testing::internal::GetCapturedStdout();
    BrixarGame.phase = Playing;
    BrixarGame.bricksLeft = 10;
    // Nothing else asks for a hint while the test runs.
    Anomalies.ClearAnomalies();
    TutorialHintTable.ResetHints();
    // ResetHints clears the flags but keeps waiting requests, so the queue has to be emptied
    // separately.
    TutorialHintTable.requests.clear();
    Balls.ClearBalls();
    // A single ball at a known place replaces those of the new game. Its x falls as it flies,
    // which the tests use as the sign that the game is running.
    Balls.AddBall(300, 250, 270);
    LeftButton = false;
    RightButton = false;
  }

  void TearDown() override
  {
    TutorialHintTable.requests.clear();
    TutorialHintTable.ResetHints();
    Balls.ClearBalls();
    BrixarGame.hintShowing = false;
    BrixarGame.phase = -1;
    RightButton = false;
    SetMenuPointer(false);
  }

  // at() throws if the ball is gone, so a lost ball fails the test instead of reading past the
  // end.
  static double BallX() { return Balls.balls.at(0).x; }
};

TEST_F(HintedGameTest, UpdateGameMovesNothingWhileAHintIsOpen)
{
  BrixarGame.hintShowing = true;
  const double x = BallX();
  const double paddleY = BrixarGame.paddleY;
  // Without some mouse movement the paddle would stay put anyway and the check would prove
  // nothing.
  MouseDY = 40;
  BrixarGame.UpdateGame();
  EXPECT_DOUBLE_EQ(BallX(), x);
  EXPECT_DOUBLE_EQ(BrixarGame.paddleY, paddleY);
  MouseDY = 0;

  BrixarGame.hintShowing = false;
  BrixarGame.UpdateGame();
  EXPECT_LT(BallX(), x) << "without the pop-up the ball flies on";
}

TEST_F(HintedGameTest, TheGameStandsStillFromOpeningToTheFrameAfterClosing)
{
  TutorialHintTable.TriggerHint(300, 250, GameEventHints, 7);

  // The frame that opens the pop-up still plays.
  double x = BallX();
  // A tick moves the game first and asks for the hint afterwards, so hintShowing takes effect on
  // the next tick.
  BrixarGame.GameTick();
  EXPECT_LT(BallX(), x);
  EXPECT_TRUE(BrixarGame.hintShowing);

  x = BallX();
  for (int frame = 0; frame < 5; ++frame) BrixarGame.GameTick();
  EXPECT_DOUBLE_EQ(BallX(), x);

  RightButton = true;
  BrixarGame.GameTick();  // closes it
  EXPECT_EQ(TutorialHintTable.HintQueueSize(), 0);
  EXPECT_TRUE(BrixarGame.hintShowing);
  // Counted from the opening, tick 1 plays, 2 to 6 stand still, 7 closes the pop-up, 8 still
  // stands but gets false from the empty queue, and 9 moves the ball again.
  BrixarGame.GameTick();  // still held by the closing frame's answer
  EXPECT_DOUBLE_EQ(BallX(), x);
  EXPECT_FALSE(BrixarGame.hintShowing);
  BrixarGame.GameTick();
  EXPECT_LT(BallX(), x);
}

}  // namespace
