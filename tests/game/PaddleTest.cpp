// The paddle's movement, its weapons, the fifteen power-ups and how the
// paddle is drawn.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "GameDrawing.h"
#include "GameObjects.h"
#include "TestMixer.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "media/Sound.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"

namespace {

// A fresh attempt: the paddle at home, unarmed, nothing running.
void ResetPaddle()
{
  // The calls below add to this one the state that the tests in this suite also change.
  ResetGameObjects();
  // A channel of -1 means no force field hum is held. Writing it stops no sound, so a test that
  // started the hum has to stop it before this runs.
  BrixarGame.forceFieldChannel = -1;
  BrixarGame.bonusesCollected = 0;
  // The tests write the pointer's motion straight into these globals, so motion left from one case
  // would move the paddle in the next.
  MouseDX = 0.0;
  MouseDY = 0.0;
}

// Base of the three suites here. It resets before and after each test because the paddle, balls,
// bullets and messages are globals shared by the whole test program. Table tests also call
// ResetPaddle for each row, so that a row does not build on the one before.
class PaddleTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetPaddle();
    // The paddle's drift and the flame run on time steps. Moving the clock on first means a step
    // is already due when a test starts, whatever ran before it.
    JumpClock();
  }
  void TearDown() override { ResetPaddle(); }
};

// At sensitivity 100 a unit of motion moves the paddle 1.1 pixels: from 95, a motion of -4 gives
// 95 - 4.4 = 90.6. The lowest line rises 30 per size step, 390 - 30 * size, so size 2 stops at
// 330. The clamp works without motion too: size 2 at 400 is pulled up to 330.
TEST_F(PaddleTest, StaysBetweenTheTopWallAndItsLowestLine)
{
  struct Case {
    int size;
    double y, dy, expectY;
  } const cases[] = {
      {0, 240, -500, 90},  {0, 240, 500, 390},  {1, 240, 500, 360}, {2, 240, 500, 330},
      {3, 240, 500, 300},  {3, 95, -4, 90.6},   {1, 200, 10, 211},  {2, 400, 0, 330},
      {1, 90, 0, 90},      {0, 390, 0, 390},
  };
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleSize = c.size;
    BrixarGame.paddleY = c.y;
    MouseDY = c.dy;
    BrixarGame.MovePaddle();
    EXPECT_NEAR(BrixarGame.paddleY, c.expectY, 1e-9) << "size " << c.size << " from " << c.y;
    EXPECT_EQ(BrixarGame.paddleX, PaddleHomeX);
  }
}

// The step is motion * 1.1 * sensitivity / 100. At 50 a motion of 10 gives 5.5, so 240 becomes
// 245.5; at 300 a motion of -20 gives -66, so 240 becomes 174.
TEST_F(PaddleTest, SensitivityScalesThePointersMotionAsTheGameStartedWithIt)
{
  const struct {
    int32_t sensitivity;
    double dy, expectY;
  } cases[] = {
      {100, 10, 251}, {50, 10, 245.5}, {200, 10, 262}, {300, -20, 174}, {125, 8, 251},
  };
  for (const auto& c : cases) {
    ResetPaddle();
    // GameSensitivity is the value the running game moves by. If MovePaddle read MouseSensitivity
    // instead, the first row would end at 240 + 33 = 273, not 251.
    GameSensitivity = c.sensitivity;
    // The setting alone changes nothing in a running game.
    MouseSensitivity = 300;
    MouseDY = c.dy;
    BrixarGame.MovePaddle();
    EXPECT_NEAR(BrixarGame.paddleY, c.expectY, 1e-9) << "sensitivity " << c.sensitivity;
  }
  // Both are globals, so they go back to 100 for the tests that follow, whose expected positions
  // assume a factor of 1.1.
  GameSensitivity = MouseSensitivity = 100;
}

