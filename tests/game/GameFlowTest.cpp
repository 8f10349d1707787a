// The game's flow: scoring, lives, level kinds, the ends of the bonus levels,
// the saved game and continuing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreenTexts.h"
#include "TestSupport.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "game/BrickRecord.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "monsters/Monster.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"

namespace fs = std::filesystem;

namespace {

// Ten layouts, each with a row of plain bricks in its own row.
std::vector<uint8_t> TenPatterns()
{
  // Layouts lie one after another, FieldCells bytes each, and a cell is at column * FieldRows +
  // row. Layout 3 therefore puts value 4 in row 3 of columns 0 to 5. The six bricks per layout are
  // where the 6 in the tests' brick counts comes from.
  std::vector<uint8_t> data(10 * FieldCells, 0);
  for (int n = 0; n < 10; ++n)
    for (int c = 0; c < 6; ++c) data[n * FieldCells + c * FieldRows + n % FieldRows] = 1 + n;
  return data;
}

// A seed whose first random number has the given parity: level kinds of
// bonus levels come from the first draw.
uint32_t SeedWithFirstDrawParity(int parity)
{
  // The loop has no upper bound and ends at the first seed that fits. The search leaves the
  // generator one draw further on, so callers pass the returned seed to SeedGameRandom again right
  // before the level is started.
  for (uint32_t seed = 1;; ++seed) {
    SeedGameRandom(seed);
    if (GameRandom() % 2 == parity) return seed;
  }
}

// Starts each test in the intro of level 0 of a new game with built-in levels, with its own user
// directory and a fixed seed. The game, the balls, the bonuses and the settings are globals shared
// by the whole program, so a test that needs a certain state sets it itself.
class GameFlowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // Runs once before the first SetUp. From here on time moves when a test calls
    // AdvanceFrameClock, which makes exact limits such as 300 ms testable.
    StartScriptedPlatform();
    FillTrigTables();
  }

  void SetUp() override
  {
    // Saves and custom levels go to a fresh directory, so no test sees the files of another. The
    // slash is needed because file names are appended directly, as in UserDir + "save".
    root = MakeTempDir("gameflow");
    UserDir = root + "/";
    ResetSettingsToDefaults();
    PlayerFilesWritable = true;
    patternsPending = false;
    std::vector<uint8_t> patterns = TenPatterns();
    // The layouts must be in place before NewGame, which refuses to start with fewer than ten.
    BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
    SeedGameRandom(7);
    // Starting a level prints a line to stdout. The capture keeps it out of the test log; gtest
    // allows one stdout capture at a time, so each one has to be closed before the next begins.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(BrixarGame.NewGame(false));
    testing::internal::GetCapturedStdout();
  }

  void TearDown() override { fs::remove_all(root); }

  // Clears the level the game is on, as the brick pass would report it.
  void ClearLevel()
  {
    // UpdateGame ends a level when it is played with no bricks left, and moves on to the next one
    // within the same call. With AutoUseBonuses off, a capsule still falling holds the level back,
    // so the level number may stay as it was.
    BrixarGame.phase = Playing;
    BrixarGame.bricksLeft = 0;
    Explosions.ClearExplosions();
    testing::internal::CaptureStdout();
    BrixarGame.UpdateGame();
    testing::internal::GetCapturedStdout();
  }

  std::string root;
  // Another name for the global, not a copy: what ClearLevel does to BrixarGame shows in game at
  // once.
  CBrixarGame& game = BrixarGame;
};

// Levels count from 0 in the code, while the intro titles this one "LEVEL 1".
TEST_F(GameFlowTest, NewGameOpensTheFirstLevelIntro)
{
  EXPECT_EQ(game.level, 0);
  EXPECT_EQ(game.lives, 3);
  EXPECT_EQ(game.score, 0);
  EXPECT_EQ(game.pointsToNextLife, 5000);
  EXPECT_EQ(game.phase, LevelIntro);
  EXPECT_EQ(game.levelKind, NormalLevel);
  EXPECT_EQ(game.paddleSize, 1);
  EXPECT_DOUBLE_EQ(game.paddleY, 225.0);
  EXPECT_DOUBLE_EQ(game.paddleX, 584.0);
  EXPECT_EQ(game.bricks.size(), 6u);
  EXPECT_FALSE(fs::exists(UserDir + "save")) << "the first level is never saved";
}

