#include "game/BrixarGame.h"

#include <cstdio>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "app/Timer.h"
#include "game/BrickRecord.h"
#include "game/MessageQueue.h"
#include "game/TutorialHints.h"
#include "media/Sound.h"
#include "monsters/Monster.h"
#include "objects/Anomaly.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"

int kamikazeCountdown = 30;
bool patternsPending = true;
// Time in ms of UpdateGame's last one-second tick. It runs on across levels and games; StartLevel
// does not reset it.
uint32_t secondTickTime = 0;

namespace {

constexpr int EscapeKey = 27;
constexpr int PauseKey = 112;     // P
constexpr int PauseBreakKey = 19;  // the keyboard's own Pause key
constexpr uint32_t ComboGapMs = 300;
constexpr int LongestNonComboRun = 5;  // a combo needs more hits than this
constexpr int WreckageSeconds = 180;
constexpr int BonusLevelReward = 3000;

constexpr const char* CatchLastCapsulesText = "catch the last capsules!";

bool KeyPressed(int key) { return IsKeyDown(key) && IsKeyChanged(key); }
bool PausePressed() { return KeyPressed(PauseKey) || KeyPressed(PauseBreakKey); }

}  // namespace

CBrixarGame::CBrixarGame()
{
  bricks.reserve(FieldCells);
  bombsDue.reserve(FieldCells);
  cannonShots.reserve(10);
}

CBrixarGame::~CBrixarGame() = default;

bool CBrixarGame::LevelsAvailable() const { return generator.Usable(); }

// ---------------------------------------------------------------- starting a game

bool CBrixarGame::LevelsReady()
{
  // The layouts are read when the first game asks for them.
  if (patternsPending) {
    patternsPending = false;
    generator.LoadPatterns();
  }
  if (LevelsAvailable()) return true;
  std::printf("Can't start a game: the level patterns are missing or hold fewer than %d layouts.\n",
              FixedLevelCount);
  phase = -1;
  return false;
}

bool CBrixarGame::NewGame(bool custom)
{
  // A game that cannot be played is refused before anything of it is set up.
  if (!LevelsReady()) return false;
  statsLevel = -1;
  customLevels = custom;
  level = 0;
  score = 0;
  lives = 3;
  pointsToNextLife = PointsPerLife;
  hintShowing = false;
  // A second game in one run opens without the last game's banner and figures.
  banner.clear();
  levelScore = 0;
  bricksDestroyed = 0;
  monstersDestroyed = 0;
  bonusesCollected = 0;
  ballsLost = 0;
  Bonuses.ClearBonuses(true);
  StartLevel(0, false);
  return true;
}

bool CBrixarGame::ContinueGame()
{
  if (!LevelsReady()) return false;
  // A missing or damaged save starts a new game instead.
  StartLevel(0, true);
  return true;
}

// Fills in the level, its kind, the figures, the bricks and the bonus stack from the save.
// StartLevel must have emptied bricks beforehand, because the decoded ones are appended. A failed
// read returns before any member changes.
bool CBrixarGame::RestoreSavedGame()
{
  SavedGame saved;
  if (!ReadSavedGame(SavedGamePath(), saved, !AutoUseBonuses)) return false;
  const SaveHeader& header = saved.header;
  // The figures are kept within a billion of zero: far beyond any real game,
  // and far enough from the ends of an int that the sums the game goes on
  // with (the next level, points, lives) cannot overflow.
  constexpr int32_t FigureLimit = 1000000000;
  auto figure = [](int32_t v) { return v < -FigureLimit ? -FigureLimit : v > FigureLimit ? FigureLimit : v; };
  level = figure(header.level);
  score = figure(header.score);
  lives = figure(header.lives);
  pointsToNextLife = figure(header.pointsToNextLife);
  levelKind = header.levelKind;
  customLevels = header.levelSet == CustomLevelSet;
  // A damaged record must not reach the drawing and motion code, which turn
  // positions into whole pixels and flashes into sheet rectangles: a brick
  // that is not on the screen is left out, a flash outside the sheet is
  // dropped, and hits below -1 (never written by the game) count as none left.
  for (const auto& record : saved.bricks) {
    Brick brick = DecodeBrick(record.data());
    // Written as "not inside" rather than "outside" so that a NaN position is refused too: every
    // comparison with NaN is false, which makes the negated test true.
    if (!(brick.x >= 0.0 && brick.x <= 640.0 && brick.y >= 0.0 && brick.y <= 480.0)) continue;
    if (brick.flashColumn < -1 || brick.flashColumn > 1 ||
        (brick.flashColumn != -1 && (brick.flashFrame < 0 || brick.flashFrame > 9))) {
      brick.flashColumn = -1;
      brick.flashFrame = 0;
    }
    if (brick.hits < -1) brick.hits = -1;
    bricks.push_back(brick);
  }
  // The saved stack replaces whatever the last game left on it.
  Bonuses.ClearBonuses(true);
  if (!AutoUseBonuses)
    for (int32_t kind : saved.stack) Bonuses.PushBonus(kind);
  return true;
}

