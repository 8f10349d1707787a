// The brick field: hits, step-downs and blasts, capsule drops, movable bricks,
// cannons and their shots, the self-destruction arming and the brick pass that
// draws everything and counts the bricks still to clear.

#include <cmath>
#include <cstdlib>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "game/TutorialHints.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"

BrickFieldClocks BrickClocks;

namespace {

constexpr uint32_t BombTickMs = 300;
constexpr uint32_t FlashTickMs = 50;
constexpr uint32_t MoveTickMs = 100;
constexpr uint32_t CannonTickMs = 1000;
constexpr uint32_t AnimationTickMs = 80;
constexpr uint32_t ShotFrameTickMs = 50;
constexpr uint32_t DropWindowMs = 5000;

constexpr int LastAnimatedKind = 50;
constexpr int LastTwoHitKind = 60;
constexpr int LastMultiHitKind = 80;
constexpr int LastStrongOnlyKind = 83;
constexpr int LastCannonKind = 88;

constexpr int FlashFrames = 10;
constexpr int BlockedTurnWaitTicks = 10;  // move ticks a blocked turning brick waits
constexpr int ArmedFuseTicks = 5;         // bomb ticks of a brick armed by the self-destruction
constexpr int ShotSize = 20;              // drawn size of a cannon shot
constexpr int ShotHitBox = 10;            // and the box it collides with
constexpr int ShotFrames = 5;
// With the force field on, a shot explodes once its sprite reaches the field.
constexpr int ForceFieldShotX = ForceFieldX - ShotSize;

int Trunc(double v) { return static_cast<int>(v); }

bool IsMover(int kind) { return kind >= TurningMoverKind && kind <= UpMoverKind; }
bool IsCannon(int kind) { return kind == InvertingCannonKind || kind == FreezingCannonKind; }
bool IsBomb(int kind) { return kind >= FirstBombKind; }

// Strict overlap of a cannon shot's 10 x 10 box with a rectangle.
bool ShotOverlaps(const CannonShot& shot, int x, int y, int w, int h)
{
  int sx = Trunc(shot.x);
  int sy = Trunc(shot.y);
  return sx < x + w && sx + ShotHitBox > x && sy < y + h && sy + ShotHitBox > y;
}

void ExplodeShot(const CannonShot& shot)
{
  Explosions.SpawnExplosion(Trunc(shot.x) - 12, Trunc(shot.y) - 10, General);
}

template <typename T> void RemoveAt(std::vector<T>& items, size_t i)
{
  items[i] = items.back();
  items.pop_back();
}

}  // namespace

// ---------------------------------------------------------------- hits

void CBrixarGame::HitBrick(int index, bool force)
{
  if (index < 0 || index >= static_cast<int>(bricks.size())) return;
  // A brick destroyed in this frame waits in the array for the next brick
  // pass; it has been scored and counted once and is hit no more.
  if (bricks[static_cast<size_t>(index)].kind == 0) return;
  comboCount += 1;
  lastHitTime = GetTicks();

  Brick& brick = bricks[static_cast<size_t>(index)];
  const int kind = brick.kind;
  if (kind <= LastAnimatedKind) {
    const int points = selfDestructArmed ? 100 : 5;
    AddScore(points);
    DamageBrick(index, 0, true, points);
  } else if (kind <= LastTwoHitKind) {
    AddScore(5);
    DamageBrick(index, kind - 50, force, 5);
  } else if (kind <= LastMultiHitKind) {
    AddScore(5);
    DamageBrick(index, kind - 10, force, 5);
  } else if (kind <= LastCannonKind) {
    if (kind <= LastStrongOnlyKind)
      TutorialHintTable.TriggerHint(Trunc(brick.x) + 10, Trunc(brick.y) + 15, GameEventHints, 8);
    brick.hits -= 1;
    // A damaged record with no hits left goes at the next hit rather than never.
    if (force || brick.hits <= 0) {
      AddScore(30);
      DamageBrick(index, 0, force, 30);
    } else {
      brick.flashColumn = 0;
      brick.flashFrame = 0;
    }
  } else {
    AddScore(5);
    BlastBrick(index);
    return;
  }
  PlaySound(SndImpact2, 0);
}

