#include "objects/Bullet.h"

// Placeholder until the shots are written.

CBullet::CBullet() { shots.reserve(10); }
CBullet::~CBullet() = default;

void CBullet::FireShot(int32_t, int32_t) {}
void CBullet::UpdateShots() {}
void CBullet::DrawShots() {}
bool CBullet::ShotHitsRect(int32_t, int32_t, int32_t, int32_t, bool&, int32_t&) { return false; }
bool CBullet::NextShot(Rect16&, int32_t&, bool reset) const { return reset; }
int32_t CBullet::ShotAngle(int) const { return 270; }
void CBullet::SteerShot(int, bool) {}
void CBullet::RemoveShot(int) {}
void CBullet::ClearShots() { shots.clear(); }
