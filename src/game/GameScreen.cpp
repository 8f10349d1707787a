#include "game/BrixarGame.h"

// Placeholder until the game screen is written.

void CBrixarGame::DrawBackground() {}
void CBrixarGame::LoadBackground() {}
void CBrixarGame::ReleaseBackground() { backgroundLevel = -1; }
void CBrixarGame::DrawHud() {}