// Inverting flips the sign of the motion on both axes, but horizontal motion counts only for the
// flying paddle: a dx of 30 leaves the plain one at 584. Flying and inverted, a motion of (100,
// 20) becomes (-110, -22), which takes (584, 240) to (474, 218).
TEST_F(PaddleTest, InvertedControlsMirrorAndAFrozenPaddleStaysPut)
{
  struct Case {
    const char* name;
    bool free, inverted;
    int mode;
    double dx, dy;
    double expectX, expectY;
  } const cases[] = {
      {"plain", true, false, NoWeapon, 30, 10, 584, 251},
      {"inverted", true, true, NoWeapon, 30, 10, 584, 229},
      {"frozen", false, false, NoWeapon, 0, 10, 584, 240},
      {"frozen and inverted", false, true, LaserGun, 0, -10, 584, 240},
      {"flying", true, false, FlyingPaddle, -100, 20, 474, 262},
      {"flying inverted", true, true, FlyingPaddle, 100, 20, 474, 218},
      {"flying frozen", false, false, FlyingPaddle, -100, 20, 500, 240},
  };
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleFree = c.free;
    BrixarGame.inverted = c.inverted;
    BrixarGame.paddleMode = c.mode;
    // The frozen row starts away from home, at 500, so it also shows that a paddle left of its
    // home line is not drawn back to it. The free rows start at home and fly out from there.
    if (c.mode == FlyingPaddle) BrixarGame.paddleX = c.free ? 584 : 500;
    MouseDX = c.dx;
    MouseDY = c.dy;
    BrixarGame.MovePaddle();
    EXPECT_NEAR(BrixarGame.paddleX, c.expectX, 1e-9) << c.name;
    EXPECT_NEAR(BrixarGame.paddleY, c.expectY, 1e-9) << c.name;
  }
}

// The flying paddle's x stays within 90 to 589. Home is 584, so the last 5 pixels are room for a
// recoil, and a paddle standing there drifts back one pixel at a time once more than 15 ms have
// passed since the last step.
TEST_F(PaddleTest, FlyingPaddleIsClampedAndDriftsBackAfterARecoil)
{
  BrixarGame.paddleMode = FlyingPaddle;
  BrixarGame.paddleX = 120;
  // Scaled to -1100, this would carry the paddle far past the left limit from 120, so the result
  // must be exactly 90.
  MouseDX = -1000;
  BrixarGame.MovePaddle();
  EXPECT_EQ(BrixarGame.paddleX, 90);

  // A ball's strike pushes it 5 past its line; the clamp holds it at 589.
  MouseDX = 0;
  // 595 lies beyond even the recoil room, so this one call has to clamp first and drift second. In
  // the opposite order the paddle would go to 594 and end at 589.
  BrixarGame.paddleX = 595;
  BrixarGame.MovePaddle();
  EXPECT_EQ(BrixarGame.paddleX, 588) << "clamped to 589, then the first drift step";
  // No second step inside the same 15 ms.
  AdvanceFrameClock(15);
  BrixarGame.MovePaddle();
  EXPECT_EQ(BrixarGame.paddleX, 588);
  for (int expect = 587; expect >= 584; --expect) {
    // 16 ms is the shortest whole wait that makes a step due. Four such frames bring the paddle
    // from 588 to 584, one pixel each.
    AdvanceFrameClock(16);
    BrixarGame.MovePaddle();
    EXPECT_EQ(BrixarGame.paddleX, expect);
  }
  // Home again: no further drift.
  AdvanceFrameClock(100);
  BrixarGame.MovePaddle();
  EXPECT_EQ(BrixarGame.paddleX, 584);

  // A frozen flying paddle still drifts back from a recoil.
  BrixarGame.paddleFree = false;
  BrixarGame.paddleX = 589;
  // This motion must be ignored while frozen. If it counted, the paddle would jump 55 pixels left
  // to 534 instead of drifting one pixel.
  MouseDX = -50;
  AdvanceFrameClock(16);
  BrixarGame.MovePaddle();
  EXPECT_EQ(BrixarGame.paddleX, 588);
}

// Each shot costs one from shotsLeft, and spending the last one also takes the weapon away: a
// launcher with 10 goes to 9 and stays, one with 1 goes to 0 and to NoWeapon. Modes without a gun
// put no bullet in the list and keep their mode.
TEST_F(PaddleTest, EachWeaponFiresOneShotOfItsKind)
{
  struct Case {
    int mode, shots;
    int expectKind;  // -1: nothing fired
    int expectMode, expectShots;
  } const cases[] = {
      {LaserGun, 40, LaserBeam, LaserGun, 39},
      {MissileLauncher, 10, MissileShot, MissileLauncher, 9},
      {PlasmaGun, 1, PlasmaShot, NoWeapon, 0},
      {MissileLauncher, 1, MissileShot, NoWeapon, 0},
      {NoWeapon, 0, -1, NoWeapon, 0},
      {MagnetPaddle, 0, -1, MagnetPaddle, 0},
      {FlyingPaddle, 0, -1, FlyingPaddle, 0},
  };
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleMode = c.mode;
    BrixarGame.shotsLeft = c.shots;
    // The fraction shows that the shot's position starts from the whole pixel: 200.7 counts as
    // 200, which makes the expected y exactly 245.
    BrixarGame.paddleY = 200.7;
    BrixarGame.paddleSize = 2;
    BrixarGame.FireWeapon();
    EXPECT_EQ(BrixarGame.paddleMode, c.expectMode) << "mode " << c.mode;
    EXPECT_EQ(BrixarGame.shotsLeft, c.expectShots) << "mode " << c.mode;
    EXPECT_EQ(BrixarGame.laserStopX, 40) << "mode " << c.mode;
    if (c.expectKind < 0) {
      EXPECT_EQ(Bullets.ShotCount(), 0) << "mode " << c.mode;
    } else {
      // A fatal check, because the lines after it read shots[0], which must exist.
      ASSERT_EQ(Bullets.ShotCount(), 1) << "mode " << c.mode;
      EXPECT_EQ(Bullets.shots[0].kind, c.expectKind);
      // The shot's strip is centred on the paddle: 200 + 15 * 2 + 15.
      EXPECT_EQ(Bullets.shots[0].y, 245.0) << "mode " << c.mode;
    }
  }
}

