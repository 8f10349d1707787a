// The running game: score, lives and levels, the brick field, the paddle and
// its power-ups, the bonus levels and the per-level statistics. It drives every
// moving object once per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Brick.h"
#include "levels/GenerateLevel.h"

enum LevelKind : int { NormalLevel = -1, CannonLevel = 0, WreckageLevel = 1 };

enum GamePhase : int { Playing = 0, Paused = 1, LevelIntro = 2, GameOver = 3, LeaveConfirm = 4 };

enum PaddleMode : int {
  NoWeapon = 0,
  LaserGun = 1,
  MissileLauncher = 2,
  PlasmaGun = 3,
  MagnetPaddle = 4,
  FlyingPaddle = 5
};

constexpr int PaddleWidth = 12;
constexpr int PaddleHomeX = 584;
constexpr int ForceFieldX = 614;
constexpr int LossLineX = 640;
constexpr int PointsPerLife = 5000;
// The cannon level ends when this many balls are lost.
constexpr int CannonLevelBallLimit = 5;

// What the game carries from one game to the next in a run: the kamikaze
// countdown, the one-second tick's age, and the figures a new or continued
// game leaves as they were (a continued game keeps the last game's figures
// until its first level intro is read).
struct GameCarried {
  int32_t kamikazeCountdown = 30;
  uint32_t secondTickAge = 0;  // the clock's reading minus the tick's last firing
  int32_t statsLevel = -1;
  int32_t levelKind = -1;
  int32_t levelTimer = 0;
  int32_t levelScore = 0;
  int32_t monstersDestroyed = 0;
  int32_t bonusesCollected = 0;
  int32_t bricksDestroyed = 0;
  int32_t ballsLost = 0;
  int32_t comboCount = 0;
  int32_t score = 0;
  int32_t level = 0;
  int32_t lives = 3;
  int32_t pointsToNextLife = 5000;
  int32_t laserStopX = 40;
  bool customLevels = false;
  std::string banner;
};

class CBrixarGame {
public:
  CBrixarGame();
  virtual ~CBrixarGame();

  // ---- game flow and scoring
  // Starts a new game; false (and the menu stays) when the levels cannot be built.
  bool NewGame(bool customLevels);
  // Resumes the saved game, or starts a new one when there is none.
  bool ContinueGame();
  // One frame of the game; true only in the frame the game-over screen is dismissed.
  bool GameTick();
  void GetResult(int32_t& score, int32_t& level) const;
  // What carries to the next game, its times as ages at the clock's reading
  // now; put back in step with a clock that reads ticks.
  void SaveCarried(GameCarried& carried, uint32_t now) const;
  void RestoreCarried(const GameCarried& carried, uint32_t ticks);
  void StartLevel(int newLevel, bool resume);
  void ResetLevelState();
  void UpdateGame();
  void AddScore(int points);
  int LoseBall();
  void SetBanner(const char* text);
  int PaddleHeight() const { return 50 + 30 * paddleSize; }
  // True when the levels can be built (the pattern file has ten or more layouts).
  bool LevelsAvailable() const;
  // Reads the layouts if no game has yet; false, said why and the phase -1
  // when no game can start.
  bool LevelsReady();

  // ---- brick field
  void HitBrick(int index, bool force);
  // points: what the hit scored, shown rising from the brick if it goes.
  void DamageBrick(int index, int newKind, bool force, int points = 0);
  void BlastBrick(int index);
  void WeakenBricks();
  void UpdateBricks();
  void DrawBrick(int index, bool advanceFlash);
  bool IsCellFree(int index, int x, int y) const;
  int AimAngle(int index, int targetX, int targetY) const;
  void MoveCannonShots();
  void DrawCannonShots();
  // The cannon shots' contact tests, in the order UpdateGame runs them.
  void CannonShotsHitPaddle();
  void CannonShotsHitRect(int x, int y, int w, int h);
  void CannonShotsHitBall(int ballIndex);

  // ---- paddle and power-ups
  void MovePaddle();
  void FireWeapon();
  void ActivatePowerUp(int kind);
  void DrawPaddle();
  void DrawForceField();

  // ---- game screen and HUD
  void DrawBackground();
  // The level editor's picture (its own HUD over the same frame) with the
  // frame's animations; it stands in for the game's until a level is drawn.
  void DrawEditorBackground();
  void LoadBackground();
  void ReleaseBackground();
  // The small animations of the frame (lights, readouts), over either picture.
  void DrawFrameAnimations();
  void DrawHud();
  // The window of what is left to destroy: "BRICKS LEFT 37", "CANNONS 4
  // BALLS 3", "SECONDS LEFT 161".
  void DrawLeftCount();

