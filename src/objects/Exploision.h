// Explosion animations: purely visual and audible, they damage nothing.
#pragma once

#include <cstdint>
#include <vector>

enum ExplosionKind : int { General = 0, PlasmaBurst = 1, LaserSpark = 2, BrickBurst = 3 };

struct Explosion {
  int32_t x = 0;  // top-left of the 45 x 41 image
  int32_t y = 0;
  int32_t kind = General;
  int32_t frame = 0;  // 0..8
};

class CExploision {
public:
  CExploision();
  virtual ~CExploision();

  void SpawnExplosion(int32_t x, int32_t y, int32_t kind);
  // Twice a frame: first the brick layer (BrickBurst), then every other kind.
  void DrawExplosions(bool brickLayer);
  void ClearExplosions();
  int32_t ExplosionCount() const { return static_cast<int32_t>(explosions.size()); }

  std::vector<Explosion> explosions;
};

extern CExploision Explosions;
