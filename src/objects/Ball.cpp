#include "objects/Ball.h"

#include <algorithm>
#include <cmath>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/BrixarGame.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "objects/Exploision.h"

namespace {

// The degrees-per-radian factor the ball geometry has always used (not 180/pi).
constexpr double DegreesPerRadian = 57.3;

constexpr double LaunchSpeed = 1.5;
constexpr double TopSpeed = 6.5;
constexpr double SpeedStep = 0.1;
constexpr int BouncesPerSpeedStep = 20;  // the step comes on the bounce after these
constexpr int BallModeSeconds = 8;       // how long fire or shadow lasts
constexpr int PaddleRecoil = 5;
// The ball meets the paddle as a 16-pixel-wide box, wider than the 12 it is drawn.
constexpr int PaddleHitWidth = 16;
constexpr int LowestPaddleAngle = 210;
constexpr int HighestPaddleAngle = 329;  // 329, not 330: the top end stays just short of it
constexpr int AimDotSpacing = 15;
constexpr int SparkSize = 12;
constexpr int SparkFrames = 6;

// Sprite rows of the five sizes inside one 128-row block of balls.png.
constexpr int SizeRows[5] = {0, 12, 32, 56, 88};
constexpr int ModeBlockRows = 128;

// The module's clocks: each fires when the clock is more than its period past it.
uint32_t lastModeTick = 0;
uint32_t lastSparkSpawn = 0;
uint32_t lastBallAnimation = 0;
uint32_t lastSparkAnimation = 0;
int ballFrame = 0;

// Stored angles only ever grow (bounces add a whole turn, steering adds
// 360 - step); dropping whole turns keeps them small without changing the
// direction they stand for. Angles stay at 360 or more, so truncation works
// the same on them.
void DropWholeTurns(double& angle)
{
  if (angle >= 720.0) angle = 360.0 + std::fmod(angle, 360.0);
}

int SpriteRow(int sizeClass) { return sizeClass >= 0 && sizeClass < 5 ? SizeRows[sizeClass] : 0; }

}  // namespace

int BallDiameter(int sizeClass)
{
  static const int diameters[5] = {12, 20, 24, 32, 40};
  return sizeClass >= 0 && sizeClass < 5 ? diameters[sizeClass] : 0;
}

CBall::CBall()
{
  balls.reserve(10);
  sparks.reserve(200);
  hitList.reserve(8);
}

CBall::~CBall() = default;

HitSector CBall::BallRectHit(int index, int32_t x, int32_t y, int32_t w, int32_t h) const
{
  if (index < 0 || index >= BallCount()) return 0;
  const Ball& ball = balls[index];
  int d = BallDiameter(ball.sizeClass);
  double r = d / 2.0;

  // The angle of the rectangle's corner seen from its centre, from the vertical.
  // atan2 also copes with a rectangle of no height.
  int o = static_cast<int>(std::atan2(static_cast<double>(w), static_cast<double>(h)) *
                           DegreesPerRadian);
  int dx = (x + w / 2) - static_cast<int>(ball.x + r);
  int dy = (y + h / 2) - static_cast<int>(ball.y + r);
  double dist = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  // Centres on top of each other: no direction to speak of, call it the bottom face.
  if (dist == 0.0) return 1;

  double sine = std::clamp(dy / dist, -1.0, 1.0);
  int s = static_cast<int>(std::asin(sine) * DegreesPerRadian);
  int q = dx > 0 ? 90 + s : 270 - s;
  q = (q + 360) % 360;

  HitSector sector;
  double e;
  double halfW = w / 2;
  double halfH = h / 2;
  if (q < o) {
    sector = 1;
    e = halfH / CosTable[q];
  } else if (q < 90) {
    sector = 2;
    e = halfW / CosTable[90 - q];
  } else if (q < 180 - o) {
    sector = 3;
    e = halfW / CosTable[q - 90];
  } else if (q < 180) {
    sector = 4;
    e = halfH / CosTable[180 - q];
  } else if (q < 180 + o) {
    sector = 5;
    e = halfH / CosTable[q - 180];
  } else if (q < 270) {
    sector = 6;
    e = halfW / CosTable[270 - q];
  } else if (q < 360 - o) {
    sector = 7;
    e = halfW / CosTable[q - 270];
  } else {
    sector = 8;
    e = halfH / CosTable[360 - q];
  }
  return dist < r + e + pushMargin ? sector : 0;
}

void CBall::CountBounce(int index)
{
  Ball& ball = balls[index];
  if (++ball.bounceCount > BouncesPerSpeedStep) {
    ball.bounceCount = 0;
    if (ball.speed < TopSpeed) ball.speed += SpeedStep;
  }
  ball.angle += 360.0;
  DropWholeTurns(ball.angle);
}

