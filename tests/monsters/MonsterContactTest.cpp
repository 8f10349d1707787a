// Balls, shots and the paddle against monsters and wreckage: who touches
// whom, the points, the destroyed count and what a crash does to the paddle.
#include <gtest/gtest.h>

#include "MonsterFixture.h"

namespace {

// Sets monsters, balls, shots and a paddle at measured distances and checks both sides of the
// contact limits, since a touch is decided by the distance between centres. The limits fit a reach
// of (width + height) / 4, so 28 for a 64 x 48 monster and 10 for a 20-pixel ball. A ball must
// come closer than the summed reaches, while a shot or the paddle touches at exactly the sum. The
// helpers place the objects, one contact call acts, then the lists and BrixarGame's counters are
// read. Looping tests reset that shared state per case, because SetUp runs once per test.
class MonsterContact : public MonsterFixture {
protected:
  // A monster whose centre is at (cx, cy).
  Monster& CentredAt(int kind, int cx, int cy)
  {
    // Placed at the origin first, because the size needed for centring is read from the monster
    // once it exists.
    Monster& m = Place(kind, 0, 0, 0);
    m.x = cx - m.width / 2;
    m.y = cy - m.height / 2;
    return m;
  }
};

TEST_F(MonsterContact, BallsDestroyWhatTheyTouchForTwentyFivePoints)
{
  struct Case {
    const char* what;
    int kind;
    int ballSize;
    int dx, dy;  // ball centre from the monster's centre
    // The limit is the two reaches added: 28 + 10 = 38 for a 64 x 48 monster and a 20-pixel ball,
    // 28 + 6 = 34 for a 12-pixel ball, 16 + 10 = 26 for a 32 x 32 monster and 14 + 10 = 24 for a
    // 32 x 24 one.
    bool touched;
  } const cases[] = {
      {"64 x 48 just inside", Ufo, 20, 37, 0, true},
      {"64 x 48 at the sum of the radii", Ufo, 20, 38, 0, false},
      {"64 x 48 on a diagonal", Spaceship, 20, -22, 30, true},  // 37.2
      {"64 x 48, small ball", Ufo, 12, 0, 33, true},
      {"64 x 48, small ball, out of reach", Ufo, 12, 0, 34, false},
      {"32 x 32 just inside", Turbine, 20, 25, 0, true},
      {"32 x 32 out of reach", Turbine, 20, 26, 0, false},
      {"32 x 24 just inside", IceMeteorite, 20, 0, -23, true},
      {"balls pass through the hand", RoboticHand, 20, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    Explosions.ClearExplosions();
    ScorePopups.ClearPopups();
    BrixarGame.score = 0;
    BrixarGame.monstersDestroyed = 0;
    CentredAt(c.kind, 300, 250);
    // A copy, not a reference: a hit takes the monster out of the list, and its place and size are
    // still needed for the checks below.
    const Monster m = monsters.monsters[0];
    const int half = c.ballSize / 2;
    // The call takes the ball's top-left corner, so half its size comes off the centre: dx 37 with
    // a 20-pixel ball gives x = 300 + 37 - 10 = 327.
    EXPECT_EQ(monsters.MonstersHitByBall(300 + c.dx - half, 250 + c.dy - half, c.ballSize, true), c.touched);
    EXPECT_EQ(monsters.MonsterCount(), c.touched ? 0 : 1);
    EXPECT_EQ(BrixarGame.score, c.touched ? 25 : 0);
    EXPECT_EQ(BrixarGame.monstersDestroyed, c.touched ? 1 : 0);
    ASSERT_EQ(Explosions.ExplosionCount(), c.touched ? 1 : 0);
    // The explosion is centred on the monster.
    if (c.touched) {
      // An explosion is 45 x 41. For a 64 x 48 monster with its corner at (268, 226) that gives
      // (268 + 9, 226 + 3) = (277, 229).
      EXPECT_TRUE(Exploded(static_cast<int>(m.x + (m.width - 45) / 2), static_cast<int>(m.y + (m.height - 41) / 2)));
    }
    // Its 25 points rise from its centre, a little raised.
    ASSERT_EQ(ScorePopups.popups.size(), c.touched ? 1u : 0u);
    if (c.touched) {
      const ScorePopup& p = ScorePopups.popups[0];
      EXPECT_EQ(p.points, 25);
      EXPECT_EQ(p.x, static_cast<int>(m.x) + m.width / 2);
      EXPECT_EQ(p.y, static_cast<int>(m.y) + m.height / 2 - 6);
      // Equality holds because the scripted clock does not move between the hit and this check.
      EXPECT_EQ(p.born, GetTicks());
    }
  }
}

TEST_F(MonsterContact, OneBallCanTakeSeveralMonsters)
{
  // The last one moves into the first one's slot and is still tested.
  CentredAt(Ufo, 300, 250);
  CentredAt(Spaceship, 100, 120);
  CentredAt(Turbine, 310, 250);
  // The ball's centre is (305, 250), 5 pixels from both the Ufo and the Turbine. The Turbine is
  // last in the list, so a loop that stepped on after a removal would skip it.
  EXPECT_TRUE(monsters.MonstersHitByBall(295, 240, 20, true));
  ASSERT_EQ(monsters.MonsterCount(), 1);
  EXPECT_EQ(monsters.monsters[0].kind, Spaceship);
  EXPECT_EQ(BrixarGame.score, 50);
  EXPECT_EQ(BrixarGame.monstersDestroyed, 2);
  EXPECT_EQ(Explosions.ExplosionCount(), 2);
}

TEST_F(MonsterContact, WithoutDestroyATouchIsOnlyReported)
{
  CentredAt(Ufo, 300, 250);
  // Both the ball and the shot below are centred exactly on the monster, so a miss cannot be the
  // reason that nothing changes.
  EXPECT_TRUE(monsters.MonstersHitByBall(290, 240, 20, false));
  EXPECT_TRUE(monsters.MonstersHitRect(296, 242, 8, 16, false));
  EXPECT_EQ(monsters.MonsterCount(), 1);
  EXPECT_EQ(BrixarGame.score, 0);
  EXPECT_EQ(BrixarGame.monstersDestroyed, 0);
  EXPECT_EQ(Explosions.ExplosionCount(), 0);
}

TEST_F(MonsterContact, ShotsReachTheHandFiveLessThanOthers)
{
  struct Case {
    const char* what;
    int kind;
    int dx;  // the 8 x 16 shot's centre right of the monster's
    // The shot's reach is (8 + 16) / 4 = 6, which gives 28 + 6 = 34 for the Ufo and 23 + 6 = 29
    // for the hand. Unlike with balls, the limit itself counts as a touch.
    bool touched;
  } const cases[] = {
      {"64 x 48 at its reach", Ufo, 34, true},
      {"64 x 48 beyond", Ufo, 35, false},
      {"hand at its reach", RoboticHand, 29, true},
      {"hand beyond", RoboticHand, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monsters.ClearMonsters();
    // Cleared so that a position left by an earlier case cannot pass for this one's.
    monsters.lastDestroyedX = monsters.lastDestroyedY = 0;
    BrixarGame.monstersDestroyed = 0;
    CentredAt(c.kind, 300, 250);
    EXPECT_EQ(monsters.MonstersHitRect(300 + c.dx - 4, 250 - 8, 8, 16, true), c.touched);
    EXPECT_EQ(monsters.MonsterCount(), c.touched ? 0 : 1);
    EXPECT_EQ(BrixarGame.monstersDestroyed, c.touched ? 1 : 0);
    // The shot's 25 points are the game's to add, and to show rising from
    // where the monster was.
    EXPECT_EQ(BrixarGame.score, 0);
    if (c.touched) {
      EXPECT_EQ(monsters.lastDestroyedX, 300);
      EXPECT_EQ(monsters.lastDestroyedY, 250 - 6);
    }
  }
}

TEST_F(MonsterContact, TheBricksDestructorClearsAroundTheScreenCentre)
{
  CentredAt(Ufo, 320 + 308, 240);  // 280 + its reach of 28
  CentredAt(Ufo, 320 + 309, 240);
  CentredAt(Turbine, 100, 100);
  // The rectangle covers the screen, but its reach is a circle of (640 + 480) / 4 = 280 around
  // (320, 240). A monster near the left or right edge can therefore survive.
  EXPECT_TRUE(monsters.MonstersHitRect(0, 0, 640, 480, true));
  ASSERT_EQ(monsters.MonsterCount(), 1);
  // Adding half the width of 64 turns the corner back into the centre: 629 is 320 + 309, so the
  // survivor is the one a pixel out of reach.
  EXPECT_EQ(static_cast<int>(monsters.monsters[0].x) + 32, 629);
  EXPECT_EQ(BrixarGame.monstersDestroyed, 2);
  EXPECT_EQ(BrixarGame.score, 0);
}

TEST_F(MonsterContact, AShotDestroyingAHandFreesItsBall)
{
  // The same point as the centre of the hand placed below, (300 + 32, 200 + 24), so one update is
  // enough for the hand to take the ball.
  const int ball = BallCentredAt(332, 224);
  Monster& hand = Place(RoboticHand, 300, 200, 0);
  Update(1);
  ASSERT_EQ(hand.state, Carrying);
  // The hand's reference must not be used after this call, which removes the monster it refers to.
  EXPECT_TRUE(monsters.MonstersHitRect(328, 216, 8, 16, true));
  EXPECT_EQ(monsters.MonsterCount(), 0);
  EXPECT_FALSE(Balls.balls[ball].held);
  EXPECT_DOUBLE_EQ(Balls.balls[ball].speed, 2.0);
}

// ---------------------------------------------------------------- the paddle

constexpr int PaddleX = 584;
constexpr int PaddleY = 200;
constexpr int PaddleH = 80;

TEST_F(MonsterContact, WhatEachKindDoesToThePaddle)
{
  struct Case {
    int kind;
    const char* banner;  // "" when the paddle survives
    bool frozen;
  } const cases[] = {
      {Kamikaze, "[ A kamikaze hit your paddle ]", false},
      {FieryMeteorite, "[ A meteorite hit your paddle ]", false},
      {IceMeteorite, "", true},
      {Ufo, "", false},
      {Helicopter, "", false},
      {RoboticEye, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    monsters.ClearMonsters();
    Explosions.ClearExplosions();
    BrixarGame.banner.clear();
    BrixarGame.lives = 3;
    BrixarGame.phase = Playing;
    BrixarGame.paddleFree = true;
    BrixarGame.frozenSeconds = 0;
    BrixarGame.monstersDestroyed = 0;
    // Centre on centre with the paddle, so monsters of different sizes all touch it and only the
    // consequences differ.
    CentredAt(c.kind, PaddleX + 6, PaddleY + PaddleH / 2);
    // In this table a banner goes together with a lost life, a return to LevelIntro and the extra
    // bangs, so the later checks hang on this one flag.
    const bool blownUp = *c.banner != '\0';

    EXPECT_TRUE(monsters.MonstersHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));
    EXPECT_EQ(monsters.MonsterCount(), 0);
    EXPECT_EQ(BrixarGame.monstersDestroyed, 1);
    EXPECT_EQ(BrixarGame.score, 0);  // the game adds the 15
    EXPECT_EQ(BrixarGame.banner, c.banner);
    EXPECT_EQ(BrixarGame.lives, blownUp ? 2 : 3);
    EXPECT_EQ(BrixarGame.phase, blownUp ? LevelIntro : Playing);
    EXPECT_EQ(BrixarGame.paddleFree, !c.frozen);
    EXPECT_EQ(BrixarGame.frozenSeconds, c.frozen ? 3 : 0);
    // Six bangs over the paddle, then the monster's own.
    ASSERT_EQ(Explosions.ExplosionCount(), blownUp ? 7 : 1);
    // Leaves out the last explosion, the monster's own. With one explosion the loop does not run.
    for (int n = 0; n + 1 < Explosions.ExplosionCount(); ++n) {
      const Explosion& e = Explosions.explosions[n];
      // With a height of 80, (41 - 80) / 2 is -19 in integer division, so y lies between 240 - 79
      // + 19 = 180 and 240 + 19 = 259.
      EXPECT_GE(e.y, PaddleY + PaddleH / 2 - (PaddleH - 1) - (41 - PaddleH) / 2);
      EXPECT_LE(e.y, PaddleY + PaddleH / 2 - (41 - PaddleH) / 2);
      EXPECT_GE(e.x, PaddleX - 19 - 6);
      EXPECT_LE(e.x, PaddleX - 6);
    }
  }
}

TEST_F(MonsterContact, PaddleExplosionsDrawTheirYBeforeTheirX)
{
  CentredAt(Kamikaze, PaddleX + 6, PaddleY + PaddleH / 2);
  // Seeded after the monster is added, so numbers drawn while adding it cannot shift the sequence.
  // The second seeding replays the same two numbers for the call under test.
  SeedGameRandom(5);
  const int ry = GameRandom();
  const int rx = GameRandom();
  SeedGameRandom(5);
  ASSERT_TRUE(monsters.MonstersHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));
  const Explosion& first = Explosions.explosions[0];
  EXPECT_EQ(first.y, PaddleY + PaddleH / 2 - ry % PaddleH - (41 - PaddleH) / 2);
  EXPECT_EQ(first.x, PaddleX - rx % 20 - 6);
}

TEST_F(MonsterContact, APaddleOfNoHeightStillBlowsUp)
{
  // The spread of the bangs is drawn below the paddle's height: none must not divide by zero.
  CentredAt(Kamikaze, PaddleX + 6, PaddleY);
  EXPECT_TRUE(monsters.MonstersHitPaddle(PaddleX, PaddleY, PaddleWidth, 0));
  ASSERT_EQ(Explosions.ExplosionCount(), 7);
  // No random part is left in y: 200 - 20 = 180.
  EXPECT_EQ(Explosions.explosions[0].y, PaddleY - 41 / 2);
}

TEST_F(MonsterContact, TheHandReachesThePaddleFiveLessAndLetsItsBallGo)
{
  // The paddle's reach is (12 + 80) / 4 = 23; a 64 x 48 monster adds 28, the hand 23.
  const int paddleCentreX = PaddleX + 6;
  const int paddleCentreY = PaddleY + PaddleH / 2;
  // The Ufo is at exactly 23 + 28 = 51 and crashes; the hand at 47 is one beyond its 23 + 23 = 46
  // and stays.
  CentredAt(Ufo, paddleCentreX - 51, paddleCentreY);
  CentredAt(RoboticHand, paddleCentreX - 47, paddleCentreY);
  EXPECT_TRUE(monsters.MonstersHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));
  ASSERT_EQ(monsters.MonsterCount(), 1);
  EXPECT_EQ(monsters.monsters[0].kind, RoboticHand);
  EXPECT_FALSE(monsters.MonstersHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));

