// The balls: contact geometry, bounces, speed, modes, splitting and the
// magnet, driven through the same calls the game makes each frame.

#include <gtest/gtest.h>

#include <vector>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "game/BrixarGame.h"
#include "media/Video.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Exploision.h"

namespace {

// A paddle far above the field, for tests that must not touch it.
constexpr int16_t NoPaddleY = -400;

class BallTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    FillTrigTables();
    // Frozen motion unless a test moves the balls itself: a ball stays where
    // it is put and only the contact rules act on it.
    FrameScale = 0.0;
    BrixarGame.bricks.clear();
    BrixarGame.paddleY = 200.0;
    Explosions.ClearExplosions();
  }

  void TearDown() override
  {
    // Destroyed bricks may have dropped capsules and thrown explosions.
    BrixarGame.bricks.clear();
    Bonuses.ClearBonuses(true);
    Explosions.ClearExplosions();
    FrameScale = 1.0;
  }

  bool Exploded(int x, int y, int kind) const
  {
    for (const Explosion& e : Explosions.explosions)
      if (e.x == x && e.y == y && e.kind == kind) return true;
    return false;
  }

  // A moving class-1 ball (20 pixels) with its top-left at (x, y).
  int AddMoving(double x, double y, double angle, double speed = 1.5)
  {
    balls.AddBall(0, 0, 0);
    Ball& ball = balls.balls.back();
    ball.x = x;
    ball.y = y;
    ball.angle = angle;
    ball.speed = speed;
    return balls.BallCount() - 1;
  }

  int Update(bool forceField = false, int paddleMode = NoWeapon, int16_t paddleY = NoPaddleY,
             int16_t paddleH = 80)
  {
    return balls.UpdateBalls(forceField, PaddleHomeX, paddleY, PaddleWidth, paddleH, paddleMode,
                             paddleXOut);
  }

  void AddBrick(double x, double y, uint8_t kind)
  {
    Brick brick;
    brick.x = x;
    brick.y = y;
    brick.kind = kind;
    BrixarGame.bricks.push_back(brick);
  }

  CBall balls;
  int32_t paddleXOut = PaddleHomeX;
};

// ------------------------------------------------------------ contact geometry

TEST_F(BallTest, BallRectHitReportsTheSectorOfEachFace)
{
  // A 20 x 30 rectangle centred on (210, 215); its corners lie 33 degrees
  // from the vertical. Each row places the ball's centre.
  struct Case {
    int cx, cy, margin;
    HitSector expected;
  };
  const Case cases[] = {
      {208, 239, 0, 1},  // below, a little left: bottom face
      {192, 222, 0, 2},  // left, lower half
      {192, 208, 0, 3},  // left, upper half
      {208, 191, 0, 4},  // above, a little left: top face
      {212, 191, 0, 5},  // above, a little right
      {228, 208, 0, 6},  // right, upper half
      {228, 222, 0, 7},  // right, lower half
      {212, 239, 0, 8},  // below, a little right
      {210, 250, 0, 0},  // ten pixels clear of the bottom face
      {210, 240, 0, 0},  // exactly touching counts as no contact
      {210, 240, 1, 1},  // ... until the push-out margin widens the test
      {210, 215, 0, 1},  // centres on top of each other
  };
  for (const Case& c : cases) {
    balls.ClearBalls();
    AddMoving(c.cx - 10, c.cy - 10, 0);
    balls.pushMargin = c.margin;
    EXPECT_EQ(balls.BallRectHit(0, 200, 200, 20, 30), c.expected)
        << "centre " << c.cx << "," << c.cy << " margin " << c.margin;
  }
  balls.pushMargin = 0;
}