void CBrixarGame::WriteSavedGameNow()
{
  if (!PlayerFilesWritable) return;
  SavedGame saved;
  saved.header.level = level;
  saved.header.score = score;
  saved.header.lives = lives;
  saved.header.pointsToNextLife = pointsToNextLife;
  saved.header.levelKind = levelKind;
  saved.header.levelTimer = levelTimer;
  saved.header.ballsLost = ballsLost;
  saved.header.levelSet = customLevels ? CustomLevelSet : InternalLevelSet;
  saved.bricks.resize(bricks.size());
  for (size_t i = 0; i < bricks.size(); ++i) EncodeBrick(bricks[i], saved.bricks[i].data());
  for (int i = 0; i < Bonuses.StackSize(); ++i) saved.stack.push_back(Bonuses.StackEntry(i));
  // A save that cannot be written costs the player nothing now: the level
  // goes on, and its intro tells that the game could not be saved.
  saveFailed = !WriteSavedGame(SavedGamePath(), saved);
}

void CBrixarGame::StartLevel(int newLevel, bool resume)
{
  bricks.clear();
  Messages.ClearMessages();
  level = newLevel;
  phase = LevelIntro;
  selfDestructSeconds = 0;
  selfDestructArmed = false;
  SetMenuPointer(true);

  if (patternsPending) {
    patternsPending = false;
    generator.LoadPatterns();
  }

  generator.customLevelsMissing = false;
  if (resume) {
    if (!RestoreSavedGame()) {
      NewGame(customLevels);
      return;
    }
    statsLevel = -2;
    hintShowing = false;
  } else if (customLevels) {
    levelKind = NormalLevel;
  } else {
    levelKind = level % 5 == 4 ? GameRandom() % 2 : NormalLevel;
  }

  if (level > 0) PlaySound(SndApplause, 0);
  ResetLevelState();

  switch (levelKind) {
    case NormalLevel:
      if (!resume) generator.Generate(level, customLevels, bricks);
      Anomalies.ClearAnomalies();
      switch (level % 5) {
        case 0:
          Anomalies.AddAnomaly();
          break;
        case 1:
          Anomalies.AddAnomaly();
          Anomalies.AddAnomaly();
          break;
        case 3:
          Anomalies.AddAnomaly();
          if ((GameRandom() % 10) % 2 == 0) Anomalies.AddAnomaly();
          break;
        default:
          break;
      }
      break;
    case CannonLevel:
      // A resumed cannon level starts afresh: its stored bricks are dropped.
      bricks.clear();
      for (int i = 0; i < 5; ++i) {
        int r1 = GameRandom();
        int r2 = GameRandom();
        int r3 = GameRandom();
        Brick cannon;
        cannon.x = 50 + 80 * (r1 % 3);
        cannon.y = 100 + 120 * (r2 % 2);
        cannon.kind = static_cast<uint8_t>(InvertingCannonKind + r3 % 2);
        cannon.hits = 10;
        cannon.flashFrame = 0;
        cannon.flashColumn = -1;
        cannon.fireTimer = i + 2;
        // Two cannons may stand on the same spot.
        bricks.push_back(cannon);
      }
      // The intro still shows the balls lost on the level just played; the
      // count starts again when it is read.
      break;
    case WreckageLevel:
      bricks.clear();
      levelTimer = WreckageSeconds;
      break;
    default:
      break;
  }

  saveFailed = false;
  if (!resume && level > 0) WriteSavedGameNow();
  std::printf("level %d, is bonus level %s\n", level + 1, levelKind == NormalLevel ? "no" : "yes");
}