// pointsToNextLife counts down with the score. When a call brings it to zero or below, one life is
// granted and 5000 is added. For 12000 points that is 5000 - 12000 + 5000 = -2000; the next 5
// points make -2005, which grants a second life and leaves 2995.
TEST_F(GameFlowTest, AddScoreGrantsOneLifePerCall)
{
  struct Case {
    std::vector<int> points;
    int lives;
    int toNext;
  };
  const Case cases[] = {
      {{4999}, 3, 1},
      {{5000}, 4, 5000},
      {{4990, 5, 5}, 4, 5000},
      {{2500, 3000}, 4, 4500},        // a bonus that crosses the threshold
      {{12000}, 4, -2000},            // at most one life per call...
      {{12000, 5}, 5, 2995},          // ...the next call grants the next one
      {{4000, 3000, 3000}, 5, 5000},  // the next life comes 5000 later
  };
  for (const Case& c : cases) {
    // All cases run on the same game, so the score, the lives and the countdown go back to their
    // start each time.
    game.lives = 3;
    game.score = 0;
    game.levelScore = 0;
    game.pointsToNextLife = 5000;
    int total = 0;
    for (int p : c.points) {
      game.AddScore(p);
      total += p;
    }
    EXPECT_EQ(game.lives, c.lives) << c.points.size();
    EXPECT_EQ(game.pointsToNextLife, c.toNext) << c.points.size();
    EXPECT_EQ(game.score, total);
    EXPECT_EQ(game.levelScore, total);
  }
}

TEST_F(GameFlowTest, QuickRunsOfMoreThanFiveHitsMakeACombo)
{
  // Five hits are the longest run that earns nothing. Six give 6 * 20 = 120 points and nine give
  // 180, too few to bring in an extra life.
  for (int hits : {5, 6, 9}) {
    game.phase = -1;  // only the drawing and the combo check run
    game.score = 0;
    game.pointsToNextLife = 5000;
    Messages.ClearMessages();
    game.comboCount = hits;
    // The run's last hit is now, so the first tick must leave the count alone.
    game.lastHitTime = GetTicks();
    game.GameTick();
    EXPECT_EQ(game.comboCount, hits) << "a run goes on within 300 ms";
    // One millisecond past the 300 ms limit: the run is over, is paid if long enough, and the
    // count returns to zero.
    AdvanceFrameClock(301);
    game.GameTick();
    EXPECT_EQ(game.comboCount, 0);
    EXPECT_EQ(game.score, hits > 5 ? hits * 20 : 0) << hits;
    EXPECT_EQ(Messages.MessageCount(), hits > 5 ? 1 : 0) << hits;
    if (hits > 5) {
      EXPECT_EQ(Messages.messages[0].text, "combo of " + std::to_string(hits));
    }
  }
}

TEST_F(GameFlowTest, LevelKindsFollowTheLevelNumber)
{
  testing::internal::CaptureStdout();
  for (int lv = 0; lv < 10; ++lv) {
    game.StartLevel(lv, false);
    // Every fifth level is a bonus level: indexes 4 and 9 in this range.
    EXPECT_EQ(game.levelKind != NormalLevel, lv % 5 == 4) << lv;
  }
  // The seed is set directly before StartLevel because the level's first draw picks the kind, even
  // for cannons and odd for wreckage. A draw in between would shift the choice.
  SeedGameRandom(SeedWithFirstDrawParity(0));
  game.StartLevel(4, false);
  EXPECT_EQ(game.levelKind, CannonLevel);
  EXPECT_EQ(game.bricks.size(), 5u);
  for (const Brick& b : game.bricks) {
    EXPECT_TRUE(b.kind == 87 || b.kind == 88);
    EXPECT_EQ(b.hits, 10);
  }
  EXPECT_EQ(game.paddleSize, 2);
  EXPECT_EQ(Balls.BallCount(), 0) << "the cannon level starts without a ball";
  SeedGameRandom(SeedWithFirstDrawParity(1));
  game.StartLevel(9, false);
  EXPECT_EQ(game.levelKind, WreckageLevel);
  // A wreckage level has no bricks to clear. It ends when the timer reaches zero or the last ball
  // is gone.
  EXPECT_TRUE(game.bricks.empty());
  EXPECT_EQ(game.levelTimer, 180);
  EXPECT_EQ(game.paddleSize, 0);
  game.customLevels = true;
  game.StartLevel(4, false);
  EXPECT_EQ(game.levelKind, NormalLevel) << "custom levels have no bonus levels";
  std::string out = testing::internal::GetCapturedStdout();
  // The printed number counts from one, so index 4 is announced as level 5 and the ordinary index
  // 3 as level 4.
  EXPECT_NE(out.find("level 5, is bonus level yes\n"), std::string::npos);
  EXPECT_NE(out.find("level 4, is bonus level no\n"), std::string::npos);
}