TEST_F(BallTest, BallRectHitSurvivesDegenerateRectangles)
{
  AddMoving(100, 100, 0);
  // No height, no width, nothing at all: answers without dividing by zero.
  EXPECT_EQ(balls.BallRectHit(0, 100, 118, 30, 0), 4);
  EXPECT_EQ(balls.BallRectHit(0, 118, 100, 0, 30), 3);
  EXPECT_EQ(balls.BallRectHit(0, 100, 121, 30, 0), 0);
  EXPECT_EQ(balls.BallRectHit(0, 110, 110, 0, 0), 1);
  EXPECT_EQ(balls.BallRectHit(0, 400, 400, 0, 0), 0);
  EXPECT_EQ(balls.BallRectHit(5, 100, 100, 20, 30), 0);  // no such ball
}

// ------------------------------------------------------------ walls

TEST_F(BallTest, WallsMirrorTheBallAndClampIt)
{
  struct Case {
    const char* what;
    double x, y, angle;
    bool forceField;
    int angleAfter;
    double xAfter, yAfter;
    int bounces;
  };
  const Case cases[] = {
      {"left, flying left", 40, 200, 270, false, 90, 40, 200, 1},
      {"left, flying down-left", 35, 200, 200, false, 160, 40, 200, 1},
      {"left, already flying away", 40, 200, 45, false, 45, 40, 200, 1},
      {"force field, flying right", 600, 200, 90, true, 270, 594, 200, 1},
      {"force field, already flying away", 594, 200, 300, true, 300, 594, 200, 1},
      {"no force field: nothing at 614", 600, 200, 90, false, 90, 600, 200, 0},
      {"top, flying up", 200, 90, 0, false, 180, 200, 90, 1},
      {"top, flying up-left", 200, 85, 315, false, 225, 200, 90, 1},
      {"top, already flying away", 200, 90, 100, false, 100, 200, 90, 1},
      {"bottom, flying down-right", 200, 420, 135, false, 45, 200, 420, 1},
      {"bottom, flying down-left", 200, 430, 225, false, 315, 200, 420, 1},
      {"bottom, already flying away", 200, 420, 300, false, 300, 200, 420, 1},
      {"top-left corner: only the left wall", 40, 90, 315, false, 45, 40, 90, 1},
      {"open field", 200, 200, 30, false, 30, 200, 200, 0},
  };
  for (const Case& c : cases) {
    balls.ClearBalls();
    AddMoving(c.x, c.y, c.angle);
    Update(c.forceField);
    ASSERT_EQ(balls.BallCount(), 1) << c.what;
    const Ball& ball = balls.balls[0];
    EXPECT_EQ(balls.BallAngle(0), c.angleAfter) << c.what;
    EXPECT_DOUBLE_EQ(ball.x, c.xAfter) << c.what;
    EXPECT_DOUBLE_EQ(ball.y, c.yAfter) << c.what;
    EXPECT_EQ(ball.bounceCount, c.bounces) << c.what;
    EXPECT_GE(ball.angle, 0.0) << c.what;
  }
}

TEST_F(BallTest, TheTwentyFirstBounceSpeedsTheBallUp)
{
  AddMoving(40, 200, 45);  // against the left wall, flying away: every frame counts
  for (int frame = 0; frame < 20; ++frame) Update();
  EXPECT_DOUBLE_EQ(balls.balls[0].speed, 1.5);
  EXPECT_EQ(balls.balls[0].bounceCount, 20);
  Update();
  EXPECT_DOUBLE_EQ(balls.balls[0].speed, 1.6);
  EXPECT_EQ(balls.balls[0].bounceCount, 0);
}

TEST_F(BallTest, SpeedGrowthStopsAtItsCap)
{
  struct Case {
    double speed;
    int count;
    double speedAfter;
  };
  const Case cases[] = {
      {6.4, 20, 6.5},
      {6.45, 20, 6.55},  // still below the cap, so it steps past it once
      {6.5, 20, 6.5},
      {7.0, 20, 7.0},  // a monster's release can go beyond; no step then
      {6.4, 19, 6.4},
  };
  for (const Case& c : cases) {
    balls.ClearBalls();
    AddMoving(40, 200, 270, c.speed);
    balls.balls[0].bounceCount = c.count;
    Update();
    EXPECT_DOUBLE_EQ(balls.balls[0].speed, c.speedAfter) << c.speed << " after " << c.count;
  }
}