// The beam runs left from the paddle, so the nearest brick is the one with the largest x, and the
// beam ends 20 pixels right of that brick's x. With bricks in line at 100, 150 and 200.7 it stops
// at 220, the fraction dropped. With none in line it runs to the far wall at 40.
TEST_F(PaddleTest, LaserStopsAtTheNearestBrickAcrossThePaddlesMiddle)
{
  // Paddle at y 240, size 1: its middle line is at 280, so a brick counts
  // when its top lies in 249..281.
  auto brick = [](double x, double y) {
    // Only position and kind are set; the other fields keep their defaults, as the beam's stop is
    // judged here by position.
    Brick b;
    b.x = x;
    b.y = y;
    b.kind = 1;
    return b;
  };
  struct Case {
    const char* name;
    std::vector<Brick> bricks;
    int expectStop;
  } const cases[] = {
      {"no bricks", {}, 40},
      {"one in line", {brick(100, 250)}, 120},
      {"nearest of several", {brick(100, 250), brick(200.7, 281), brick(150, 260)}, 220},
      {"top edge of the range", {brick(300, 249.9)}, 320},
      {"just above", {brick(300, 248)}, 40},
      {"just below", {brick(300, 282)}, 40},
      {"nearer but out of line", {brick(500, 100), brick(60, 270)}, 80},
  };
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.bricks = c.bricks;
    BrixarGame.paddleMode = LaserGun;
    BrixarGame.shotsLeft = 5;
    BrixarGame.FireWeapon();
    ASSERT_EQ(Bullets.ShotCount(), 1) << c.name;
    // The beam's shot carries its stopping point in x. laserStopX is back at 40 by the time
    // FireWeapon returns, so the shot is the place to read it.
    EXPECT_EQ(Bullets.shots[0].x, c.expectStop) << c.name;
    EXPECT_EQ(BrixarGame.laserStopX, 40) << c.name << ": back at the far wall between shots";
  }
}

// A pickup of the gun already held adds its shots; any other gun starts from its own full count
// and drops the old shots. Three missiles and a laser give 40, not 43, and a second laser then
// gives 80. Magnet and flying paddle carry no shots, so taking either sets the count to 0.
TEST_F(PaddleTest, WeaponsReplaceOneAnotherAndAddUpOnlyWithTheirOwnKind)
{
  struct Case {
    const char* name;
    int startMode, startShots;
    std::vector<int> kinds;
    int expectMode, expectShots;
  } const cases[] = {
      {"laser after 3 missiles", MissileLauncher, 3, {LaserBonus}, LaserGun, 40},
      {"second laser", MissileLauncher, 3, {LaserBonus, LaserBonus}, LaserGun, 80},
      {"missiles on missiles", MissileLauncher, 3, {MissileBonus}, MissileLauncher, 13},
      {"one plasma shot", NoWeapon, 0, {PlasmaBonus}, PlasmaGun, 1},
      {"plasma on plasma", PlasmaGun, 1, {PlasmaBonus}, PlasmaGun, 2},
      {"plasma after laser", LaserGun, 17, {PlasmaBonus}, PlasmaGun, 1},
      {"magnet drops the gun", LaserGun, 17, {MagnetBonus}, MagnetPaddle, 0},
      {"gun replaces the magnet", MagnetPaddle, 0, {MissileBonus}, MissileLauncher, 10},
      {"flying drops the gun", MissileLauncher, 3, {FlyingPaddleBonus}, FlyingPaddle, 0},
      {"magnet replaces flying", FlyingPaddle, 0, {MagnetBonus}, MagnetPaddle, 0},
      {"laser after flying", FlyingPaddle, 0, {LaserBonus}, LaserGun, 40},
      {"size changes keep the gun", LaserGun, 17, {ExpandPaddleBonus, ShrinkPaddleBonus}, LaserGun, 17},
  };
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleMode = c.startMode;
    BrixarGame.shotsLeft = c.startShots;
    // Order matters: in the second row the first laser replaces the missiles and only the second
    // one adds up.
    for (int kind : c.kinds) BrixarGame.ActivatePowerUp(kind);
    EXPECT_EQ(BrixarGame.paddleMode, c.expectMode) << c.name;
    EXPECT_EQ(BrixarGame.shotsLeft, c.expectShots) << c.name;
  }
}

