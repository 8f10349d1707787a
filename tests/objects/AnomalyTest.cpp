// Gravity anomalies: where they appear, how they drift and turn, and how they
// bend the balls and shots that come within reach.
#include <gtest/gtest.h>

#include <cmath>

#include "../game/GameDrawing.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "game/TutorialHints.h"
#include "objects/Anomaly.h"
#include "objects/Ball.h"
#include "objects/Bullet.h"

namespace {

// A standard ball is 20 pixels across; its centre is 10 in from its corner.
constexpr int BallHalf = 10;

// A heading within one turn (steering counter-clockwise adds 359.5 degrees).
double Heading(double angle) { return std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0); }

class AnomalyTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    JumpClock();
    FillTrigTables();
    FrameScale = 1.0;
    TutorialHints = true;
    TutorialHintTable.ResetHints();
    TutorialHintTable.requests.clear();
    Anomalies.ClearAnomalies();
    Balls.ClearBalls();
    Bullets.ClearShots();
  }

  void TearDown() override
  {
    Anomalies.ClearAnomalies();
    Balls.ClearBalls();
    Bullets.ClearShots();
    TutorialHintTable.ResetHints();
    TutorialHintTable.requests.clear();
  }

  // An anomaly put straight where a test wants it, just turned (so no turn
  // comes for 5000 ms).
  static Anomaly& Place(double x, double y, int direction)
  {
    Anomaly a;
    a.x = x;
    a.y = y;
    a.direction = direction;
    a.lastTurn = GetTicks();
    Anomalies.anomalies.push_back(a);
    return Anomalies.anomalies.back();
  }

  // In the top-left corner, heading into it: it stays put with its centre at
  // (80, 130).
  static Anomaly& PlaceStill() { return Place(40, 90, 315); }

  // A ball whose centre is at (cx, cy).
  static Ball& BallCentredAt(int cx, int cy, double angle)
  {
    Balls.AddBall(cx - BallHalf, cy - BallHalf, 0);
    Balls.balls.back().angle = angle;
    return Balls.balls.back();
  }
};

TEST_F(AnomalyTest, AddAnomalyDrawsPositionThenDirection)
{
  for (uint32_t seed : {1u, 77u, 4242u}) {
    SeedGameRandom(seed);
    const int r1 = GameRandom(), r2 = GameRandom(), r3 = GameRandom();
    SeedGameRandom(seed);
    Anomalies.ClearAnomalies();
    Anomalies.AddAnomaly();
    ASSERT_EQ(Anomalies.AnomalyCount(), 1);
    const Anomaly& a = Anomalies.anomalies[0];
    EXPECT_EQ(a.x, r1 % 474 + 40) << seed;
    EXPECT_EQ(a.y, r2 % 250 + 90) << seed;
    EXPECT_EQ(a.direction, r3 % 360) << seed;
    EXPECT_EQ(a.lastTurn, 0u);
    EXPECT_FALSE(a.active);
  }
  Anomalies.AddAnomaly();
  EXPECT_EQ(Anomalies.AnomalyCount(), 2);
  Anomalies.ClearAnomalies();
  EXPECT_EQ(Anomalies.AnomalyCount(), 0);
}

