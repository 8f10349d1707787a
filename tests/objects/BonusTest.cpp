// Capsules drifting to the paddle and the stack of collected power-ups.
#include <gtest/gtest.h>

#include <vector>

#include "../game/GameDrawing.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "game/HudLayout.h"
#include "objects/Bonus.h"

namespace {

// Each test works on the one global Bonuses object, so capsules, the stack and the selection would
// leak from test to test if they were not cleared both before and after. Capsules go from
// SpawnCapsule through UpdateCapsules, which moves them and drops the missed ones, to
// CatchCapsule, which returns a kind; kinds are stacked by PushBonus, picked by SelectBonus and
// spent by UseSelectedBonus. JumpClock comes last in the setup and leaves the timed ticks due, so
// the first update or draw of a test fires its tick.
class BonusTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Bonuses.ClearBonuses(true);
    FrameScale = 1.0;
    FillTrigTables();
    JumpClock();
  }
  void TearDown() override { Bonuses.ClearBonuses(true); }

  // Hands out the live capsule rather than a copy, so a test can write a swing through it and have
  // the next update use that. The count check comes first and reports a capsule too many or too
  // few.
  static Capsule& Only()
  {
    EXPECT_EQ(Bonuses.CapsuleCount(), 1);
    return Bonuses.capsules[0];
  }
};

TEST_F(BonusTest, CapsuleStartsAtItsBrickWithARandomFrame)
{
  SeedGameRandom(1234);
  // The seed is set twice: this draw predicts the one SpawnCapsule makes after the second seeding.
  // The match holds only while the frame is the first random number taken there.
  const int first = GameRandom() % 10;
  SeedGameRandom(1234);
  Bonuses.SpawnCapsule(150, 220, LaserBonus);
  const Capsule& c = Only();
  EXPECT_EQ(c.kind, LaserBonus);
  EXPECT_EQ(c.frame, first);
  EXPECT_EQ(c.amplitude, 0);
  EXPECT_EQ(c.phase, 0);
  EXPECT_EQ(c.x, 150.0);
  EXPECT_EQ(c.baseY, 220.0);
  EXPECT_EQ(c.drawX, 150);
  EXPECT_EQ(c.drawY, 220);
}

TEST_F(BonusTest, CapsuleDriftsRightAndItsWobbleGrowsOnTheTenMillisecondTick)
{
  Bonuses.SpawnCapsule(100, 200, MagnetBonus);
  // The first update after the jump fires the tick: the position is taken
  // with the old swing (none yet), then the swing grows.
  Bonuses.UpdateCapsules();
  // The drift is 0.4 pixels times FrameScale: 100 becomes 100.4 here, and 101.2 after the update
  // at scale 2. The drawn position drops the fraction.
  EXPECT_NEAR(Only().x, 100.4, 1e-9);
  EXPECT_EQ(Only().drawX, 100);
  EXPECT_EQ(Only().drawY, 200);
  EXPECT_EQ(Only().amplitude, 1);
  EXPECT_EQ(Only().phase, 3);

  // Inside the 10 ms nothing grows, but it still moves (twice as far at FrameScale 2).
  AdvanceFrameClock(10);
  FrameScale = 2.0;
  Bonuses.UpdateCapsules();
  EXPECT_NEAR(Only().x, 101.2, 1e-9);
  EXPECT_EQ(Only().drawX, 101);
  EXPECT_EQ(Only().amplitude, 1);
  EXPECT_EQ(Only().phase, 3);

  // At full swing the amplitude stops at 20 and the phase wraps.
  Capsule& c = Only();
  c.amplitude = 20;
  c.phase = 358;
  AdvanceFrameClock(11);
  FrameScale = 1.0;
  Bonuses.UpdateCapsules();
  // The drawn height uses the phase from before the tick: the cosine at 358 degrees times 20 is
  // about 19.99, so 219.99 is cut to 219. Only then does the phase step by 3, from 358 past 360 to
  // 1.
  EXPECT_EQ(c.drawY, static_cast<int>(20 * CosTable[358] + 200));
  EXPECT_EQ(c.amplitude, 20);
  EXPECT_EQ(c.phase, 1);
  // Half a swing later the capsule is at the other side of its line.
  c.phase = 180;
  AdvanceFrameClock(5);
  Bonuses.UpdateCapsules();
  EXPECT_EQ(c.drawY, 180);
}