TEST_F(GameFlowTest, LosingTheLastBallCostsALifeThenTheGame)
{
  struct Case {
    int livesBefore, livesAfter, phase;
  };
  // The last spare life is played like any other; the game ends only when a
  // ball is lost with none left.
  const Case cases[] = {{3, 2, LevelIntro}, {1, 0, LevelIntro}, {0, -1, GameOver}};
  for (const Case& c : cases) {
    game.lives = c.livesBefore;
    game.phase = Playing;
    // Bricks remain, so the level can't count as cleared, and the missing ball is what UpdateGame
    // has to react to.
    game.bricksLeft = 6;
    game.banner.clear();
    Balls.ClearBalls();
    Messages.ClearMessages();
    game.UpdateGame();
    // Lives go below zero at the end of the game: 0 becomes -1 with GameOver, while 1 becomes 0
    // and play goes on.
    EXPECT_EQ(game.lives, c.livesAfter) << c.livesBefore;
    EXPECT_EQ(game.phase, c.phase) << c.livesBefore;
    EXPECT_EQ(game.banner, "[ You lost all your balls ]") << c.livesBefore;
    bool overMessage = false;
    // Other messages may be queued too, so the whole queue is searched instead of one position.
    for (int i = 0; i < Messages.MessageCount(); ++i) overMessage |= Messages.messages[i].text == "game over";
    EXPECT_EQ(overMessage, c.phase == GameOver) << c.livesBefore;
  }
}

TEST_F(GameFlowTest, ALostLifeRestartsTheAttemptButNotTheLevel)
{
  game.EscapeAction();  // the first intro is read
  ASSERT_EQ(game.phase, Playing);
  // Everything one attempt can change, away from its start.
  game.inverted = true;
  // Each value differs from its start, so a field that the restart forgets shows up in the table
  // below. A new field that belongs to one attempt should be added in both places.
  game.invertedSeconds = 3;
  game.paddleFree = false;
  game.frozenSeconds = 2;
  game.slowDown = true;
  game.slowDownSeconds = 20;
  game.forceField = true;
  game.forceFieldSeconds = 25;
  game.monsterClock = 7;
  game.lastHitTime = 1234;
  game.comboCount = 4;
  game.bricksLeft = 5;
  game.paddleSize = 3;
  game.paddleMode = FlyingPaddle;
  game.shotsLeft = 8;
  game.paddleX = 400.0;
  game.paddleY = 120.0;
  game.cannonShots.push_back(CannonShot{});
  Bonuses.SpawnCapsule(300, 200, 3);
  Explosions.SpawnExplosion(200, 200, General);
  Bullets.FireShot(200, LaserBeam);
  Monsters.AddMonster(200, 200, Helicopter);
  Balls.ClearBalls();
  Balls.AddBall(300, 200, 270);
  Balls.StartFireball();
  // ... and what belongs to the level.
  game.selfDestructArmed = true;
  game.selfDestructSeconds = 12;
  // Down from six bricks to two. The restart must keep these two and not build the level anew.
  game.bricks.resize(2);

  game.LoseBall();
  ASSERT_EQ(game.phase, LevelIntro);
  game.EscapeAction();
  ASSERT_EQ(game.phase, Playing);

  // A ball with speed 0 is one that rests on the paddle and waits to be launched.
  int resting = 0;
  for (const Ball& ball : Balls.balls) resting += ball.speed == 0.0;
  struct Field {
    const char* name;
    double now, start;
  };
  // The values are read here, after the second EscapeAction. As doubles, flags, counters and
  // positions fit one loop, and the name tells which one failed. bricksLeft is expected at -1
  // although two bricks stand: it is reset, not set to their number.
  const Field fields[] = {
      {"inverted", double(game.inverted), 0},
      {"invertedSeconds", double(game.invertedSeconds), 0},
      {"paddleFree", double(game.paddleFree), 1},
      {"frozenSeconds", double(game.frozenSeconds), 0},
      {"slowDown", double(game.slowDown), 0},
      {"slowDownSeconds", double(game.slowDownSeconds), 0},
      {"forceField", double(game.forceField), 0},
      {"forceFieldSeconds", double(game.forceFieldSeconds), 0},
      {"forceFieldChannel", double(game.forceFieldChannel), -1},
      {"monsterClock", double(game.monsterClock), 0},
      {"lastHitTime", double(game.lastHitTime), 0},
      {"comboCount", double(game.comboCount), 0},
      {"bricksLeft", double(game.bricksLeft), -1},
      {"paddleSize", double(game.paddleSize), 1},
      {"paddleMode", double(game.paddleMode), NoWeapon},
      {"shotsLeft", double(game.shotsLeft), 0},
      {"paddleX", game.paddleX, PaddleHomeX},
      {"paddleY", game.paddleY, 225},
      {"cannon shots", double(game.cannonShots.size()), 0},
      {"capsules", double(Bonuses.CapsuleCount()), 0},
      {"explosions", double(Explosions.ExplosionCount()), 0},
      {"shots", double(Bullets.ShotCount()), 0},
      {"monsters", double(Monsters.MonsterCount()), 0},
      {"balls", double(Balls.BallCount()), 1},
      {"balls resting on the paddle", double(resting), 1},
      {"ball mode", double(Balls.GetBallMode()), Normal},
      // kept: the level goes on where it was
      {"selfDestructArmed", double(game.selfDestructArmed), 1},
      {"selfDestructSeconds", double(game.selfDestructSeconds), 12},
      {"bricks", double(game.bricks.size()), 2},
  };
  for (const Field& f : fields) EXPECT_EQ(f.now, f.start) << f.name;
}