void CBall::BounceOffWalls(int index)
{
  Ball& ball = balls[index];
  int d = BallDiameter(ball.sizeClass);
  int a = BallAngle(index);
  bool fire = mode == Fire;
  int ix = static_cast<int>(ball.x);
  int iy = static_cast<int>(ball.y);

  // One wall a frame; touching it counts as a bounce even when the ball
  // already flies away from it.
  if (ball.x <= FarWallX) {
    if (fire) Explosions.SpawnExplosion(24, iy - 16 + d / 2, General);
    if (a >= 180) ball.angle = 360 - a;
    CountBounce(index);
  } else if (forceFieldOn && ball.x + d >= ForceFieldX) {
    if (fire) Explosions.SpawnExplosion(598, iy - 16 + d / 2, General);
    if (a <= 179) ball.angle = 360 - a;
    CountBounce(index);
  } else if (ball.y <= TopWallY) {
    if (fire) Explosions.SpawnExplosion(ix - 16 + d / 2, 74, General);
    if (a <= 89) ball.angle = 180 - a;
    if (a >= 270) ball.angle = 540 - a;
    CountBounce(index);
  } else if (ball.y + d >= BottomWallY) {
    if (fire) Explosions.SpawnExplosion(ix - 16 + d / 2, 424, General);
    if (a >= 90 && a <= 179) ball.angle = 180 - a;
    if (a >= 180 && a <= 269) ball.angle = 540 - a;
    CountBounce(index);
  }

  ball.x = std::max(ball.x, static_cast<double>(FarWallX));
  // Without the force field the ball may reach 641, so one crossing the
  // right edge is lost in the same frame.
  ball.x = std::min(ball.x, forceFieldOn ? static_cast<double>(ForceFieldX - d) : LossLineX + 1.0);
  ball.y = std::max(ball.y, static_cast<double>(TopWallY));
  ball.y = std::min(ball.y, static_cast<double>(BottomWallY - d));
}

int CBall::UpdateBalls(bool forceField, int16_t paddleX, int16_t paddleY, int16_t /*paddleW*/,
                       int16_t paddleH, int paddleMode, int32_t& paddleXOut)
{
  forceFieldOn = forceField;

  if (TimerFires(lastModeTick, 1000) && mode != Normal) {
    if (--modeSeconds <= 0) {
      modeSeconds = 0;
      mode = Normal;
    }
  }
  bool spawnSparks = TimerFires(lastSparkSpawn, 20);

  int lost = 0;
  bool pushed = false;
  for (int i = 0; i < BallCount(); ++i) {
    if (balls[i].held) continue;
    int d = BallDiameter(balls[i].sizeClass);

    if (balls[i].speed == 0.0) {
      // Resting on the paddle: ride along with it and creep up to its face.
      Ball& ball = balls[i];
      ball.y = paddleY + ball.stickOffset;
      if (ball.x + d > paddleX) ball.x -= 2;
      if (ball.x + d < paddleX) ball.x += 1;
      continue;
    }

    if (spawnSparks) {
      int b = d / 2 - 4;
      for (int k = 0; k < d / 6; ++k) {
        Spark spark;
        spark.x = static_cast<int>(balls[i].x + d / 2) + b - GameRandom() % (2 * b) - 6;
        spark.y = static_cast<int>(balls[i].y + d / 2) + b - GameRandom() % (2 * b) - 6;
        sparks.push_back(spark);
      }
    }

    {
      Ball& ball = balls[i];
      double step = FrameScale * ball.speed;
      int a = BallAngle(i);
      ball.x += step * SinTable[a];
      ball.y -= step * CosTable[a];
    }

    // The paddle does not push the ball out: a ball still overlapping it next
    // frame is sent off again, recoil and sound included. However many balls
    // strike it in one frame, it recoils once.
    if (BallRectHit(i, paddleX, paddleY, PaddleHitWidth, paddleH) != 0) {
      Ball& ball = balls[i];
      if (!pushed) paddleXOut += PaddleRecoil;
      pushed = true;
      PlaySound(SndPaddle, 0);
      if (paddleMode == MagnetPaddle) {
        ball.savedSpeed = ball.speed;
        ball.speed = 0.0;
        ball.stickOffset = static_cast<int32_t>(ball.y - paddleY);
      }
      double height = std::max<int>(paddleH, 1);
      double angle = LowestPaddleAngle + (paddleY + paddleH - (ball.y + d / 2)) * 120.0 / height;
      ball.angle = std::clamp(angle, static_cast<double>(LowestPaddleAngle),
                              static_cast<double>(HighestPaddleAngle));
    }

    if (mode != Shadow) HitBricks(i);

    BounceOffWalls(i);

    if (balls[i].x > LossLineX) {
      PlaySound(SndLostBall, 0);
      balls[i] = balls.back();
      balls.pop_back();
      ++lost;
      --i;  // the former last ball now sits here
    }
  }
  return lost;
}