TEST_F(BonusTest, CapsulePastTheRightEdgeIsMissed)
{
  // The drift is added before the edge is tested: 640.5 becomes 640.9 and stays, while 640.7
  // becomes 641.1 and is dropped.
  struct Case {
    double x;
    bool kept;
  } const cases[] = {{640.0, true}, {640.5, true}, {640.7, false}, {700.0, false}, {0.0, true}};
  for (const Case& c : cases) {
    Bonuses.ClearBonuses(true);
    Bonuses.SpawnCapsule(0, 200, SplitBallsBonus);
    Bonuses.capsules[0].x = c.x;
    Bonuses.UpdateCapsules();
    EXPECT_EQ(Bonuses.CapsuleCount(), c.kept ? 1 : 0) << c.x;
  }
  // Missing several in one pass leaves the others (removal looks at the same slot again).
  Bonuses.ClearBonuses(true);
  const double xs[] = {650, 660, 300, 670, 200};
  for (double x : xs) {
    // The remainder keeps every kind within 0 to 14, for example 650 gives 5.
    Bonuses.SpawnCapsule(0, 200, static_cast<int>(x) % 15);
    Bonuses.capsules.back().x = x;
  }
  Bonuses.UpdateCapsules();
  ASSERT_EQ(Bonuses.CapsuleCount(), 2);
  // Compared as a sum because removal may reorder the capsules that remain.
  EXPECT_EQ(Bonuses.capsules[0].drawX + Bonuses.capsules[1].drawX, 300 + 200);
}

TEST_F(BonusTest, PaddleCatchesACapsuleThatTouchesItsEdges)
{
  // Paddle at (584, 200), 12 x 80.
  struct Case {
    // A capsule counts as 36 pixels square and touching edges count as a catch: 164 + 36 meets the
    // paddle's top at 200, and 280 is its bottom, 200 + 80.
    int x, y;
    bool caught;
  } const cases[] = {
      {548, 250, true},   {547, 250, false},  // left: drawX + 36 = paddle x
      {596, 250, true},   {597, 250, false},  // right: drawX = paddle x + 12
      {570, 164, true},   {570, 163, false},  // top
      {570, 280, true},   {570, 281, false},  // bottom
      {548, 164, true},   {596, 281, false},  // corners
  };
  for (const Case& c : cases) {
    Bonuses.ClearBonuses(true);
    Bonuses.SpawnCapsule(c.x, c.y, ForceFieldBonus);
    // No update is needed first, since SpawnCapsule already sets the drawn position that the catch
    // is tested against.
    EXPECT_EQ(Bonuses.CatchCapsule(584, 200, 12, 80), c.caught ? ForceFieldBonus : -1)
        << c.x << ", " << c.y;
    EXPECT_EQ(Bonuses.CapsuleCount(), c.caught ? 0 : 1) << c.x << ", " << c.y;
  }
}

TEST_F(BonusTest, OneCapsuleCaughtPerCallFirstInOrder)
{
  Bonuses.SpawnCapsule(100, 100, ShrinkPaddleBonus);  // far away
  Bonuses.SpawnCapsule(560, 230, LaserBonus);
  Bonuses.SpawnCapsule(565, 240, SlowDownBonus);
  // Both near capsules overlap the paddle, yet the second stays in play until the next call.
  EXPECT_EQ(Bonuses.CatchCapsule(584, 200, 12, 80), LaserBonus);
  EXPECT_EQ(Bonuses.CapsuleCount(), 2);
  EXPECT_EQ(Bonuses.CatchCapsule(584, 200, 12, 80), SlowDownBonus);
  EXPECT_EQ(Bonuses.CatchCapsule(584, 200, 12, 80), -1);
  ASSERT_EQ(Bonuses.CapsuleCount(), 1);
  EXPECT_EQ(Bonuses.capsules[0].kind, ShrinkPaddleBonus);
}

