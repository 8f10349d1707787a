#include "objects/Anomaly.h"

// The anomalies arrive with their own work; until then a level asks for them
// and none appears.

CAnomalies::CAnomalies() { anomalies.reserve(4); }
CAnomalies::~CAnomalies() = default;

void CAnomalies::AddAnomaly() {}
void CAnomalies::ClearAnomalies() { anomalies.clear(); }
void CAnomalies::UpdateAnomalies() {}
void CAnomalies::DrawAnomalies() {}