TEST_F(BallTest, ABallIsLostPastTheRightEdgeUnlessTheForceFieldHoldsIt)
{
  FrameScale = 1.0;
  AddMoving(638, 300, 90);  // reaches 639.5: still in play
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(balls.BallCount(), 1);
  EXPECT_EQ(Update(), 1);  // 641 > 640: lost in the same frame
  EXPECT_EQ(balls.BallCount(), 0);

  AddMoving(593.5, 300, 90);
  EXPECT_EQ(Update(true), 0);
  EXPECT_EQ(balls.BallAngle(0), 270);
  EXPECT_DOUBLE_EQ(balls.balls[0].x, 594);
}

TEST_F(BallTest, LosingBallsLeavesTheOthersAndCountsEach)
{
  FrameScale = 1.0;
  AddMoving(700, 300, 90);
  AddMoving(200, 300, 90);
  AddMoving(700, 200, 90);
  // The first is replaced by the last, which is lost as well in this frame.
  EXPECT_EQ(Update(), 2);
  ASSERT_EQ(balls.BallCount(), 1);
  EXPECT_NEAR(balls.balls[0].y, 300, 1e-6);
}

// ------------------------------------------------------------ paddle

TEST_F(BallTest, ThePaddleSendsTheBallOffByWhereItHits)
{
  // Paddle at y 200, 80 tall; the ball's centre height decides the angle.
  struct Case {
    int centreY;
    int angle;
  };
  const Case cases[] = {
      {240, 270},  // the middle: straight left
      {280, 210},  // the lower end
      {285, 210},  // below the lower end: clamped
      {260, 240},
      {200, 329},  // the upper end would be 330: clamped to 329
      {195, 329},  // above the upper end
  };
  for (const Case& c : cases) {
    balls.ClearBalls();
    AddMoving(576, c.centreY - 10, 90);
    paddleXOut = PaddleHomeX;
    Update(false, NoWeapon, 200, 80);
    ASSERT_EQ(balls.BallCount(), 1);
    EXPECT_EQ(balls.BallAngle(0), c.angle) << "centre at " << c.centreY;
    EXPECT_EQ(paddleXOut, PaddleHomeX + 5) << "the paddle recoils";
    EXPECT_EQ(balls.balls[0].bounceCount, 0) << "paddle hits are not counted";
  }
}

TEST_F(BallTest, ABallStillInThePaddleIsSentOffAgainEveryFrame)
{
  AddMoving(576, 230, 90);
  Update(false, NoWeapon, 200, 80);
  Update(false, NoWeapon, 200, 80);
  EXPECT_EQ(paddleXOut, PaddleHomeX + 10);
}

TEST_F(BallTest, TheMagnetCatchesTheBallAndLaunchesItAtItsOldSpeed)
{
  AddMoving(576, 250, 90, 2.3);
  Update(false, MagnetPaddle, 200, 80);
  Ball& ball = balls.balls[0];
  EXPECT_DOUBLE_EQ(ball.speed, 0.0);
  EXPECT_DOUBLE_EQ(ball.savedSpeed, 2.3);
  EXPECT_EQ(ball.stickOffset, 50);
  EXPECT_EQ(balls.BallAngle(0), 240);  // the paddle's angle, kept for the launch

  // Resting, it rides with the paddle and creeps to its face.
  Update(false, MagnetPaddle, 300, 80);
  EXPECT_DOUBLE_EQ(ball.y, 350);
  EXPECT_DOUBLE_EQ(ball.x, 574);
  for (int frame = 0; frame < 20; ++frame) Update(false, MagnetPaddle, 300, 80);
  EXPECT_GE(ball.x + 20, PaddleHomeX - 1);
  EXPECT_LE(ball.x + 20, PaddleHomeX);

  EXPECT_TRUE(balls.LaunchBall());
  EXPECT_DOUBLE_EQ(balls.balls[0].speed, 2.3);
  EXPECT_EQ(balls.BallAngle(0), 240);
  EXPECT_FALSE(balls.LaunchBall());
}

