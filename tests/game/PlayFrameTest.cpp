// What one frame of play does to the paddle and the lives, run through the
// game's own frame update: the flying paddle moves only by the player's motion
// and a ball's push, a ball's push comes once a frame however many balls
// strike, and a frame costs one life at most.
#include <gtest/gtest.h>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "game/TutorialHints.h"
#include "monsters/Monster.h"
#include "objects/Anomaly.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"

namespace {

class PlayFrameTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    FillTrigTables();
    // Far past every timestamp kept so far.
    AdvanceFrameClock(1000000);
    hintsWere = TutorialHints;
    TutorialHints = false;
    SeedGameRandom(3);
    FrameScale = 1.0;
    MouseDX = MouseDY = 0.0;
    LeftButton = RightButton = false;

    CBrixarGame& g = BrixarGame;
    g.levelKind = NormalLevel;
    g.level = 0;
    g.phase = Playing;
    g.hintShowing = false;
    g.lives = 3;
    g.bricks.clear();
    g.cannonShots.clear();
    // Plenty of bricks still to clear, as the brick pass would report them,
    // and no self-destruction on the way.
    g.bricksLeft = 50;
    g.selfDestructArmed = false;
    g.selfDestructSeconds = -1;
    g.monsterClock = 0;
    g.paddleX = PaddleHomeX;
    g.paddleY = 225.0;
    g.paddleSize = 1;
    g.paddleMode = NoWeapon;
    g.paddleFree = true;
    g.inverted = false;
    g.forceField = false;
    g.slowDown = false;
    g.banner.clear();
    Balls.ClearBalls();
    Monsters.ClearMonsters();
    Bullets.ClearShots();
    Bonuses.ClearBonuses(true);
    Explosions.ClearExplosions();
    Anomalies.ClearAnomalies();
    Messages.ClearMessages();
  }

  void TearDown() override
  {
    TutorialHints = hintsWere;
    MouseDX = MouseDY = 0.0;
    Balls.ClearBalls();
    Monsters.ClearMonsters();
    Explosions.ClearExplosions();
    Messages.ClearMessages();
    BrixarGame.phase = -1;
  }

  static void Frame()
  {
    AdvanceFrameClock(16);
    BrixarGame.UpdateGame();
  }

  // A ball flying left far from the paddle, so that the level goes on.
  static void AddFarBall() { Balls.AddBall(300, 150, 270); }

  bool hintsWere = true;
};

TEST_F(PlayFrameTest, FlyingPaddleMovesOnlyByThePlayersMotion)
{
  struct Case {
    const char* what;
    double dx[2];  // the motion of odd and even frames
    int frames;
    double expectX;
  } const cases[] = {
      {"small to and fro", {1, -1}, 100, 400},
      {"to and fro across a pixel", {3, -3}, 100, 400},
      {"slow and steady", {0.4, 0.4}, 10, 404.4},
      {"steady to the left", {-2, -2}, 50, 290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AddFarBall();
    BrixarGame.paddleMode = FlyingPaddle;
    BrixarGame.paddleX = 400.0;
    for (int frame = 0; frame < c.frames; ++frame) {
      MouseDX = c.dx[frame % 2];
      Frame();
    }
    EXPECT_NEAR(BrixarGame.paddleX, c.expectX, 1e-9);
    EXPECT_EQ(BrixarGame.phase, Playing);
  }
}

TEST_F(PlayFrameTest, ManyBallsStrikingInOneFramePushThePaddleOnce)
{
  struct Case {
    int mode;
    double x;
    int balls;
    double expectX;
  } const cases[] = {
      {NoWeapon, PaddleHomeX, 1, PaddleHomeX + 5},
      {NoWeapon, PaddleHomeX, 8, PaddleHomeX + 5},
      {FlyingPaddle, 500.5, 8, 505.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.balls << " balls");
    SetUp();
    BrixarGame.paddleMode = c.mode;
    BrixarGame.paddleX = c.x;
    // All of them at the paddle's face, flying into it.
    for (int n = 0; n < c.balls; ++n) Balls.AddBall(static_cast<int>(c.x) - 15, 250 + n, 90);
    Frame();
    EXPECT_NEAR(BrixarGame.paddleX, c.expectX, 1e-9);
  }
}

TEST_F(PlayFrameTest, AFrameCostsOneLifeAtMost)
{
  const int cx = PaddleHomeX + 6;  // the paddle's centre
  const int cy = 225 + 40;
  auto crashAt = [](int kind, int x, int y) {
    Monsters.AddMonster(0, 0, kind);
    Monster& m = Monsters.monsters.back();
    m.x = x - m.width / 2;
    m.y = y - m.height / 2;
    m.angle = 90;
  };

  // A kamikaze and a fiery meteorite reach the paddle in the same frame.
  AddFarBall();
  crashAt(Kamikaze, cx, cy);
  crashAt(FieryMeteorite, cx, cy);
  Frame();
  EXPECT_EQ(BrixarGame.lives, 2);
  EXPECT_EQ(BrixarGame.phase, LevelIntro);
  EXPECT_EQ(Monsters.MonsterCount(), 0) << "both crashed";

  // The last ball was lost, and a kamikaze strikes in that frame.
  SetUp();
  crashAt(Kamikaze, cx, cy);
  Frame();
  EXPECT_EQ(BrixarGame.lives, 2);
  EXPECT_EQ(BrixarGame.banner, "[ You lost balls ]");

  // With the last life, two crashes end the game once.
  SetUp();
  BrixarGame.lives = 0;
  AddFarBall();
  crashAt(Kamikaze, cx, cy);
  crashAt(Kamikaze, cx, cy - 10);
  Frame();
  EXPECT_EQ(BrixarGame.lives, -1);
  EXPECT_EQ(BrixarGame.phase, GameOver);

  // One crash a frame still costs a life in each frame that has one, also
  // in the frame that opens the leave dialog.
  SetUp();
  AddFarBall();
  BrixarGame.phase = LeaveConfirm;
  crashAt(Kamikaze, cx, cy);
  BrixarGame.UpdateGame();
  EXPECT_EQ(BrixarGame.lives, 2);
}

}  // namespace