TEST_F(BonusTest, SelectionWrapsAroundTheStack)
{
  struct Case {
    int stackSize, selected;
    bool next;
    int expect;
  } const cases[] = {
      {3, 0, true, 1}, {3, 2, true, 0}, {3, 0, false, 2}, {3, 1, false, 0},
      {1, 0, true, 0}, {1, 0, false, 0}, {0, 0, true, 0}, {0, 0, false, 0},
      {0, 4, true, 0}, {2, 5, true, 0},  // past the end after spending
  };
  // A selection past the end restarts at 0 instead of stepping on, so 5 in a stack of two gives 0.
  // An empty stack gives 0 as well.
  for (const Case& c : cases) {
    Bonuses.ClearBonuses(true);
    for (int i = 0; i < c.stackSize; ++i) Bonuses.PushBonus(i);
    Bonuses.selected = c.selected;
    Bonuses.SelectBonus(c.next);
    EXPECT_EQ(Bonuses.selected, c.expect)
        << c.stackSize << " entries, from " << c.selected << (c.next ? " next" : " previous");
  }
}

TEST_F(BonusTest, SpendingTakesTheSelectedEntryAndMovesTheLastIntoItsPlace)
{
  EXPECT_EQ(Bonuses.UseSelectedBonus(), -1) << "empty stack";
  EXPECT_EQ(Bonuses.selected, 0);

  for (int kind : {3, 7, 12}) Bonuses.PushBonus(kind);
  EXPECT_EQ(Bonuses.UseSelectedBonus(), 3);
  // Slot 0 held 3; the last entry, 12, moves into it and 7 stays where it was. The order of
  // collection is therefore not kept.
  EXPECT_EQ(Bonuses.bonusStack, (std::vector<int32_t>{12, 7}));
  EXPECT_EQ(Bonuses.selected, 0);

  // Selection at the end: spending it twice without a frame between must not
  // reach past the stack.
  Bonuses.selected = 1;
  EXPECT_EQ(Bonuses.UseSelectedBonus(), 7);
  // The index still says 1 although one entry is left, so the next call has to bring it back into
  // range itself.
  EXPECT_EQ(Bonuses.selected, 1);
  EXPECT_EQ(Bonuses.UseSelectedBonus(), 12);
  EXPECT_EQ(Bonuses.StackSize(), 0);
  EXPECT_EQ(Bonuses.UseSelectedBonus(), -1);
}

TEST_F(BonusTest, StackTakesOnlyRealKinds)
{
  // Kinds outside 0 to 14 are dropped silently, and StackEntry answers -1 outside the stack.
  for (int kind : {-1, 15, 255, 0, 14}) Bonuses.PushBonus(kind);
  EXPECT_EQ(Bonuses.bonusStack, (std::vector<int32_t>{0, 14}));
  EXPECT_EQ(Bonuses.StackEntry(0), 0);
  EXPECT_EQ(Bonuses.StackEntry(1), 14);
  EXPECT_EQ(Bonuses.StackEntry(2), -1);
  EXPECT_EQ(Bonuses.StackEntry(-1), -1);
}