TEST_F(BallTest, LaunchFreesOneRestingBallAtATime)
{
  balls.AddStuckBall(564, 230);
  balls.AddStuckBall(564, 260);
  EXPECT_EQ(balls.balls[0].stickOffset, 30);
  EXPECT_EQ(balls.BallAngle(0), 250);
  EXPECT_TRUE(balls.LaunchBall());
  EXPECT_DOUBLE_EQ(balls.balls[0].speed, 1.5);
  EXPECT_DOUBLE_EQ(balls.balls[1].speed, 0.0);
  EXPECT_TRUE(balls.LaunchBall());
  EXPECT_DOUBLE_EQ(balls.balls[1].speed, 1.5);
  EXPECT_FALSE(balls.LaunchBall());
}

// ------------------------------------------------------------ bricks

TEST_F(BallTest, TwoStackedBricksBounceTheBallOffTheLowerBox)
{
  // A ball deep in the upper brick's right half, also touching the lower
  // one. Against the upper brick it would meet a side face; the box of the
  // maxima is the lower brick's, whose top face it meets instead.
  AddBrick(100, 100, 51);
  AddBrick(100, 130, 51);
  AddMoving(111, 115, 240);
  ASSERT_EQ(balls.BallRectHit(0, 100, 100, 20, 30), 7);
  ASSERT_EQ(balls.BallRectHit(0, 100, 130, 20, 30), 5);

  Update();
  const Ball& ball = balls.balls[0];
  EXPECT_EQ(balls.BallAngle(0), 300) << "mirrored off a horizontal face";
  EXPECT_EQ(ball.bounceCount, 1);
  EXPECT_EQ(balls.hitList, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(BrixarGame.bricks[0].kind, 1) << "both bricks take a plain hit";
  EXPECT_EQ(BrixarGame.bricks[1].kind, 1);
  // Backed out up-right, the way it came, to whole pixels clear of the lower box.
  EXPECT_DOUBLE_EQ(ball.x, 117);
  EXPECT_DOUBLE_EQ(ball.y, 111);
  EXPECT_EQ(balls.BallRectHit(0, 100, 130, 20, 30), 0);
  EXPECT_EQ(balls.pushMargin, 0);
}

TEST_F(BallTest, ABrickDestroyedThisFrameNoLongerStandsInTheWay)
{
  // Its record waits in the array for the next brick pass; a normal ball and
  // a fireball both fly through its place, and nothing is scored again.
  for (bool fire : {false, true}) {
    SCOPED_TRACE(fire ? "fireball" : "normal ball");
    balls.ClearBalls();
    BrixarGame.bricks.clear();
    Explosions.ClearExplosions();
    AddBrick(100, 100, 0);
    if (fire) balls.StartFireball();
    AddMoving(115, 105, 270);  // in the brick's right face, flying left
    const int32_t score = BrixarGame.score;
    const int32_t destroyed = BrixarGame.bricksDestroyed;
    Update();
    EXPECT_EQ(balls.BallAngle(0), 270);
    EXPECT_TRUE(balls.hitList.empty());
    EXPECT_EQ(Explosions.ExplosionCount(), 0);
    EXPECT_EQ(BrixarGame.score, score);
    EXPECT_EQ(BrixarGame.bricksDestroyed, destroyed);
  }
}

TEST_F(BallTest, BallModesMeetBricksDifferently)
{
  struct Case {
    const char* what;
    void (CBall::*start)();
    int angleAfter;
    int bounces;
    size_t listed;
    double xAfter;
    int kindAfter;  // of a two-hit brick: a plain hit steps it down, a forced one destroys it
    bool burst;
  };
  const Case cases[] = {
      {"normal: bounces off the face and backs out", nullptr, 90, 1, 1, 121, 1, false},
      {"fire: burns through, keeps its way", &CBall::StartFireball, 270, 0, 0, 115, 0, true},
      {"shadow: passes through", &CBall::StartShadowBall, 270, 0, 0, 115, 51, false},
  };
  for (const Case& c : cases) {
    balls.ClearBalls();
    BrixarGame.bricks.clear();
    Explosions.ClearExplosions();
    AddBrick(100, 100, 51);
    AddBrick(200, 300, 51);  // out of reach
    if (c.start) (balls.*c.start)();
    AddMoving(115, 105, 270);  // in the brick's right face, flying left
    Update();
    EXPECT_EQ(balls.hitList.size(), c.listed) << c.what;
    EXPECT_EQ(BrixarGame.bricks[0].kind, c.kindAfter) << c.what;
    EXPECT_EQ(Exploded(88, 95, General), c.burst) << c.what;
    Update();  // a fireball keeps burning while it overlaps
    EXPECT_EQ(balls.BallAngle(0), c.angleAfter) << c.what;
    EXPECT_EQ(balls.balls[0].bounceCount, c.bounces) << c.what;
    EXPECT_DOUBLE_EQ(balls.balls[0].x, c.xAfter) << c.what;
    EXPECT_EQ(BrixarGame.bricks[1].kind, 51) << c.what;
  }
}

TEST_F(BallTest, AFireballThrowsExplosionsAtTheWalls)
{
  struct Case {
    const char* what;
    double x, y;
    bool forceField;
    int ex, ey;
  };
  const Case cases[] = {
      {"left", 40, 200, false, 24, 194},
      {"force field", 594, 200, true, 598, 194},
      {"top", 200, 90, false, 194, 74},
      {"bottom", 200, 420, false, 194, 424},
  };
  for (const Case& c : cases) {
    balls.ClearBalls();
    Explosions.ClearExplosions();
    AddMoving(c.x, c.y, 45);
    Update(c.forceField);
    EXPECT_EQ(Explosions.ExplosionCount(), 0) << "a normal ball: " << c.what;
    balls.StartFireball();
    Update(c.forceField);
    EXPECT_EQ(Explosions.ExplosionCount(), 1) << c.what;
    EXPECT_TRUE(Exploded(c.ex, c.ey, General)) << c.what;
  }
}

TEST_F(BallTest, FireballSecondsCountDownAcrossTheClocksWrap)
{
  // The millisecond clock wraps round to 0 after 49.7 days; the fireball's
  // seconds go on counting down through it.
  SetVirtualClock(0xFFFFFFFFu - 2500);
  AddMoving(300, 200, 270);
  Update();  // lines the second timer up with now
  balls.StartFireball();
  for (int second = 7; second >= 1; --second) {
    for (int frame = 0; frame < 63; ++frame) {  // a second and a little more
      AdvanceFrameClock(16);
      Update();
    }
    EXPECT_EQ(balls.GetModeSeconds(), second) << "clock at " << GetTicks();
  }
  for (int frame = 0; frame < 63; ++frame) {
    AdvanceFrameClock(16);
    Update();
  }
  EXPECT_EQ(balls.GetBallMode(), Normal);
  EXPECT_LT(GetTicks(), 10000u) << "the clock has wrapped";
}

TEST_F(BallTest, ModesRunOutAfterEightSeconds)
{
  AdvanceFrameClock(5000);
  Update();  // lines the second timer up with now
  balls.StartFireball();
  EXPECT_EQ(balls.GetBallMode(), Fire);
  AdvanceFrameClock(1000);
  Update();
  EXPECT_EQ(balls.GetModeSeconds(), 8) << "a second must pass completely";
  for (int second = 7; second >= 1; --second) {
    AdvanceFrameClock(1001);
    Update();
    EXPECT_EQ(balls.GetModeSeconds(), second);
    EXPECT_EQ(balls.GetBallMode(), Fire);
  }
  balls.StartShadowBall();  // a new mode restarts the eight seconds
  EXPECT_EQ(balls.GetModeSeconds(), 8);
  for (int second = 0; second < 8; ++second) {
    AdvanceFrameClock(1001);
    Update();
  }
  EXPECT_EQ(balls.GetBallMode(), Normal);
  EXPECT_EQ(balls.GetModeSeconds(), 0);
}

// ------------------------------------------------------------ splitting and resizing

TEST_F(BallTest, SplittingDoublesTheBallsAndTurnsTheCopies)
{
  AddMoving(100, 100, 10);
  AddMoving(200, 200, 330.7);
  AddMoving(300, 300, 700);
  balls.balls[2].held = true;
  balls.SplitBalls();
  ASSERT_EQ(balls.BallCount(), 6);
  const int turned[3] = {55, 15, 25};
  for (int k = 0; k < 3; ++k) {
    const Ball& copy = balls.balls[3 + k];
    EXPECT_EQ(balls.BallAngle(3 + k), turned[k]);
    EXPECT_DOUBLE_EQ(copy.x, balls.balls[k].x);
    EXPECT_DOUBLE_EQ(copy.speed, balls.balls[k].speed);
    EXPECT_FALSE(copy.held);
  }
  EXPECT_TRUE(balls.balls[2].held) << "the original stays in the monster's hands";
}

TEST_F(BallTest, ARestingBallSplitsIntoTwoRestingBalls)
{
  balls.AddStuckBall(564, 230);
  balls.SplitBalls();
  ASSERT_EQ(balls.BallCount(), 2);
  EXPECT_DOUBLE_EQ(balls.balls[1].speed, 0.0);
  EXPECT_EQ(balls.balls[1].stickOffset, balls.balls[0].stickOffset);
  EXPECT_TRUE(balls.LaunchBall());
  EXPECT_TRUE(balls.LaunchBall());
  EXPECT_FALSE(balls.LaunchBall());
}

TEST_F(BallTest, SplittingStopsAtTheBallCap)
{
  struct Case {
    int before, after;
  };
  const Case cases[] = {{32, 64}, {40, 64}, {64, 64}, {63, 64}};
  for (const Case& c : cases) {
    balls.ClearBalls();
    for (int k = 0; k < c.before; ++k) AddMoving(100 + k, 200, 270);
    balls.SplitBalls();
    EXPECT_EQ(balls.BallCount(), c.after) << c.before << " balls";
  }
  balls.AddBall(300, 300, 270);
  balls.AddStuckBall(560, 240);
  EXPECT_EQ(balls.BallCount(), MaxBalls) << "no other way past the cap either";
}

TEST_F(BallTest, ResizingStaysWithinTheFiveSizes)
{
  struct Case {
    int before, delta, after;
  };
  const Case cases[] = {{4, +1, 4}, {0, -1, 0}, {2, +1, 3}, {1, -1, 0}, {3, -1, 2}};
  for (const Case& c : cases) {
    balls.ClearBalls();
    AddMoving(200, 200, 270);
    balls.balls[0].sizeClass = c.before;
    balls.ResizeBalls(c.delta);
    EXPECT_EQ(balls.balls[0].sizeClass, c.after) << c.before << " by " << c.delta;
  }
}

// ------------------------------------------------------------ directions and outside pushes

TEST_F(BallTest, BallAngleIsAlwaysAWholeDegreeOfOneTurn)
{
  struct Case {
    double angle;
    int expected;
  };
  const Case cases[] = {{0, 0},      {359.9, 359}, {360, 0},         {725.5, 5},
                        {-0.5, 359}, {-90, 270},   {-100000.3, 80}};
  for (const Case& c : cases) {
    balls.ClearBalls();
    AddMoving(200, 200, c.angle);
    EXPECT_EQ(balls.BallAngle(0), c.expected) << c.angle;
  }
}

TEST_F(BallTest, SteeringAndTurningActOnlyOnMovingBalls)
{
  FrameScale = 2.0;
  AddMoving(200, 200, -100000.0);  // steered far below zero by someone
  balls.SteerBall(0, false);
  EXPECT_EQ(balls.BallAngle(0), WholeDegrees(-100000.0 - 1.0));
  balls.SteerBall(0, true);
  balls.SteerBall(0, true);
  EXPECT_EQ(balls.BallAngle(0), WholeDegrees(-100000.0 + 1.0));

  balls.ClearBalls();
  AddMoving(200, 200, 90);
  for (int k = 0; k < 100000; ++k) balls.SteerBall(0, false);  // a long pull counter-clockwise
  EXPECT_EQ(balls.BallAngle(0), WholeDegrees(90.0 - 100000.0));
  EXPECT_LT(balls.balls[0].angle, 720.0) << "whole turns do not pile up";
  balls.TurnBall(0, true);
  EXPECT_EQ(balls.BallAngle(0), WholeDegrees(90.0 - 100000.0 + 45.0));

  balls.ClearBalls();
  balls.AddStuckBall(564, 240);
  balls.SteerBall(0, true);
  balls.TurnBall(0, true);
  EXPECT_EQ(balls.BallAngle(0), 250) << "a resting ball keeps its aim";
}

TEST_F(BallTest, TurnBallWithoutFlagTurnsUpToNinetyDegreesCounterClockwise)
{
  SeedGameRandom(7);
  for (int k = 0; k < 50; ++k) {
    balls.ClearBalls();
    AddMoving(200, 200, 180);
    balls.TurnBall(0, false);
    int turned = 180 - balls.BallAngle(0);
    EXPECT_GE(turned, 1);
    EXPECT_LE(turned, 90);
  }
}

TEST_F(BallTest, MonstersHoldAndReleaseBalls)
{
  AddMoving(100, 100, 270);
  AddMoving(200, 200, 270);
  balls.HoldBallAt(0, 300, 300);
  EXPECT_DOUBLE_EQ(balls.balls[0].x, 100) << "only a held ball is placed";
  balls.SetBallHeld(0, true);
  balls.HoldBallAt(0, 300, 300);
  EXPECT_DOUBLE_EQ(balls.balls[0].x, 316);
  EXPECT_DOUBLE_EQ(balls.balls[0].y, 323);

  // A held ball is skipped by motion and by NextBall.
  FrameScale = 1.0;
  Update();
  EXPECT_DOUBLE_EQ(balls.balls[0].x, 316);
  balls.StartShadowBall();
  Rect16 rect;
  int32_t cursor = 0;
  ASSERT_TRUE(balls.NextBall(rect, cursor));
  EXPECT_EQ(cursor, 2);
  EXPECT_EQ(rect.x, 198);
  EXPECT_EQ(rect.w, 20);
  EXPECT_EQ(rect.h, Shadow) << "the fourth field carries the mode";
  EXPECT_FALSE(balls.NextBall(rect, cursor));

  SeedGameRandom(3);
  balls.SetBallHeld(0, false);
  EXPECT_FALSE(balls.balls[0].held);
  EXPECT_DOUBLE_EQ(balls.balls[0].speed, 2.0);
  EXPECT_GE(balls.BallAngle(0), 30);
  EXPECT_LE(balls.BallAngle(0), 149);
  balls.SetBallHeld(0, false);  // not held any more: nothing changes
  EXPECT_DOUBLE_EQ(balls.balls[0].speed, 2.0);

  balls.SetBallHeld(9, true);  // out of range: ignored
  balls.HoldBallAt(-1, 0, 0);
  EXPECT_EQ(balls.BallCount(), 2);
}

// ------------------------------------------------------------ drawing

struct SpriteCall {
  int x, y;
  SDL_Surface* image;
  SDL_Rect source;
};
std::vector<SpriteCall> drawn;

void RecordSprite(int x, int y, SDL_Surface* image, const SDL_Rect* source)
{
  drawn.push_back({x, y, image, source ? *source : SDL_Rect{0, 0, 0, 0}});
}

// Small stand-in images and a screen to draw on, put back afterwards.
class BallDrawingTest : public BallTest {
protected:
  void SetUp() override
  {
    BallTest::SetUp();
    for (int slot : {ImgBalls, ImgVector, ImgFireball}) {
      saved[slot] = std::move(Images[slot]);
      Images[slot].reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0, 0, 0, 0));
      ASSERT_NE(Images[slot], nullptr);
    }
    savedScreen = ScreenSurface;
    if (!ScreenSurface) {
      screen.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0, 0, 0, 0));
      ScreenSurface = screen.get();
    }
    drawn.clear();
    DrawSpriteHook = RecordSprite;
  }

  void TearDown() override
  {
    DrawSpriteHook = nullptr;
    ScreenSurface = savedScreen;
    for (int slot : {ImgBalls, ImgVector, ImgFireball}) Images[slot] = std::move(saved[slot]);
    BallTest::TearDown();
  }

  std::vector<SpriteCall> Of(int slot) const
  {
    std::vector<SpriteCall> out;
    for (const SpriteCall& call : drawn)
      if (call.image == Images[slot].get()) out.push_back(call);
    return out;
  }

  SurfacePtr saved[ImageSlotCount];
  SurfacePtr screen;
  SDL_Surface* savedScreen = nullptr;
};