TEST_F(GameFlowTest, TheIntroShowsTheFiguresOfTheLevelJustPlayed)
{
  // Pointers to members let the same loops write and check all five figures in one order.
  int32_t CBrixarGame::*const figures[] = {&CBrixarGame::bricksDestroyed, &CBrixarGame::monstersDestroyed,
                                           &CBrixarGame::levelScore, &CBrixarGame::bonusesCollected,
                                           &CBrixarGame::ballsLost};
  // Gives the five figures different values, 10 to 14 for a start of 10, so that two swapped
  // figures are noticed.
  auto play = [&](int start) {
    for (int i = 0; i < 5; ++i) game.*figures[i] = start + i;
  };
  // A start of 0 means that all five are zero, not 0 to 4.
  auto expectFigures = [&](int start, const char* when) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.*figures[i], start == 0 ? 0 : start + i) << when << ", figure " << i;
  };
  struct Case {
    int level;       // the level played
    int parity;      // of the first draw: a bonus level after level 3 is a cannon level at 0
    bool cleared;    // cleared, or a life lost
    int levelAfter;
    int kindAfter;
  };
  const Case cases[] = {
      {0, 0, false, 0, NormalLevel},
      {0, 0, true, 1, NormalLevel},
      {3, 0, true, 4, CannonLevel},
      {3, 1, true, 4, WreckageLevel},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    game.StartLevel(c.level, false);
    testing::internal::GetCapturedStdout();
    game.EscapeAction();  // its intro read
    // Set after the intro is closed, because closing the intro of a new level zeroes the figures.
    play(10);
    if (c.cleared) {
      // ClearLevel starts the next level itself, so its first draw is the one seeded here. The
      // parity decides the kind when level 3 is cleared; level 1 is a normal level with either.
      SeedGameRandom(SeedWithFirstDrawParity(c.parity));
      ClearLevel();
    } else {
      game.LoseBall();
    }
    ASSERT_EQ(game.level, c.levelAfter);
    ASSERT_EQ(game.levelKind, c.kindAfter);
    ASSERT_EQ(game.phase, LevelIntro);
    const std::string when = "level " + std::to_string(c.level) + (c.cleared ? " cleared" : " life lost");
    expectFigures(10, (when + ", in the intro").c_str());
    game.EscapeAction();
    // A new level counts from zero; after a lost life the level goes on counting.
    expectFigures(c.cleared ? 0 : 10, (when + ", playing").c_str());
  }
}

TEST_F(GameFlowTest, TheClickThatClosesThePauseIsSpentOnTheButton)
{
  // Only the pause screen's button is under the pointer.
  DialogButtonHook = [](int x, int y, int) { return x == 258 && y == 272; };
  game.EscapeAction();  // the intro is read; the ball rests on the paddle
  game.bricksLeft = 6;
  // With a ball on the paddle and a loaded laser, a click that got through to the game would show,
  // as a launched ball or as a shot missing from the five.
  game.paddleMode = LaserGun;
  game.shotsLeft = 5;
  game.PauseGame();
  ASSERT_EQ(game.phase, Paused);

  // Set once and never released by the test; the tick that closes the pause must clear it itself.
  LeftButton = true;
  testing::internal::CaptureStdout();
  game.GameTick();  // the click on the button
  EXPECT_EQ(game.phase, Playing);
  // Two more ticks give a click that was kept the chance to act, in the first frame after the
  // pause or the one after it.
  game.GameTick();  // the first frame played again
  game.GameTick();
  testing::internal::GetCapturedStdout();
  // The hook is a global, so it is taken off before the checks, where a failed ASSERT would leave
  // the test early.
  DialogButtonHook = nullptr;

  EXPECT_FALSE(LeftButton);
  ASSERT_EQ(Balls.BallCount(), 1);
  EXPECT_EQ(Balls.balls[0].speed, 0.0) << "the ball was launched";
  EXPECT_EQ(game.shotsLeft, 5) << "a shot was fired";
  EXPECT_EQ(Bullets.ShotCount(), 0);
}