// Each row lists the whole watched state, not just the field its power-up changes, so a side
// effect on another field fails too. Timed effects add to the time left: the slow-down goes from 5
// to 20 seconds by adding 15, and the force field from 0 to 30.
TEST_F(PaddleTest, EveryPowerUpChangesItsOwnStateIsCountedAndAnnounced)
{
  // Each starts from the same paddle: 3 missiles, size 1, a slow-down with 5 s left.
  struct Case {
    int kind;
    const char* message;
    int mode, shots, size;
    bool forceField;
    int forceFieldSeconds;
    int slowDownSeconds;
  } const cases[] = {
      {SplitBallsBonus, "split balls", MissileLauncher, 3, 1, false, 0, 5},
      {FireballBonus, "fireball", MissileLauncher, 3, 1, false, 0, 5},
      {ShadowBallBonus, "shadow ball", MissileLauncher, 3, 1, false, 0, 5},
      {ExpandBallsBonus, "expand balls", MissileLauncher, 3, 1, false, 0, 5},
      {ShrinkBallsBonus, "shrink balls", MissileLauncher, 3, 1, false, 0, 5},
      {MagnetBonus, "magnetic paddle", MagnetPaddle, 0, 1, false, 0, 5},
      {PlasmaBonus, "plasma gun", PlasmaGun, 1, 1, false, 0, 5},
      {MissileBonus, "missiles", MissileLauncher, 13, 1, false, 0, 5},
      {LaserBonus, "laser", LaserGun, 40, 1, false, 0, 5},
      {FlyingPaddleBonus, "flying paddle", FlyingPaddle, 0, 1, false, 0, 5},
      {ExpandPaddleBonus, "expand paddle", MissileLauncher, 3, 2, false, 0, 5},
      {ShrinkPaddleBonus, "shrink paddle", MissileLauncher, 3, 0, false, 0, 5},
      {ForceFieldBonus, "force field", MissileLauncher, 3, 1, true, 30, 5},
      {SlowDownBonus, "slow down", MissileLauncher, 3, 1, false, 0, 20},
      {BricksDestructorBonus, "brick destructor", MissileLauncher, 3, 1, false, 0, 5},
  };
  // Ties the table to the enum: a new bonus kind fails here until it has a row of its own.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(BonusKindCount));
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleMode = MissileLauncher;
    BrixarGame.shotsLeft = 3;
    BrixarGame.slowDown = true;
    BrixarGame.slowDownSeconds = 5;
    // Starting from 7 rather than 0 shows that the counter is raised by one and not simply set.
    BrixarGame.bonusesCollected = 7;
    BrixarGame.ActivatePowerUp(c.kind);
    EXPECT_EQ(BrixarGame.bonusesCollected, 8) << c.message;
    EXPECT_EQ(BrixarGame.paddleMode, c.mode) << c.message;
    EXPECT_EQ(BrixarGame.shotsLeft, c.shots) << c.message;
    EXPECT_EQ(BrixarGame.paddleSize, c.size) << c.message;
    EXPECT_EQ(BrixarGame.forceField, c.forceField) << c.message;
    EXPECT_EQ(BrixarGame.forceFieldSeconds, c.forceFieldSeconds) << c.message;
    EXPECT_TRUE(BrixarGame.slowDown) << c.message;
    EXPECT_EQ(BrixarGame.slowDownSeconds, c.slowDownSeconds) << c.message;
    // Exactly one message: the queue must be empty after the reset, and a power-up must not
    // announce itself twice.
    ASSERT_EQ(Messages.MessageCount(), 1) << c.message;
    EXPECT_EQ(Messages.messages[0].text, c.message);
  }
}