void CBrixarGame::DamageBrick(int index, int newKind, bool force, int points)
{
  if (index < 0 || index >= static_cast<int>(bricks.size())) return;
  Brick& brick = bricks[static_cast<size_t>(index)];
  if (!force) {
    brick.flashColumn = 1;
    brick.flashFrame = 0;
    if (newKind != 0) {
      brick.kind = static_cast<uint8_t>(newKind);
      return;
    }
  }

  bricksDestroyed += 1;
  const int bx = Trunc(brick.x);
  const int by = Trunc(brick.y);
  Explosions.SpawnExplosion(bx - 12, by - 5, BrickBurst);
  if (points > 0) ScorePopups.SpawnPopup(bx + BrickWidth / 2, by + 8, points, GetTicks());

  if (levelKind == NormalLevel) {
    const uint32_t now = GetTicks();
    const bool bonusBrick = brick.kind == BonusBrickKind;
    if (bonusBrick || PeriodPassed(BrickClocks.lastDropTime, DropWindowMs, now)) {
      if (bonusBrick) TutorialHintTable.TriggerHint(bx + 10, by + 15, GameEventHints, 7);
      BrickClocks.lastDropTime = now;
      Bonuses.SpawnCapsule(bx, by, GameRandom() % BonusKindCount);
      PlaySound(SndBonusNew, 0);
    }
  }
  bricks[static_cast<size_t>(index)].kind = 0;
}

void CBrixarGame::BlastBrick(int index)
{
  if (index < 0 || index >= static_cast<int>(bricks.size())) return;
  const Brick& blaster = bricks[static_cast<size_t>(index)];
  const int bx = Trunc(blaster.x);
  const int by = Trunc(blaster.y);
  // A bomb blowing up hands its own kind to the bombs it re-arms; a missile
  // striking any other brick leaves them the bombs they are.
  const uint8_t blastKind = blaster.kind;

  TutorialHintTable.TriggerHint(bx + 10, by + 15, GameEventHints, 6);
  for (size_t j = 0; j < bricks.size(); ++j) {
    Brick& other = bricks[j];
    // Bricks destroyed a moment ago still lie in the array until the next
    // pass; they have been scored and counted once.
    if (other.kind == 0) continue;
    const int xj = Trunc(other.x);
    const int yj = Trunc(other.y);
    if (std::abs(bx - xj) > BrickWidth || std::abs(by - yj) > BrickHeight) continue;
    if (IsBomb(other.kind) && other.hits != 0) {
      // A bomb is not destroyed by a blast: it is re-armed to go off at the
      // next bomb tick.
      other.hits = 1;
      if (IsBomb(blastKind)) other.kind = blastKind;
    } else {
      AddScore(5);
      DamageBrick(static_cast<int>(j), 0, true, 5);
      Explosions.SpawnExplosion(xj - 12, yj - 5, General);
    }
  }
}

void CBrixarGame::WeakenBricks()
{
  for (size_t i = 0; i < bricks.size(); ++i) {
    const int kind = bricks[i].kind;
    int weaker = 0;
    if (kind >= FirstStrongKind && kind <= LastCannonKind)
      weaker = kind - 80;
    else if (kind >= 71 && kind <= 80)
      weaker = kind - 70;
    else if (kind >= 61 && kind <= 70)
      weaker = kind - 60;
    else if (kind >= 51 && kind <= 60)
      weaker = kind - 50;
    if (weaker != 0) DamageBrick(static_cast<int>(i), weaker, false);
  }
}

// ---------------------------------------------------------------- the brick pass

