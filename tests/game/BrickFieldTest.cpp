// The brick field: what a hit does to each kind of brick, blasts and bomb
// chains, capsule drops, movable bricks, cannons and their shots, the
// self-destruction arming, and how bricks and shots are drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "GameObjects.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "media/Video.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"

namespace {

class BrickFieldTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    StartScriptedPlatform();
    FillTrigTables();
  }

  void SetUp() override
  {
    ResetGameObjects();
    CBrixarGame& game = BrixarGame;
    game.cannonShots.clear();
    game.phase = Playing;
    game.selfDestructArmed = false;
    game.selfDestructSeconds = 0;
    game.bricksDestroyed = 0;
    game.bricksLeft = -1;
    game.comboCount = 0;
    game.paddleY = 225;
    FrameScale = 1.0;
    SeedGameRandom(1);

    // Every tick and the drop window start now.
    AdvanceFrameClock(1000);
    ResetClocksToNow();
  }

  // The other game tests find the shared objects as a fresh program has them.
  void TearDown() override
  {
    ResetGameObjects();
    BrixarGame.cannonShots.clear();
    BrixarGame.phase = -1;
    FrameScale = 1.0;
    BrickClocks = {};
  }

  static void ResetClocksToNow()
  {
    uint32_t now = GetTicks();
    BrickClocks = {};
    BrickClocks.bombTick = BrickClocks.flashTick = BrickClocks.moveTick = BrickClocks.cannonTick = now;
    BrickClocks.animationTick = BrickClocks.shotFrameTick = BrickClocks.lastDropTime = now;
  }

  // Puts a brick into grid cell (column, row) and returns its index.
  static int Add(int column, int row, int kind, int hits = -1)
  {
    Brick b;
    b.x = FieldLeft + BrickWidth * column;
    b.y = FieldTop + BrickHeight * row;
    b.kind = static_cast<uint8_t>(kind);
    b.hits = hits;
    BrixarGame.bricks.push_back(b);
    return static_cast<int>(BrixarGame.bricks.size()) - 1;
  }

  static Brick& At(int index) { return BrixarGame.bricks[static_cast<size_t>(index)]; }

  // One frame of the brick pass, ms after the previous one.
  static void Pass(uint32_t ms)
  {
    AdvanceFrameClock(ms);
    BrixarGame.UpdateBricks();
  }

  // The kind of the brick standing at (column, row), or -1 when none does.
  static int KindAt(int column, int row)
  {
    for (const Brick& b : BrixarGame.bricks)
      if (static_cast<int>(b.x) == FieldLeft + BrickWidth * column &&
          static_cast<int>(b.y) == FieldTop + BrickHeight * row)
        return b.kind;
    return -1;
  }
};

// ---------------------------------------------------------------- hits

TEST_F(BrickFieldTest, OneHitByKindRange)
{
  struct Case {
    int kind;
    int hits;
    bool force;
    bool armed;  // self-destruction countdown running
    int score;
    int newKind;
    int flashColumn;
    int hitsAfter;
  };
  const Case cases[] = {
      {5, -1, false, false, 5, 0, -1, -1},      // plain
      {5, -1, false, true, 100, 0, -1, -1},     // plain under the countdown
      {45, -1, false, false, 5, 0, -1, -1},     // animated
      {50, -1, false, true, 100, 0, -1, -1},    // animated under the countdown
      {55, -1, false, false, 5, 5, 1, -1},      // 2-hit steps down
      {55, -1, false, true, 5, 5, 1, -1},       // multi-hit bricks ignore the countdown
      {55, -1, true, false, 5, 0, -1, -1},      // fireball destroys it
      {61, -1, false, false, 5, 51, 1, -1},     // 3-hit
      {75, -1, false, false, 5, 65, 1, -1},     // 4-hit
      {80, -1, true, false, 5, 0, -1, -1},
      {81, 15, false, false, 0, 81, 0, 14},     // very strong survives with its own flash
      {83, 15, true, false, 30, 0, -1, 14},     // fireball on a very strong brick
      {84, 1, false, false, 30, 0, 1, 0},       // last hit on a movable brick
      {88, 15, true, true, 30, 0, -1, 14},      // plasma on a cannon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " force " << c.force << " armed " << c.armed);
    SetUp();
    BrixarGame.selfDestructArmed = c.armed;
    int i = Add(3, 3, c.kind, c.hits);
    AdvanceFrameClock(7);
    BrixarGame.HitBrick(i, c.force);
    EXPECT_EQ(BrixarGame.score, c.score);
    EXPECT_EQ(At(i).kind, c.newKind);
    EXPECT_EQ(At(i).flashColumn, c.flashColumn);
    EXPECT_EQ(At(i).hits, c.hitsAfter);
    EXPECT_EQ(BrixarGame.bricksDestroyed, c.newKind == 0 ? 1 : 0);
    // A destroyed brick's points rise from its place; a damaged one shows none.
    if (c.newKind == 0) {
      ASSERT_EQ(ScorePopups.popups.size(), 1u);
      const ScorePopup& p = ScorePopups.popups[0];
      EXPECT_EQ(p.points, c.score);
      EXPECT_EQ(p.x, FieldLeft + BrickWidth * 3 + BrickWidth / 2);
      EXPECT_EQ(p.y, FieldTop + BrickHeight * 3 + 8);
      EXPECT_EQ(p.born, GetTicks());
    } else {
      EXPECT_TRUE(ScorePopups.popups.empty());
    }
    EXPECT_EQ(BrixarGame.comboCount, 1);
    EXPECT_EQ(BrixarGame.lastHitTime, GetTicks());
  }
}

TEST_F(BrickFieldTest, FourHitBrickTakesFourHitsForTwentyPoints)
{
  int i = Add(0, 0, 75);
  const int kinds[] = {65, 55, 5, 0};
  for (int k : kinds) {
    BrixarGame.HitBrick(i, false);
    EXPECT_EQ(At(i).kind, k);
  }
  EXPECT_EQ(BrixarGame.score, 20);
  EXPECT_EQ(BrixarGame.comboCount, 4);
}

