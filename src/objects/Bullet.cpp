#include "objects/Bullet.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/BrixarGame.h"
#include "media/Video.h"
#include "objects/Exploision.h"

namespace {

constexpr int GunX = 584;            // missiles and plasma leave from the paddle's face
constexpr int BeamEndX = 577;        // a beam ends just left of the paddle
constexpr uint32_t BeamLifeMs = 30;  // about two frames
constexpr double ShotSpeed = 2.0;
constexpr int ShotHeight = 20;
// Missiles and plasma hit bricks with their whole 54-pixel sprite, though
// the other objects see them smaller (NextShot).
constexpr int ShotReach = 54;
constexpr int SpriteWidth = 54;

uint32_t lastAnimation = 0;
int shotFrame = 0;

void DropWholeTurns(double& angle)
{
  // Steering adds 360 - step; whole turns are dropped so the angle stays small.
  if (angle >= 720.0) angle = 360.0 + std::fmod(angle, 360.0);
}

}  // namespace

CBullet::CBullet() { shots.reserve(10); }

CBullet::~CBullet() = default;

void CBullet::FireShot(int32_t y, int32_t kind)
{
  if (kind < LaserBeam || kind > PlasmaShot) return;
  Shot shot;
  shot.kind = kind;
  shot.y = y;
  shot.angle = 270.0;
  shot.length = std::max(0, BeamEndX - BrixarGame.laserStopX);
  shot.birthTime = GetTicks();
  shot.x = kind == LaserBeam ? BrixarGame.laserStopX : GunX;
  shots.push_back(shot);
}

void CBullet::UpdateShots()
{
  uint32_t now = GetTicks();
  for (int i = 0; i < ShotCount(); ++i) {
    Shot& shot = shots[i];
    if (shot.kind == LaserBeam) {
      // A beam never moves; it only lights up for a moment.
      if (PeriodPassed(shot.birthTime, BeamLifeMs, now)) {
        RemoveShot(i);
        --i;
      }
      continue;
    }
    int a = ShotAngle(i);
    shot.x += ShotSpeed * SinTable[a] * FrameScale;
    shot.y -= ShotSpeed * CosTable[a] * FrameScale;
    int ix = static_cast<int>(shot.x);
    int iy = static_cast<int>(shot.y);
    // Nothing stops a shot on the right: an anomaly may turn one back past the paddle.
    if (ix < FarWallX || iy < TopWallY || iy + ShotHeight > BottomWallY) {
      Explosions.SpawnExplosion(ix - 12, iy - 5, shot.kind == MissileShot ? General : PlasmaBurst);
      RemoveShot(i);
      --i;
    }
  }
}

void CBullet::DrawShots()
{
  uint32_t now = GetTicks();
  if (TimerFires(lastAnimation, 100, now)) {
    shotFrame = (shotFrame + 1) % 10;
  }
  SDL_Surface* image = Images[ImgBullets].get();
  SDL_Rect rect;
  for (const Shot& shot : shots) {
    if (shot.kind == LaserBeam)
      MakeRect(rect, 0, 40, shot.length, ShotHeight);
    else
      MakeRect(rect, SpriteWidth * shotFrame, shot.kind == MissileShot ? 0 : 20, SpriteWidth,
               ShotHeight);
    DrawSprite(static_cast<int>(shot.x), static_cast<int>(shot.y), image, &rect);
  }
}

bool CBullet::ShotHitsRect(int32_t x, int32_t y, int32_t w, int32_t h, bool& force, int32_t& kind)
{
  for (int i = 0; i < ShotCount(); ++i) {
    Shot& shot = shots[i];
    if (shot.kind == LaserBeam) {
      if (x <= shot.x + shot.length && shot.x <= x + w && y <= shot.y + 11 && shot.y + 9 <= y + h) {
        Explosions.SpawnExplosion(x - 12, y - 5, LaserSpark);
        // The beam starts at the brick's right edge; stepping it one pixel off
        // means it hits that brick once, not every frame it lives.
        shot.x += 1;
        force = false;
        kind = LaserBeam;
        return true;
      }
      continue;
    }
    if (x <= shot.x + ShotReach && shot.x <= x + w && y <= shot.y + ShotHeight && shot.y <= y + h) {
      // The explosion goes on the brick, not on the shot.
      force = true;
      kind = shot.kind;
      if (shot.kind == MissileShot) {
        Explosions.SpawnExplosion(x - 12, y - 5, General);
        RemoveShot(i);
      } else {
        // Plasma burns on through every brick in its way.
        Explosions.SpawnExplosion(x - 12, y - 5, PlasmaBurst);
      }
      return true;
    }
  }
  return false;
}

bool CBullet::NextShot(Rect16& rect, int32_t& cursor, bool reset) const
{
  if (reset) {
    cursor = 0;
    return true;
  }
  if (cursor < 0 || cursor >= ShotCount()) return false;
  const Shot& shot = shots[cursor];
  int x = static_cast<int>(shot.x);
  int y = static_cast<int>(shot.y);
  switch (shot.kind) {
  case LaserBeam:
    rect = {static_cast<int16_t>(x), static_cast<int16_t>(y + 9),
            static_cast<int16_t>(shot.length), 2};
    break;
  case MissileShot:
    rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), 46, ShotHeight};
    break;
  default:
    rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), 30, ShotHeight};
    break;
  }
  ++cursor;
  return true;
}

int32_t CBullet::ShotAngle(int index) const
{
  if (index < 0 || index >= ShotCount()) return 0;
  return WholeDegrees(shots[index].angle);
}

void CBullet::SteerShot(int index, bool clockwise)
{
  if (index < 0 || index >= ShotCount()) return;
  // A beam's angle turns as well, though a beam never moves.
  Shot& shot = shots[index];
  shot.angle += clockwise ? FrameScale * 0.5 : 360.0 - FrameScale * 0.5;
  DropWholeTurns(shot.angle);
}

void CBullet::RemoveShot(int index)
{
  if (index < 0 || index >= ShotCount()) return;
  shots[index] = shots.back();
  shots.pop_back();
}

void CBullet::ClearShots() { shots.clear(); }