  // A carrying hand at its reach crashes and drops the ball.
  monsters.ClearMonsters();
  const int ball = BallCentredAt(400, 240);
  Monster& hand = CentredAt(RoboticHand, 400, 240);
  Update(1);
  ASSERT_EQ(hand.state, Carrying);
  // Set after the update, so that any movement in that frame cannot spoil the exact distance of
  // 46. The 32 and 24 are half the hand's size.
  hand.x = paddleCentreX - 46 - 32;
  hand.y = paddleCentreY - 24;
  EXPECT_TRUE(monsters.MonstersHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));
  EXPECT_EQ(monsters.MonsterCount(), 0);
  EXPECT_FALSE(Balls.balls[ball].held);
}

// ---------------------------------------------------------------- wreckage

TEST_F(MonsterContact, WreckageShotByABallIsWorthAHundred)
{
  struct Case {
    // Wreckage is 64 x 48 as well, so its limit against this ball is again 28 + 10 = 38, not
    // included.
    int dx;  // the 20-pixel ball's centre right of the piece's centre
    bool touched;
  } const cases[] = {{37, true}, {38, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    monsters.ClearMonsters();
    Explosions.ClearExplosions();
    ScorePopups.ClearPopups();
    BrixarGame.score = 0;
    BrixarGame.monstersDestroyed = 0;
    // Copied because a hit removes the piece before its size is used for the popup's place.
    const Monster w = PlaceWreckage(200, 200, 90, 1.0);
    EXPECT_EQ(monsters.WreckageHitByBall(232 + c.dx - 10, 224 - 10, 20), c.touched);
    EXPECT_EQ(monsters.WreckageCount(), c.touched ? 0 : 1);
    EXPECT_EQ(BrixarGame.score, c.touched ? 100 : 0);
    EXPECT_EQ(BrixarGame.monstersDestroyed, c.touched ? 1 : 0);
    EXPECT_EQ(Explosions.ExplosionCount(), c.touched ? 1 : 0);
    if (c.touched) {
      EXPECT_TRUE(Exploded(209, 203));
    }
    ASSERT_EQ(ScorePopups.popups.size(), c.touched ? 1u : 0u);
    if (c.touched) {
      EXPECT_EQ(ScorePopups.popups[0].points, 100);
      EXPECT_EQ(ScorePopups.popups[0].x, 200 + w.width / 2);
      EXPECT_EQ(ScorePopups.popups[0].y, 200 + w.height / 2 - 6);
    }
  }
}

TEST_F(MonsterContact, WreckageSmashesThePaddle)
{
  const int paddleCentreX = PaddleX + 6;
  const int paddleCentreY = PaddleY + PaddleH / 2;
  // One pixel beyond the limit of 23 + 28 = 51. This piece stays in the list, so the second call
  // has to tell the two apart and remove only the nearer one.
  PlaceWreckage(paddleCentreX - 52 - 32, paddleCentreY - 24, 90, 1.0);
  EXPECT_FALSE(monsters.WreckageHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));
  PlaceWreckage(paddleCentreX - 51 - 32, paddleCentreY - 24, 90, 1.0);
  EXPECT_TRUE(monsters.WreckageHitPaddle(PaddleX, PaddleY, PaddleWidth, PaddleH));
  EXPECT_EQ(monsters.WreckageCount(), 1);
  // Six bangs over the paddle and one where the piece was; the level's end
  // is the game's business, so no life and no points here.
  EXPECT_EQ(Explosions.ExplosionCount(), 7);
  EXPECT_EQ(BrixarGame.lives, 3);
  EXPECT_EQ(BrixarGame.score, 0);
  // Differs from a monster's crash into the paddle, which does count as one destroyed.
  EXPECT_EQ(BrixarGame.monstersDestroyed, 0);
}

}  // namespace