TEST_F(BrickFieldTest, VeryStrongBrickCountsDownFifteenHits)
{
  int i = Add(2, 2, 82, 15);
  for (int hit = 1; hit <= 14; ++hit) {
    At(i).flashFrame = 6;
    BrixarGame.HitBrick(i, false);
    ASSERT_EQ(At(i).kind, 82) << "hit " << hit;
    EXPECT_EQ(At(i).hits, 15 - hit);
    EXPECT_EQ(At(i).flashColumn, 0);
    EXPECT_EQ(At(i).flashFrame, 0);
  }
  EXPECT_EQ(BrixarGame.score, 0);
  BrixarGame.HitBrick(i, false);
  EXPECT_EQ(At(i).kind, 0);
  EXPECT_EQ(BrixarGame.score, 30);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 1);
}

TEST_F(BrickFieldTest, StrongBrickWithNoHitsLeftFallsAtTheNextHit)
{
  // A damaged saved game can hold a strong brick with a count of zero or less.
  int i = Add(2, 2, 81, 0);
  int j = Add(4, 2, 86, -3);
  BrixarGame.HitBrick(i, false);
  BrixarGame.HitBrick(j, false);
  EXPECT_EQ(At(i).kind, 0);
  EXPECT_EQ(At(j).kind, 0);
  EXPECT_EQ(BrixarGame.score, 60);
}

// ---------------------------------------------------------------- bombs

TEST_F(BrickFieldTest, StruckBombRearmsAndGoesOffAtTheNextBombTick)
{
  int bomb = Add(5, 5, 90);
  Add(4, 5, 12);      // plain neighbour
  Add(5, 4, 81, 15);  // a very strong neighbour falls to a blast at once
  Add(6, 6, 77);      // diagonal neighbour
  Add(7, 5, 3);       // two cells away: untouched

  BrixarGame.HitBrick(bomb, false);
  // 5 for the bomb, 5 for each neighbour it destroyed; the bomb itself waits.
  EXPECT_EQ(BrixarGame.score, 20);
  EXPECT_EQ(At(bomb).kind, 90);
  EXPECT_EQ(At(bomb).hits, 1);
  EXPECT_EQ(BrixarGame.comboCount, 1);

  // Frames of 16 ms: the bomb tick fires in the pass that is past 300 ms.
  for (int frame = 1; frame <= 18; ++frame) Pass(16);
  EXPECT_EQ(KindAt(5, 5), 90);
  EXPECT_EQ(KindAt(4, 5), -1);  // the destroyed neighbours are gone from the array
  EXPECT_EQ(BrixarGame.bricks.size(), 2u);
  Pass(16);
  EXPECT_EQ(KindAt(5, 5), 0);
  EXPECT_EQ(KindAt(7, 5), 3);
  EXPECT_EQ(BrixarGame.score, 25);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 4);
  Pass(16);
  EXPECT_EQ(BrixarGame.bricks.size(), 1u);
  EXPECT_EQ(BrixarGame.bricksLeft, 1);
}

TEST_F(BrickFieldTest, BlastRearmsNeighbouringBombsWithTheBlastersKind)
{
  int blaster = Add(5, 5, 90, 0);  // fuse just ran out
  int idle = Add(6, 5, 89, -1);
  int counting = Add(5, 6, 89, 4);
  int spent = Add(4, 5, 89, 0);  // a bomb with no fuse left is blown up
  BrixarGame.BlastBrick(blaster);
  EXPECT_EQ(At(blaster).kind, 0);
  EXPECT_EQ(At(idle).kind, 90);
  EXPECT_EQ(At(idle).hits, 1);
  EXPECT_EQ(At(counting).kind, 90);
  EXPECT_EQ(At(counting).hits, 1);
  EXPECT_EQ(At(spent).kind, 0);
  EXPECT_EQ(BrixarGame.score, 10);
  // Each brick the blast destroyed shows its five points where it was; the
  // re-armed bombs show none.
  ASSERT_EQ(ScorePopups.popups.size(), 2u);
  std::vector<std::pair<int, int>> places;
  for (const ScorePopup& p : ScorePopups.popups) {
    EXPECT_EQ(p.points, 5);
    places.push_back({p.x, p.y});
  }
  std::sort(places.begin(), places.end());
  const int y = FieldTop + BrickHeight * 5 + 8;
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{FieldLeft + BrickWidth * 4 + 10, y},
                                                      {FieldLeft + BrickWidth * 5 + 10, y}}));
}

TEST_F(BrickFieldTest, ChainGoesOffOneBombTickALinkInEitherArrayOrder)
{
  // Three idle bombs and a plain brick in a row; a ball strikes the leftmost
  // bomb. However the row lies in the array, each link goes off one bomb tick
  // after the last, and each brick scores and counts once.
  struct Result {
    std::vector<int> goneAt;  // ms after the strike, by column 4..7
    int score;
    int destroyed;
  };
  auto run = [this](bool leftToRight) {
    SetUp();
    const int kinds[4] = {89, 90, 89, 3};
    for (int k = 0; k < 4; ++k) {
      const int column = leftToRight ? 4 + k : 7 - k;
      Add(column, 5, kinds[column - 4]);
    }
    BrixarGame.HitBrick(leftToRight ? 0 : 3, false);
    Result r{std::vector<int>(4, -1), 0, 0};
    for (int ms = 16; ms <= 1600; ms += 16) {
      Pass(16);
      for (int column = 4; column <= 7; ++column)
        if (r.goneAt[column - 4] == -1 && KindAt(column, 5) <= 0) r.goneAt[column - 4] = ms;
    }
    r.score = BrixarGame.score;
    r.destroyed = BrixarGame.bricksDestroyed;
    return r;
  };
  const Result forward = run(true);
  const Result backward = run(false);
  // Bomb ticks fire in the first 16 ms frame more than 300 ms after the last.
  // The strike re-armed the second bomb too; the second's blast re-arms the
  // third, whose blast takes the brick.
  const std::vector<int> ticks = {304, 304, 608, 608};
  EXPECT_EQ(forward.goneAt, ticks);
  EXPECT_EQ(backward.goneAt, ticks);
  // 5 for the strike and 5 for each of the four bricks.
  EXPECT_EQ(forward.score, 25);
  EXPECT_EQ(backward.score, 25);
  EXPECT_EQ(forward.destroyed, 4);
  EXPECT_EQ(backward.destroyed, 4);
}