TEST_F(GameFlowTest, ClearingALevelBeforeACannonLevelCostsNoLife)
{
  // Set directly so that clearing leads to index 4, a bonus level. A cannon level starts without a
  // ball, and the update that switches levels must not count that as a loss.
  game.level = 3;
  SeedGameRandom(SeedWithFirstDrawParity(0));
  ClearLevel();
  EXPECT_EQ(game.level, 4);
  EXPECT_EQ(game.levelKind, CannonLevel);
  EXPECT_EQ(game.phase, LevelIntro);
  EXPECT_EQ(game.lives, 3) << "the new level's missing ball is no lost ball";
  EXPECT_EQ(game.banner, "[ You have destroyed all bricks! ]");
}

TEST_F(GameFlowTest, ALevelWaitsForCapsulesOnlyWhenTheyAreCollected)
{
  for (bool autoUse : {true, false}) {
    AutoUseBonuses = autoUse;
    game.StartLevel(1, false);
    Bonuses.ClearBonuses(true);
    Bonuses.SpawnCapsule(100, 200, 3);
    ClearLevel();
    // With AutoUseBonuses on, the level ends in the same update despite the falling capsule. With
    // it off, the level stays at 1 until the capsule is gone.
    EXPECT_EQ(game.level, autoUse ? 2 : 1) << autoUse;
  }
}

TEST_F(GameFlowTest, WhileTheLevelWaitsForItsLastCapsulesItSaysSo)
{
  const std::string cleared = "you have destroyed all bricks!";
  const std::string waiting = "catch the last capsules!";
  for (bool autoUse : {false, true}) {
    SCOPED_TRACE(autoUse ? "power-ups used at once" : "power-ups collected");
    AutoUseBonuses = autoUse;
    game.StartLevel(1, false);
    Bonuses.ClearBonuses(true);
    Messages.ClearMessages();
    Explosions.ClearExplosions();
    Bonuses.SpawnCapsule(60, 120, 3);  // far from the paddle: a long wait
    game.phase = Playing;
    game.bricksLeft = 0;
    TextWatch texts;
    int framesWaited = 0;
    bool saidLate = false;
    // The bound of 2000 frames, 32 seconds of game time, keeps a level that never ends from
    // hanging the test.
    for (int frame = 0; frame < 2000 && game.level == 1; ++frame) {
      AdvanceFrameClock(16);
      // FrameScale counts steps of 6 ms, so a 16 ms frame is about 2.67 steps. It is set along
      // with the clock so that movement and timers agree.
      FrameScale = 16 / 6.0;
      // Forgets the texts of earlier frames, so that a find below means the text was drawn in this
      // one.
      texts.Clear();
      testing::internal::CaptureStdout();
      game.UpdateGame();
      testing::internal::GetCapturedStdout();
      // The level has ended in this update; the checks for a waiting level no longer apply.
      if (game.level != 1) break;
      ++framesWaited;
      int clearedQueued = 0;
      for (const Message& m : Messages.messages) clearedQueued += m.text == cleared;
      EXPECT_LE(clearedQueued, 1) << "frame " << frame << ": the level's end is told once, not every frame";
      // Queued for the next frame's messages, as the game draws them first.
      EXPECT_TRUE(Messages.Holds(waiting)) << "frame " << frame;
      Messages.DrawMessages();
      // Still said once the first messages have had their time.
      if (frame > 150 && texts.Find(waiting)) saidLate = true;
    }
    if (autoUse) {
      EXPECT_EQ(framesWaited, 0) << "power-ups used at once: no wait";
      continue;
    }
    // 150 frames are 2.4 seconds. With a shorter wait saidLate could not become true, and the test
    // would prove nothing about the later frames.
    EXPECT_GT(framesWaited, 150) << "the test needs a wait longer than the first messages";
    EXPECT_TRUE(saidLate);
    EXPECT_EQ(game.level, 2) << "the level ends once the capsule is gone";
  }
}

TEST_F(GameFlowTest, CannonLevelEnds)
{
  struct Case {
    int bricksLeft;
    int ballsLostBefore;
    // Several balls can be lost in one update, so the count may jump past the limit. From 4 to 6
    // the level must still end, and the banner still names 5. From 3 to 4 it goes on.
    int lostNow;  // balls placed past the loss line
    int bonus;
    bool ends;
    const char* banner;
  };
  const Case cases[] = {
      {0, 0, 0, 3000, true, "[ All cannons destroyed: 3000 bonus points! ]"},
      {2, 4, 1, 0, true, "[ You lost 5 balls: no bonus points ]"},
      {2, 4, 2, 0, true, "[ You lost 5 balls: no bonus points ]"},  // 4 -> 6 in one frame
      {2, 3, 1, 0, false, ""},
  };
  for (const Case& c : cases) {
    SeedGameRandom(SeedWithFirstDrawParity(0));
    testing::internal::CaptureStdout();
    game.StartLevel(4, false);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(game.levelKind, CannonLevel);
    game.phase = Playing;
    game.banner.clear();
    game.score = 0;
    game.lives = 3;
    game.bricksLeft = c.bricksLeft;
    game.ballsLost = c.ballsLostBefore;
    // At x 660 each ball is already past the loss line, so the one update below counts them all.
    for (int i = 0; i < c.lostNow; ++i) Balls.AddBall(660, 200, 90);
    Balls.AddBall(300, 200, 270);  // one ball stays in play
    Messages.ClearMessages();
    testing::internal::CaptureStdout();
    game.UpdateGame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.level, c.ends ? 5 : 4) << c.ballsLostBefore << "+" << c.lostNow;
    EXPECT_EQ(game.score, c.bonus);
    EXPECT_EQ(game.banner, c.banner);
    EXPECT_EQ(game.lives, 3) << "bonus levels never cost a life";
  }
}

