#include "game/BrixarGame.h"

// Placeholder until the brick field is written.

void CBrixarGame::HitBrick(int, bool) {}
void CBrixarGame::DamageBrick(int, int, bool) {}
void CBrixarGame::BlastBrick(int) {}
void CBrixarGame::WeakenBricks() {}
void CBrixarGame::UpdateBricks() { bricksLeft = static_cast<int32_t>(bricks.size()); }
void CBrixarGame::DrawBrick(int, bool) {}
bool CBrixarGame::IsCellFree(int, int, int) const { return true; }
int CBrixarGame::AimAngle(int, int, int) const { return 90; }
void CBrixarGame::MoveCannonShots() {}
void CBrixarGame::DrawCannonShots() {}
void CBrixarGame::CannonShotsHitPaddle() {}
void CBrixarGame::CannonShotsHitRect(int, int, int, int) {}
void CBrixarGame::CannonShotsHitBall(int) {}
void CBrixarGame::MoveBrick(int) {}
void CBrixarGame::FireCannon(int) {}
void CBrixarGame::ArmAndTestBrick(int, bool) {}