// Sizes run from 0 to 3. At either end the size stays put, yet the pickup is used up like any
// other, so the counter goes to 1 and the message appears.
TEST_F(PaddleTest, SizeLimitsChangeNothingButAreStillCountedAndAnnounced)
{
  struct Case {
    int kind, size;
    const char* message;
  } const cases[] = {{ExpandPaddleBonus, 3, "expand paddle"}, {ShrinkPaddleBonus, 0, "shrink paddle"}};
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleSize = c.size;
    BrixarGame.ActivatePowerUp(c.kind);
    EXPECT_EQ(BrixarGame.paddleSize, c.size) << c.message;
    EXPECT_EQ(BrixarGame.bonusesCollected, 1) << c.message;
    ASSERT_EQ(Messages.MessageCount(), 1) << c.message;
    EXPECT_EQ(Messages.messages[0].text, c.message);
  }
}

// The kind is checked before anything is counted or announced. BonusKindCount itself is the first
// value past the valid kinds, so it tests the upper edge, as -1 tests the lower one.
TEST_F(PaddleTest, NothingCaughtOrNoSuchKindIsNoPowerUp)
{
  for (int kind : {-1, static_cast<int>(BonusKindCount), 99, -7}) {
    ResetPaddle();
    BrixarGame.ActivatePowerUp(kind);
    EXPECT_EQ(BrixarGame.bonusesCollected, 0) << kind;
    EXPECT_EQ(Messages.MessageCount(), 0) << kind;
    EXPECT_EQ(BrixarGame.paddleMode, NoWeapon) << kind;
  }
}

// The effects that reach the balls are checked on the balls themselves.
TEST_F(PaddleTest, BallPowerUpsActOnTheBalls)
{
  // Each row starts from one normal ball of size class 1. Splitting makes it two, the size bonuses
  // move the class one step to 2 or 0, and fire and shadow set a mode that has 8 seconds to run.
  struct Case {
    int kind;
    int count, sizeClass, mode, modeSeconds;
  } const cases[] = {
      {SplitBallsBonus, 2, 1, Normal, 0}, {FireballBonus, 1, 1, Fire, 8},
      {ShadowBallBonus, 1, 1, Shadow, 8}, {ExpandBallsBonus, 1, 2, Normal, 0},
      {ShrinkBallsBonus, 1, 0, Normal, 0},
  };
  for (const Case& c : cases) {
    ResetPaddle();
    Balls.AddBall(300, 300, 270);
    BrixarGame.ActivatePowerUp(c.kind);
    ASSERT_EQ(Balls.BallCount(), c.count) << "kind " << c.kind;
    for (const Ball& b : Balls.balls) EXPECT_EQ(b.sizeClass, c.sizeClass) << "kind " << c.kind;
    EXPECT_EQ(Balls.GetBallMode(), c.mode) << "kind " << c.kind;
    EXPECT_EQ(Balls.GetModeSeconds(), c.modeSeconds) << "kind " << c.kind;
  }
}