TEST_F(BrickFieldTest, BombsDueAtTheSameTickAllGoOffAndCountOnce)
{
  // The self-destruction arms two adjacent bricks with the same fuse: both go
  // off at one tick, the first one's blast neither destroys the other before
  // its turn nor counts it twice.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "right one first" : "left one first");
    SetUp();
    Add(reversed ? 4 : 3, 3, 5);
    Add(reversed ? 3 : 4, 3, 12);
    BrixarGame.selfDestructArmed = true;
    BrixarGame.selfDestructSeconds = 0;
    Pass(16);
    ASSERT_EQ(At(0).hits, 5);
    ASSERT_EQ(At(1).hits, 5);
    BrixarGame.score = 0;
    for (int tick = 1; tick <= 4; ++tick) {
      Pass(301);
      EXPECT_EQ(BrixarGame.bricksDestroyed, 0) << "tick " << tick;
    }
    Pass(301);
    EXPECT_EQ(KindAt(3, 3), 0);
    EXPECT_EQ(KindAt(4, 3), 0);
    EXPECT_EQ(BrixarGame.bricksDestroyed, 2);
    EXPECT_EQ(BrixarGame.score, 10);
    Pass(16);
    EXPECT_EQ(BrixarGame.bricksLeft, 0);
    EXPECT_EQ(BrixarGame.bricksDestroyed, 2);
  }
}

TEST_F(BrickFieldTest, ADestroyedRecordIsNeverScoredOrCountedAgain)
{
  // Destroyed bricks wait in the array until the next pass.
  int gone = Add(3, 3, 5);
  BrixarGame.HitBrick(gone, false);
  ASSERT_EQ(At(gone).kind, 0);
  ASSERT_EQ(BrixarGame.score, 5);
  BrixarGame.HitBrick(gone, false);
  BrixarGame.HitBrick(gone, true);
  EXPECT_EQ(BrixarGame.score, 5);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 1);
  EXPECT_EQ(BrixarGame.comboCount, 1);

  // A blast over it: only the blaster scores.
  int bomb = Add(4, 3, 89, 0);
  BrixarGame.BlastBrick(bomb);
  EXPECT_EQ(BrixarGame.score, 10);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 2);

  // A bomb that blows up in the pass lets a laser beam over it fly on.
  SetUp();
  Add(3, 3, 89, 1);
  Shot beam;
  beam.kind = LaserBeam;
  beam.x = 110;
  beam.y = 195;
  beam.length = 200;
  beam.birthTime = GetTicks();
  Bullets.shots.push_back(beam);
  Pass(301);
  EXPECT_EQ(At(0).kind, 0);
  EXPECT_EQ(BrixarGame.score, 5);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 1);
  EXPECT_DOUBLE_EQ(Bullets.shots[0].x, 110) << "the beam hit nothing";
}

TEST_F(BrickFieldTest, ABlastReArmsBombsAsBombs)
{
  // A missile striking a brick next to a bomb re-arms the bomb; only a bomb's
  // own blast hands on its kind.
  struct Case {
    int blasterKind;
    int bombKindAfter;
  };
  const Case cases[] = {
      {5, 89},   // plain
      {55, 89},  // two-hit
      {84, 89},  // mover
      {87, 89},  // cannon
      {90, 90},  // a bomb hands on its kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blaster kind " << c.blasterKind);
    SetUp();
    // A bomb blows up when its fuse has run out.
    int blaster = Add(5, 5, c.blasterKind, c.blasterKind >= 89 ? 0 : 15);
    int bomb = Add(6, 5, 89, -1);
    BrixarGame.BlastBrick(blaster);
    EXPECT_EQ(At(blaster).kind, 0);
    EXPECT_EQ(At(bomb).kind, c.bombKindAfter);
    EXPECT_EQ(At(bomb).hits, 1);
    // ... and it goes off at the next bomb tick like any bomb.
    Pass(301);
    EXPECT_EQ(KindAt(6, 5), 0);
    EXPECT_EQ(BrixarGame.bricksDestroyed, 2);
  }
}

TEST_F(BrickFieldTest, ChainOfThreeBombsGoesOffOneBombTickApart)
{
  // Listed right to left, the way a chain runs when each next bomb comes
  // earlier in the array than the one that sets it off.
  Add(7, 5, 3);        // plain brick beyond the last bomb
  Add(6, 5, 89);       // third
  Add(5, 5, 89);       // second
  Add(4, 5, 90, 1);    // first, its fuse about to run out
  auto tick = [] {
    Pass(150);
    Pass(151);  // 301 ms after the last bomb tick
  };

  tick();
  EXPECT_EQ(KindAt(4, 5), 0);
  EXPECT_EQ(KindAt(5, 5), 90);
  EXPECT_EQ(KindAt(6, 5), 89);
  EXPECT_EQ(BrixarGame.score, 5);

  tick();
  EXPECT_EQ(KindAt(4, 5), -1);
  EXPECT_EQ(KindAt(5, 5), 0);
  EXPECT_EQ(KindAt(6, 5), 90);
  EXPECT_EQ(KindAt(7, 5), 3);
  EXPECT_EQ(BrixarGame.score, 10);

  tick();
  EXPECT_EQ(KindAt(6, 5), 0);
  EXPECT_EQ(KindAt(7, 5), 0);
  EXPECT_EQ(BrixarGame.score, 20);
  Pass(16);
  EXPECT_TRUE(BrixarGame.bricks.empty());
  EXPECT_EQ(BrixarGame.bricksLeft, 0);
}

TEST_F(BrickFieldTest, BombFusesBurnWhilePaused)
{
  int bomb = Add(1, 1, 89, 2);
  BrixarGame.phase = Paused;
  Pass(301);
  EXPECT_EQ(At(bomb).hits, 1);
  Pass(301);
  EXPECT_EQ(At(bomb).kind, 0);
}

// ---------------------------------------------------------------- weakening