TEST_F(GameFlowTest, WreckageLevelEnds)
{
  // In both runs the other ending is kept away: the balls stay when the timer is zero, and the
  // timer stands at its fresh 180 when the balls are removed.
  for (bool timeRunsOut : {true, false}) {
    SeedGameRandom(SeedWithFirstDrawParity(1));
    testing::internal::CaptureStdout();
    game.StartLevel(4, false);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(game.levelKind, WreckageLevel);
    game.phase = Playing;
    game.score = 0;
    if (timeRunsOut)
      game.levelTimer = 0;
    else
      Balls.ClearBalls();
    testing::internal::CaptureStdout();
    game.UpdateGame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.level, 5);
    EXPECT_EQ(game.score, timeRunsOut ? 3000 : 0);
    EXPECT_EQ(game.banner, timeRunsOut ? "[ You are strong: 3000 bonus points! ]"
                                       : "[ Your paddle was destroyed: no bonus points ]");
    EXPECT_EQ(game.lives, 3);
  }
}

TEST_F(GameFlowTest, LevelTwoIsSavedAndContinuedFromItsStart)
{
  // Leaves 5000 - 1234 = 3766 points to the next life, a figure that continuing has to bring back
  // as well.
  game.AddScore(1234);
  ClearLevel();
  ASSERT_EQ(game.level, 1);
  ASSERT_TRUE(fs::exists(UserDir + "save"));
  const std::vector<Brick> atStart = game.bricks;
  const std::string firstSave = ReadWholeFile(UserDir + "save");

  // Saving the same state again gives the same bytes.
  testing::internal::CaptureStdout();
  // Level, score and lives are as they were at the first save, so a difference in the file would
  // come from something other than the game's state, such as leftover bytes in padding.
  SeedGameRandom(7);
  game.StartLevel(1, false);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadWholeFile(UserDir + "save"), firstSave);

  // Everything changed after the save must be undone: the score falls from 1734 back to 1234, and
  // the lives and bricks return.
  game.AddScore(500);
  game.lives = 0;
  game.bricks.clear();
  ASSERT_TRUE(game.ContinueGame());
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.score, 1234);
  EXPECT_EQ(game.lives, 3);
  EXPECT_EQ(game.pointsToNextLife, 5000 - 1234);
  // -2 marks a continued game; the new game that replaces a damaged save has -1.
  EXPECT_EQ(game.statsLevel, -2);
  EXPECT_EQ(game.phase, LevelIntro);
  ASSERT_EQ(game.bricks.size(), atStart.size());
  for (size_t i = 0; i < atStart.size(); ++i) {
    EXPECT_EQ(game.bricks[i].kind, atStart[i].kind);
    EXPECT_EQ(game.bricks[i].x, atStart[i].x);
    EXPECT_EQ(game.bricks[i].y, atStart[i].y);
  }
}

TEST_F(GameFlowTest, ADamagedSaveStartsANewGame)
{
  game.AddScore(800);
  ClearLevel();
  std::string bytes = ReadWholeFile(UserDir + "save");
  // The last three bytes are cut off, so the file exists but is too short.
  WriteWholeFile(UserDir + "save", bytes.substr(0, bytes.size() - 3));
  game.AddScore(100);
  // A save that can't be read is no failure: ContinueGame still returns true, with a new game at
  // level 0 in place of the saved one.
  ASSERT_TRUE(game.ContinueGame());
  EXPECT_EQ(game.level, 0);
  EXPECT_EQ(game.score, 0);
  EXPECT_EQ(game.statsLevel, -1);
}

