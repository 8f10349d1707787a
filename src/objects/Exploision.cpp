#include "objects/Exploision.h"

// Placeholder until the explosions are written.

CExploision::CExploision() { explosions.reserve(30); }
CExploision::~CExploision() = default;

void CExploision::SpawnExplosion(int32_t, int32_t, int32_t) {}
void CExploision::DrawExplosions(bool) {}
void CExploision::ClearExplosions() { explosions.clear(); }