TEST_F(BrickFieldTest, WeakenBricksTurnsMultiHitBricksIntoPlainOnes)
{
  struct Case {
    int kind;
    int weakened;
    int flashColumn;
  };
  const Case cases[] = {
      {5, 5, -1},   {45, 45, -1}, {51, 1, 1},   {60, 10, 1},  {61, 1, 1},   {70, 10, 1},
      {71, 1, 1},   {80, 10, 1},  {81, 1, 1},   {83, 3, 1},   {84, 4, 1},   {86, 6, 1},
      {87, 7, 1},   {88, 8, 1},   {89, 89, -1}, {90, 90, -1},
  };
  int n = 0;
  for (const Case& c : cases) {
    Add(n % FieldColumns, n / FieldColumns, c.kind, 15);
    ++n;
  }
  BrixarGame.WeakenBricks();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "kind " << cases[i].kind);
    EXPECT_EQ(BrixarGame.bricks[i].kind, cases[i].weakened);
    EXPECT_EQ(BrixarGame.bricks[i].flashColumn, cases[i].flashColumn);
  }
  EXPECT_EQ(BrixarGame.score, 0);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 0);
}

// ---------------------------------------------------------------- movable bricks

TEST_F(BrickFieldTest, IsCellFreeComparesExactWholePixels)
{
  int self = Add(0, 0, 85);
  Add(2, 1, 5);
  At(1).y += 0.9;  // still stands at the same whole pixel
  EXPECT_FALSE(BrixarGame.IsCellFree(self, 90, 130));
  EXPECT_TRUE(BrixarGame.IsCellFree(self, 90, 131));
  EXPECT_TRUE(BrixarGame.IsCellFree(self, 91, 130));
  EXPECT_TRUE(BrixarGame.IsCellFree(self, 50, 100));  // the brick itself does not block
  EXPECT_FALSE(BrixarGame.IsCellFree(1, 50, 100));
}

TEST_F(BrickFieldTest, MovableBrickStepsAboutHalfFrameScaleAPass)
{
  struct Case {
    double scale;
    int pixels;
  };
  const Case cases[] = {{0.1, 1}, {1.0, 1}, {2.0, 1}, {3.0, 2}, {4.0, 2}, {10.0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "FrameScale " << c.scale);
    SetUp();
    int i = Add(3, 3, 85);
    At(i).movingDown = 1;
    FrameScale = c.scale;
    Pass(16);
    EXPECT_EQ(At(i).y, FieldTop + 3 * BrickHeight + c.pixels);
  }
}