void CBall::HitBricks(int i)
{
  hitList.clear();
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<Brick>& bricks = BrixarGame.bricks;
  for (int j = 0; j < static_cast<int>(bricks.size()); ++j) {
    // A brick destroyed in this frame is gone, though its record waits for
    // the next brick pass: the ball flies through its place.
    if (bricks[j].kind == 0) continue;
    int bx = static_cast<int>(bricks[j].x);
    int by = static_cast<int>(bricks[j].y);
    if (BallRectHit(i, bx, by, BrickWidth, BrickHeight) == 0) continue;
    if (mode == Fire) {
      // The fireball burns through: every brick it overlaps, every frame, no bounce.
      BrixarGame.HitBrick(j, true);
      Explosions.SpawnExplosion(bx - 12, by - 5, General);
    } else {
      hitList.push_back(j);
      // All four sides take the maxima, so the box is the lowest, rightmost
      // brick's own box when the bricks stand on their grid.
      left = std::max(left, bx);
      top = std::max(top, by);
      right = std::max(right, bx + BrickWidth);
      bottom = std::max(bottom, by + BrickHeight);
    }
  }
  if (mode != Normal || hitList.empty()) return;

  // The box may miss the ball although a brick touched it: then nothing happens.
  HitSector s = BallRectHit(i, left, top, right - left, bottom - top);
  if (s == 0) return;

  static const int mirror[9] = {0, 180, 360, 360, 180, 540, 360, 360, 540};
  int a = BallAngle(i);
  balls[i].angle = mirror[s] - a;
  CountBounce(i);

  // Back out along the way the ball came, one pixel at a time. The walk is
  // bounded: nothing on the screen is farther away than this.
  int b = (a + 180) % 360;
  pushMargin = 1;
  for (int steps = 0; steps < 1000 && BallRectHit(i, left, top, right - left, bottom - top) != 0;
       ++steps) {
    balls[i].x += SinTable[b];
    balls[i].y -= CosTable[b];
  }
  pushMargin = 0;
  balls[i].x = std::trunc(balls[i].x);
  balls[i].y = std::trunc(balls[i].y);

  for (int j : hitList) BrixarGame.HitBrick(j, false);
}

void CBall::DrawBalls(int paddleMode)
{
  if (TimerFires(lastBallAnimation, 50)) ballFrame = (ballFrame + 1) % 10;

  SDL_Surface* ballImage = Images[ImgBalls].get();
  SDL_Surface* dotImage = Images[ImgVector].get();
  SDL_Rect rect;
  bool restingSeen = false;
  for (const Ball& ball : balls) {
    int d = BallDiameter(ball.sizeClass);
    bool resting = ball.speed == 0.0;
    // Only the resting ball that the next launch frees gets an aim line.
    bool aim = paddleMode == MagnetPaddle && !ball.held && (!resting || !restingSeen);
    if (resting) restingSeen = true;
    if (aim) {
      int a = WholeDegrees(ball.angle);
      double px = ball.x + (d - 4) / 2;
      double py = ball.y + (d - 4) / 2;
      int rightEdge = forceFieldOn ? ForceFieldX : LossLineX;
      // The longest line across the field has about 55 dots; the bound only
      // guards against a broken position.
      for (int k = 0; k < 200; ++k) {
        MakeRect(rect, 4 * (k % 5), 0, 4, 4);
        DrawSprite(static_cast<int>(px), static_cast<int>(py), dotImage, &rect);
        px += AimDotSpacing * SinTable[a];
        py -= AimDotSpacing * CosTable[a];
        if (px <= FarWallX || px + 4 >= rightEdge || py <= TopWallY || py + 4 >= BottomWallY)
          break;
      }
    }
    MakeRect(rect, d * ballFrame, SpriteRow(ball.sizeClass) + ModeBlockRows * mode, d, d);
    DrawSprite(static_cast<int>(ball.x), static_cast<int>(ball.y), ballImage, &rect);
  }

  bool advance = TimerFires(lastSparkAnimation, 50);
  SDL_Surface* sparkImage = Images[ImgFireball].get();
  for (int i = 0; i < static_cast<int>(sparks.size()); ++i) {
    Spark& spark = sparks[i];
    MakeRect(rect, SparkSize * mode, SparkSize * spark.frame, SparkSize, SparkSize);
    DrawSprite(spark.x, spark.y, sparkImage, &rect);
    if (advance && ++spark.frame >= SparkFrames) {
      sparks[i] = sparks.back();
      sparks.pop_back();
      --i;
    }
  }
}

