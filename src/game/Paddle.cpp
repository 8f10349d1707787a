// The paddle: its movement, its weapons, the power-ups it collects and how it
// is drawn.
#include <algorithm>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "media/MyString.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "monsters/Monster.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"

namespace {

constexpr double PaddleTopY = 90.0;
constexpr double FlyingLeftX = 90.0;
// A flying paddle goes no further right than this: a ball's strike may push
// it a few pixels past its home line, never more.
constexpr double FlyingRightX = PaddleHomeX + 5;
constexpr double PointerGain = 1.1;
// The arrow keys move the paddle this far a FrameScale unit: faster than the
// fastest ball (6.5), so a player on the keys can follow any ball; the whole
// travel takes about a fifth of a second.
constexpr double KeyPaddleSpeed = 8.0;

// -1, 0 or 1 from a pair of keys.
double KeyAxis(int lessKey, int moreKey)
{
  return (IsKeyDown(moreKey) ? 1.0 : 0.0) - (IsKeyDown(lessKey) ? 1.0 : 0.0);
}

uint32_t lastDriftStep = 0;
uint32_t lastFlameStep = 0;
int flameFrame = 0;  // 0..2
uint32_t lastWallStep = 0;
int wallFrame = 0;  // 0..9

// The power-ups' names as the message strip shows them, by BonusKind.
const char* const PowerUpNames[BonusKindCount] = {
    "split balls",     "fireball",       "shadow ball",   "expand balls", "shrink balls",
    "magnetic paddle", "plasma gun",      "missiles",       "laser",        "flying paddle",
    "expand paddle",   "shrink paddle",  "force field",   "slow down",    "brick destructor",
};

// A weapon taken up: the same weapon adds its shots, any other starts afresh.
void ArmWeapon(CBrixarGame& game, int mode, int shots)
{
  // Balls resting on the paddle would be stuck behind the gun.
  while (Balls.LaunchBall()) {
  }
  if (game.paddleMode != mode) game.shotsLeft = 0;
  game.shotsLeft += shots;
  game.paddleMode = mode;
}

}  // namespace

void CBrixarGame::MovePaddle()
{
  const bool flying = paddleMode == FlyingPaddle;
  if (paddleFree) {
    const double sign = inverted ? -1.0 : 1.0;
    // The player's sensitivity scales the pointer's motion (the stick's too),
    // as it was when the game started; the keys move at their own speed.
    const double gain = PointerGain * (GameSensitivity / 100.0);
    paddleY += sign * gain * MouseDY;
    if (flying) paddleX += sign * gain * MouseDX;
    const double keysY = KeyAxis(SDLK_UP, SDLK_DOWN);
    const double keysX = KeyAxis(SDLK_LEFT, SDLK_RIGHT);
    if (keysY != 0.0) paddleY += sign * keysY * KeyPaddleSpeed * FrameScale;
    if (flying && keysX != 0.0) paddleX += sign * keysX * KeyPaddleSpeed * FrameScale;
  }

  paddleY = std::max(paddleY, PaddleTopY);
  paddleY = std::min(paddleY, 390.0 - 30.0 * paddleSize);

  if (flying) {
    paddleX = std::max(paddleX, FlyingLeftX);
    paddleX = std::min(paddleX, FlyingRightX);
    // A ball's recoil pushed it past its line; it eases back a pixel at a time.
    if (paddleX > PaddleHomeX && TimerFires(lastDriftStep, 15)) paddleX -= 1.0;
  } else {
    paddleX = PaddleHomeX;
  }
}

void CBrixarGame::FireWeapon()
{
  const int m = static_cast<int>(paddleY) + 15 * paddleSize;
  switch (paddleMode) {
  case LaserGun:
    // The beam stops at the right-hand edge of the nearest brick across the
    // paddle's middle line.
    for (const Brick& b : bricks) {
      const int by = static_cast<int>(b.y);
      if (by <= m + 26 && by + BrickHeight >= m + 24)
        laserStopX = std::max(laserStopX, static_cast<int32_t>(static_cast<int>(b.x) + BrickWidth));
    }
    Bullets.FireShot(m + 15, LaserBeam);
    PlaySound(SndLaser, 0);
    break;
  case MissileLauncher:
    Bullets.FireShot(m + 15, MissileShot);
    PlaySound(SndMissile, 0);
    break;
  case PlasmaGun:
    Bullets.FireShot(m + 15, PlasmaShot);
    PlaySound(SndPlasma, 0);
    break;
  default:
    break;
  }
  if (paddleMode == LaserGun || paddleMode == MissileLauncher || paddleMode == PlasmaGun) {
    shotsLeft -= 1;
    if (shotsLeft <= 0) paddleMode = NoWeapon;
  }
  laserStopX = FarWallX;
}