TEST_F(BrickFieldTest, OneWayBricksWaitWhileBlockedAndGoOnWhenFreed)
{
  struct Case {
    int kind;
    bool down;
    int blockerRow;
    int step;
  };
  const Case cases[] = {{85, true, 4, 1}, {86, false, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    SetUp();
    int mover = Add(3, 3, c.kind);
    At(mover).movingDown = c.down ? 1 : 0;
    int blocker = Add(3, c.blockerRow, 5);
    const double y0 = At(mover).y;
    for (int frame = 0; frame < 40; ++frame) Pass(101);  // four seconds of move ticks
    EXPECT_EQ(At(mover).y, y0);
    EXPECT_EQ(At(mover).movingDown, c.down ? 1 : 0);  // these never turn back
    EXPECT_EQ(At(mover).moveWait, 10);

    // The blocker is destroyed; the next pass removes it, the one after moves on,
    // whatever the game's phase.
    BrixarGame.phase = Paused;
    At(blocker).kind = 0;
    Pass(16);
    Pass(16);
    EXPECT_EQ(BrixarGame.bricks.size(), 1u);
    EXPECT_EQ(BrixarGame.bricks[0].y, y0 + c.step);
  }
}

TEST_F(BrickFieldTest, TurningBrickWaitsTenMoveTicksAtTheWallAndTurnsBack)
{
  int i = Add(4, 10, 84);  // bottom at 430
  At(i).y = 405;
  At(i).movingDown = 1;
  for (int pass = 1; pass <= 5; ++pass) Pass(101);
  EXPECT_EQ(At(i).y, 410);  // flush with the bottom wall
  EXPECT_EQ(At(i).moveWait, 0);
  // Blocked: the pass that finds the wall counts the first of ten move ticks.
  for (int pass = 1; pass <= 9; ++pass) {
    Pass(101);
    ASSERT_EQ(At(i).movingDown, 1) << "move tick " << pass;
    EXPECT_EQ(At(i).y, 410);
  }
  Pass(101);
  EXPECT_EQ(At(i).movingDown, 0);
  EXPECT_EQ(At(i).moveWait, 0);
  Pass(101);
  EXPECT_EQ(At(i).y, 409);
}

TEST_F(BrickFieldTest, MovableBrickStopsAtTheTopWall)
{
  int i = Add(0, 0, 86);
  At(i).y = 92;
  FrameScale = 10.0;
  Pass(16);
  EXPECT_EQ(At(i).y, TopWallY);
}

// ---------------------------------------------------------------- ticks

TEST_F(BrickFieldTest, EachTickFiresOnlyWhenMoreThanItsPeriodHasPassed)
{
  struct Case {
    const char* name;
    uint32_t period;
  };
  const Case cases[] = {{"bomb", 300}, {"flash", 50}, {"move", 100}, {"cannon", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int bomb = Add(0, 0, 89, 9);
    int flash = Add(2, 0, 5);
    At(flash).flashColumn = 1;
    int turner = Add(4, 10, 84);  // blocked by the bottom wall
    At(turner).y = 410;
    At(turner).movingDown = 1;
    At(turner).moveWait = 9;
    int cannon = Add(6, 0, 87, 15);
    At(cannon).fireTimer = 9;
    auto changed = [&] {
      if (c.period == 300) return At(bomb).hits == 8;
      if (c.period == 50) return At(flash).flashFrame == 1;
      if (c.period == 100) return At(turner).moveWait == 8;
      return At(cannon).fireTimer == 8;
    };
    Pass(c.period);
    EXPECT_FALSE(changed());
    Pass(1);
    EXPECT_TRUE(changed());
  }
}

TEST_F(BrickFieldTest, TicksNeverCatchUp)
{
  int cannon = Add(6, 0, 88, 15);
  At(cannon).fireTimer = 9;
  int bomb = Add(0, 0, 89, 9);
  Pass(5500);
  EXPECT_EQ(At(cannon).fireTimer, 8);
  EXPECT_EQ(At(bomb).hits, 8);
  Pass(16);
  EXPECT_EQ(At(cannon).fireTimer, 8);
  EXPECT_EQ(At(bomb).hits, 8);
}

// ---------------------------------------------------------------- cannons

TEST_F(BrickFieldTest, InvertingCannonFiresAtThePaddleAfterItsTimer)
{
  int cannon = Add(6, 4, 87, 15);
  At(cannon).fireTimer = 3;
  BrixarGame.paddleY = 200.7;
  BrixarGame.paddleSize = 2;
  Pass(1001);
  Pass(1001);
  EXPECT_TRUE(BrixarGame.cannonShots.empty());
  EXPECT_EQ(At(cannon).fireTimer, 1);
  Pass(1001);
  ASSERT_EQ(BrixarGame.cannonShots.size(), 1u);
  const CannonShot& shot = BrixarGame.cannonShots[0];
  EXPECT_EQ(shot.kind, InvertingShot);
  EXPECT_EQ(shot.x, At(cannon).x);
  EXPECT_EQ(shot.y, At(cannon).y + 5);
  EXPECT_EQ(shot.frame, 0);
  // At the middle of the paddle's height, (584, 200 + 25 + 30), from the
  // cannon's centre (180, 235): a little below straight right.
  EXPECT_EQ(shot.angle, 92);
  EXPECT_GE(At(cannon).fireTimer, 30);
  EXPECT_LT(At(cannon).fireTimer, 50);
}

TEST_F(BrickFieldTest, FreezingCannonWithNoBallFiresStraightAtTheSide)
{
  int cannon = Add(1, 8, 88, 15);
  At(cannon).fireTimer = 1;
  Pass(1001);
  ASSERT_EQ(BrixarGame.cannonShots.size(), 1u);
  EXPECT_EQ(BrixarGame.cannonShots[0].kind, FreezingShot);
  EXPECT_EQ(BrixarGame.cannonShots[0].angle, 90);
  EXPECT_GE(At(cannon).fireTimer, 20);
  EXPECT_LT(At(cannon).fireTimer, 50);
}

TEST_F(BrickFieldTest, CannonsHoldFireOutsidePlay)
{
  int cannon = Add(6, 4, 87, 15);
  At(cannon).fireTimer = 1;
  BrixarGame.phase = Paused;
  Pass(1001);
  Pass(1001);
  EXPECT_EQ(At(cannon).fireTimer, 1);
  EXPECT_TRUE(BrixarGame.cannonShots.empty());
  BrixarGame.phase = Playing;
  Pass(1001);
  EXPECT_EQ(BrixarGame.cannonShots.size(), 1u);
}

TEST_F(BrickFieldTest, FreezingCannonAimsAtTheFirstBallUnlessInShadow)
{
  struct Case {
    bool shadow;
    int angle;
  };
  // The cannon's centre is (80, 355); the ball's centre (120, 385).
  const Case cases[] = {{false, 126}, {true, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadow ? "shadow" : "normal");
    SetUp();
    int cannon = Add(1, 8, 88, 15);
    At(cannon).fireTimer = 1;
    Balls.AddBall(110, 375, 100);
    Balls.AddBall(400, 120, 100);
    if (c.shadow) Balls.StartShadowBall();
    Pass(1001);
    ASSERT_EQ(BrixarGame.cannonShots.size(), 1u);
    EXPECT_EQ(BrixarGame.cannonShots[0].angle, c.angle);
  }
}

TEST_F(BrickFieldTest, CannonLevelCannonsLaunchBallsAndCount)
{
  BrixarGame.levelKind = CannonLevel;
  int cannon = Add(0, 0, 87, 10);
  At(cannon).fireTimer = 2;
  Add(4, 4, 88, 10);
  Pass(1001);
  EXPECT_EQ(BrixarGame.bricksLeft, 2);
  EXPECT_EQ(Balls.BallCount(), 0);
  Pass(1001);
  EXPECT_EQ(At(cannon).fireTimer, 5);
  EXPECT_TRUE(BrixarGame.cannonShots.empty());
  ASSERT_EQ(Balls.BallCount(), 1);
  EXPECT_EQ(Balls.balls[0].x, 70);
  EXPECT_EQ(Balls.balls[0].y, 105);
  EXPECT_GE(Balls.balls[0].angle, 25);
  EXPECT_LT(Balls.balls[0].angle, 155);
}

TEST_F(BrickFieldTest, AimAngleByQuadrant)
{
  // The brick's centre is (60, 115); 30-40-50 triangles give 53 degrees.
  struct Case {
    int tx, ty;
    int angle;
  };
  const Case cases[] = {
      {90, 155, 143},  // right and below
      {90, 75, 37},    // right and above
      {30, 155, 217},  // left and below
      {30, 75, 323},   // left and above
      {110, 115, 90},  // straight towards the paddle side
      {10, 115, 270},  // straight at the far wall
      {60, 165, 180},  // straight down
      {60, 65, 0},     // straight up: 360 folds to 0
      {60, 115, 90},   // on the centre itself
  };
  Add(0, 0, 87, 15);
  At(0).x += 0.8;  // truncated
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.tx << "," << c.ty);
    EXPECT_EQ(BrixarGame.AimAngle(0, c.tx, c.ty), c.angle);
  }
}

TEST_F(BrickFieldTest, AimAngleStaysWithinOneTurn)
{
  Add(5, 5, 88, 15);
  for (int ty = -600; ty <= 1000; ty += 7)
    for (int tx = -600; tx <= 1200; tx += 11) {
      int a = BrixarGame.AimAngle(0, tx, ty);
      ASSERT_GE(a, 0) << tx << "," << ty;
      ASSERT_LT(a, 360) << tx << "," << ty;
    }
  // Far-off targets whose squares do not fit in 32 bits.
  EXPECT_EQ(BrixarGame.AimAngle(0, 60000, 265), 90);
  EXPECT_EQ(BrixarGame.AimAngle(0, -60000, 265), 270);
}

// ---------------------------------------------------------------- player shots

