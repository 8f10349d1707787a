#include "game/BrixarGame.h"

// Placeholder until the paddle is written.

void CBrixarGame::MovePaddle() {}
void CBrixarGame::FireWeapon() {}
void CBrixarGame::ActivatePowerUp(int) {}
void CBrixarGame::DrawPaddle() {}
void CBrixarGame::DrawForceField() {}
