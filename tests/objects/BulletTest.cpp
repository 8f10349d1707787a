// The paddle's shots: how each kind meets a brick, how long it lives, where
// it blows up, and what the other objects see of it.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/Platform.h"
#include "game/BrixarGame.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"

namespace {

class BulletTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    FillTrigTables();
    FrameScale = 1.0;
    BrixarGame.laserStopX = 40;
    Explosions.ClearExplosions();
  }

  void TearDown() override
  {
    BrixarGame.laserStopX = 40;
    Explosions.ClearExplosions();
  }

  // The one explosion a test expects, as (x, y, kind); -1s when there is none or more.
  Explosion OnlyExplosion() const
  {
    if (Explosions.ExplosionCount() != 1) return {-1, -1, -1, -1};
    return Explosions.explosions[0];
  }

  // A missile or plasma shot put straight where a test wants it.
  void Place(int32_t kind, double x, double y, double angle)
  {
    shots.FireShot(static_cast<int32_t>(y), kind);
    shots.shots.back().x = x;
    shots.shots.back().y = y;
    shots.shots.back().angle = angle;
  }

  CBullet shots;
};

TEST_F(BulletTest, FiringPlacesEachKind)
{
  BrixarGame.laserStopX = 120;
  shots.FireShot(215, LaserBeam);
  shots.FireShot(215, MissileShot);
  shots.FireShot(215, PlasmaShot);
  shots.FireShot(215, 3);  // no such weapon
  ASSERT_EQ(shots.ShotCount(), 3);
  EXPECT_DOUBLE_EQ(shots.shots[0].x, 120);
  EXPECT_EQ(shots.shots[0].length, 457) << "the beam ends at 577";
  EXPECT_DOUBLE_EQ(shots.shots[1].x, 584);
  EXPECT_DOUBLE_EQ(shots.shots[2].x, 584);
  for (const Shot& shot : shots.shots) {
    EXPECT_DOUBLE_EQ(shot.y, 215);
    EXPECT_EQ(shot.birthTime, GetTicks());
    EXPECT_EQ(shots.ShotAngle(&shot - shots.shots.data()), 270);
  }
}

TEST_F(BulletTest, EachKindMeetsABrickInItsOwnWay)
{
  // A brick at (100, 200); the beam starts at its right edge.
  BrixarGame.laserStopX = 120;
  struct Case {
    int32_t kind;
    bool force;
    int shotsLeft;
    bool hitsAgain;
    int explosion;
  };
  const Case cases[] = {
      {LaserBeam, false, 1, false, LaserSpark},  // hits once, then stands one pixel off
      {MissileShot, true, 0, false, General},     // spent on the brick
      {PlasmaShot, true, 1, true, PlasmaBurst},   // burns on
  };
  for (const Case& c : cases) {
    shots.ClearShots();
    Explosions.ClearExplosions();
    if (c.kind == LaserBeam)
      shots.FireShot(196, LaserBeam);  // the beam's rows are 205..207
    else
      Place(c.kind, 110, 196, 270);
    bool force = !c.force;
    int32_t kind = -1;
    EXPECT_TRUE(shots.ShotHitsRect(100, 200, 20, 30, force, kind)) << c.kind;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(force, c.force) << c.kind;
    EXPECT_EQ(shots.ShotCount(), c.shotsLeft) << c.kind;
    // On the brick, not on the shot.
    Explosion e = OnlyExplosion();
    EXPECT_EQ(e.x, 88);
    EXPECT_EQ(e.y, 195);
    EXPECT_EQ(e.kind, c.explosion);
    EXPECT_EQ(shots.ShotHitsRect(100, 200, 20, 30, force, kind), c.hitsAgain) << c.kind;
  }
  ASSERT_EQ(shots.ShotCount(), 1);
  EXPECT_DOUBLE_EQ(shots.shots[0].x, 110) << "hitting does not move the plasma";
}