TEST_F(PaddleTest, BricksDestructorLeavesOnlyOneHitBricks)
{
  // The two arrays pair up by index. 87, 88, 84 and 55 turn into 7, 8, 4 and 5, while 5, 48 and 89
  // stay as they are. Keeping just the last digit of every kind would therefore be wrong: it would
  // turn 48 into 8 and 89 into 9.
  const int kinds[] = {87, 88, 84, 55, 5, 48, 89};
  const int weakened[] = {7, 8, 4, 5, 5, 48, 89};
  for (int i = 0; i < 7; ++i) {
    Brick b;
    b.x = 50 + 20 * i;
    b.y = 100;
    b.kind = static_cast<uint8_t>(kinds[i]);
    b.hits = kinds[i] >= FirstStrongKind ? 3 : -1;
    BrixarGame.bricks.push_back(b);
  }
  BrixarGame.ActivatePowerUp(BricksDestructorBonus);
  // The bricks are weakened in place: none is removed, and the order stays, which the comparison
  // by index relies on.
  ASSERT_EQ(BrixarGame.bricks.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(BrixarGame.bricks[i].kind, weakened[i]) << "kind " << kinds[i];
}

// A resting ball has speed 0, so a speed above 0 is the sign of its release. The flying paddle
// releases the balls as the three guns do.
TEST_F(PaddleTest, NewGunsReleaseTheBallsRestingOnThePaddle)
{
  for (int kind : {PlasmaBonus, MissileBonus, LaserBonus, FlyingPaddleBonus}) {
    ResetPaddle();
    // Two balls, so that releasing just the first one would not pass.
    Balls.AddStuckBall(568, 250);
    Balls.AddStuckBall(568, 280);
    ASSERT_EQ(Balls.BallCount(), 2);
    BrixarGame.ActivatePowerUp(kind);
    for (const Ball& b : Balls.balls) EXPECT_GT(b.speed, 0.0) << "kind " << kind;
  }
  // The magnet keeps them where they are.
  ResetPaddle();
  Balls.AddStuckBall(568, 250);
  BrixarGame.ActivatePowerUp(MagnetBonus);
  ASSERT_EQ(Balls.BallCount(), 1);
  EXPECT_EQ(Balls.balls[0].speed, 0.0);
}

// A real mixer on the dummy driver with the pack's effects, so the test can
// see which effects play.
class PowerUpSoundTest : public PaddleTest {
protected:
  // Runs once for the suite, as opening the mixer and loading the effects need not be repeated for
  // each test. If no mixer opens it returns early and leaves mixerOpen false, which SetUp turns
  // into a skip.
  static void SetUpTestSuite()
  {
    // Must come before the mixer opens, since SDL reads the driver's name when audio starts. The
    // dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixerOpen = OpenTestMixer();
    if (!mixerOpen) return;
    // The pack is a global that another suite may have opened already, so it is opened only when
    // it is not.
    if (!ResourcePack.IsOpen()) ResourcePack.Open(BRIXAR_BINARY_DIR "/res/brixar.pak");
    LoadTestSounds();
  }
  static void TearDownTestSuite() { CloseTestMixer(mixerOpen); }
  void SetUp() override
  {
    PaddleTest::SetUp();
    if (!mixerOpen) GTEST_SKIP() << "no mixer on this machine";
    // -1 stands for every channel. Sounds left from an earlier test would otherwise add to the
    // counts below.
    Mix_HaltChannel(-1);
  }
  void TearDown() override
  {
    // The order matters: the base TearDown resets forceFieldChannel to -1, after which the hum
    // could no longer be stopped by its channel.
    StopSound(BrixarGame.forceFieldChannel);
    Mix_HaltChannel(-1);
    PaddleTest::TearDown();
  }
  // Channels playing the same effect as the given channel.
  static int ChannelsPlaying(Mix_Chunk* chunk)
  {
    int count = 0;
    // Mix_AllocateChannels(-1) changes nothing and returns the number of channels. Mix_GetChunk
    // still names the last effect of a channel that has fallen silent, so Mix_Playing has to be
    // asked as well.
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i)
      if (Mix_Playing(i) && Mix_GetChunk(i) == chunk) ++count;
    return count;
  }
  inline static bool mixerOpen = false;
};

TEST_F(PowerUpSoundTest, SecondForceFieldAddsThirtySecondsWithoutASecondHum)
{
  BrixarGame.ActivatePowerUp(ForceFieldBonus);
  const int channel = BrixarGame.forceFieldChannel;
  ASSERT_GE(channel, 0) << "the hum keeps its channel";
  // The chunk on the kept channel identifies the hum. Counting channels by it leaves out other
  // effects that may sound at the same time.
  Mix_Chunk* hum = Mix_GetChunk(channel);
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(ChannelsPlaying(hum), 1);

  // The second pickup adds 30 to what is left, 12 + 30 = 42, rather than starting again at 30. It
  // must also keep the channel: there is one field for it, so a second hum would leave one of the
  // two without a stored channel.
  BrixarGame.forceFieldSeconds = 12;  // some seconds have gone by
  BrixarGame.ActivatePowerUp(ForceFieldBonus);
  EXPECT_EQ(BrixarGame.forceFieldSeconds, 42);
  EXPECT_TRUE(BrixarGame.forceField);
  EXPECT_EQ(BrixarGame.forceFieldChannel, channel);
  EXPECT_EQ(ChannelsPlaying(hum), 1);
  EXPECT_EQ(BrixarGame.bonusesCollected, 2);
}

TEST_F(PowerUpSoundTest, RightClickWithAnEmptyStackDoesNothingAndIsSilent)
{
  Bonuses.ClearBonuses(true);
  // This chain is how a bonus is spent from the stack. With an empty stack UseSelectedBonus has
  // nothing to give, and ActivatePowerUp must treat its result as no power-up: no sound, no count,
  // no message.
  BrixarGame.ActivatePowerUp(Bonuses.UseSelectedBonus());
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(BrixarGame.bonusesCollected, 0);
  EXPECT_EQ(Messages.MessageCount(), 0);
  EXPECT_EQ(Bonuses.selected, 0);

  // Whereas a power-up taken from the stack does sound.
  Bonuses.PushBonus(SlowDownBonus);
  // The same chain with one entry: it leaves the stack, takes effect and starts exactly one sound.
  // Mix_Playing(-1) returns the number of channels playing.
  BrixarGame.ActivatePowerUp(Bonuses.UseSelectedBonus());
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(BrixarGame.slowDown);
  EXPECT_EQ(Bonuses.StackSize(), 0);
}