TEST_F(BrickFieldTest, PlayerShotsHitBricksOnlyInPlay)
{
  struct Case {
    const char* name;
    int shotKind;
    int phase;
    int hitKind;        // the struck 2-hit brick afterwards
    int neighbourKind;  // the brick above it
    int score;
  };
  const Case cases[] = {
      {"laser", LaserBeam, Playing, 5, 7, 5},
      {"plasma", PlasmaShot, Playing, 0, 7, 5},  // a forced hit destroys it
      {"missile", MissileShot, Playing, 0, 0, 10},  // blasts it and its neighbours
      {"paused", MissileShot, Paused, 55, 7, 0},
      {"level intro", LaserBeam, LevelIntro, 55, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Add(3, 2, 7);
    Add(3, 3, 55);
    Shot shot;
    shot.kind = c.shotKind;
    shot.x = c.shotKind == LaserBeam ? 110 : 115;
    shot.y = c.shotKind == LaserBeam ? 195 : 200;
    shot.length = c.shotKind == LaserBeam ? 200 : 0;
    shot.birthTime = GetTicks();
    Bullets.shots.push_back(shot);
    BrixarGame.phase = c.phase;
    Pass(16);
    EXPECT_EQ(KindAt(3, 3), c.hitKind);
    EXPECT_EQ(KindAt(3, 2), c.neighbourKind);
    EXPECT_EQ(BrixarGame.score, c.score);
  }
}

// ---------------------------------------------------------------- self-destruction

TEST_F(BrickFieldTest, SelfDestructionArmsTheLastBricksOnceAndTheyBlowUp)
{
  Add(0, 0, 5);
  Add(4, 2, 12);
  Add(8, 4, 33);
  Add(0, 8, 81, 15);
  Add(8, 8, 82, 15);
  BrixarGame.selfDestructArmed = true;
  BrixarGame.selfDestructSeconds = 0;
  Pass(16);
  for (const Brick& b : BrixarGame.bricks) {
    EXPECT_TRUE(b.kind == 89 || b.kind == 90) << int(b.kind);
    EXPECT_EQ(b.hits, 5);
  }
  EXPECT_EQ(Messages.MessageCount(), 5);
  EXPECT_EQ(BrixarGame.bricksLeft, 5);  // the strong bricks now count too
  EXPECT_FALSE(BrixarGame.selfDestructArmed);
  EXPECT_EQ(BrixarGame.selfDestructSeconds, -1);

  int frames = 0;
  while (BrixarGame.bricksLeft != 0 && frames < 200) {
    Pass(16);
    ++frames;
  }
  EXPECT_EQ(BrixarGame.bricksLeft, 0);
  // Five bomb ticks of fuse, then the pass that removes the last of them.
  EXPECT_GT(frames, 5 * 300 / 16);
  EXPECT_LE(frames, 6 * 300 / 16 + 2);
  EXPECT_EQ(BrixarGame.bricksDestroyed, 5);
}

TEST_F(BrickFieldTest, NoArmingWhileTheCountdownRunsOrOnTheCannonLevel)
{
  Add(0, 0, 5);
  BrixarGame.selfDestructArmed = true;
  BrixarGame.selfDestructSeconds = 3;
  Pass(16);
  EXPECT_EQ(At(0).kind, 5);
  EXPECT_TRUE(BrixarGame.selfDestructArmed);

  BrixarGame.levelKind = CannonLevel;
  BrixarGame.bricks[0].kind = 87;
  BrixarGame.selfDestructSeconds = 0;
  Pass(16);
  EXPECT_EQ(At(0).kind, 87);
}

TEST_F(BrickFieldTest, ABombThatBlowsUpInTheArmingPassStaysDestroyed)
{
  Add(0, 0, 89, 1);
  Add(6, 6, 5);
  BrixarGame.selfDestructArmed = true;
  BrixarGame.selfDestructSeconds = 0;
  Pass(301);
  EXPECT_EQ(At(0).kind, 0);
  EXPECT_TRUE(At(1).kind == 89 || At(1).kind == 90);
  EXPECT_EQ(Messages.MessageCount(), 1);
}

TEST_F(BrickFieldTest, OnlyBricksThatMustBeClearedCount)
{
  const int kinds[] = {1, 40, 48, 50, 51, 80, 81, 84, 86, 87, 88, 89, 90};
  int n = 0;
  for (int k : kinds) Add(n++, 0, k, 15);
  Pass(16);
  EXPECT_EQ(BrixarGame.bricksLeft, 8);
}

// ---------------------------------------------------------------- capsules

TEST_F(BrickFieldTest, CapsulesDropAtMostOnceInFiveSecondsExceptFromTheBonusBrick)
{
  int first = Add(0, 0, 5);
  BrixarGame.HitBrick(first, false);
  EXPECT_EQ(Bonuses.CapsuleCount(), 0);  // the window started with the test

  AdvanceFrameClock(5001);
  int dropper = Add(3, 2, 7);
  BrixarGame.HitBrick(dropper, false);
  ASSERT_EQ(Bonuses.CapsuleCount(), 1);
  EXPECT_EQ(Bonuses.capsules[0].x, 110);
  EXPECT_EQ(Bonuses.capsules[0].baseY, 160);
  EXPECT_EQ(BrickClocks.lastDropTime, GetTicks());

  AdvanceFrameClock(5000);  // not more than 5000 ms yet
  BrixarGame.HitBrick(Add(1, 0, 9), false);
  EXPECT_EQ(Bonuses.CapsuleCount(), 1);

  AdvanceFrameClock(10);
  BrixarGame.HitBrick(Add(2, 0, BonusBrickKind), false);
  EXPECT_EQ(Bonuses.CapsuleCount(), 2);
  const uint32_t bonusDrop = GetTicks();
  EXPECT_EQ(BrickClocks.lastDropTime, bonusDrop);

  // The bonus brick restarted the window.
  AdvanceFrameClock(4000);
  BrixarGame.HitBrick(Add(3, 0, 9), false);
  EXPECT_EQ(Bonuses.CapsuleCount(), 2);
  BrixarGame.HitBrick(Add(4, 0, BonusBrickKind), false);
  EXPECT_EQ(Bonuses.CapsuleCount(), 3);
  for (const Capsule& c : Bonuses.capsules) {
    EXPECT_GE(c.kind, 0);
    EXPECT_LT(c.kind, BonusKindCount);
  }
}

TEST_F(BrickFieldTest, NoCapsulesOnBonusLevels)
{
  for (int kind : {CannonLevel, WreckageLevel}) {
    SCOPED_TRACE(kind);
    SetUp();
    BrixarGame.levelKind = kind;
    AdvanceFrameClock(6000);
    const uint32_t before = BrickClocks.lastDropTime;
    BrixarGame.HitBrick(Add(0, 0, BonusBrickKind), false);
    BrixarGame.HitBrick(Add(1, 0, 5), false);
    BrixarGame.HitBrick(Add(2, 0, 88, 1), false);
    EXPECT_EQ(Bonuses.CapsuleCount(), 0);
    EXPECT_EQ(BrickClocks.lastDropTime, before);
    EXPECT_EQ(BrixarGame.bricksDestroyed, 3);
  }
}

// ---------------------------------------------------------------- cannon shots

CannonShot MakeShot(double x, double y, int angle, int kind = InvertingShot)
{
  CannonShot s;
  s.x = x;
  s.y = y;
  s.angle = angle;
  s.kind = kind;
  return s;
}

TEST_F(BrickFieldTest, CannonShotsLeaveTheField)
{
  struct Case {
    double x, y;
    int angle;
    bool field;
    bool removed;
    bool explodes;
  };
  const Case cases[] = {
      {300, 200, 90, false, false, false},
      {40.5, 200, 270, false, true, true},   // far wall
      {594, 200, 90, true, true, true},      // into the force field
      {594, 200, 90, false, false, false},   // without the field it flies on
      {639.5, 200, 90, false, true, false},  // past the edge: no explosion
      {300, 90.5, 0, false, true, true},     // top wall
      {300, 419.5, 180, false, true, true},  // its sprite reaches the bottom wall
      {300, 419, 180, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " angle " << c.angle << " field " << c.field);
    SetUp();
    BrixarGame.forceField = c.field;
    BrixarGame.cannonShots.push_back(MakeShot(c.x, c.y, c.angle));
    BrixarGame.MoveCannonShots();
    EXPECT_EQ(BrixarGame.cannonShots.empty(), c.removed);
    EXPECT_EQ(Explosions.ExplosionCount(), c.explodes ? 1 : 0);
  }
}

TEST_F(BrickFieldTest, CannonShotsMoveAlongTheirAngle)
{
  BrixarGame.cannonShots.push_back(MakeShot(300, 200, 135));
  FrameScale = 2.0;
  BrixarGame.MoveCannonShots();
  EXPECT_NEAR(BrixarGame.cannonShots[0].x, 300 + 2 * SinTable[135], 1e-9);
  EXPECT_NEAR(BrixarGame.cannonShots[0].y, 200 - 2 * CosTable[135], 1e-9);
  EXPECT_GT(BrixarGame.cannonShots[0].y, 200);  // 135 is down and to the right
}

TEST_F(BrickFieldTest, RemovingAShotKeepsTheOthers)
{
  auto& shots = BrixarGame.cannonShots;
  shots.push_back(MakeShot(40.5, 200, 270));  // leaves
  shots.push_back(MakeShot(300, 250, 90));
  shots.push_back(MakeShot(40.5, 300, 270));  // leaves too, once moved into slot 0
  BrixarGame.MoveCannonShots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0].y, 250, 1e-9);
  EXPECT_NEAR(shots[0].x, 301, 1e-9);  // moved once
}