TEST_F(BulletTest, OverlapTestsIncludeTheirEdges)
{
  // Each row: a shot and a rectangle, touching or just apart.
  struct Case {
    int32_t kind;
    double x, y;
    int rx, ry;
    bool hit;
  };
  const Case cases[] = {
      {MissileShot, 200, 200, 254, 200, true},   // shot x + 54 = brick x
      {MissileShot, 200, 200, 255, 200, false},
      {MissileShot, 200, 200, 180, 200, true},   // brick x + 20 = shot x
      {MissileShot, 200, 200, 179, 200, false},
      {MissileShot, 200, 200, 210, 220, true},   // shot y + 20 = brick y
      {MissileShot, 200, 200, 210, 221, false},
      {MissileShot, 200, 200, 210, 170, true},   // brick y + 30 = shot y
      {MissileShot, 200, 200, 210, 169, false},
      {PlasmaShot, 200, 200, 254, 200, true},    // plasma reaches as far as a missile
      {LaserBeam, 200, 200, 210, 211, true},     // the beam's lower row (y + 11)
      {LaserBeam, 200, 200, 210, 212, false},
      {LaserBeam, 200, 200, 210, 179, true},     // brick bottom at the beam's row y + 9
      {LaserBeam, 200, 200, 210, 178, false},
  };
  for (const Case& c : cases) {
    shots.ClearShots();
    BrixarGame.laserStopX = 200;
    Place(c.kind, c.x, c.y, 270);
    bool force = false;
    int32_t kind = -1;
    EXPECT_EQ(shots.ShotHitsRect(c.rx, c.ry, 20, 30, force, kind), c.hit)
        << c.kind << " against " << c.rx << "," << c.ry;
    if (!c.hit) {
      EXPECT_EQ(kind, -1) << "a miss leaves the answers alone";
    }
  }
}

TEST_F(BulletTest, TheFirstOverlappingShotDecides)
{
  BrixarGame.laserStopX = 40;
  shots.FireShot(100, LaserBeam);      // a beam far from the brick's rows
  Place(MissileShot, 110, 196, 270);  // and a missile on it
  bool force = false;
  int32_t kind = -1;
  ASSERT_TRUE(shots.ShotHitsRect(100, 200, 20, 30, force, kind));
  EXPECT_EQ(kind, MissileShot) << "the brick is blasted, not lasered";
  EXPECT_EQ(shots.ShotCount(), 1);
  EXPECT_EQ(shots.shots[0].kind, LaserBeam);
}

TEST_F(BulletTest, ALaserLivesThirtyMilliseconds)
{
  shots.FireShot(200, LaserBeam);
  EXPECT_DOUBLE_EQ(shots.shots[0].x, 40);
  EXPECT_EQ(shots.shots[0].length, 537) << "no brick in line: wall to paddle";
  AdvanceFrameClock(30);
  shots.UpdateShots();
  EXPECT_EQ(shots.ShotCount(), 1);
  EXPECT_DOUBLE_EQ(shots.shots[0].x, 40) << "a beam never moves";
  AdvanceFrameClock(1);
  shots.UpdateShots();
  EXPECT_EQ(shots.ShotCount(), 0);
}

TEST_F(BulletTest, MissilesAndPlasmaBlowUpAtTheWallsOnly)
{
  struct Case {
    const char* what;
    double x, y, angle;
    bool survives;
    int ex, ey;  // the explosion: the shot's new corner, up and left
  };
  const Case cases[] = {
      {"left wall", 41, 200, 270, false, 39 - 12, 200 - 5},
      {"still short of the left wall", 42, 200, 270, true, 0, 0},
      {"top wall", 200, 91, 0, false, 200 - 12, 89 - 5},
      {"still short of the top wall", 200, 92, 0, true, 0, 0},
      {"bottom wall", 200, 419, 180, false, 200 - 12, 421 - 5},
      {"still short of the bottom wall", 200, 418, 180, true, 0, 0},
      {"no wall on the right", 700, 200, 90, true, 0, 0},
  };
  for (int32_t kind : {MissileShot, PlasmaShot}) {
    for (const Case& c : cases) {
      shots.ClearShots();
      Explosions.ClearExplosions();
      Place(kind, c.x, c.y, c.angle);
      shots.UpdateShots();
      EXPECT_EQ(shots.ShotCount(), c.survives ? 1 : 0) << kind << ": " << c.what;
      EXPECT_EQ(Explosions.ExplosionCount(), c.survives ? 0 : 1) << kind << ": " << c.what;
      if (!c.survives) {
        Explosion e = OnlyExplosion();
        EXPECT_EQ(e.x, c.ex) << c.what;
        EXPECT_EQ(e.y, c.ey) << c.what;
        EXPECT_EQ(e.kind, kind == MissileShot ? General : PlasmaBurst) << c.what;
      }
    }
  }
}