void CBrixarGame::UpdateBricks()
{
  const uint32_t now = GetTicks();
  const bool bombTick = TimerFires(BrickClocks.bombTick, BombTickMs, now);
  const bool flashTick = TimerFires(BrickClocks.flashTick, FlashTickMs, now);
  const bool moveTick = TimerFires(BrickClocks.moveTick, MoveTickMs, now);
  const bool cannonTick = TimerFires(BrickClocks.cannonTick, CannonTickMs, now);
  const bool playing = phase == Playing;

  // At a bomb tick every fuse burns down before any bomb goes off, and the
  // bombs whose fuse runs out are noted: a bomb re-armed by a blast in this
  // pass then waits for the next tick wherever it lies in the array, and a
  // chain goes off one tick a link. A bomb due now keeps its last fuse tick
  // until its turn, so a neighbour's blast re-arms it instead of destroying
  // it, and it still blows up in this pass.
  bombsDue.assign(bricks.size(), 0);
  if (bombTick) {
    for (size_t j = 0; j < bricks.size(); ++j) {
      Brick& bomb = bricks[j];
      if (!IsBomb(bomb.kind) || bomb.hits < 1) continue;
      if (bomb.hits == 1)
        bombsDue[j] = 1;
      else
        bomb.hits -= 1;
    }
  }

  bricksLeft = 0;
  size_t i = 0;
  while (i < bricks.size()) {
    const int index = static_cast<int>(i);
    DrawBrick(index, flashTick);
    if (bricks[i].kind == 0) {
      RemoveAt(bricks, i);
      RemoveAt(bombsDue, i);
      continue;
    }

    // Movable bricks and bomb fuses go on in every phase; cannons only fire in play.
    if (IsMover(bricks[i].kind)) {
      MoveBrick(index);
      Brick& mover = bricks[i];
      if (mover.kind == TurningMoverKind && moveTick && mover.moveWait >= 1 && --mover.moveWait == 0)
        mover.movingDown = mover.movingDown ? 0 : 1;
    }
    if (IsCannon(bricks[i].kind) && playing && cannonTick && bricks[i].fireTimer >= 1 &&
        --bricks[i].fireTimer == 0)
      FireCannon(index);
    if (bombsDue[i] && IsBomb(bricks[i].kind)) {
      bricks[i].hits = 0;
      BlastBrick(index);
    }

    if (levelKind == NormalLevel) {
      ArmAndTestBrick(index, playing);
      const int kind = bricks[i].kind;
      // Bricks destroyed in this pass still count until the next pass removes them.
      if (kind < FirstStrongKind || kind > LastCannonKind) bricksLeft += 1;
    } else if (levelKind == CannonLevel) {
      bricksLeft += 1;
    }
    ++i;
  }

  // The self-destruction arms the bricks once per level.
  if (selfDestructArmed && selfDestructSeconds == 0) {
    selfDestructArmed = false;
    selfDestructSeconds = -1;
  }
}

void CBrixarGame::ArmAndTestBrick(int index, bool shotsLive)
{
  Brick& brick = bricks[static_cast<size_t>(index)];
  // Every remaining brick becomes a bomb, whatever it was; one that blew up a
  // moment ago in this pass is not brought back.
  if (selfDestructArmed && selfDestructSeconds == 0 && brick.kind != 0) {
    Messages.AddMessage("bricks armed");
    brick.kind = static_cast<uint8_t>(FirstBombKind + GameRandom() % 2);
    brick.hits = ArmedFuseTicks;
  }
  // A brick that blew up a moment ago in this pass lets the shots fly on.
  if (!shotsLive || brick.kind == 0) return;

  bool force = false;
  int32_t shotKind = LaserBeam;
  if (Bullets.ShotHitsRect(Trunc(brick.x), Trunc(brick.y), BrickWidth, BrickHeight, force, shotKind)) {
    if (shotKind == MissileShot)
      BlastBrick(index);
    else
      HitBrick(index, force);
  }
}

void CBrixarGame::DrawBrick(int index, bool advanceFlash)
{
  if (TimerFires(BrickClocks.animationTick, AnimationTickMs)) {
    BrickClocks.animationFrame = (BrickClocks.animationFrame + 1) % 5;
    if (BrickClocks.animationFrame == 0) BrickClocks.animationForward = !BrickClocks.animationForward;
  }
  if (index < 0 || index >= static_cast<int>(bricks.size())) return;

  Brick& brick = bricks[static_cast<size_t>(index)];
  const int x = Trunc(brick.x);
  const int y = Trunc(brick.y);
  SDL_Rect rect;
  const int kind = brick.kind;
  if (kind != 0) {
    int row;
    if (kind <= LastPlainKind) {
      row = (kind - 1) / 10;
    } else if (kind <= LastAnimatedKind) {
      // Kind 50 cycles forward only; the other animated kinds swing back and forth.
      const int frame = BrickClocks.animationFrame;
      row = BrickClocks.animationForward || kind == LastAnimatedKind ? 4 + frame : 8 - frame;
    } else {
      row = (kind - 1) / 10 + 4;
    }
    MakeRect(rect, ((kind - 1) % 10) * BrickWidth, row * BrickHeight, BrickWidth, BrickHeight);
    DrawSprite(x, y, Images[ImgBricks].get(), &rect);
  }

  if (brick.flashColumn != -1) {
    MakeRect(rect, brick.flashColumn * BrickWidth, brick.flashFrame * BrickHeight, BrickWidth, BrickHeight);
    DrawSprite(x, y, Images[ImgExploision].get(), &rect);
    if (advanceFlash && ++brick.flashFrame >= FlashFrames) brick.flashColumn = -1;
  }
}

