#include "objects/Anomaly.h"

#include <algorithm>
#include <cmath>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/TutorialHints.h"
#include "media/Video.h"
#include "objects/Ball.h"
#include "objects/Bullet.h"
#include "objects/Rect16.h"

namespace {

constexpr double DriftSpeed = 0.2;  // pixels per FrameScale unit
constexpr uint32_t TurnPeriodMs = 5000;
constexpr int AnomalySize = 80;
constexpr int AnomalyHalf = AnomalySize / 2;
constexpr double MinX = 40.0;
constexpr double MaxX = 444.0;
constexpr double MinY = 90.0;
constexpr double MaxY = 360.0;
constexpr int AnomalyHintIndex = 5;  // "GRAVITATIONAL ANOMALY"

// The direction, clockwise from up, from a point to another dx, dy away
// (dy positive downwards).
int DirectionTowards(int dx, int dy, double dist)
{
  // Rounding may leave the ratio a hair outside asin's domain.
  double ratio = std::clamp(dy / dist, -1.0, 1.0);
  int s = static_cast<int>(std::asin(ratio) * 57.3);
  return dx > 0 ? 90 + s : 270 - s;
}

}  // namespace

CAnomalies::CAnomalies() { anomalies.reserve(4); }
CAnomalies::~CAnomalies() = default;

void CAnomalies::AddAnomaly()
{
  Anomaly a;
  int r1 = GameRandom();
  int r2 = GameRandom();
  int r3 = GameRandom();
  // x may start past the right bound (up to 513); the first update pulls it back to 444.
  a.x = r1 % 474 + 40;
  a.y = r2 % 250 + 90;
  a.direction = r3 % 360;
  a.lastTurn = 0;
  a.active = false;
  anomalies.push_back(a);
}

void CAnomalies::ClearAnomalies() { anomalies.clear(); }

void CAnomalies::UpdateAnomalies()
{
  const uint32_t now = GetTicks();
  const double step = FrameScale * DriftSpeed;

  for (Anomaly& a : anomalies) {
    // A new anomaly (lastTurn 0) turns on its first update.
    if (TimerFires(a.lastTurn, TurnPeriodMs, now)) {
      a.direction = WholeDegrees(a.direction + GameRandom() % 90);
    }

    const int heading = WholeDegrees(a.direction);
    a.x += step * SinTable[heading];
    a.y -= step * CosTable[heading];
    // Against a bound it slides along it until the next turn; no bounce.
    a.x = std::clamp(a.x, MinX, MaxX);
    a.y = std::clamp(a.y, MinY, MaxY);

    a.active = false;

    Rect16 rect;
    int32_t cursor = 0;
    while (Balls.NextBall(rect, cursor)) {
      const int index = cursor - 1;
      const int half = rect.w / 2;
      const int bx = rect.x + half;
      const int by = rect.y + half;
      const int dx = static_cast<int>((a.x + AnomalyHalf) - bx);
      const int dy = static_cast<int>((a.y + AnomalyHalf) - by);
      const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (dist >= AnomalyHalf) continue;

      TutorialHintTable.TriggerHint(bx, by, GameEventHints, AnomalyHintIndex);
      a.active = true;

      // A ball sitting right on the centre has no way in; it simply curls
      // clockwise.
      if (dist == 0.0) {
        Balls.SteerBall(index, true);
        continue;
      }
      const int towards = DirectionTowards(dx, dy, dist) % 360;
      int diff = Balls.BallAngle(index) - towards;
      // The other way round is shorter (the off-by-one is the game's own).
      if (diff < -179 || diff > 179) diff = -diff - 1;
      Balls.SteerBall(index, diff < 0);
    }

    cursor = 0;
    Bullets.NextShot(rect, cursor, true);
    while (Bullets.NextShot(rect, cursor, false)) {
      const int index = cursor - 1;
      const int sx = rect.x + rect.w / 2;
      const int sy = rect.y + rect.h / 2;
      const int dx = static_cast<int>(a.x + AnomalyHalf) - sx;
      const int dy = static_cast<int>(a.y + AnomalyHalf) - sy;
      const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (dist >= AnomalyHalf) continue;

      TutorialHintTable.TriggerHint(sx, sy, GameEventHints, AnomalyHintIndex);
      a.active = true;
      // Shots fly left: a centre level with or above one lifts it, one below
      // drops it.
      Bullets.SteerShot(index, dy <= 0);
    }
  }
}

void CAnomalies::DrawAnomalies()
{
  SDL_Surface* image = Images[ImgEnergyHole].get();
  SDL_Rect source;
  for (const Anomaly& a : anomalies) {
    MakeRect(source, 0, a.active ? AnomalySize : 0, AnomalySize, AnomalySize);
    DrawSprite(static_cast<int>(a.x), static_cast<int>(a.y), image, &source);
  }
}
