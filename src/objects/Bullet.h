// The paddle's shots: laser beams, missiles and plasma shots.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/Rect16.h"

enum ShotKind : int { LaserBeam = 0, MissileShot = 1, PlasmaShot = 2 };

struct Shot {
  int32_t kind = LaserBeam;
  double x = 0.0;
  double y = 0.0;
  double angle = 270.0;
  int32_t length = 0;
  uint32_t birthTime = 0;
};

class CBullet {
public:
  CBullet();
  virtual ~CBullet();

  // Reads the game's laserStopX for where a beam starts.
  void FireShot(int32_t y, int32_t kind);
  void UpdateShots();
  void DrawShots();
  bool ShotHitsRect(int32_t x, int32_t y, int32_t w, int32_t h, bool& force, int32_t& kind);
  bool NextShot(Rect16& rect, int32_t& cursor, bool reset) const;
  int32_t ShotAngle(int index) const;
  void SteerShot(int index, bool clockwise);
  void RemoveShot(int index);
  void ClearShots();
  int32_t ShotCount() const { return static_cast<int32_t>(shots.size()); }

  std::vector<Shot> shots;
};

extern CBullet Bullets;