void CBrixarGame::ResetLevelState()
{
  allBricksAnnounced = false;
  lastHitTime = 0;
  comboCount = 0;
  forceFieldSeconds = 0;
  forceField = false;
  StopSound(forceFieldChannel);

  paddleFree = true;
  frozenSeconds = 0;
  slowDownSeconds = 0;
  monsterClock = 0;
  invertedSeconds = 0;
  bricksLeft = -1;
  slowDown = false;
  inverted = false;

  paddleSize = levelKind == CannonLevel ? 2 : levelKind == WreckageLevel ? 0 : 1;
  shotsLeft = 0;
  paddleMode = NoWeapon;
  paddleY = 240 - 15 * paddleSize;
  paddleX = PaddleHomeX;

  cannonShots.clear();
  cannonShots.reserve(10);

  Bonuses.ClearBonuses(false);
  Explosions.ClearExplosions();
  ScorePopups.ClearPopups();
  Bullets.ClearShots();
  Monsters.ClearMonsters();
  Balls.ClearBalls();
  // The cannon level's balls come from its cannons.
  if (levelKind != CannonLevel)
    Balls.AddStuckBall(static_cast<int>(paddleX) - 20, static_cast<int>(paddleY) + 15 * paddleSize + 15);
}

// ---------------------------------------------------------------- one frame

bool CBrixarGame::GameTick()
{
  // A stall of seconds must not throw everything through the walls at once.
  if (FrameScale > MaxFrameScale) FrameScale = MaxFrameScale;

  DrawBackground();

  if (PeriodPassed(lastHitTime, ComboGapMs, GetTicks())) {
    if (comboCount > LongestNonComboRun) {
      Messages.AddMessage("combo of %d", comboCount);
      AddScore(comboCount * 20);
    }
    comboCount = 0;
  }

  DrawHud();

  switch (levelKind) {
    case NormalLevel:
      Anomalies.DrawAnomalies();
      UpdateBricks();
      Explosions.DrawExplosions(true);
      DrawCannonShots();
      Bullets.DrawShots();
      DrawPaddle();
      Balls.DrawBalls(paddleMode);
      Monsters.DrawMonsters();
      if (forceField) DrawForceField();
      Bonuses.DrawBonuses();
      break;
    case CannonLevel:
      Explosions.DrawExplosions(true);
      UpdateBricks();
      DrawPaddle();
      Balls.DrawBalls(paddleMode);
      break;
    case WreckageLevel:
      Explosions.DrawExplosions(true);
      DrawPaddle();
      Balls.DrawBalls(paddleMode);
      Monsters.DrawWreckage();
      break;
    default:
      break;
  }

  Explosions.DrawExplosions(false);
  ScorePopups.DrawPopups(GetTicks());
  Messages.DrawMessages();

  bool escape = KeyPressed(EscapeKey);
  switch (phase) {
    case Playing:
      if (escape) EscapeAction();
      // The frame that opens the leave dialog still plays.
      UpdateGame();
      hintShowing = TutorialHintTable.ShowHint();
      break;
    case Paused:
      DrawPauseScreen();
      break;
    case LevelIntro:
      if (DrawLevelIntro() || escape || RightButton) EscapeAction();
      break;
    case GameOver:
      return DrawGameOver();
    case LeaveConfirm:
      DrawLeaveDialog();
      break;
    default:
      break;
  }
  return false;
}

void CBrixarGame::UpdateGame()
{
  if (hintShowing) return;
  if (PausePressed()) PauseGame();

  if (TimerFires(secondTickTime, 1000)) {
    if (levelKind == NormalLevel) {
      if ((level & 3) != 0 && --kamikazeCountdown == 0) {
        kamikazeCountdown = 50 + GameRandom() % 30;
        Monsters.AddMonster(50, static_cast<int>(paddleY) + 15 * paddleSize + 1, Kamikaze);
      }
      if (++monsterClock == 10) {
        monsterClock = 0;
        int r1 = GameRandom();
        int r2 = GameRandom();
        int r3 = GameRandom();
        int kind = (level & 3) != 0 ? 1 + r1 % 9 : FieryMeteorite + r1 % 2;
        Monsters.AddMonster(100 + r3 % 200, 100 + r2 % 320, kind);
      }
      if (slowDown && --slowDownSeconds == 0) slowDown = false;
      if (!paddleFree && --frozenSeconds == 0) paddleFree = true;
      if (inverted && --invertedSeconds == 0) inverted = false;
      if (selfDestructArmed && selfDestructSeconds > 0) --selfDestructSeconds;
      if (forceField && --forceFieldSeconds == 0) {
        StopSound(forceFieldChannel);
        forceField = false;
      }
    } else if (levelKind == WreckageLevel) {
      --levelTimer;
      Monsters.AddWreckage();
    }
  }

  MovePaddle();

  switch (levelKind) {
    case NormalLevel:
      UpdateNormalLevel();
      break;
    case CannonLevel:
      UpdateCannonLevel();
      break;
    case WreckageLevel:
      UpdateWreckageLevel();
      break;
    default:
      break;
  }
}