TEST_F(BonusTest, LevelRestartDropsCapsulesAndANewGameTheStackToo)
{
  struct Case {
    bool clearStack;
    int stackSize, selected;
  } const cases[] = {{false, 2, 1}, {true, 0, 0}};
  for (const Case& c : cases) {
    Bonuses.SpawnCapsule(100, 100, 1);
    Bonuses.SpawnCapsule(200, 100, 2);
    // The first case keeps its stack, so it is emptied directly here to give both cases the same
    // two entries.
    Bonuses.bonusStack.clear();
    Bonuses.PushBonus(5);
    Bonuses.PushBonus(6);
    Bonuses.selected = 1;
    Bonuses.ClearBonuses(c.clearStack);
    EXPECT_EQ(Bonuses.CapsuleCount(), 0) << c.clearStack;
    EXPECT_EQ(Bonuses.StackSize(), c.stackSize) << c.clearStack;
    EXPECT_EQ(Bonuses.selected, c.selected) << c.clearStack;
  }
}

// Adds a screen and the bonus images, so that drawing can be checked through the recorded blits:
// which image, where on the screen and which part of the sheet.
class BonusDrawingTest : public BonusTest {
protected:
  void SetUp() override
  {
    BonusTest::SetUp();
    ASSERT_TRUE(OpenGameScreen({ImgBonuses, ImgBonusesAura, ImgBonusesSmall, ImgTransp}));
  }

  // Comparison and printing let whole bars be checked in one expectation with readable failures.
  // The animation frame is left out, so a due tick cannot upset the result.
  struct Icon {
    int x, y, kind;
    bool operator==(const Icon& o) const { return x == o.x && y == o.y && kind == o.kind; }
    friend std::ostream& operator<<(std::ostream& out, const Icon& i)
    {
      return out << "(" << i.x << ", " << i.y << ": " << i.kind << ")";
    }
  };
  // The stack bar as drawn: slot position and kind of every small icon.
  static std::vector<Icon> Bar()
  {
    BlitWatch watch;
    Bonuses.DrawBonuses();
    std::vector<Icon> icons;
    // Each kind has its own row of 24 pixels in the sheet, so a source y of 288 means kind 12.
    for (const Blit& b : BlitWatch::Of(ImgBonusesSmall)) icons.push_back({b.x, b.y, b.source.y / 24});
    return icons;
  }
};

TEST_F(BonusDrawingTest, BarShowsTheSelectionInTheMiddleWithItsNeighbours)
{
  using Icons = std::vector<Icon>;
  for (int kind : {3, 7, 12}) Bonuses.PushBonus(kind);
  EXPECT_EQ(Bar(), (Icons{{530, 452, 12}, {556, 448, 3}, {582, 452, 7}})) << "12 | 3 | 7";
  ASSERT_EQ(Bonuses.UseSelectedBonus(), 3);
  EXPECT_EQ(Bar(), (Icons{{556, 448, 12}, {582, 452, 7}})) << "12 in the middle, 7 right";
  Bonuses.selected = 1;
  EXPECT_EQ(Bar(), (Icons{{530, 452, 12}, {556, 448, 7}})) << "12 left, 7 in the middle";
  ASSERT_EQ(Bonuses.UseSelectedBonus(), 7);
  // The selection folds back into the one-entry stack before it is drawn.
  EXPECT_EQ(Bar(), (Icons{{556, 448, 12}}));
  EXPECT_EQ(Bonuses.selected, 0);
  ASSERT_EQ(Bonuses.UseSelectedBonus(), 12);
  EXPECT_EQ(Bar(), Icons{});

  // Four entries, the last selected: its neighbours wrap round both ways.
  for (int kind : {1, 2, 4, 8}) Bonuses.PushBonus(kind);
  Bonuses.selected = 3;
  EXPECT_EQ(Bar(), (Icons{{530, 452, 4}, {556, 448, 8}, {582, 452, 1}}));
  // Every icon lies within the stack frame's rim (two pixels of the frame
  // round its inside), and none overlaps another.
  const HudRect& f = StackFrame;
  for (const Icon& i : Bar()) {
    EXPECT_GE(i.x, f.x + 2) << i;
    EXPECT_LE(i.x + 24, f.x + f.w - 2) << i;
    EXPECT_GE(i.y, f.y + 2) << i;
    EXPECT_LE(i.y + 24, f.y + f.h - 2) << i;
  }
  EXPECT_GE(StackSlotX[1] - StackSlotX[0], 24);
  EXPECT_GE(StackSlotX[2] - StackSlotX[1], 24);
}