TEST_F(BallDrawingTest, TheMagnetAimLineRunsToTheWallForTheNextBallOnly)
{
  AddMoving(300, 250, 270);  // flying left: a line to the far wall
  balls.AddStuckBall(560, 230);
  balls.AddStuckBall(560, 260);  // released only after the first: no line yet
  AddMoving(200, 200, 270);
  balls.balls[3].held = true;  // in a monster's hands: no line

  balls.DrawBalls(NoWeapon);
  EXPECT_TRUE(Of(ImgVector).empty()) << "no magnet, no aim line";
  EXPECT_EQ(Of(ImgBalls).size(), 4u);

  drawn.clear();
  balls.DrawBalls(MagnetPaddle);
  std::vector<SpriteCall> dots = Of(ImgVector);
  // The flying ball's line starts at its centre (308) and steps 15 pixels
  // left until it passes x 40: 18 dots. Then the first resting ball's line
  // from (568, 238), down and left at 250 degrees.
  ASSERT_GT(dots.size(), 19u);
  for (size_t k = 0; k < 18; ++k) {
    EXPECT_NEAR(dots[k].x, 308 - 15 * static_cast<int>(k), 1) << k;
    EXPECT_EQ(dots[k].y, 258) << k;
    EXPECT_EQ(dots[k].source.x, 4 * static_cast<int>(k % 5)) << k;
  }
  EXPECT_EQ(dots[18].x, 568);
  EXPECT_EQ(dots[18].y, 238);
  for (size_t k = 19; k < dots.size(); ++k) {
    EXPECT_LT(dots[k].x, dots[k - 1].x) << k;
    EXPECT_GT(dots[k].y, dots[k - 1].y) << "one line only, walking down-left";
    EXPECT_GT(dots[k].x, 40 - 15);
  }
}