class PaddleDrawingTest : public PaddleTest {
protected:
  void SetUp() override
  {
    PaddleTest::SetUp();
    // Opens the screen with the two images whose blits these tests read back. A failure here is
    // fatal, so the test body does not run without them.
    ASSERT_TRUE(OpenGameScreen({ImgPaddle, ImgGameWall}));
  }
};

TEST_F(PaddleDrawingTest, WeaponsSitCentredOnThePaddle)
{
  // x and y are the place on the screen; sx, sy, w and h are the part of the paddle image that is
  // copied. An sy of -1 marks the flame, whose row depends on the time.
  struct Piece {
    int x, y, sx, sy, w, h;
  };
  // Paddle at (584.9, 200.5), size 1: 80 high, the 50-pixel pieces start at y 215.
  struct Case {
    int mode;
    std::vector<Piece> pieces;
  } const cases[] = {
      {NoWeapon, {{584, 200, 12, 0, 12, 80}}},
      {MagnetPaddle, {{584, 200, 12, 0, 12, 80}}},
      {MissileLauncher, {{584, 200, 12, 0, 12, 80}, {567, 215, 0, 330, 36, 50}}},
      {PlasmaGun, {{584, 200, 12, 0, 12, 80}, {567, 215, 0, 330, 36, 50}}},
      {LaserGun, {{584, 200, 12, 0, 12, 80}, {569, 215, 0, 380, 32, 50}}},
      {FlyingPaddle,
       {{584, 200, 12, 0, 12, 80}, {584, 215, 0, 280, 21, 50}, {596, 225, 48, -1, 30, 30}}},
  };
  // Positions drop their fractions, so (584.9, 200.5) draws at (584, 200). Each piece is then
  // centred on the 80-pixel body: a 50-pixel one at 200 + 15 = 215, the 30-pixel flame at 200 + 25
  // = 225. The blits are compared in drawing order, body first, so that the weapon lies on top.
  for (const Case& c : cases) {
    ResetPaddle();
    BrixarGame.paddleMode = c.mode;
    BrixarGame.paddleX = 584.9;
    BrixarGame.paddleY = 200.5;
    BlitWatch watch;
    BrixarGame.DrawPaddle();
    const std::vector<Blit> blits = BlitWatch::Of(ImgPaddle);
    ASSERT_EQ(blits.size(), c.pieces.size()) << "mode " << c.mode;
    for (size_t i = 0; i < blits.size(); ++i) {
      const Piece& p = c.pieces[i];
      const Blit& b = blits[i];
      EXPECT_EQ(b.x, p.x) << "mode " << c.mode << " piece " << i;
      EXPECT_EQ(b.y, p.y) << "mode " << c.mode << " piece " << i;
      EXPECT_EQ(b.source.x, p.sx) << "mode " << c.mode << " piece " << i;
      if (p.sy >= 0) {
        EXPECT_EQ(b.source.y, p.sy) << "mode " << c.mode << " piece " << i;
      } else {
        // The flame's frame runs 0, 1, 2.
        EXPECT_TRUE(b.source.y == 0 || b.source.y == 30 || b.source.y == 60) << b.source.y;
      }
      EXPECT_EQ(b.source.w, p.w) << "mode " << c.mode << " piece " << i;
      EXPECT_EQ(b.source.h, p.h) << "mode " << c.mode << " piece " << i;
    }
  }
}

TEST_F(PaddleDrawingTest, FlameFlickersEveryFiftyMilliseconds)
{
  BrixarGame.paddleMode = FlyingPaddle;
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    // One millisecond over the 50, so that each draw moves on by exactly one frame. The first
    // frame is not known beforehand, so each is compared with the one before it, wrapping from 2
    // to 0.
    AdvanceFrameClock(51);
    BlitWatch watch;
    BrixarGame.DrawPaddle();
    const std::vector<Blit> blits = BlitWatch::Of(ImgPaddle);
    ASSERT_EQ(blits.size(), 3u);
    // The flame is the third blit, after the body and the flying gear, and its frames lie 30
    // pixels apart in the image.
    frames.push_back(blits[2].source.y / 30);
  }
  for (int i = 1; i < 4; ++i) EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 3);
  // Within the 50 ms it stays.
  AdvanceFrameClock(20);
  BlitWatch watch;
  BrixarGame.DrawPaddle();
  EXPECT_EQ(BlitWatch::Of(ImgPaddle)[2].source.y / 30, frames.back());
}

