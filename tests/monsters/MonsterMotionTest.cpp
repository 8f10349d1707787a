// How monsters and wreckage are made, how each kind moves, bounces and
// bursts, the robotic hand's theft of a ball, and their animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "MonsterFixture.h"
#include "media/Video.h"

namespace {

using MonsterRecords = MonsterFixture;

// Monsters are not cleared between kinds, so the list grows by one a round and `back()` is the
// newcomer. The rows of `looks` are indexed by kind number and must stay in that order.
TEST_F(MonsterRecords, EachKindGetsItsStripAndStartsHunting)
{
  struct Look {
    int image, width, height, frames;
  } const looks[MonsterKindCount] = {
      {ImgMonsterPatrol, 64, 48, 10},   {ImgMonsterCopter, 64, 48, 5},  {ImgMonsterEye, 32, 32, 30},
      {ImgMonsterBlackhole, 64, 48, 5}, {ImgMonsterFighter, 64, 48, 10}, {ImgMonsterHand, 64, 48, 30},
      {ImgMonsterTurbine, 32, 32, 20},  {ImgMonsterUfo, 64, 48, 10},    {ImgMonsterStone1, 32, 24, 30},
      {ImgMonsterStone2, 32, 24, 30},
  };
  for (int kind = 0; kind < MonsterKindCount; ++kind) {
    // Seeding twice with the same number lets the test peek at the draw: the first run yields the
    // expected angle, the second puts the generator back so that `AddMonster` draws the same
    // number.
    SeedGameRandom(kind + 11);
    const int expectedAngle = GameRandom() % 360;
    SeedGameRandom(kind + 11);
    monsters.AddMonster(120, 150, kind);
    ASSERT_EQ(monsters.MonsterCount(), kind + 1);
    const Monster& m = monsters.monsters.back();
    EXPECT_EQ(m.kind, kind);
    EXPECT_EQ(m.x, 120.0);
    EXPECT_EQ(m.y, 150.0);
    EXPECT_EQ(m.image, looks[kind].image) << kind;
    EXPECT_EQ(m.width, looks[kind].width) << kind;
    EXPECT_EQ(m.height, looks[kind].height) << kind;
    EXPECT_EQ(m.frameCount, looks[kind].frames) << kind;
    EXPECT_EQ(m.frame, 0);
    EXPECT_EQ(m.state, Hunting);
    EXPECT_EQ(m.heldBall, -1);
    // The direction is the first random draw, whatever the kind.
    EXPECT_EQ(m.angle, expectedAngle) << kind;
  }
}

// An unchanged `GameRandomState` proves that a bad kind is turned away before the direction is
// drawn, so it cannot shift later random results. Kind 10 is the first number past the table.
TEST_F(MonsterRecords, KindsOutsideTheTableAddNothingAndDrawNothing)
{
  for (int kind : {-1, 10, 1000}) {
    const uint32_t state = GameRandomState;
    monsters.AddMonster(100, 100, kind);
    EXPECT_EQ(monsters.MonsterCount(), 0) << kind;
    EXPECT_EQ(GameRandomState, state) << kind;
  }
}

TEST_F(MonsterRecords, WreckageComesFromBehindTheFarWallTowardsThePaddle)
{
  std::set<int> kinds;
  std::set<double> speeds;
  // With 300 pieces, two kinds and ten speeds, the sets below are practically sure to fill up. The
  // bounds follow from the draws: y is 90 plus 0 to 349, the angle 70 plus 0 to 39.
  for (int n = 0; n < 300; ++n) monsters.AddWreckage();
  for (const Monster& w : monsters.wreckage) {
    kinds.insert(w.kind);
    speeds.insert(w.speed);
    ASSERT_TRUE(w.kind == 0 || w.kind == 1);
    EXPECT_EQ(w.image, w.kind == 0 ? ImgMonsterWreckage1 : ImgMonsterWreckage2);
    EXPECT_EQ(w.frameCount, w.kind == 0 ? 10 : 30);
    EXPECT_EQ(w.width, 64);
    EXPECT_EQ(w.height, 48);
    EXPECT_EQ(w.x, -64.0);
    EXPECT_GE(w.y, 90.0);
    EXPECT_LE(w.y, 439.0);
    EXPECT_GE(w.frame, 0);
    EXPECT_LT(w.frame, w.frameCount);
    EXPECT_GE(w.angle, 70);
    EXPECT_LE(w.angle, 109);
  }
  EXPECT_EQ(kinds.size(), 2u);
  // Ten speeds, 0.5 to 2.3 in steps of 0.2.
  ASSERT_EQ(speeds.size(), 10u);
  // The speed is a draw of 0 to 9 divided by 5.0, plus 0.5: 0 gives 0.5 and 9 gives 1.8 + 0.5 =
  // 2.3. Equal draws give identical doubles, so the set counts distinct speeds.
  EXPECT_DOUBLE_EQ(*speeds.begin(), 0.5);
  EXPECT_DOUBLE_EQ(*speeds.rbegin(), 2.3);

  // The draws come in the order kind, speed, y, frame, angle.
  monsters.ClearMonsters();
  SeedGameRandom(99);
  // A braced list is evaluated from left to right, so `r[0]` is sure to be the first draw.
  // Function arguments would give no such promise.
  const int r[5] = {GameRandom(), GameRandom(), GameRandom(), GameRandom(), GameRandom()};
  SeedGameRandom(99);
  monsters.AddWreckage();
  const Monster& w = monsters.wreckage.back();
  EXPECT_EQ(w.kind, r[0] % 2);
  EXPECT_DOUBLE_EQ(w.speed, (r[1] % 10) / 5.0 + 0.5);
  EXPECT_EQ(w.y, 90.0 + r[2] % 350);
  EXPECT_EQ(w.frame, r[3] % w.frameCount);
  EXPECT_EQ(w.angle, 70 + r[4] % 40);
}

// ---------------------------------------------------------------- motion

class MonsterMotion : public MonsterFixture {};

// The end positions fix the pace of each kind: the kamikaze goes 2 pixels a frame (50 to 70 in
// ten), a hand after a ball 2.5 (200 to 225), the other moving kinds 0.7. The turbine at 91 rises
// to 90.3, then 89.6, is put back to 90 with heading 180, and ends at 90.7.
TEST_F(MonsterMotion, EachKindMovesByItsRule)
{
  // Steering comes before the step. The helicopter at 86 moves first along 88 and then nine times
  // along 90, which gives x = 200 + 0.7 * (sin 88 + 9) = 206.99957. The hand at 60 moves along 69,
  // 78 and 87.
  struct Case {
    const char* what;
    int kind;
    double x, y;
    int angle;
    int ballX, ballY;  // centre of a ball on the field; -1: none
    bool shadow;
    int paddleY;  // the paddle is 80 high
    int frames;
    double x2, y2;
    int angle2;
  } const cases[] = {
      {"kamikaze ignores its angle", Kamikaze, 50, 250, 0, -1, -1, false, 200, 10, 70, 250, 0},
      {"spaceship flies straight", Spaceship, 200, 200, 90, -1, -1, false, 200, 10, 207, 200, 90},
      {"ufo flies straight down", Ufo, 300, 200, 180, -1, -1, false, 200, 10, 300, 207, 180},
      {"meteorite flies straight", FieryMeteorite, 200, 200, 90, -1, -1, false, 200, 10, 207, 200, 90},
      {"turbine bounces off the top wall", Turbine, 300, 91, 0, -1, -1, false, 200, 3, 300, 90.7, 180},
      {"supernova bounces off the paddle side", Supernova, 549.5, 200, 90, -1, -1, false, 200, 2, 549.3, 200,
       270},
      {"spaceship bounces off the far wall", Spaceship, 40.5, 200, 270, -1, -1, false, 200, 2, 40.7, 200, 90},
      // Off the bottom 180 reflects to 360, which flies straight up.
      {"ufo bounces off the bottom wall", Ufo, 300, 391.5, 180, -1, -1, false, 200, 2, 300, 391.3, 0},
      {"eye closes in and follows the paddle down", RoboticEye, 300, 200, 45, -1, -1, false, 200, 10, 307, 207,
       45},
      {"eye stops at 524 and follows the paddle up", RoboticEye, 523.5, 300, 45, -1, -1, false, 90, 3, 524.2,
       297.9, 45},
      {"helicopter without a ball stays", Helicopter, 200, 200, 45, -1, -1, false, 200, 10, 200, 200, 45},
      {"helicopter ignores a shadow ball", Helicopter, 200, 200, 45, 410, 224, true, 200, 10, 200, 200, 45},
      {"helicopter turns two degrees a frame", Helicopter, 200, 200, 86, 410, 224, false, 200, 10, 206.99957,
       199.97557, 90},
      {"hand without a ball stays", RoboticHand, 200, 200, 45, -1, -1, false, 200, 10, 200, 200, 45},
      {"hand runs at a ball", RoboticHand, 200, 200, 90, 410, 224, false, 200, 10, 225, 200, 90},
      {"hand turns nine degrees a frame", RoboticHand, 200, 200, 60, 410, 224, false, 200, 3, 207.27589,
       198.45346, 87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    Balls.ClearBalls();
    // The mode is set for every case, so the shadow case cannot carry over into the next one. In
    // shadow mode the helicopter must act as if the field had no ball.
    Balls.mode = c.shadow ? Shadow : Normal;
    if (c.ballX >= 0) BallCentredAt(c.ballX, c.ballY);
    Place(c.kind, c.x, c.y, c.angle);
    Update(c.frames, false, c.paddleY, 80);
    ASSERT_EQ(monsters.MonsterCount(), 1);
    const Monster& m = monsters.monsters[0];
    // The tolerance is wide because the expected values of the turning cases are written to five
    // decimals only.
    EXPECT_NEAR(m.x, c.x2, 1e-3);
    EXPECT_NEAR(m.y, c.y2, 1e-3);
    EXPECT_EQ(m.angle, c.angle2);
  }
  // `Balls` is shared with the other tests, so the mode is put back for them.
  Balls.mode = Normal;
}

// `BounceMonster` is called without a move, which shows the clamp and the reflection alone. A side
// wall turns a into 360 - a (200 becomes 160), top and bottom turn it into 180 - a within one turn
// (300 becomes 240). A monster already heading back in is moved into the box but keeps its
// heading, or it would be turned into the wall again.
TEST_F(MonsterMotion, BounceReflectsOneWallAndKeepsTheBox)
{
  // The box depends on the height of the monster: a ufo 48 high stops at y = 392 and a turbine 32
  // high at 408, both with their bottom edge at 440. In the corner case 300 becomes 60, still
  // upwards; a second reflection would have made it 120.
  struct Case {
    const char* what;
    int kind;
    double x, y;
    int angle;
    double x2, y2;
    int angle2;
  } const cases[] = {
      {"far wall, heading left", Ufo, 30, 200, 200, 40, 200, 160},
      {"far wall, already heading right", Ufo, 30, 200, 100, 40, 200, 100},
      {"paddle side, heading right", Ufo, 560, 200, 45, 550, 200, 315},
      {"paddle side, 0 becomes 360", Ufo, 560, 200, 0, 550, 200, 360},
      {"paddle side, heading left", Ufo, 560, 200, 200, 550, 200, 200},
      {"top, up-right", Ufo, 200, 80, 30, 200, 90, 150},
      {"top, up-left", Ufo, 200, 80, 300, 200, 90, 240},
      {"top, already heading down", Ufo, 200, 80, 120, 200, 90, 120},
      {"bottom, down-right", Turbine, 200, 420, 120, 200, 408, 60},
      {"bottom, down-left", Turbine, 200, 420, 200, 200, 408, 340},
      {"bottom, already heading up", Turbine, 200, 420, 30, 200, 408, 30},
      {"a corner reflects the far wall only", Ufo, 20, 60, 300, 40, 90, 60},
      {"inside, 360 comes back as 0", Ufo, 200, 200, 360, 200, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    Place(c.kind, c.x, c.y, c.angle);
    monsters.BounceMonster(0);
    const Monster& m = monsters.monsters[0];
    EXPECT_EQ(m.angle, c.angle2);
    // Exact comparison works here, since the clamp stores whole numbers and nothing is added
    // afterwards.
    EXPECT_EQ(m.x, c.x2);
    EXPECT_EQ(m.y, c.y2);
  }

  // A hand on its way out is not held in the box.
  monsters.ClearMonsters();
  Monster& hand = Place(RoboticHand, 600, 470, 90);
  // The state alone lifts the limits: at (600, 470) a hunting hand would be pulled back, but a
  // leaving one has to cross the paddle side to get out.
  hand.state = Leaving;
  monsters.BounceMonster(0);
  EXPECT_EQ(hand.x, 600.0);
  EXPECT_EQ(hand.y, 470.0);
  EXPECT_EQ(hand.angle, 90);
}

// The explosion is placed after the step, 6 pixels left of the meteorite's corner and 8 above it,
// fractions dropped. From (40.5, 200.5) heading 270 the meteorite reaches x = 39.8, so the
// explosion is at 33.8 and 192.5, recorded as (33, 192).
TEST_F(MonsterMotion, MeteoritesBurstAtTheEdgeOfTheField)
{
  // The half pixels in the start positions matter: the cosine of 90 or 270 degrees is not exactly
  // zero in floating point, and a whole number could drop to the one below when cut to an integer.
  struct Case {
    const char* what;
    int kind;
    double x, y;
    int angle;
    bool forceField;
    bool bursts;
    int ex, ey;  // the explosion; -1: none
  } const cases[] = {
      {"spawned with its bottom past 440", FieryMeteorite, 200, 416.5, 90, false, true, 194, 408},
      {"past the top wall", IceMeteorite, 200, 90.5, 0, false, true, 194, 81},
      {"past the far wall", IceMeteorite, 40.5, 200.5, 270, false, true, 33, 192},
      {"past the loss line, out of sight", FieryMeteorite, 639.5, 200, 90, false, true, -1, -1},
      {"near the paddle without the field", FieryMeteorite, 600, 200, 90, false, false, -1, -1},
      {"against the force field", FieryMeteorite, 600, 200.5, 90, true, true, 594, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    // Both lists start empty in each case, because the checks below count exactly one explosion or
    // none.
    Explosions.ClearExplosions();
    Place(c.kind, c.x, c.y, c.angle);
    Update(1, c.forceField);
    EXPECT_EQ(monsters.MonsterCount(), c.bursts ? 0 : 1);
    if (c.ex >= 0) {
      EXPECT_EQ(Explosions.ExplosionCount(), 1);
      EXPECT_TRUE(Exploded(c.ex, c.ey));
    } else {
      EXPECT_EQ(Explosions.ExplosionCount(), 0);
    }
  }
  // Nobody shot them down.
  EXPECT_EQ(BrixarGame.monstersDestroyed, 0);
  EXPECT_EQ(BrixarGame.score, 0);
}

TEST_F(MonsterMotion, KamikazeVanishesPastTheLossLineWithoutABang)
{
  // Two pixels a frame bring it to exactly 640 after five frames, where it still counts as on the
  // field. The sixth takes it to 642 and out, so the line has to be passed, not just reached.
  Place(Kamikaze, 630, 250, 0);
  Update(5);
  ASSERT_EQ(monsters.MonsterCount(), 1);
  EXPECT_DOUBLE_EQ(monsters.monsters[0].x, 640.0);
  Update(1);
  EXPECT_EQ(monsters.MonsterCount(), 0);
  EXPECT_EQ(Explosions.ExplosionCount(), 0);
}

TEST_F(MonsterMotion, RemovalLetsTheLastMonsterMoveInTheSamePass)
{
  // The first kamikaze leaves; the ufo that takes its slot still moves.
  Place(Kamikaze, 639, 250, 0);
  // Removing a monster puts the last one into the free slot, so the loop has to visit that slot
  // again. An x of 200 would mean the ufo was skipped, and 201.4 that it moved twice.
  Place(Ufo, 200, 200, 90);
  Update(1);
  ASSERT_EQ(monsters.MonsterCount(), 1);
  EXPECT_EQ(monsters.monsters[0].kind, Ufo);
  EXPECT_NEAR(monsters.monsters[0].x, 200.7, 1e-9);
}

TEST_F(MonsterMotion, HelicopterChasesTheNearestBall)
{
  // One ball straight below, a nearer one straight above.
  BallCentredAt(232, 400);
  // The helicopter's centre is (232, 224), so this ball is 104 away and the first one 176. The
  // farther ball is added first, so merely taking the first in the list would fail.
  BallCentredAt(232, 120);
  // Starting at 2 tells the targets apart after one frame: towards the upper ball the heading
  // drops to 0, towards the lower one it would grow to 4.
  Place(Helicopter, 200, 200, 2);
  Update(1);
  // Up is 0: two degrees back round to it.
  EXPECT_EQ(monsters.monsters[0].angle, 0);
  Update(20);
  EXPECT_LT(monsters.monsters[0].y, 200.0);
}

TEST_F(MonsterMotion, AimAtABallOnTheMonsterItselfKeepsItsCourse)
{
  // The ball's centre is exactly on the helicopter's: no direction to aim at.
  BallCentredAt(232, 224);
  // With no offset to the target an angle cannot be worked out, so the heading must stay as it was
  // while the helicopter still takes its normal step of 0.7.
  Monster& copter = Place(Helicopter, 200, 200, 123);
  Update(1);
  EXPECT_EQ(copter.angle, 123);
  EXPECT_NEAR(copter.x, 200 + 0.7 * SinTable[123], 1e-9);
  EXPECT_NEAR(copter.y, 200 - 0.7 * CosTable[123], 1e-9);
}

// ---------------------------------------------------------------- the robotic hand

class RoboticHandTest : public MonsterFixture {};

// Follows a hand through its whole life: hunting, carrying, leaving, gone. `hand` refers into the
// monster list, so it may be read only until the hand is removed; the last loop therefore watches
// `MonsterCount`.
TEST_F(RoboticHandTest, HuntsCarriesReleasesAt444AndLeaves)
{
  const int ball = BallCentredAt(332, 224);  // on the hand's centre
  Monster& hand = Place(RoboticHand, 300, 200, 0);
  Update(1);
  ASSERT_EQ(hand.state, Carrying);
  EXPECT_EQ(hand.frame, 4);
  EXPECT_EQ(hand.heldBall, ball);
  EXPECT_GE(hand.angle, 240);
  EXPECT_LT(hand.angle, 300);
  EXPECT_TRUE(Balls.balls[ball].held);
  Rect16 rect;
  // `NextBall` walks the list by this cursor and passes over held balls, so the only ball cannot
  // be found now. The cursor goes back to 0 before the second search.
  int32_t cursor = 0;
  EXPECT_FALSE(Balls.NextBall(rect, cursor));

  // It flies off with the ball, out to the far wall and back, and lets go
  // in front of the paddle.
  int frames = 0;
  double leftmost = hand.x;
  // The frame limit turns a hand that never lets go into a failed check instead of an endless
  // loop.
  while (hand.state == Carrying && frames < 5000) {
    Update(1);
    ++frames;
    // The state is asked again because the update may just have released the ball, and a freed
    // ball no longer follows the hand.
    if (hand.state == Carrying) {
      leftmost = std::min(leftmost, hand.x);
      const Ball& b = Balls.balls[ball];
      // The ball's centre hangs 26 right of the hand's corner and 33 below it; minus the ball's
      // half size of 10, a hand at (300, 200) holds the ball's corner at (316, 223).
      EXPECT_DOUBLE_EQ(b.x, hand.x + 26 - 10);
      EXPECT_DOUBLE_EQ(b.y, hand.y + 33 - 10);
    }
  }
  ASSERT_EQ(hand.state, Leaving);
  EXPECT_EQ(leftmost, 40.0);  // it went round by the far wall
  // The hand moves in steps longer than a pixel and need not land on 444 itself, so a few pixels
  // either way count as there.
  EXPECT_LE(std::abs(static_cast<int>(hand.x) - 444), 4);
  EXPECT_EQ(hand.angle, 90);
  EXPECT_EQ(hand.frame, 0);
  const Ball& freed = Balls.balls[ball];
  EXPECT_FALSE(freed.held);
  EXPECT_DOUBLE_EQ(freed.speed, 2.0);
  // Angles from 30 up to 150 all point to the right, so the freed ball heads for the paddle's
  // side.
  EXPECT_GE(freed.angle, 30.0);
  EXPECT_LT(freed.angle, 150.0);
  cursor = 0;
  EXPECT_TRUE(Balls.NextBall(rect, cursor));

  // Out past the loss line, without an explosion; the ball stays behind.
  Explosions.ClearExplosions();
  frames = 0;
  while (monsters.MonsterCount() > 0 && frames < 1000) {
    Update(1);
    ++frames;
  }
  EXPECT_EQ(monsters.MonsterCount(), 0);
  EXPECT_EQ(Explosions.ExplosionCount(), 0);
  EXPECT_EQ(Balls.BallCount(), 1);
}

// Both balls lie within the hand's grasp in the same frame. The grab has to end the search, or a
// second ball would be marked held with nothing to release it, since `heldBall` stores a single
// index.
TEST_F(RoboticHandTest, TwoBallsInReachOnlyOneIsTaken)
{
  BallCentredAt(332, 224);
  BallCentredAt(333, 225);
  Monster& hand = Place(RoboticHand, 300, 200, 0);
  Update(1);
  ASSERT_EQ(hand.state, Carrying);
  EXPECT_EQ(hand.heldBall, 0);
  EXPECT_TRUE(Balls.balls[0].held);
  EXPECT_FALSE(Balls.balls[1].held);
  // Carried away, the hand never reaches for the other one.
  Update(50);
  EXPECT_FALSE(Balls.balls[1].held);
}

TEST_F(RoboticHandTest, ABallThatMovedSlotIsStillLetGo)
{
  // The ball at 0 is about to be lost; the hand takes the one at 1.
  Balls.AddBall(639, 300, 90);
  const int ball = BallCentredAt(332, 224);
  Monster& hand = Place(RoboticHand, 300, 200, 0);
  Update(1);
  ASSERT_EQ(hand.heldBall, ball);

  // Losing ball 0 moves the held ball into its slot.
  int32_t paddleX = PaddleHomeX;
  // The paddle is put at y = -400, far from the ball, so ball 0 crosses the loss line and the call
  // reports one ball lost.
  ASSERT_EQ(Balls.UpdateBalls(false, PaddleHomeX, -400, PaddleWidth, 80, NoWeapon, paddleX), 1);
  ASSERT_EQ(Balls.BallCount(), 1);
  ASSERT_TRUE(Balls.balls[0].held);

  // The hand took slot 1, but only slot 0 is left. It must still free the ball marked as held, or
  // `NextBall` would go on skipping it and the player could not get it back.
  Update(1);
  EXPECT_EQ(hand.state, Leaving);
  EXPECT_FALSE(Balls.balls[0].held);
  EXPECT_DOUBLE_EQ(Balls.balls[0].speed, 2.0);
}

// Here the held ball itself has gone. The hand must not go by its old index alone: in the second
// case slot 0 holds a ball resting on the paddle, and a release would send it off at speed 2.0.
TEST_F(RoboticHandTest, ABallThatIsGoneIsForgotten)
{
  struct Case {
    const char* what;
    bool stuckBallAfter;  // a new level's ball takes the old slot
  } const cases[] = {{"balls cleared", false}, {"a new ball in the old slot", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    Balls.ClearBalls();
    BallCentredAt(332, 224);
    Monster& hand = Place(RoboticHand, 300, 200, 0);
    Update(1);
    ASSERT_EQ(hand.state, Carrying);
    Balls.ClearBalls();
    if (c.stuckBallAfter) Balls.AddStuckBall(564, 255);
    Update(1);
    EXPECT_EQ(hand.state, Leaving);
    EXPECT_EQ(hand.heldBall, -1);
    if (c.stuckBallAfter) {
      EXPECT_FALSE(Balls.balls[0].held);
      EXPECT_EQ(Balls.balls[0].speed, 0.0);  // still resting on the paddle
      EXPECT_EQ(Balls.balls[0].x, 564.0);
    }
  }
}

// ---------------------------------------------------------------- wreckage

TEST_F(MonsterMotion, WreckageDriftsAndLeavesPastTheLossLine)
{
  // Each step is the speed along the heading, so ten frames at 2.3 cover 23 pixels and four at 0.5
  // cover 2.
  struct Case {
    const char* what;
    double x, y;
    int angle;
    double speed;
    int frames;
    double x2, y2;
  } const cases[] = {
      {"straight across", -64, 200, 90, 2.0, 10, -44, 200},
      {"slow and a little up", -64, 200, 70, 0.5, 4, -64 + 2 * SinTable[70], 200 - 2 * CosTable[70]},
      // Wreckage never bounces: it may sink past the bottom wall.
      {"down past the bottom", 100, 430, 109, 2.3, 10, 100 + 23 * SinTable[109], 430 - 23 * CosTable[109]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    PlaceWreckage(c.x, c.y, c.angle, c.speed);
    Update(c.frames);
    ASSERT_EQ(monsters.WreckageCount(), 1);
    EXPECT_NEAR(monsters.wreckage[0].x, c.x2, 1e-9);
    EXPECT_NEAR(monsters.wreckage[0].y, c.y2, 1e-9);
  }

  monsters.ClearMonsters();
  // This piece goes from 639 to 641 and is dropped. The second one takes its slot and must move
  // exactly once, from 100 to 101.
  PlaceWreckage(639, 200, 90, 2.0);
  PlaceWreckage(100, 200, 90, 1.0);
  Update(1);
  ASSERT_EQ(monsters.WreckageCount(), 1);
  // The piece that took the leaver's slot moved in the same pass.
  EXPECT_DOUBLE_EQ(monsters.wreckage[0].x, 101.0);
  EXPECT_EQ(Explosions.ExplosionCount(), 0);
}

// ---------------------------------------------------------------- animation

class MonsterAnimation : public MonsterFixture {
protected:
  // Records what DrawSprite is asked to blit.
  struct Blit {
    int x, y;
    SDL_Rect source;
  };
  // The hook is set to this function without an object, so it has to be static, and so does the
  // list it fills. A null source is stored as an empty rectangle.
  static void Record(int x, int y, SDL_Surface*, const SDL_Rect* source)
  {
    blits.push_back({x, y, source ? *source : SDL_Rect{0, 0, 0, 0}});
  }

  void SetUp() override
  {
    MonsterFixture::SetUp();
    // The list is static and outlives each test, so it has to be emptied before the next one
    // starts.
    blits.clear();
  }
  void TearDown() override
  {
    DrawSpriteHook = nullptr;
    for (int slot : {ImgMonsterCopter, ImgMonsterHand, ImgMonsterWreckage1, ImgMonsterWreckage2})
      Images[slot].reset();
    // `ScreenSurface` only borrows the surface owned by `screen`. It is cleared before that owner
    // is destroyed, and only if it still points there.
    if (ScreenSurface == screen.get()) ScreenSurface = nullptr;
    MonsterFixture::TearDown();
  }

  // A screen and image strips to draw with, and the blits recorded.
  void StartDrawing()
  {
    screen.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
    ASSERT_NE(screen, nullptr);
    ScreenSurface = screen.get();
    // One size serves all four slots: 30 frames of 64 pixels, enough for the longest strips.
    for (int slot : {ImgMonsterCopter, ImgMonsterHand, ImgMonsterWreckage1, ImgMonsterWreckage2})
      Images[slot].reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 64 * 30, 48, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
    DrawSpriteHook = Record;
  }

  SurfacePtr screen;
  inline static std::vector<Blit> blits;
};

TEST_F(MonsterAnimation, HuntingMonstersAdvanceEvery30MsCarryingHandsHoldTheirPose)
{
  Monster& copter = Place(Helicopter, 100, 100, 0);
  // Frame 4 is the last of the helicopter's five, so one step shows the wrap to 0. The hand also
  // starts at 4 but has 30 frames, so a step would show as 5.
  copter.frame = 4;
  Monster& hand = Place(RoboticHand, 300, 200, 0);
  hand.state = Carrying;
  hand.frame = 4;
  AdvanceFrameClock(31);
  monsters.DrawMonsters();  // whatever the clock was, this advances
  EXPECT_EQ(monsters.monsters[0].frame, 0);  // five frames wrap round
  EXPECT_EQ(monsters.monsters[1].frame, 4);

  // The last draw restarted the wait. Exactly 30 ms is not enough yet; the next millisecond brings
  // the step.
  AdvanceFrameClock(30);
  monsters.DrawMonsters();
  EXPECT_EQ(monsters.monsters[0].frame, 0);
  AdvanceFrameClock(1);
  monsters.DrawMonsters();
  EXPECT_EQ(monsters.monsters[0].frame, 1);
  EXPECT_EQ(monsters.monsters[1].frame, 4);
}

TEST_F(MonsterAnimation, MonstersDrawTheirFrameFromTheStrip)
{
  StartDrawing();
  Monster& hand = Place(RoboticHand, 300.7, 200.2, 0);
  // A carrying hand does not animate, so the frame stays 4 whatever the clock says and the source
  // starts at 4 * 64 = 256.
  hand.state = Carrying;
  hand.frame = 4;
  monsters.DrawMonsters();
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].x, 300);
  EXPECT_EQ(blits[0].y, 200);
  EXPECT_EQ(blits[0].source.x, 4 * 64);
  EXPECT_EQ(blits[0].source.y, 0);
  EXPECT_EQ(blits[0].source.w, 64);
  EXPECT_EQ(blits[0].source.h, 48);
}

TEST_F(MonsterAnimation, WreckageShowsOnlyInsideTheField)
{
  StartDrawing();
  // The visible field runs from 40 to 640 across and 90 to 440 down. At x = 20 the first 20
  // columns are cut: the blit moves to 40, the source starts at 2 * 64 + 20 and 44 columns remain.
  // At y = 420 the piece would end at 468, so 28 rows go and 20 remain.
  struct Case {
    const char* what;
    double x, y;
    bool drawn;
    int dx, dy;
    SDL_Rect source;  // frame 2
  } const cases[] = {
      {"behind the far wall", -40, 200, false, 0, 0, {0, 0, 0, 0}},
      {"half out at the far wall", 20, 200, true, 40, 200, {128 + 20, 0, 44, 48}},
      {"inside", 300, 200, true, 300, 200, {128, 0, 64, 48}},
      {"over the top wall", 300, 70, true, 300, 90, {128, 20, 64, 28}},
      {"over the bottom wall", 300, 420, true, 300, 420, {128, 0, 64, 20}},
      {"past the right edge", 600, 200, true, 600, 200, {128, 0, 40, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    blits.clear();
    Monster& w = PlaceWreckage(c.x, c.y, 90, 1.0);
    w.frame = 1;
    AdvanceFrameClock(51);  // one frame on: 2
    monsters.DrawWreckage();
    // The frame is checked before the undrawn case is skipped: a piece still hidden behind the
    // wall animates as well.
    EXPECT_EQ(monsters.wreckage[0].frame, 2);
    ASSERT_EQ(blits.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(blits[0].x, c.dx);
    EXPECT_EQ(blits[0].y, c.dy);
    EXPECT_EQ(blits[0].source.x, c.source.x);
    EXPECT_EQ(blits[0].source.y, c.source.y);
    EXPECT_EQ(blits[0].source.w, c.source.w);
    EXPECT_EQ(blits[0].source.h, c.source.h);
  }

  // The wreckage animates every 50 ms.
  Monster& w = monsters.wreckage[0];
  // The piece from the last case is still in the list, and its draw restarted the wait, so 50 ms
  // from there changes nothing and 51 does.
  const int frame = w.frame;
  AdvanceFrameClock(50);
  monsters.DrawWreckage();
  EXPECT_EQ(w.frame, frame);
  AdvanceFrameClock(1);
  monsters.DrawWreckage();
  EXPECT_EQ(w.frame, frame + 1);
}

}  // namespace