TEST_F(BonusDrawingTest, SelectedSlotIsHighlightedBeforeItsIcon)
{
  Bonuses.PushBonus(9);
  BlitWatch watch;
  Bonuses.DrawBonuses();
  const std::vector<Blit>& log = BlitLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].image, Images[ImgTransp].get());
  EXPECT_EQ(log[0].x, 556);
  EXPECT_EQ(log[0].y, 448);
  EXPECT_EQ(log[0].source.w, 24);
  EXPECT_EQ(log[0].source.h, 24);
  EXPECT_EQ(log[1].image, Images[ImgBonusesSmall].get());
}

TEST_F(BonusDrawingTest, CapsuleWearsARedHaloWhenItHurts)
{
  Bonuses.DrawBonuses();  // spends the animation tick the clock jump made due
  for (int kind = 0; kind < BonusKindCount; ++kind) {
    Bonuses.ClearBonuses(true);
    Bonuses.SpawnCapsule(300, 200, kind);
    Bonuses.capsules[0].frame = 4;
    AdvanceFrameClock(1);  // inside the 60 ms: the frame stays
    BlitWatch watch;
    Bonuses.DrawBonuses();
    const std::vector<Blit> capsule = BlitWatch::Of(ImgBonuses);
    const std::vector<Blit> aura = BlitWatch::Of(ImgBonusesAura);
    ASSERT_EQ(capsule.size(), 1u);
    ASSERT_EQ(aura.size(), 1u);
    EXPECT_EQ(capsule[0].x, 300);
    EXPECT_EQ(capsule[0].y, 200);
    // Frame 4 of 36 pixels starts at 144; had the tick fired, this would be 180.
    EXPECT_EQ(capsule[0].source.x, 144);
    EXPECT_EQ(capsule[0].source.y, 36 * kind);
    // The halo is 60 pixels wide around a capsule of 36, so it starts (60 - 36) / 2 = 12 pixels
    // further left and higher.
    EXPECT_EQ(aura[0].x, 288);
    EXPECT_EQ(aura[0].y, 188);
    const bool bad = kind == ShadowBallBonus || kind == ShrinkBallsBonus || kind == ShrinkPaddleBonus;
    EXPECT_EQ(aura[0].source.x, bad ? 0 : 60) << "kind " << kind;
    EXPECT_EQ(aura[0].source.w, 60);
  }
}

TEST_F(BonusDrawingTest, CapsulesAndStackIconsTurnEverySixtyMilliseconds)
{
  Bonuses.SpawnCapsule(300, 200, 0);
  // The last of the 15 frames, so the first tick must wrap to 0.
  Bonuses.capsules[0].frame = 14;
  Bonuses.PushBonus(1);
  BlitWatch first;
  Bonuses.DrawBonuses();  // the jump fires the tick
  EXPECT_EQ(Bonuses.capsules[0].frame, 0);
  // The icon's starting frame is not set by the test, so it is read here and only the step from it
  // is checked.
  const int iconFrame = BlitWatch::Of(ImgBonusesSmall)[0].source.x / 24;
  AdvanceFrameClock(60);
  Bonuses.DrawBonuses();
  EXPECT_EQ(Bonuses.capsules[0].frame, 0);
  // Makes 61 ms since the tick last fired; the draw at 60 ms did not restart the wait.
  AdvanceFrameClock(1);
  Bonuses.DrawBonuses();
  EXPECT_EQ(Bonuses.capsules[0].frame, 1);
  EXPECT_EQ(BlitWatch::Of(ImgBonusesSmall).back().source.x / 24, (iconFrame + 1) % 15);
}

}  // namespace