TEST_F(AnomalyTest, BallsCurlTowardsTheCentreTheShorterWay)
{
  // The anomaly's centre is at (80, 130).
  struct Case {
    const char* what;
    int cx, cy;     // the ball's centre
    double angle;   // heading before
    double after;   // heading after one frame
  };
  const Case cases[] = {
      {"centre straight left, ball heading a little down of it", 100, 130, 260, 260.5},
      {"centre straight left, ball heading a little up of it", 100, 130, 280, 279.5},
      {"heading exactly at the centre turns counter-clockwise", 100, 130, 270, 269.5},
      {"centre below, ball heading right", 80, 100, 90, 90.5},
      {"centre above, ball just left of up: across 0", 80, 160, 350, 350.5},
      {"centre above, ball just right of up: across 0", 80, 160, 10, 9.5},
      {"centre up and left", 100, 150, 200, 200.5},
      {"half a turn away goes counter-clockwise", 100, 130, 90, 89.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Anomalies.ClearAnomalies();
    Balls.ClearBalls();
    PlaceStill();
    Ball& ball = BallCentredAt(c.cx, c.cy, c.angle);
    Anomalies.UpdateAnomalies();
    EXPECT_DOUBLE_EQ(Heading(ball.angle), c.after);
    EXPECT_TRUE(Anomalies.anomalies[0].active);
  }
}

TEST_F(AnomalyTest, PullScalesWithTheFrameAndSpeedStaysTheSame)
{
  PlaceStill();
  Ball& ball = BallCentredAt(100, 130, 260);
  const double speed = ball.speed;
  FrameScale = 3.0;
  Anomalies.UpdateAnomalies();
  EXPECT_DOUBLE_EQ(ball.angle, 261.5);
  EXPECT_DOUBLE_EQ(ball.speed, speed);
  EXPECT_DOUBLE_EQ(ball.x, 100 - BallHalf) << "the pull only turns a ball";
}

TEST_F(AnomalyTest, ReachIsStrictlyLessThanForty)
{
  struct Case {
    int cx, cy;
    bool pulled;
  };
  const Case cases[] = {
      {120, 130, false},  // exactly 40 to the right
      {80, 170, false},   // exactly 40 below
      {119, 130, true},   // 39
      {108, 158, true},   // 28, 28: about 39.6
      {109, 159, false},  // 29, 29: about 41
      {300, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
    Anomalies.ClearAnomalies();
    Balls.ClearBalls();
    TutorialHintTable.ResetHints();
    TutorialHintTable.requests.clear();
    PlaceStill();
    Ball& ball = BallCentredAt(c.cx, c.cy, 180);
    Anomalies.UpdateAnomalies();
    EXPECT_EQ(ball.angle != 180.0, c.pulled);
    EXPECT_EQ(Anomalies.anomalies[0].active, c.pulled);
    EXPECT_EQ(TutorialHintTable.HintQueueSize(), c.pulled ? 1 : 0);
  }
}

TEST_F(AnomalyTest, BallOnTheVeryCentreTurnsClockwise)
{
  // There is no direction to the centre from the centre: 0 / 0 must never
  // reach asin (the sanitizer build stops on what would follow from it).
  PlaceStill();
  Ball& ball = BallCentredAt(80, 130, 135);
  Anomalies.UpdateAnomalies();
  ASSERT_TRUE(std::isfinite(ball.angle));
  EXPECT_DOUBLE_EQ(ball.angle, 135.5);
  EXPECT_TRUE(Anomalies.anomalies[0].active);
}

TEST_F(AnomalyTest, HeldAndOtherBallsAreLeftAloneOrPulledOneByOne)
{
  PlaceStill();
  BallCentredAt(100, 130, 260);
  BallCentredAt(300, 300, 260);  // out of reach
  BallCentredAt(80, 100, 90);
  Ball& held = BallCentredAt(100, 130, 260);
  held.held = true;
  Anomalies.UpdateAnomalies();
  EXPECT_DOUBLE_EQ(Balls.balls[0].angle, 260.5);
  EXPECT_DOUBLE_EQ(Balls.balls[1].angle, 260.0);
  EXPECT_DOUBLE_EQ(Balls.balls[2].angle, 90.5);
  EXPECT_DOUBLE_EQ(Balls.balls[3].angle, 260.0) << "a monster's ball is out of the anomaly's hands";
}

TEST_F(AnomalyTest, SteeringFarBelowZeroStillReadsAWholeTurn)
{
  // A heading many turns below zero (355 degrees, just left of up) under a
  // centre above it: it must read as 355 and turn clockwise towards 0.
  PlaceStill();
  Ball& ball = BallCentredAt(80, 160, -725.0);
  ASSERT_EQ(Balls.BallAngle(0), 355);
  Anomalies.UpdateAnomalies();
  EXPECT_DOUBLE_EQ(ball.angle, -724.5);
  for (int frame = 0; frame < 200; ++frame) {
    Anomalies.UpdateAnomalies();
    const int a = Balls.BallAngle(0);
    ASSERT_GE(a, 0);
    ASSERT_LT(a, 360);
  }
  // Past up it swings back: the pull keeps it around 0, never far off.
  const int a = Balls.BallAngle(0);
  EXPECT_TRUE(a <= 2 || a >= 358) << a;

  // The anomaly's own heading, set far below zero, still drifts and turns in range.
  Anomalies.ClearAnomalies();
  Balls.ClearBalls();
  Anomaly& a2 = Place(200, 200, -725);
  Anomalies.UpdateAnomalies();
  EXPECT_NEAR(a2.x, 200 + 0.2 * SinTable[355], 1e-12);
  EXPECT_NEAR(a2.y, 200 - 0.2 * CosTable[355], 1e-12);
  AdvanceFrameClock(5001);
  Anomalies.UpdateAnomalies();
  EXPECT_GE(a2.direction, 0);
  EXPECT_LT(a2.direction, 360);
}

TEST_F(AnomalyTest, ShotsBendUpOrDownByWhereTheCentreIs)
{
  // Missiles are seen as 46 x 20, plasma as 30 x 20.
  struct Case {
    const char* what;
    int kind;
    int sx, sy;  // top-left of the shot
    double after;
  };
  const Case cases[] = {
      {"missile below the centre turns up", MissileShot, 80 - 23, 140 - 10, 270.5},
      {"missile above the centre turns down", MissileShot, 80 - 23, 120 - 10, 269.5},
      {"level with the centre turns up", PlasmaShot, 90 - 15, 130 - 10, 270.5},
      {"plasma above the centre turns down", PlasmaShot, 90 - 15, 105 - 10, 269.5},
      {"right on the centre", MissileShot, 80 - 23, 130 - 10, 270.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Anomalies.ClearAnomalies();
    Bullets.ClearShots();
    PlaceStill();
    Bullets.FireShot(c.sy, c.kind);
    Bullets.shots.back().x = c.sx;
    Anomalies.UpdateAnomalies();
    EXPECT_DOUBLE_EQ(Heading(Bullets.shots.back().angle), c.after);
    EXPECT_TRUE(Anomalies.anomalies[0].active);
  }

  // Out of reach (centre 40 away) nothing turns.
  Anomalies.ClearAnomalies();
  Bullets.ClearShots();
  PlaceStill();
  Bullets.FireShot(170 - 10, MissileShot);
  Bullets.shots.back().x = 80 - 23;
  Anomalies.UpdateAnomalies();
  EXPECT_DOUBLE_EQ(Bullets.shots.back().angle, 270.0);
  EXPECT_FALSE(Anomalies.anomalies[0].active);
}

TEST_F(AnomalyTest, APullAsksForTheHintOnceAtTheObject)
{
  PlaceStill();
  BallCentredAt(100, 130, 260);
  Bullets.FireShot(140 - 10, MissileShot);
  Bullets.shots.back().x = 80 - 23;
  Anomalies.UpdateAnomalies();
  Anomalies.UpdateAnomalies();
  ASSERT_EQ(TutorialHintTable.HintQueueSize(), 1) << "the shot's pull asks for the same hint";
  const HintRequest& r = TutorialHintTable.requests[0];
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 130);
  EXPECT_EQ(r.category, GameEventHints);
  EXPECT_EQ(r.index, 5);
}

TEST_F(AnomalyTest, DriftKeepsInsideItsBoxAndSlidesAlongTheEdges)
{
  struct Case {
    const char* what;
    double x, y;
    int direction;
    double endX, endY;  // after 100 frames
  };
  const Case cases[] = {
      {"up-right into the right bound slides up", 444, 300, 45, 444, 300 - 20 * CosTable[45]},
      {"right along the bottom", 200, 360, 135, 200 + 20 * SinTable[135], 360},
      {"into the top-left corner stays there", 41, 91, 315, 40, 90},
      {"down into the bottom", 100, 355, 180, 100, 360},
      {"straight left from the far bound", 40, 150, 270, 40, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Anomalies.ClearAnomalies();
    Anomaly& a = Place(c.x, c.y, c.direction);
    for (int i = 0; i < 100; ++i) Anomalies.UpdateAnomalies();
    EXPECT_NEAR(a.x, c.endX, 1e-6);
    EXPECT_NEAR(a.y, c.endY, 1e-6);
  }

  // A long random walk from every kind of start never leaves the box.
  SeedGameRandom(99);
  Anomalies.ClearAnomalies();
  for (int n = 0; n < 8; ++n) Anomalies.AddAnomaly();
  FrameScale = 10.0;
  for (int frame = 0; frame < 3000; ++frame) {
    AdvanceFrameClock(100);
    Anomalies.UpdateAnomalies();
    for (const Anomaly& a : Anomalies.anomalies) {
      ASSERT_GE(a.x, 40.0);
      ASSERT_LE(a.x, 444.0);
      ASSERT_GE(a.y, 90.0);
      ASSERT_LE(a.y, 360.0);
      ASSERT_GE(a.direction, 0);
      ASSERT_LT(a.direction, 360);
    }
  }
}

TEST_F(AnomalyTest, TurnsAtOnceThenEveryFiveSecondsByUpToAQuarter)
{
  SeedGameRandom(5);
  Anomalies.AddAnomaly();
  Anomaly& a = Anomalies.anomalies[0];
  a.direction = 300;

  const uint32_t start = GetTicks();
  const uint32_t seed = GameRandomState;
  const int turn = GameRandom() % 90;
  GameRandomState = seed;
  Anomalies.UpdateAnomalies();
  EXPECT_EQ(a.lastTurn, start) << "a new anomaly turns on its first update";
  EXPECT_EQ(a.direction, (300 + turn) % 360);

  const int before = a.direction;
  const uint32_t drawn = GameRandomState;
  AdvanceFrameClock(5000);
  Anomalies.UpdateAnomalies();
  EXPECT_EQ(a.lastTurn, start) << "exactly 5000 ms later is not yet";
  EXPECT_EQ(a.direction, before);
  EXPECT_EQ(GameRandomState, drawn) << "no number is drawn without a turn";

  const int next = GameRandom() % 90;
  GameRandomState = drawn;
  AdvanceFrameClock(1);
  Anomalies.UpdateAnomalies();
  EXPECT_EQ(a.lastTurn, start + 5001);
  EXPECT_EQ(a.direction, (before + next) % 360);
}

TEST_F(AnomalyTest, ATurnTakesItOffTheBoundItWasPressedAgainst)
{
  // Pressed against x = 444 heading right, it waits there for its turn.
  Anomaly& a = Place(444, 200, 90);
  for (int i = 0; i < 50; ++i) Anomalies.UpdateAnomalies();
  EXPECT_DOUBLE_EQ(a.x, 444.0);
  // A turn towards down-left (a seed whose first number turns it past 180).
  uint32_t seed = 1;
  for (;; ++seed) {
    SeedGameRandom(seed);
    if (GameRandom() % 90 > 0) break;
  }
  SeedGameRandom(seed);
  a.direction = 180;  // pressed still; the coming turn points it left of down
  AdvanceFrameClock(5001);
  Anomalies.UpdateAnomalies();
  EXPECT_GT(a.direction, 180);
  EXPECT_LT(a.x, 444.0);
}

TEST_F(AnomalyTest, DrawShowsTheLitImageWhileSomethingIsInReach)
{
  if (!OpenGameScreen({ImgEnergyHole})) return;
  Place(100.7, 150.2, 0).active = true;
  Place(300.2, 250.9, 0).active = false;
  BlitWatch watch;
  Anomalies.DrawAnomalies();
  std::vector<Blit> blits = BlitWatch::Of(ImgEnergyHole);
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].x, 100);
  EXPECT_EQ(blits[0].y, 150);
  EXPECT_EQ(blits[0].source.y, 80);
  EXPECT_EQ(blits[1].x, 300);
  EXPECT_EQ(blits[1].y, 250);
  EXPECT_EQ(blits[1].source.y, 0);
  for (const Blit& b : blits) {
    EXPECT_EQ(b.source.x, 0);
    EXPECT_EQ(b.source.w, 80);
    EXPECT_EQ(b.source.h, 80);
  }
}

}  // namespace