// ---------------------------------------------------------------- movable bricks

bool CBrixarGame::IsCellFree(int index, int x, int y) const
{
  for (size_t j = 0; j < bricks.size(); ++j) {
    if (static_cast<int>(j) == index) continue;
    if (Trunc(bricks[j].x) == x && Trunc(bricks[j].y) == y) return false;
  }
  return true;
}

void CBrixarGame::MoveBrick(int index)
{
  Brick& brick = bricks[static_cast<size_t>(index)];
  const int x = Trunc(brick.x);
  // At least one pixel a pass while free, about FrameScale / 2 in all.
  double steps = FrameScale * 0.5;
  do {
    const int y0 = Trunc(brick.y);
    bool free;
    if (brick.movingDown)
      free = y0 + BrickHeight < BottomWallY && IsCellFree(index, x, y0 + BrickHeight);
    else
      free = y0 >= TopWallY + 1 && IsCellFree(index, x, y0 - BrickHeight);
    if (!free) {
      if (brick.moveWait == 0) brick.moveWait = BlockedTurnWaitTicks;
      break;
    }
    brick.y += brick.movingDown ? 1.0 : -1.0;
    steps -= 1.0;
  } while (steps > 0.0);
}

// ---------------------------------------------------------------- cannons

int CBrixarGame::AimAngle(int index, int targetX, int targetY) const
{
  if (index < 0 || index >= static_cast<int>(bricks.size())) return 90;
  const Brick& brick = bricks[static_cast<size_t>(index)];
  const int64_t dx = static_cast<int64_t>(targetX) - (Trunc(brick.x) + 10);
  const int64_t dy = static_cast<int64_t>(targetY) - (Trunc(brick.y) + 15);
  const int64_t sum = dx * dx + dy * dy;
  // A target on the cannon's own centre has no direction: fire towards the paddle side.
  if (sum == 0) return 90;
  const double d = std::sqrt(static_cast<double>(sum));
  double ratio = static_cast<double>(dy) / d;
  if (ratio > 1.0) ratio = 1.0;
  if (ratio < -1.0) ratio = -1.0;
  const int e = static_cast<int>(std::asin(ratio) * 57.3);
  const int angle = dx > 0 ? e + 90 : 270 - e;
  return ((angle % 360) + 360) % 360;
}

void CBrixarGame::FireCannon(int index)
{
  Brick& brick = bricks[static_cast<size_t>(index)];
  const int bx = Trunc(brick.x);
  const int by = Trunc(brick.y);

  if (levelKind == CannonLevel) {
    // The cannon bonus level's cannons launch the balls the player plays with.
    brick.fireTimer = 5;
    Balls.AddBall(bx + 20, by + 5, 25 + GameRandom() % 130);
    return;
  }
  if (levelKind != NormalLevel) return;

  CannonShot shot;
  shot.x = brick.x;
  shot.y = brick.y + 5;
  shot.frame = 0;
  const int hintX = Trunc(shot.x) + 10;
  const int hintY = Trunc(shot.y) + 10;
  if (brick.kind == InvertingCannonKind) {
    TutorialHintTable.TriggerHint(hintX, hintY, GameEventHints, 0);
    brick.fireTimer = 30 + GameRandom() % 20;
    shot.kind = InvertingShot;
    // At the middle of the paddle's height.
    shot.angle = AimAngle(index, Trunc(paddleX), Trunc(paddleY) + 25 + 15 * paddleSize);
  } else {
    TutorialHintTable.TriggerHint(hintX, hintY, GameEventHints, 3);
    brick.fireTimer = 20 + GameRandom() % 30;
    shot.kind = FreezingShot;
    shot.angle = 90;
    Rect16 ball;
    int32_t cursor = 0;
    if (Balls.GetBallMode() != Shadow && Balls.NextBall(ball, cursor)) {
      const int d = ball.w;
      shot.angle = AimAngle(index, ball.x + d / 2, ball.y + d / 2);
    }
  }
  cannonShots.push_back(shot);
}