  // ---- phases and dialogs
  void PauseGame();
  void EscapeAction();
  void DrawPauseScreen();
  bool DrawLevelIntro();
  bool DrawGameOver();
  void DrawLeaveDialog();

  // ---- the data model, in its order
  int32_t laserStopX = 40;
  std::vector<Brick> bricks;
  int32_t statsLevel = -1;
  int32_t levelKind = NormalLevel;
  int32_t levelTimer = 0;
  int forceFieldChannel = -1;
  CGenerateLevel generator;
  int32_t pointsToNextLife = PointsPerLife;
  std::vector<CannonShot> cannonShots;
  int32_t frozenSeconds = 0;
  bool inverted = false;
  int32_t invertedSeconds = 0;
  bool paddleFree = true;
  int32_t selfDestructSeconds = 0;
  bool selfDestructArmed = false;
  // The level's last brick has gone and the player was told so.
  bool allBricksAnnounced = false;
  int32_t forceFieldSeconds = 0;
  bool forceField = false;
  int32_t monsterClock = 0;
  int32_t slowDownSeconds = 0;
  bool slowDown = false;
  int32_t lives = 3;
  int32_t phase = -1;
  double paddleX = PaddleHomeX;
  double paddleY = 240.0;
  int32_t paddleSize = 1;
  int32_t paddleMode = NoWeapon;
  int32_t shotsLeft = 0;
  int32_t score = 0;
  int32_t bricksLeft = -1;
  int32_t level = 0;
  int32_t backgroundLevel = -1;
  int32_t levelScore = 0;
  int32_t monstersDestroyed = 0;
  int32_t bonusesCollected = 0;
  int32_t bricksDestroyed = 0;
  int32_t ballsLost = 0;
  uint32_t lastHitTime = 0;
  int32_t comboCount = 0;
  std::string banner;  // empty = none; always "[ %s ]" around a message
  bool hintShowing = false;
  bool customLevels = false;
  // The save at this level's start could not be written (a full disk, a
  // read-only folder): the level intro says so.
  bool saveFailed = false;

private:
  void UpdateNormalLevel();
  void UpdateCannonLevel();
  void UpdateWreckageLevel();
  void WriteSavedGameNow();
  bool RestoreSavedGame();
  void MoveBrick(int index);
  void FireCannon(int index);
  void ArmAndTestBrick(int index, bool shotsLive);

  // The brick pass's note of the bombs whose fuse runs out at this bomb
  // tick, by brick index.
  std::vector<uint8_t> bombsDue;
};

extern CBrixarGame BrixarGame;

// Carried from level to level and from game to game: seconds to the next kamikaze.
extern int kamikazeCountdown;
// When the game's one-second tick last fired (clock ms).
extern uint32_t secondTickTime;
// The pattern file has not been loaded yet in this run.
extern bool patternsPending;

// The brick field's clocks as a game starts: bomb, flash, move, cannon,
// animation, shot frame and the last capsule drop, as ages; the shared
// animation frame.
struct BrickClocksCarried {
  uint32_t brickClockAges[7] = {};
  int32_t animationFrame = 0;
  bool animationForward = true;
};

// What the brick field remembers between frames: the clock time (ms) of each
// periodic tick's last firing, of the last capsule a destroyed brick dropped,
// and the animation all bricks share. Tests reset it with BrickClocks = {}.
struct BrickFieldClocks {
  uint32_t bombTick = 0;       // 300 ms: bomb fuses
  uint32_t flashTick = 0;      // 50 ms: hit-flash overlays
  uint32_t moveTick = 0;       // 100 ms: a blocked turning brick's wait
  uint32_t cannonTick = 0;     // 1000 ms: cannon timers
  uint32_t animationTick = 0;  // 80 ms: the animated bricks' frame
  uint32_t shotFrameTick = 0;  // 50 ms: the cannon shots' frame
  uint32_t lastDropTime = 0;
  int32_t animationFrame = 0;  // 0..4
  bool animationForward = true;

  // The clocks carry from one game to the next as ages at the clock's
  // reading now, and are put back in step with a clock that reads ticks.
  void SaveCarried(BrickClocksCarried& carried, uint32_t now) const;
  void RestoreCarried(const BrickClocksCarried& carried, uint32_t ticks);
};
extern BrickFieldClocks BrickClocks;

// What the dialogs need of the front end, set by the shell: its icon button
// (drawn, true while the pointer is over it) and the options screen opened in
// front of the paused game.
extern bool (*DialogButtonHook)(int x, int y, int icon);
extern void (*OpenOptionsHook)();

// The mark the game screen shows while a replay plays ("REPLAY" and the
// player's name), set by the replay player; empty otherwise.
extern std::string ReplayMarkText;

// The game's lines of the state summary (registered by the shell).
void GameDumpLines(std::string& out);