TEST_F(BrickFieldTest, CannonShotsAgainstThePaddle)
{
  // The paddle stands at (584, 225), 12 x 80.
  BrixarGame.invertedSeconds = 2;
  BrixarGame.cannonShots = {
      MakeShot(576, 250, 90, FreezingShot),   // overlaps
      MakeShot(574, 250, 90, InvertingShot),  // touches the left edge only
      MakeShot(590, 296, 90, InvertingShot),  // overlaps at the bottom
      MakeShot(590, 305, 90, FreezingShot),   // touches the bottom edge only
  };
  BrixarGame.CannonShotsHitPaddle();
  EXPECT_FALSE(BrixarGame.paddleFree);
  EXPECT_EQ(BrixarGame.frozenSeconds, 3);
  EXPECT_TRUE(BrixarGame.inverted);
  EXPECT_EQ(BrixarGame.invertedSeconds, 5);
  ASSERT_EQ(BrixarGame.cannonShots.size(), 2u);
  for (const CannonShot& s : BrixarGame.cannonShots) EXPECT_TRUE(s.x == 574 || s.y == 305);
  EXPECT_EQ(Explosions.ExplosionCount(), 2);
}

TEST_F(BrickFieldTest, CannonShotsAgainstAPlayerShot)
{
  BrixarGame.cannonShots = {MakeShot(200, 200, 90), MakeShot(215, 200, 90), MakeShot(180, 200, 90),
                            MakeShot(205, 208.9, 90)};
  BrixarGame.CannonShotsHitRect(200, 205, 15, 4);
  // The first and last overlap; the second and third only touch its edges.
  ASSERT_EQ(BrixarGame.cannonShots.size(), 2u);
  EXPECT_EQ(BrixarGame.score, 0);
  for (const CannonShot& s : BrixarGame.cannonShots) EXPECT_TRUE(s.x == 215 || s.x == 180);
}

TEST_F(BrickFieldTest, CannonShotsAgainstABall)
{
  Balls.AddBall(200, 200, 100);  // 20 pixels across, centre (210, 210)
  BrixarGame.cannonShots = {MakeShot(205, 205, 90), MakeShot(400, 300, 90)};
  BrixarGame.CannonShotsHitBall(0);
  ASSERT_EQ(BrixarGame.cannonShots.size(), 1u);
  EXPECT_EQ(BrixarGame.cannonShots[0].x, 400);
  EXPECT_EQ(BrixarGame.score, 15);
  EXPECT_EQ(Explosions.ExplosionCount(), 1);
  // Turned 1 to 90 degrees counter-clockwise.
  const int turned = (100 - Balls.BallAngle(0) + 360) % 360;
  EXPECT_GE(turned, 1);
  EXPECT_LE(turned, 90);

  // A shadow ball goes through the shots.
  Balls.StartShadowBall();
  BrixarGame.cannonShots.push_back(MakeShot(205, 205, 90));
  BrixarGame.CannonShotsHitBall(0);
  EXPECT_EQ(BrixarGame.cannonShots.size(), 2u);
  EXPECT_EQ(BrixarGame.score, 15);
}

// ---------------------------------------------------------------- drawing