// ---------------------------------------------------------------- cannon shots

void CBrixarGame::MoveCannonShots()
{
  size_t i = 0;
  while (i < cannonShots.size()) {
    CannonShot& shot = cannonShots[i];
    const int a = WholeDegrees(shot.angle);
    shot.x += FrameScale * SinTable[a];
    shot.y -= FrameScale * CosTable[a];
    const bool gone = shot.x < FarWallX || (forceField ? shot.x > ForceFieldShotX : shot.x > LossLineX) ||
                      shot.y < TopWallY || shot.y + ShotSize > BottomWallY;
    if (gone) {
      // Past the right-hand edge a shot vanishes without a bang.
      if (shot.x < LossLineX) ExplodeShot(shot);
      RemoveAt(cannonShots, i);
      continue;
    }
    ++i;
  }
}

void CBrixarGame::DrawCannonShots()
{
  SDL_Rect rect;
  for (const CannonShot& shot : cannonShots) {
    MakeRect(rect, shot.frame * ShotSize, shot.kind * ShotSize, ShotSize, ShotSize);
    DrawSprite(Trunc(shot.x), Trunc(shot.y), Images[ImgBricksMovBullets].get(), &rect);
  }
  if (TimerFires(BrickClocks.shotFrameTick, ShotFrameTickMs))
    for (CannonShot& shot : cannonShots) shot.frame = (shot.frame + 1) % ShotFrames;
}

void CBrixarGame::CannonShotsHitPaddle()
{
  const int px = Trunc(paddleX);
  const int py = Trunc(paddleY);
  const int ph = PaddleHeight();
  size_t i = 0;
  while (i < cannonShots.size()) {
    const CannonShot& shot = cannonShots[i];
    if (!ShotOverlaps(shot, px, py, PaddleWidth, ph)) {
      ++i;
      continue;
    }
    ExplodeShot(shot);
    if (shot.kind == FreezingShot) {
      paddleFree = false;
      frozenSeconds = 3;
    } else {
      inverted = true;
      invertedSeconds += 3;
    }
    RemoveAt(cannonShots, i);
  }
}

void CBrixarGame::CannonShotsHitRect(int x, int y, int w, int h)
{
  size_t i = 0;
  while (i < cannonShots.size()) {
    if (!ShotOverlaps(cannonShots[i], x, y, w, h)) {
      ++i;
      continue;
    }
    ExplodeShot(cannonShots[i]);
    RemoveAt(cannonShots, i);
  }
}

void CBrixarGame::CannonShotsHitBall(int ballIndex)
{
  // A shadow ball passes through everything.
  if (Balls.GetBallMode() == Shadow) return;
  size_t i = 0;
  while (i < cannonShots.size()) {
    const CannonShot& shot = cannonShots[i];
    if (Balls.BallRectHit(ballIndex, Trunc(shot.x), Trunc(shot.y), ShotHitBox, ShotHitBox) == 0) {
      ++i;
      continue;
    }
    ExplodeShot(shot);
    RemoveAt(cannonShots, i);
    Balls.TurnBall(ballIndex, false);
    AddScore(15);
  }
}

void BrickFieldClocks::SaveCarried(BrickClocksCarried& carried, uint32_t now) const
{
  const uint32_t clocks[7] = {bombTick, flashTick, moveTick, cannonTick, animationTick, shotFrameTick, lastDropTime};
  for (int i = 0; i < 7; ++i) carried.brickClockAges[i] = now - clocks[i];
  carried.animationFrame = animationFrame;
  carried.animationForward = animationForward;
}

void BrickFieldClocks::RestoreCarried(const BrickClocksCarried& carried, uint32_t ticks)
{
  uint32_t* clocks[7] = {&bombTick, &flashTick, &moveTick, &cannonTick, &animationTick, &shotFrameTick, &lastDropTime};
  for (int i = 0; i < 7; ++i) *clocks[i] = ticks - carried.brickClockAges[i];
  animationFrame = carried.animationFrame;
  animationForward = carried.animationForward;
}