TEST_F(GameFlowTest, ContinuingRestoresTheLevelSetAndReplacesTheStack)
{
  // Bonuses are collected on the stack, not used at once.
  AutoUseBonuses = false;
  testing::internal::CaptureStdout();
  game.NewGame(true);
  testing::internal::GetCapturedStdout();
  Bonuses.PushBonus(7);
  Bonuses.PushBonus(12);
  // The save is written when level 1 starts, so it holds the custom level set and the stack of 7
  // and 12.
  ClearLevel();
  ASSERT_EQ(game.level, 1);

  // Another game ran since: internal levels, other leftovers on the stack.
  testing::internal::CaptureStdout();
  game.NewGame(false);
  testing::internal::GetCapturedStdout();
  // Three other entries, so that a restore that added to the stack would give five and one that
  // wrote over the first two would leave three.
  Bonuses.PushBonus(1);
  Bonuses.PushBonus(2);
  Bonuses.PushBonus(3);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(game.ContinueGame());
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(game.customLevels);
  ASSERT_EQ(Bonuses.StackSize(), 2);
  EXPECT_EQ(Bonuses.StackEntry(0), 7);
  EXPECT_EQ(Bonuses.StackEntry(1), 12);
}

TEST_F(GameFlowTest, CustomLevelsWithNoneSavedSayTheBuiltInOnesArePlayed)
{
  const char* notice = "No custom levels saved yet";
  std::string oneLevel(FieldCells, '\0');
  // One brick, at column 3 and row 4 in the same column by column order as the layouts.
  oneLevel[3 * FieldRows + 4] = 1;
  struct Case {
    const char* what;
    bool custom;
    int levelsInFile;  // -1: no custom levels file
    bool told;
  } cases[] = {
      {"custom levels, no file", true, -1, true},
      {"custom levels, an empty file", true, 0, true},
      {"custom levels, one saved", true, 1, false},
      {"the built-in levels", false, -1, false},
  };
  for (const Case& c : cases) {
    fs::remove(UserDir + "customlevels");
    // An empty file counts as no levels, just like a missing one, and the notice appears for both.
    if (c.levelsInFile >= 0) WriteWholeFile(UserDir + "customlevels", c.levelsInFile ? oneLevel : std::string());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(game.NewGame(c.custom)) << c.what;
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game.bricks.empty()) << c.what << ": a level is played either way";
    TextWatch texts;
    game.DrawLevelIntro();
    EXPECT_EQ(texts.Find(notice) != nullptr, c.told) << c.what;
  }
}

TEST_F(GameFlowTest, NewGameClearsTheLastGamesBannerAndFigures)
{
  // The banner and the figures normally live on into the next level's intro, so a new game has to
  // clear them itself.
  game.SetBanner("You lost balls");
  game.bricksDestroyed = 12;
  game.levelScore = 300;
  testing::internal::CaptureStdout();
  game.NewGame(false);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(game.banner.empty());
  EXPECT_EQ(game.bricksDestroyed, 0);
  EXPECT_EQ(game.levelScore, 0);
}

TEST_F(GameFlowTest, NoGameStartsWithoutTenLayouts)
{
  // Nine full layouts are one short of the ten needed; size 0 covers having none at all.
  std::vector<uint8_t> nine(9 * FieldCells, 1);
  for (size_t size : {size_t{0}, nine.size()}) {
    game.generator.SetPatterns(nine.data(), size);
    for (bool continuing : {false, true}) {
      // What the last game left: a refused one touches none of it.
      game.phase = GameOver;
      game.score = 77;
      game.level = 6;
      Balls.ClearBalls();
      testing::internal::CaptureStdout();
      EXPECT_FALSE(continuing ? game.ContinueGame() : game.NewGame(false));
      std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(out,
                "Can't start a game: the level patterns are missing or hold fewer than 10 layouts.\n")
          << "no level is announced";
      // Both ways of starting refuse and leave the phase at -1, so it is the one value here that
      // changes. Score, level and balls are set beforehand to values a started game would replace.
      EXPECT_EQ(game.phase, -1);
      EXPECT_EQ(game.score, 77);
      EXPECT_EQ(game.level, 6);
      EXPECT_EQ(Balls.BallCount(), 0) << "no ball is set up";
    }
  }
}

TEST_F(GameFlowTest, AStalledFrameMovesTheGameByABoundedStep)
{
  // A stall of a minute: everything would jump 10 000 units at once.
  game.phase = Playing;
  // Keeps the level from ending, so that the tick really moves the paddle and the balls.
  game.bricksLeft = 6;
  FrameScale = 60000 / 6.0;
  testing::internal::CaptureStdout();
  game.GameTick();
  testing::internal::GetCapturedStdout();
  // GameTick lowers the global itself, so whatever reads FrameScale afterwards gets the bounded
  // step.
  EXPECT_LE(FrameScale, MaxFrameScale);
  EXPECT_GE(game.paddleY, 90.0);
  // Balls keep their angle within 0 to 359, also after a step of the greatest length.
  for (int i = 0; i < Balls.BallCount(); ++i) {
    EXPECT_GE(Balls.BallAngle(i), 0);
    EXPECT_LT(Balls.BallAngle(i), 360);
  }
  // FrameScale outlives the test, so it goes back to a normal step.
  FrameScale = 1.0;
}

