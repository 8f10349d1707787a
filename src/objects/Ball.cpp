#include "objects/Ball.h"

// Placeholder until the balls are written.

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

int CBall::UpdateBalls(bool, int16_t, int16_t, int16_t, int16_t, int, int32_t&) { return 0; }
void CBall::DrawBalls(int) {}
bool CBall::LaunchBall() { return false; }
void CBall::AddBall(int32_t, int32_t, int32_t) {}
void CBall::AddStuckBall(int32_t, int32_t) {}
void CBall::ClearBalls() { balls.clear(); sparks.clear(); mode = Normal; modeSeconds = 0; }
void CBall::SplitBalls() {}
void CBall::ResizeBalls(int32_t) {}
void CBall::StartFireball() {}
void CBall::StartShadowBall() {}
bool CBall::NextBall(Rect16&, int32_t&) const { return false; }
HitSector CBall::BallRectHit(int, int32_t, int32_t, int32_t, int32_t) const { return 0; }
void CBall::TurnBall(int, bool) {}
void CBall::SteerBall(int, bool) {}
int32_t CBall::BallAngle(int) const { return 0; }
void CBall::HoldBallAt(int, double, double) {}
void CBall::SetBallHeld(int, bool) {}
void CBall::BounceOffWalls(int) {}
void CBall::CountBounce(int) {}
