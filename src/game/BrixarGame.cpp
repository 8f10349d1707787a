#include "game/BrixarGame.h"

// The game itself is not built yet: a started game ends on its first frame,
// so the flow runs Menu -> Game -> Result -> Menu.

CBrixarGame::CBrixarGame() = default;
CBrixarGame::~CBrixarGame() = default;

void CBrixarGame::NewGame(bool /*customLevels*/)
{
  level = 1;
  score = 0;
  lives = 3;
}

void CBrixarGame::ContinueGame() { NewGame(false); }

bool CBrixarGame::GameTick() { return true; }

void CBrixarGame::GetResult(int32_t& finalScore, int32_t& finalLevel) const
{
  finalScore = score;
  finalLevel = level;
}

void CBrixarGame::PauseGame() {}
void CBrixarGame::EscapeAction() {}
void CBrixarGame::LoadBackground() {}
void CBrixarGame::ReleaseBackground() {}