namespace {

// Moves the balls against the paddle; returns the balls lost. A ball striking
// the paddle hands back its x pushed to the right; only that push moves the
// paddle here, so a flying paddle keeps the fraction of a pixel it stands at.
int MoveBalls(CBrixarGame& game)
{
  const int32_t x = static_cast<int32_t>(game.paddleX);
  int32_t pushedX = x;
  int lost = Balls.UpdateBalls(game.forceField, static_cast<int16_t>(x),
                               static_cast<int16_t>(static_cast<int32_t>(game.paddleY)), PaddleWidth,
                               static_cast<int16_t>(game.PaddleHeight()), game.paddleMode, pushedX);
  game.paddleX += pushedX - x;
  return lost;
}

}  // namespace

void CBrixarGame::UpdateNormalLevel()
{
  const int ph = PaddleHeight();

  if (bricksLeft == 0) {
    if (!allBricksAnnounced) Messages.AddMessage("you have destroyed all bricks!");
    allBricksAnnounced = true;
    TutorialHintTable.TriggerHint(614, 90, GameEventHints, 4);
    // With caught capsules going to the stack, the last ones in the air are
    // still worth waiting for. The balls stand still meanwhile, so the game
    // says what it waits for for as long as it waits.
    const bool capsulesAwaited = !AutoUseBonuses && Bonuses.CapsuleCount() > 0;
    if (capsulesAwaited && !Messages.Holds(CatchLastCapsulesText)) Messages.AddMessage("%s", CatchLastCapsulesText);
    if (Explosions.ExplosionCount() == 0 && !capsulesAwaited) {
      SetBanner("You have destroyed all bricks!");
      level += 1;
      StartLevel(level, false);
      // The new level opens with its intro: nothing more of the old one runs,
      // so a cannon level, which starts without a ball, costs no life here.
      return;
    }
  } else if (bricksLeft > 0 && bricksLeft <= 5 && !selfDestructArmed && selfDestructSeconds != -1) {
    Messages.AddMessage("timer activated");
    TutorialHintTable.TriggerHint(614, 90, GameEventHints, 1);
    selfDestructArmed = true;
    selfDestructSeconds = 20;
  }

  if (Balls.BallCount() == 0) {
    SetBanner("You lost all your balls");
    LoseBall();
  }

  // Space launches and fires as the left button does, Tab selects the next
  // power-up on the stack as the wheel does and Return spends it as the right
  // button does (Return with Shift or Alt is the full-screen switch).
  if (LeftButton || KeyPressed(SDLK_SPACE)) {
    LeftButton = false;
    FireWeapon();
    Balls.LaunchBall();
  }
  if (KeyPressed(SDLK_TAB)) Bonuses.SelectBonus(true);
  const bool spendKey = (KeyPressed(SDLK_RETURN) || KeyPressed(SDLK_KP_ENTER)) &&
                        (ModState & (KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LALT)) == 0;
  if (!AutoUseBonuses && (RightButton || spendKey)) {
    RightButton = false;
    ActivatePowerUp(Bonuses.UseSelectedBonus());
  }

  // Everything that moves from here on runs at 40 % under the slow-down.
  if (slowDown) FrameScale *= 0.4;

  // While the level waits for its last capsules the balls stand still.
  if (bricksLeft > 0) ballsLost += MoveBalls(*this);

  Bullets.UpdateShots();
  Monsters.UpdateMonsters(forceField, static_cast<int>(paddleY), ph);
  MoveCannonShots();
  Anomalies.UpdateAnomalies();
  Bonuses.UpdateCapsules();

  const int rx = static_cast<int>(paddleX);
  const int ry = static_cast<int>(paddleY);
  int caught = Bonuses.CatchCapsule(rx, ry, PaddleWidth, ph);
  if (caught >= 0) {
    if (AutoUseBonuses)
      ActivatePowerUp(caught);
    else
      Bonuses.PushBonus(caught);
  }

  if (Monsters.MonstersHitPaddle(rx, ry, PaddleWidth, ph)) {
    AddScore(15);
    ScorePopups.SpawnPopup(Monsters.lastDestroyedX, Monsters.lastDestroyedY, 15, GetTicks());
  }
  CannonShotsHitPaddle();

  Rect16 rect;
  int32_t cursor = 0;
  Bullets.NextShot(rect, cursor, true);
  while (Bullets.NextShot(rect, cursor, false)) {
    if (Monsters.MonstersHitRect(rect.x, rect.y, rect.w, rect.h, true)) {
      AddScore(25);
      ScorePopups.SpawnPopup(Monsters.lastDestroyedX, Monsters.lastDestroyedY, 25, GetTicks());
    }
    CannonShotsHitRect(rect.x, rect.y, rect.w, rect.h);
  }

  cursor = 0;
  while (Balls.NextBall(rect, cursor)) {
    if (rect.h == Shadow) continue;  // the fourth field carries the ball mode
    int ball = cursor - 1;
    CannonShotsHitBall(ball);
    if (Monsters.MonstersHitByBall(rect.x, rect.y, rect.w, true)) Balls.TurnBall(ball, true);
  }
}

