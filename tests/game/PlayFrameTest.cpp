// What one frame of play does to the paddle and the lives, run through the
// game's own frame update: the flying paddle moves only by the player's motion
// and a ball's push, a ball's push comes once a frame however many balls
// strike, and a frame costs one life at most.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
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
  EXPECT_EQ(BrixarGame.banner, "[ You lost all your balls ]");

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

TEST_F(PlayFrameTest, TheSelfDestructionStartsWithFiveBricksLeftOrFewer)
{
  // Ten layouts of six plain bricks each, for the level that follows a won one.
  std::vector<uint8_t> patterns(10 * FieldCells, 0);
  for (int n = 0; n < 10; ++n)
    for (int c = 0; c < 6; ++c) patterns[n * FieldCells + c * FieldRows] = 1;
  BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
  patternsPending = false;
  const bool writableWere = PlayerFilesWritable;
  PlayerFilesWritable = false;

  struct Case {
    int bricksLeft;
    bool armedBefore;
    int secondsBefore;
    bool armed;
    int seconds;
    const char* message;  // the message queued, if any
    int level;
  } const cases[] = {
      {6, false, 0, false, 0, nullptr, 0},
      {5, false, 0, true, 20, "timer activated", 0},
      {1, false, 0, true, 20, "timer activated", 0},
      {3, true, 12, true, 12, nullptr, 0},     // already counting down
      {3, false, -1, false, -1, nullptr, 0},   // spent for this level
      {0, false, 0, false, 0, nullptr, 1},     // won; the next level starts with no messages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bricksLeft << " bricks left, seconds " << c.secondsBefore);
    SetUp();
    TutorialHints = true;
    TutorialHintTable.ResetHints();
    AddFarBall();
    Frame();  // the one-second timer fires here and not in the next frame
    Messages.ClearMessages();
    BrixarGame.bricksLeft = c.bricksLeft;
    BrixarGame.selfDestructArmed = c.armedBefore;
    BrixarGame.selfDestructSeconds = c.secondsBefore;
    const int hintsBefore = TutorialHintTable.HintQueueSize();
    testing::internal::CaptureStdout();
    Frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(BrixarGame.level, c.level);
    if (c.level == 0) {
      EXPECT_EQ(BrixarGame.selfDestructArmed, c.armed);
      EXPECT_EQ(BrixarGame.selfDestructSeconds, c.seconds);
      EXPECT_EQ(BrixarGame.phase, Playing);
    } else {
      // The level is won: the next one opens with its intro, countdown off.
      EXPECT_EQ(BrixarGame.phase, LevelIntro);
      EXPECT_EQ(BrixarGame.banner, "[ You have destroyed all bricks! ]");
      EXPECT_FALSE(BrixarGame.selfDestructArmed);
      EXPECT_EQ(BrixarGame.selfDestructSeconds, 0);
    }
    if (c.message) {
      ASSERT_EQ(Messages.MessageCount(), 1);
      EXPECT_EQ(Messages.messages[0].text, c.message);
    } else {
      EXPECT_EQ(Messages.MessageCount(), 0);
    }
    // The SELF DESTRUCTION hint comes with the start only (and a won level
    // asks for its own).
    const bool started = c.seconds == 20 && !c.armedBefore;
    EXPECT_EQ(TutorialHintTable.HintQueueSize() - hintsBefore, started ? 1 : c.level);
  }
  PlayerFilesWritable = writableWere;
  TutorialHintTable.ResetHints();
  TutorialHintTable.requests.clear();
}

// The keys alone play: the arrows carry the paddle over its whole travel and
// stop at its ends, Space launches a resting ball and fires one shot a press,
// Tab selects on the stack and Return spends (Shift+Return does not: that is
// the full-screen switch). The mouse stays still throughout.
TEST_F(PlayFrameTest, KeysAloneMoveLaunchFireSelectAndSpend)
{
  CreateKeyArrays(SDLK_LAST);
  for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
  const bool autoUseWas = AutoUseBonuses;
  // One frame with these keys held (the snapshot shows them on the frame after).
  auto frameWith = [](std::initializer_list<int> keys) {
    for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
    for (int key : keys) SetKeptKey(key, true);
    PumpInput();
    MouseDX = MouseDY = 0.0;
    Frame();
  };
  AddFarBall();

  // Down to the lowest line (390 less the paddle's 30 per size step), then up
  // to the top wall; 8 pixels a frame at this step.
  frameWith({SDLK_DOWN});
  EXPECT_NEAR(BrixarGame.paddleY, 233.0, 1e-9);
  for (int i = 0; i < 30; ++i) frameWith({SDLK_DOWN});
  EXPECT_NEAR(BrixarGame.paddleY, 360.0, 1e-9);
  for (int i = 0; i < 40; ++i) frameWith({SDLK_UP});
  EXPECT_NEAR(BrixarGame.paddleY, 90.0, 1e-9);
  // Inverted controls turn the keys round too.
  BrixarGame.inverted = true;
  BrixarGame.invertedSeconds = 5;
  frameWith({SDLK_UP});
  EXPECT_NEAR(BrixarGame.paddleY, 98.0, 1e-9);
  BrixarGame.inverted = false;
  frameWith({});

  // Space launches a ball resting on the paddle.
  Balls.AddStuckBall(568, static_cast<int>(BrixarGame.paddleY) + 10);
  frameWith({SDLK_SPACE});
  for (const Ball& b : Balls.balls) EXPECT_GT(b.speed, 0.0);

  // Space fires once a press, not once a frame while held.
  frameWith({});
  BrixarGame.paddleMode = LaserGun;
  BrixarGame.shotsLeft = 10;
  frameWith({SDLK_SPACE});
  EXPECT_EQ(BrixarGame.shotsLeft, 9);
  frameWith({SDLK_SPACE});
  frameWith({SDLK_SPACE});
  EXPECT_EQ(BrixarGame.shotsLeft, 9);
  frameWith({});
  frameWith({SDLK_SPACE});
  EXPECT_EQ(BrixarGame.shotsLeft, 8);
  EXPECT_GE(Bullets.ShotCount(), 1);

  // Tab selects the next stack entry, Return spends the selected one.
  AutoUseBonuses = false;
  Bonuses.bonusStack = {SlowDownBonus, ExpandPaddleBonus};
  Bonuses.selected = 0;
  frameWith({});
  frameWith({SDLK_TAB});
  EXPECT_EQ(Bonuses.selected, 1);
  frameWith({});
  frameWith({SDLK_LSHIFT, SDLK_RETURN});
  EXPECT_EQ(Bonuses.StackSize(), 2) << "Shift+Return is the full-screen switch";
  frameWith({});
  const int sizeBefore = BrixarGame.paddleSize;
  frameWith({SDLK_RETURN});
  EXPECT_EQ(Bonuses.StackSize(), 1);
  EXPECT_EQ(BrixarGame.paddleSize, sizeBefore + 1) << "the expand paddle was spent";

  AutoUseBonuses = autoUseWas;
  Bonuses.ClearBonuses(true);
  FreeKeyArrays();
}

}  // namespace
