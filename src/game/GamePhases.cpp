#include "game/BrixarGame.h"

// Placeholder until the phases are written.

void CBrixarGame::PauseGame() {}
void CBrixarGame::EscapeAction() {}
void CBrixarGame::DrawPauseScreen() {}
bool CBrixarGame::DrawLevelIntro() { return false; }
bool CBrixarGame::DrawGameOver() { return true; }
void CBrixarGame::DrawLeaveDialog() {}