TEST_F(BulletTest, ShotsFlyTwoPixelsAFrameUnitAlongTheirAngle)
{
  FrameScale = 1.5;
  Place(MissileShot, 300, 200, 270);
  Place(PlasmaShot, 300, 200, 180);
  shots.UpdateShots();
  EXPECT_NEAR(shots.shots[0].x, 297, 1e-6);
  EXPECT_NEAR(shots.shots[0].y, 200, 1e-6);
  EXPECT_NEAR(shots.shots[1].x, 300, 1e-6);
  EXPECT_NEAR(shots.shots[1].y, 203, 1e-6);
}

TEST_F(BulletTest, NextShotHandsOutEachKindsRectangle)
{
  BrixarGame.laserStopX = 120;
  shots.FireShot(300, LaserBeam);
  Place(MissileShot, 400.7, 250.9, 270);
  Place(PlasmaShot, 500, 150, 270);
  struct Expected {
    int16_t x, y, w, h;
  };
  const Expected expected[] = {{120, 309, 457, 2}, {400, 250, 46, 20}, {500, 150, 30, 20}};

  Rect16 rect;
  int32_t cursor = 7;
  ASSERT_TRUE(shots.NextShot(rect, cursor, true));
  EXPECT_EQ(cursor, 0);
  for (const Expected& e : expected) {
    ASSERT_TRUE(shots.NextShot(rect, cursor, false));
    EXPECT_EQ(rect.x, e.x);
    EXPECT_EQ(rect.y, e.y);
    EXPECT_EQ(rect.w, e.w);
    EXPECT_EQ(rect.h, e.h);
  }
  EXPECT_FALSE(shots.NextShot(rect, cursor, false));
  cursor = -3;
  EXPECT_FALSE(shots.NextShot(rect, cursor, false));
}

TEST_F(BulletTest, SteeringKeepsTheShotAngleInOneTurn)
{
  struct Case {
    double angle;
    bool clockwise;
    double frameScale;
    int expected;
  };
  const Case cases[] = {
      {270, true, 2.0, 271},
      {270, false, 2.0, 269},
      {0, false, 2.0, 359},
      {-1.0e6, false, 2.0, 79},  // far below zero: trunc(-1e6 + 359 + 360) mod 360
      {-1.0e6, true, 2.0, 81},
      {-359.5, true, 1.0, 1},
  };
  for (const Case& c : cases) {
    shots.ClearShots();
    Place(MissileShot, 300, 200, c.angle);
    FrameScale = c.frameScale;
    shots.SteerShot(0, c.clockwise);
    int a = shots.ShotAngle(0);
    EXPECT_EQ(a, c.expected) << c.angle << (c.clockwise ? " clockwise" : " counter-clockwise");
    shots.UpdateShots();  // the tables are indexed with it: must stay inside them
  }

  // A long pull keeps the stored angle small as well.
  shots.ClearShots();
  Place(MissileShot, 300, 200, 270);
  FrameScale = 2.0;
  for (int k = 0; k < 100000; ++k) shots.SteerShot(0, false);
  EXPECT_EQ(shots.ShotAngle(0), WholeDegrees(270.0 - 100000.0));
  EXPECT_LT(shots.shots[0].angle, 720.0);
}

TEST_F(BulletTest, RemovalSwapsInTheLastShot)
{
  Place(MissileShot, 100, 100, 270);
  Place(MissileShot, 200, 100, 270);
  Place(MissileShot, 300, 100, 270);
  shots.RemoveShot(0);
  shots.RemoveShot(7);  // nothing there
  ASSERT_EQ(shots.ShotCount(), 2);
  EXPECT_DOUBLE_EQ(shots.shots[0].x, 300);
  EXPECT_DOUBLE_EQ(shots.shots[1].x, 200);
  shots.ClearShots();
  EXPECT_EQ(shots.ShotCount(), 0);
}

}  // namespace
