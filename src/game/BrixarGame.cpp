#include "game/BrixarGame.h"

// Placeholder until the flow is written.

int kamikazeCountdown = 30;
bool patternsPending = true;

CBrixarGame::CBrixarGame()
{
  bricks.reserve(FieldCells);
  cannonShots.reserve(10);
}
CBrixarGame::~CBrixarGame() = default;

bool CBrixarGame::NewGame(bool custom) { customLevels = custom; level = 0; score = 0; lives = 3; return true; }
bool CBrixarGame::ContinueGame() { return NewGame(false); }
bool CBrixarGame::GameTick() { return true; }
void CBrixarGame::GetResult(int32_t& s, int32_t& l) const { s = score; l = level; }
void CBrixarGame::StartLevel(int, bool) {}
void CBrixarGame::ResetLevelState() {}
void CBrixarGame::UpdateGame() {}
void CBrixarGame::AddScore(int points)
{
  score += points;
  levelScore += points;
  pointsToNextLife -= points;
  if (pointsToNextLife <= 0) {
    lives += 1;
    pointsToNextLife += PointsPerLife;
  }
}
int CBrixarGame::LoseBall() { return phase; }
void CBrixarGame::SetBanner(const char* text) { banner = std::string("[ ") + text + " ]"; }
bool CBrixarGame::LevelsAvailable() const { return generator.Usable(); }
void CBrixarGame::UpdateNormalLevel() {}
void CBrixarGame::UpdateCannonLevel() {}
void CBrixarGame::UpdateWreckageLevel() {}
void CBrixarGame::WriteSavedGameNow() {}
bool CBrixarGame::RestoreSavedGame() { return false; }

void GameDumpLines(std::string&) {}
