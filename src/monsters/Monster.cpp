#include "monsters/Monster.h"

// The monsters and the wreckage arrive with their own work; until then the
// game's calls are in place and nothing roams the field.

CMonster::CMonster()
{
  monsters.reserve(20);
  wreckage.reserve(20);
}

CMonster::~CMonster() = default;

void CMonster::ClearMonsters()
{
  monsters.clear();
  wreckage.clear();
}

void CMonster::AddMonster(int32_t, int32_t, int32_t) {}
void CMonster::AddWreckage() {}
void CMonster::UpdateMonsters(bool, int32_t, int32_t) {}
bool CMonster::MonstersHitByBall(int32_t, int32_t, int32_t, bool) { return false; }
bool CMonster::MonstersHitRect(int32_t, int32_t, int32_t, int32_t, bool) { return false; }
bool CMonster::MonstersHitPaddle(int32_t, int32_t, int32_t, int32_t) { return false; }
bool CMonster::WreckageHitByBall(int32_t, int32_t, int32_t) { return false; }
bool CMonster::WreckageHitPaddle(int32_t, int32_t, int32_t, int32_t) { return false; }
void CMonster::DrawMonsters() {}
void CMonster::DrawWreckage() {}