TEST(BrickRecord, PaddingIsWrittenAsZerosAndFieldsRoundTrip)
{
  Brick brick;
  brick.x = 70.5;
  brick.y = -3.25;
  brick.kind = 85;
  // Padding and the unused field get non-zero bytes, so a plain copy of the struct into the record
  // would fail the zero check below.
  brick.padding1[1] = 0xAB;
  brick.padding2[2] = 0xCD;
  brick.unused = 0x12345678;
  brick.hits = 15;
  brick.flashFrame = 4;
  brick.flashColumn = 1;
  brick.movingDown = 1;
  brick.moveWait = 9;
  brick.fireTimer = -20;
  uint8_t bytes[48];
  EncodeBrick(brick, bytes);
  // The gaps after the one-byte fields, 17 to 19 and 33 to 35, and the unused field at 44 to 47.
  // They are written as zeros whatever the struct holds, which makes equal bricks give equal
  // bytes.
  for (int at : {17, 18, 19, 33, 34, 35, 44, 45, 46, 47}) EXPECT_EQ(bytes[at], 0) << at;
  EXPECT_EQ(bytes[16], 85);
  EXPECT_EQ(bytes[20], 15);
  // -20 is 0xFFFFFFEC, stored low byte first in bytes 40 to 43, so the last one is 0xFF.
  EXPECT_EQ(bytes[43], 0xFF) << "little-endian -20";
  Brick back = DecodeBrick(bytes);
  EXPECT_EQ(back.x, 70.5);
  EXPECT_EQ(back.y, -3.25);
  EXPECT_EQ(back.kind, 85);
  EXPECT_EQ(back.hits, 15);
  EXPECT_EQ(back.flashFrame, 4);
  EXPECT_EQ(back.flashColumn, 1);
  EXPECT_EQ(back.movingDown, 1);
  EXPECT_EQ(back.moveWait, 9);
  EXPECT_EQ(back.fireTimer, -20);
}

}  // namespace

namespace {

TEST_F(GameFlowTest, TheIntroAfterALostLifeShowsTheReasonAndTheLivesNotTheFigures)
{
  const char* figures[] = {"Bricks destroyed", "Monsters destroyed", "Score gained", "Bonuses collected",
                           "Balls lost"};
  // Counts how many of the five labels were drawn, so that an intro showing just some of them fits
  // neither the 5 nor the 0 expected below.
  auto showsFigures = [&figures](const TextWatch& texts) {
    int shown = 0;
    for (const char* label : figures) shown += texts.Find(label) != nullptr;
    return shown;
  };
  {
    TextWatch texts;
    game.DrawLevelIntro();
    EXPECT_EQ(showsFigures(texts), 5) << "the first intro of a level shows the figures";
    EXPECT_EQ(texts.Find("LEFT"), nullptr);
  }
  game.EscapeAction();  // the intro read, the level is played
  ASSERT_EQ(game.phase, Playing);
  game.bricksDestroyed = 4;
  game.levelScore = 20;

  struct Case {
    int livesAfter;
    const char* shown;
  } const cases[] = {{2, "2 LIVES LEFT"}, {1, "1 LIFE LEFT"}, {0, "LAST CHANCE!"}};
  // The cases build on each other: lives go from 3 to 2, 1 and 0 without a reset, so their order
  // matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // SetBanner adds the brackets that the drawn text is searched with.
    game.SetBanner("You lost all your balls");
    game.LoseBall();
    ASSERT_EQ(game.phase, LevelIntro);
    ASSERT_EQ(game.lives, c.livesAfter);
    TextWatch texts;
    game.DrawLevelIntro();
    EXPECT_EQ(showsFigures(texts), 0);
    EXPECT_NE(texts.Find("[ You lost all your balls ]"), nullptr) << "why the life went";
    EXPECT_NE(texts.Find(c.shown), nullptr);
    EXPECT_NE(texts.Find("LEVEL 1"), nullptr);
    // Back to play, so that the next LoseBall starts from a running level.
    game.EscapeAction();
  }
  // The 4 set before the first loss has survived three lost lives, though none of their intros
  // showed it.
  EXPECT_EQ(game.bricksDestroyed, 4) << "the figures go on counting";

  // The next level's intro shows this level's figures again.
  ClearLevel();
  ASSERT_EQ(game.phase, LevelIntro);
  ASSERT_EQ(game.level, 1);
  TextWatch texts;
  game.DrawLevelIntro();
  EXPECT_EQ(showsFigures(texts), 5);
  EXPECT_EQ(texts.Find("LEFT"), nullptr);
}

}  // namespace