TEST_F(PaddleDrawingTest, InvertedAndFrozenPaddleShowTheirSeconds)
{
  // The body's height is 50 + 30 * size, and its source column moves 12 pixels per size step,
  // hence 110 and 24 here. Both effects are switched on together to show that neither hides the
  // other's seconds.
  BrixarGame.paddleSize = 2;  // 110 high
  BrixarGame.paddleY = 150;
  BrixarGame.inverted = true;
  BrixarGame.invertedSeconds = 6;
  BrixarGame.paddleFree = false;
  BrixarGame.frozenSeconds = 3;
  std::vector<PlacedGlyph> placed;
  // The font records its glyphs in this local vector while the pointer is set. It has to be
  // cleared before the vector goes out of scope, or later text would be written to a dead object.
  FontSmall.placedGlyphs = &placed;
  BlitWatch watch;
  BrixarGame.DrawPaddle();
  FontSmall.placedGlyphs = nullptr;

  const std::vector<Blit> blits = BlitWatch::Of(ImgPaddle);
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].source.x, 24);
  EXPECT_EQ(blits[0].source.y, 140) << "the inverted body";
  EXPECT_EQ(blits[0].source.h, 110);
  // The ice block over the paddle's middle.
  EXPECT_EQ(blits[1].x, 572);
  EXPECT_EQ(blits[1].y, 180);
  EXPECT_EQ(blits[1].source.y, 430);

  // One digit for each countdown, in drawing order: the inverted seconds first, the frozen ones
  // second. The checks below index both.
  ASSERT_EQ(placed.size(), 2u);
  // Inverted seconds centred in the paddle's 14-pixel column, just below it.
  EXPECT_EQ(PlacedText(FontSmall, CharSetA, {placed[0]}), "6");
  EXPECT_EQ(placed[0].x, 584 + (14 - FontSmall.LineWidth("6")) / 2);
  // The paddle's top at 150 plus its height of 110.
  EXPECT_EQ(placed[0].y, 260);
  // Frozen seconds beside the ice: y 150 + (60 + 35) / 2.
  EXPECT_EQ(PlacedText(FontSmall, CharSetA, {placed[1]}), "3");
  EXPECT_EQ(placed[1].x, 602);
  EXPECT_EQ(placed[1].y, 197);
  // The text box is the whole screen again for whoever draws next.
  EXPECT_EQ(FontSmall.textBox.x, 0);
  EXPECT_EQ(FontSmall.textBox.w, 640);
}

// The wall needs both a normal level and the field switched on; on the other level kinds it is not
// drawn even while forceField is true.
TEST_F(PaddleDrawingTest, ForceFieldWallOnlyOnANormalLevelWhileOn)
{
  struct Case {
    int levelKind;
    bool on;
    size_t blits;
  } const cases[] = {
      {NormalLevel, true, 1}, {NormalLevel, false, 0}, {CannonLevel, true, 0}, {WreckageLevel, true, 0}};
  for (const Case& c : cases) {
    BrixarGame.levelKind = c.levelKind;
    BrixarGame.forceField = c.on;
    BlitWatch watch;
    BrixarGame.DrawForceField();
    EXPECT_EQ(BlitWatch::Of(ImgGameWall).size(), c.blits) << c.levelKind << " " << c.on;
  }

  // The table's last row left another level kind set, under which nothing would be drawn.
  BrixarGame.levelKind = NormalLevel;
  BrixarGame.forceField = true;
  std::vector<int> frames;
  // Eleven draws make ten steps, so the ten-frame cycle is followed once round, including the wrap
  // from 9 to 0, whichever frame it starts on.
  for (int i = 0; i < 11; ++i) {
    AdvanceFrameClock(51);
    BlitWatch watch;
    BrixarGame.DrawForceField();
    const std::vector<Blit> blits = BlitWatch::Of(ImgGameWall);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].x, 600);
    EXPECT_EQ(blits[0].y, 90);
    EXPECT_EQ(blits[0].source.w, 40);
    EXPECT_EQ(blits[0].source.h, 350);
    // The frames stand side by side in the image, 40 pixels each, so the source x gives the frame
    // number.
    frames.push_back(blits[0].source.x / 40);
  }
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 10);
}

}  // namespace