bool CBall::LaunchBall()
{
  for (Ball& ball : balls) {
    if (ball.speed != 0.0) continue;
    ball.speed = ball.savedSpeed == -1.0 ? LaunchSpeed : ball.savedSpeed;
    return true;
  }
  return false;
}

void CBall::AddBall(int32_t x, int32_t y, int32_t angle)
{
  if (BallCount() >= MaxBalls) return;
  Ball ball;
  ball.x = x;
  ball.y = y;
  ball.angle = angle;
  ball.sizeClass = 1;
  ball.speed = LaunchSpeed;
  ball.savedSpeed = -1.0;
  balls.push_back(ball);
}

void CBall::AddStuckBall(int32_t x, int32_t y)
{
  if (BallCount() >= MaxBalls) return;
  Ball ball;
  ball.x = x;
  ball.y = y;
  ball.sizeClass = 1;
  ball.speed = 0.0;
  ball.angle = 250.0;  // left and a little downwards
  ball.savedSpeed = -1.0;
  ball.stickOffset = y - static_cast<int32_t>(BrixarGame.paddleY);
  balls.push_back(ball);
}

void CBall::ClearBalls()
{
  balls.clear();
  sparks.clear();
  hitList.clear();
  mode = Normal;
  modeSeconds = 0;
}

void CBall::SplitBalls()
{
  int count = BallCount();
  for (int k = 0; k < count && BallCount() < MaxBalls; ++k) {
    Ball copy = balls[k];
    copy.held = false;
    copy.angle = WholeDegrees(static_cast<int>(copy.angle) + 45);
    balls.push_back(copy);
  }
}

void CBall::ResizeBalls(int32_t delta)
{
  for (Ball& ball : balls) ball.sizeClass = std::clamp(ball.sizeClass + delta, 0, 4);
}

void CBall::StartFireball()
{
  mode = Fire;
  modeSeconds = BallModeSeconds;
}

void CBall::StartShadowBall()
{
  mode = Shadow;
  modeSeconds = BallModeSeconds;
}

bool CBall::NextBall(Rect16& rect, int32_t& cursor) const
{
  for (int i = std::max(cursor, 0); i < BallCount(); ++i) {
    if (balls[i].held) continue;
    rect.x = static_cast<int16_t>(balls[i].x);
    rect.y = static_cast<int16_t>(balls[i].y);
    rect.w = static_cast<int16_t>(BallDiameter(balls[i].sizeClass));
    rect.h = static_cast<int16_t>(mode);  // the mode rides in the fourth field
    cursor = i + 1;
    return true;
  }
  cursor = BallCount();
  return false;
}

void CBall::TurnBall(int index, bool flag)
{
  if (index < 0 || index >= BallCount() || balls[index].speed == 0.0) return;
  Ball& ball = balls[index];
  // false: 1 to 90 degrees counter-clockwise.
  ball.angle += flag ? 45 : 270 + GameRandom() % 90;
  DropWholeTurns(ball.angle);
}

void CBall::SteerBall(int index, bool clockwise)
{
  if (index < 0 || index >= BallCount() || balls[index].speed == 0.0) return;
  Ball& ball = balls[index];
  ball.angle += clockwise ? FrameScale * 0.5 : 360.0 - FrameScale * 0.5;
  DropWholeTurns(ball.angle);
}

int32_t CBall::BallAngle(int index) const
{
  if (index < 0 || index >= BallCount()) return 0;
  return WholeDegrees(balls[index].angle);
}

void CBall::HoldBallAt(int index, double monsterX, double monsterY)
{
  if (index < 0 || index >= BallCount() || !balls[index].held) return;
  Ball& ball = balls[index];
  int d = BallDiameter(ball.sizeClass);
  ball.x = monsterX + 26 - d / 2;
  ball.y = monsterY + 33 - d / 2;
}

void CBall::SetBallHeld(int index, bool held)
{
  if (index < 0 || index >= BallCount()) return;
  Ball& ball = balls[index];
  if (!held && ball.held) {
    // Let go faster, towards the paddle side.
    ball.speed += 0.5;
    ball.angle = 30 + GameRandom() % 120;
  }
  ball.held = held;
}

void CBall::SaveCarried(BallsCarried& carried) const
{
  carried.ballMode = mode;
  carried.ballModeSeconds = modeSeconds;
  carried.pushMargin = pushMargin;
  carried.ballsForceField = forceFieldOn;
}

void CBall::RestoreCarried(const BallsCarried& carried)
{
  mode = carried.ballMode;
  modeSeconds = carried.ballModeSeconds;
  pushMargin = carried.pushMargin;
  forceFieldOn = carried.ballsForceField;
}