// Records what the brick field draws into a screen of its own.
class BrickDrawingTest : public BrickFieldTest {
protected:
  struct Blit {
    SDL_Surface* image;
    SDL_Rect source;
  };
  static std::vector<Blit>& Blits()
  {
    static std::vector<Blit> blits;
    return blits;
  }
  static void Record(int, int, SDL_Surface* image, const SDL_Rect* source)
  {
    Blits().push_back({image, source ? *source : SDL_Rect{0, 0, 0, 0}});
  }

  void SetUp() override
  {
    BrickFieldTest::SetUp();
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(screen, nullptr);
    savedScreen = ScreenSurface;
    ScreenSurface = screen;
    for (int n = 0; n < 3; ++n) {
      savedImages[n] = std::move(Images[Slots[n]]);
      Images[Slots[n]].reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 390, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    }
    Blits().clear();
    DrawSpriteHook = Record;
  }

  void TearDown() override
  {
    DrawSpriteHook = nullptr;
    for (int n = 0; n < 3; ++n) Images[Slots[n]] = std::move(savedImages[n]);
    ScreenSurface = savedScreen;
    SDL_FreeSurface(screen);
    BrickFieldTest::TearDown();
  }

  static constexpr int Slots[3] = {ImgBricks, ImgExploision, ImgBricksMovBullets};
  SurfacePtr savedImages[3];
  SDL_Surface* screen = nullptr;
  SDL_Surface* savedScreen = nullptr;
};

TEST_F(BrickDrawingTest, SpriteOfEachKind)
{
  struct Case {
    int kind;
    int sx, sy;
  };
  const Case cases[] = {{1, 0, 0},      {10, 180, 0},   {11, 0, 30},    {40, 180, 90},
                        {51, 0, 270},   {60, 180, 270}, {61, 0, 300},   {75, 80, 330},
                        {81, 0, 360},   {88, 140, 360}, {90, 180, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    BrixarGame.bricks.clear();
    Blits().clear();
    Add(0, 0, c.kind);
    BrixarGame.DrawBrick(0, false);
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_EQ(Blits()[0].image, Images[ImgBricks].get());
    EXPECT_EQ(Blits()[0].source.x, c.sx);
    EXPECT_EQ(Blits()[0].source.y, c.sy);
    EXPECT_EQ(Blits()[0].source.w, 20);
    EXPECT_EQ(Blits()[0].source.h, 30);
  }
}

TEST_F(BrickDrawingTest, AnimatedBricksSwingWhileKindFiftyCycles)
{
  Add(0, 0, 41);
  Add(1, 0, 50);
  const int swingRows[] = {5, 6, 7, 8, 8, 7, 6, 5, 4, 4, 5};
  const int cycleRows[] = {5, 6, 7, 8, 4, 5, 6, 7, 8, 4, 5};
  for (int tick = 0; tick < 11; ++tick) {
    SCOPED_TRACE(testing::Message() << "tick " << tick + 1);
    AdvanceFrameClock(81);
    Blits().clear();
    BrixarGame.DrawBrick(0, false);
    BrixarGame.DrawBrick(1, false);  // the same tick: no second step
    ASSERT_EQ(Blits().size(), 2u);
    EXPECT_EQ(Blits()[0].source.y, swingRows[tick] * 30);
    EXPECT_EQ(Blits()[1].source.y, cycleRows[tick] * 30);
  }
}

TEST_F(BrickDrawingTest, FlashOverlayRunsTenFramesThenEnds)
{
  int i = Add(0, 0, 5);
  At(i).flashColumn = 1;
  At(i).flashFrame = 8;
  BrixarGame.DrawBrick(i, false);
  ASSERT_EQ(Blits().size(), 2u);
  EXPECT_EQ(Blits()[1].image, Images[ImgExploision].get());
  EXPECT_EQ(Blits()[1].source.x, 20);
  EXPECT_EQ(Blits()[1].source.y, 240);
  EXPECT_EQ(At(i).flashFrame, 8);
  BrixarGame.DrawBrick(i, true);
  EXPECT_EQ(At(i).flashFrame, 9);
  BrixarGame.DrawBrick(i, true);
  EXPECT_EQ(At(i).flashColumn, -1);
  Blits().clear();
  BrixarGame.DrawBrick(i, true);
  EXPECT_EQ(Blits().size(), 1u);
}

TEST_F(BrickDrawingTest, DestroyedBrickShowsOnlyItsFlashAndIsRemoved)
{
  Add(0, 0, 5);
  Add(1, 0, 55);
  BrixarGame.HitBrick(0, false);  // destroyed, no flash
  BrixarGame.HitBrick(1, true);   // fireball: destroyed, no flash
  BrixarGame.bricks[1].flashColumn = 0;
  Pass(16);
  // Brick 1 moved into slot 0 and was examined again: one overlay, no body.
  ASSERT_EQ(Blits().size(), 1u);
  EXPECT_EQ(Blits()[0].image, Images[ImgExploision].get());
  EXPECT_TRUE(BrixarGame.bricks.empty());
}

TEST_F(BrickDrawingTest, CannonShotSpritesAnimateOnTheirOwnTick)
{
  BrixarGame.cannonShots = {MakeShot(100, 100, 90, InvertingShot), MakeShot(200, 100, 90, FreezingShot)};
  BrixarGame.cannonShots[1].frame = 4;
  BrixarGame.DrawCannonShots();
  ASSERT_EQ(Blits().size(), 2u);
  EXPECT_EQ(Blits()[0].image, Images[ImgBricksMovBullets].get());
  EXPECT_EQ(Blits()[0].source.x, 0);
  EXPECT_EQ(Blits()[0].source.y, 0);
  EXPECT_EQ(Blits()[1].source.x, 80);
  EXPECT_EQ(Blits()[1].source.y, 20);
  EXPECT_EQ(Blits()[1].source.w, 20);
  EXPECT_EQ(BrixarGame.cannonShots[0].frame, 0);  // 50 ms have not passed
  AdvanceFrameClock(51);
  BrixarGame.DrawCannonShots();
  EXPECT_EQ(BrixarGame.cannonShots[0].frame, 1);
  EXPECT_EQ(BrixarGame.cannonShots[1].frame, 0);
}

}  // namespace