void CBrixarGame::UpdateCannonLevel()
{
  ballsLost += MoveBalls(*this);

  if (bricksLeft == 0 && Explosions.ExplosionCount() == 0 && Messages.MessageCount() == 0) {
    SetBanner("All cannons destroyed: 3000 bonus points!");
    AddScore(BonusLevelReward);
    level += 1;
    StartLevel(level, false);
    return;
  }
  // Two balls lost in one frame can take the count past the limit.
  if (ballsLost >= CannonLevelBallLimit) {
    SetBanner("You lost 5 balls: no bonus points");
    level += 1;
    StartLevel(level, false);
  }
}

void CBrixarGame::UpdateWreckageLevel()
{
  if (LeftButton) {
    LeftButton = false;
    Balls.LaunchBall();
  }
  ballsLost += MoveBalls(*this);
  const int ph = PaddleHeight();
  Monsters.UpdateMonsters(forceField, static_cast<int>(paddleY), ph);

  if (Monsters.WreckageHitPaddle(static_cast<int>(paddleX), static_cast<int>(paddleY), PaddleWidth, ph) ||
      Balls.BallCount() == 0) {
    SetBanner("Your paddle was destroyed: no bonus points");
    level += 1;
    StartLevel(level, false);
    return;
  }

  Rect16 rect;
  int32_t cursor = 0;
  while (Balls.NextBall(rect, cursor))
    if (Monsters.WreckageHitByBall(rect.x, rect.y, rect.w)) Balls.TurnBall(cursor - 1, true);

  if (levelTimer <= 0) {
    SetBanner("You are strong: 3000 bonus points!");
    AddScore(BonusLevelReward);
    level += 1;
    StartLevel(level, false);
  }
}

// ---------------------------------------------------------------- scoring

void CBrixarGame::AddScore(int points)
{
  score += points;
  levelScore += points;
  pointsToNextLife -= points;
  // One extra life per call, however many thresholds the points cross.
  if (pointsToNextLife <= 0) {
    lives += 1;
    // Adding instead of assigning carries the surplus over: with 100 points to go, a gain of 250
    // leaves -150, and the next life is then 4850 points away.
    pointsToNextLife += PointsPerLife;
  }
}

int CBrixarGame::LoseBall()
{
  lives -= 1;
  SetMenuPointer(true);
  StopSound(forceFieldChannel);
  // Zero lives still allows play; the game ends at -1. Starting from 3 with no extra life, the
  // fourth loss is the last.
  if (lives < 0) {
    Messages.AddMessage("game over");
    phase = GameOver;
  } else {
    phase = LevelIntro;
  }
  return phase;
}

void CBrixarGame::SetBanner(const char* text) { banner = std::string("[ ") + text + " ]"; }

void CBrixarGame::GetResult(int32_t& finalScore, int32_t& finalLevel) const
{
  finalScore = score;
  // Counted from 0, unlike the number printed by StartLevel, which is one higher.
  finalLevel = level;
}

// ---------------------------------------------------------------- state summary

