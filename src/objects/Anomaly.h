// Gravity anomalies: drifting spots that bend the paths of balls and shots.
#pragma once

#include <cstdint>
#include <vector>

struct Anomaly {
  double x = 0.0;  // top-left of the 80 x 80 image
  double y = 0.0;
  uint32_t lastTurn = 0;
  int32_t direction = 0;
  bool active = false;
};

class CAnomalies {
public:
  CAnomalies();
  virtual ~CAnomalies();

  void AddAnomaly();
  void ClearAnomalies();
  void UpdateAnomalies();
  void DrawAnomalies();
  int32_t AnomalyCount() const { return static_cast<int32_t>(anomalies.size()); }

  std::vector<Anomaly> anomalies;
};

extern CAnomalies Anomalies;