void CBrixarGame::ActivatePowerUp(int kind)
{
  // -1 is "nothing caught"; anything else outside the table is no power-up either.
  if (kind < 0 || kind >= BonusKindCount) return;
  PlaySound(SndBonusUp, 0);
  bonusesCollected += 1;

  switch (kind) {
  case SplitBallsBonus:
    Balls.SplitBalls();
    break;
  case FireballBonus:
    Balls.StartFireball();
    break;
  case ShadowBallBonus:
    Balls.StartShadowBall();
    break;
  case ExpandBallsBonus:
    Balls.ResizeBalls(1);
    break;
  case ShrinkBallsBonus:
    Balls.ResizeBalls(-1);
    break;
  case MagnetBonus:
    shotsLeft = 0;
    paddleMode = MagnetPaddle;
    break;
  case PlasmaBonus:
    ArmWeapon(*this, PlasmaGun, 1);
    break;
  case MissileBonus:
    ArmWeapon(*this, MissileLauncher, 10);
    break;
  case LaserBonus:
    ArmWeapon(*this, LaserGun, 40);
    break;
  case FlyingPaddleBonus:
    while (Balls.LaunchBall()) {
    }
    shotsLeft = 0;
    paddleMode = FlyingPaddle;
    break;
  case ExpandPaddleBonus:
    // At the largest size it is still collected and announced.
    if (paddleSize < 3) paddleSize += 1;
    break;
  case ShrinkPaddleBonus:
    if (paddleSize > 0) paddleSize -= 1;
    break;
  case ForceFieldBonus:
    forceFieldSeconds += 30;
    forceField = true;
    break;
  case SlowDownBonus:
    // Restarts rather than adds up.
    slowDown = true;
    slowDownSeconds = 20;
    break;
  case BricksDestructorBonus:
    WeakenBricks();
    Monsters.MonstersHitRect(0, 0, 640, 480, true);
    break;
  default:
    break;
  }

  Messages.AddMessage("%s", PowerUpNames[kind]);
  // One hum for the whole field, however often it is topped up.
  if (kind == ForceFieldBonus && forceFieldChannel == -1)
    forceFieldChannel = PlaySound(SndElectric, -1);
}

void CBrixarGame::DrawPaddle()
{
  const int x = static_cast<int>(paddleX);
  const int y = static_cast<int>(paddleY);
  const int h = PaddleHeight();
  // The weapon and the ice block are 50 pixels high, centred on the paddle.
  const int midTop = y + 15 * paddleSize;
  SDL_Surface* sheet = Images[ImgPaddle].get();
  SDL_Rect src;

  MakeRect(src, PaddleWidth * paddleSize, inverted ? 140 : 0, PaddleWidth, h);
  DrawSprite(x, y, sheet, &src);

  FontSmall.SetTextBox(x, 0, 14, 480);
  switch (paddleMode) {
  case MissileLauncher:
  case PlasmaGun:
    MakeRect(src, 0, 330, 36, 50);
    DrawSprite(x - 17, midTop, sheet, &src);
    break;
  case LaserGun:
    MakeRect(src, 0, 380, 32, 50);
    DrawSprite(x - 15, midTop, sheet, &src);
    break;
  case FlyingPaddle:
    MakeRect(src, 0, 280, 21, 50);
    DrawSprite(x, midTop, sheet, &src);
    if (TimerFires(lastFlameStep, 50)) flameFrame = (flameFrame + 1) % 3;
    MakeRect(src, 48, 30 * flameFrame, 30, 30);
    DrawSprite(x + 12, midTop + 10, sheet, &src);
    break;
  default:
    break;
  }

  // The seconds of inverted controls, centred just below the paddle.
  if (inverted) FontSmall.DrawNumber(invertedSeconds, 0, y + h, AlignCentre);
  FontSmall.SetTextBox(0, 0, 640, 480);

  if (!paddleFree) {
    MakeRect(src, 0, 430, 36, 50);
    DrawSprite(x - 12, midTop, sheet, &src);
    FontSmall.DrawNumber(frozenSeconds, x + 18, y + (30 * paddleSize + 35) / 2, AlignLeft);
  }
}

void CBrixarGame::DrawForceField()
{
  if (levelKind != NormalLevel || !forceField) return;
  if (TimerFires(lastWallStep, 50)) wallFrame = (wallFrame + 1) % 10;
  SDL_Rect src;
  MakeRect(src, 40 * wallFrame, 0, 40, 350);
  DrawSprite(600, 90, Images[ImgGameWall].get(), &src);
}