void GameDumpLines(std::string& out)
{
  const CBrixarGame& g = BrixarGame;
  // Widens whole numbers and flags to a single type. paddleX and paddleY are passed to DumpLine
  // directly, since this would cut off their fractions.
  auto n = [&out](const char* name, long long v) { DumpLine(out, name, v); };
  n("laserStopX", g.laserStopX);
  n("statsLevel", g.statsLevel);
  n("levelKind", g.levelKind);
  n("levelTimer", g.levelTimer);
  n("forceFieldChannel", g.forceFieldChannel);
  n("pointsToNextLife", g.pointsToNextLife);
  n("frozenSeconds", g.frozenSeconds);
  n("inverted", g.inverted);
  n("invertedSeconds", g.invertedSeconds);
  n("paddleFree", g.paddleFree);
  n("selfDestructSeconds", g.selfDestructSeconds);
  n("selfDestructArmed", g.selfDestructArmed);
  n("forceFieldSeconds", g.forceFieldSeconds);
  n("forceField", g.forceField);
  n("monsterClock", g.monsterClock);
  n("slowDownSeconds", g.slowDownSeconds);
  n("slowDown", g.slowDown);
  n("lives", g.lives);
  n("phase", g.phase);
  DumpLine(out, "paddleX", g.paddleX);
  DumpLine(out, "paddleY", g.paddleY);
  n("paddleSize", g.paddleSize);
  n("paddleMode", g.paddleMode);
  n("shotsLeft", g.shotsLeft);
  n("score", g.score);
  n("bricksLeft", g.bricksLeft);
  n("level", g.level);
  n("backgroundLevel", g.backgroundLevel);
  n("levelScore", g.levelScore);
  n("monstersDestroyed", g.monstersDestroyed);
  n("bonusesCollected", g.bonusesCollected);
  n("bricksDestroyed", g.bricksDestroyed);
  n("ballsLost", g.ballsLost);
  n("lastHitTime", g.lastHitTime);
  n("comboCount", g.comboCount);
  n("hintShowing", g.hintShowing);
  n("customLevels", g.customLevels);
  n("kamikazeCountdown", kamikazeCountdown);
  n("patternsPending", patternsPending);
  n("brickCount", static_cast<long long>(g.bricks.size()));
  n("cannonShotCount", static_cast<long long>(g.cannonShots.size()));
  n("patternCount", g.generator.patternCount);
  n("BallCount", Balls.BallCount());
  n("BallMode", Balls.GetBallMode());
  n("BallModeSeconds", Balls.GetModeSeconds());
  n("CapsuleCount", Bonuses.CapsuleCount());
  n("StackSize", Bonuses.StackSize());
  n("StackSelected", Bonuses.selected);
  n("ExplosionCount", Explosions.ExplosionCount());
  n("ShotCount", Bullets.ShotCount());
  n("MonsterCount", Monsters.MonsterCount());
  n("WreckageCount", Monsters.WreckageCount());
  n("kamikazeChannel", Monsters.kamikazeChannel);
  n("AnomalyCount", Anomalies.AnomalyCount());
  n("MessageCount", Messages.MessageCount());
  n("HintQueue", TutorialHintTable.HintQueueSize());
}

void CBrixarGame::SaveCarried(GameCarried& carried, uint32_t now) const
{
  carried.kamikazeCountdown = kamikazeCountdown;
  carried.secondTickAge = now - secondTickTime;
  carried.statsLevel = statsLevel;
  carried.levelKind = levelKind;
  carried.levelTimer = levelTimer;
  carried.levelScore = levelScore;
  carried.monstersDestroyed = monstersDestroyed;
  carried.bonusesCollected = bonusesCollected;
  carried.bricksDestroyed = bricksDestroyed;
  carried.ballsLost = ballsLost;
  carried.comboCount = comboCount;
  carried.score = score;
  carried.level = level;
  carried.lives = lives;
  carried.pointsToNextLife = pointsToNextLife;
  carried.laserStopX = laserStopX;
  carried.customLevels = customLevels;
  carried.banner = banner;
}

void CBrixarGame::RestoreCarried(const GameCarried& carried, uint32_t ticks)
{
  kamikazeCountdown = carried.kamikazeCountdown;
  secondTickTime = ticks - carried.secondTickAge;
  statsLevel = carried.statsLevel;
  levelKind = carried.levelKind;
  levelTimer = carried.levelTimer;
  levelScore = carried.levelScore;
  monstersDestroyed = carried.monstersDestroyed;
  bonusesCollected = carried.bonusesCollected;
  bricksDestroyed = carried.bricksDestroyed;
  ballsLost = carried.ballsLost;
  comboCount = carried.comboCount;
  score = carried.score;
  level = carried.level;
  lives = carried.lives;
  pointsToNextLife = carried.pointsToNextLife;
  laserStopX = carried.laserStopX;
  customLevels = carried.customLevels;
  banner = carried.banner;
}