TEST_F(BallDrawingTest, BallsAndSparksAreDrawnFromTheirModesBlock)
{
  AddMoving(300, 250, 270);
  balls.balls[0].sizeClass = 2;
  balls.StartFireball();
  AdvanceFrameClock(100);
  Update();  // spawns 24 / 6 = 4 sparks around the ball
  ASSERT_EQ(balls.sparks.size(), 4u);
  for (const Spark& spark : balls.sparks) {
    EXPECT_GE(spark.x, 312 + 8 - 16 + 1 - 6);
    EXPECT_LE(spark.x, 312 + 8 - 6);
    EXPECT_EQ(spark.frame, 0);
  }

  // Six animation steps show frames 0..5, then the sparks are gone.
  for (int step = 0; step < 6; ++step) {
    AdvanceFrameClock(51);
    drawn.clear();
    balls.DrawBalls(NoWeapon);
    std::vector<SpriteCall> sparks = Of(ImgFireball);
    ASSERT_EQ(sparks.size(), 4u);
    EXPECT_EQ(sparks[0].source.x, 12 * Fire);
    EXPECT_EQ(sparks[0].source.y, 12 * step);
  }
  EXPECT_TRUE(balls.sparks.empty());
  std::vector<SpriteCall> ball = Of(ImgBalls);
  ASSERT_EQ(ball.size(), 1u);
  EXPECT_EQ(ball[0].source.y, 32 + 128 * Fire);
  EXPECT_EQ(ball[0].source.w, 24);
  EXPECT_EQ(ball[0].source.x % 24, 0);
}

}  // namespace
