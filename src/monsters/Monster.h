// Monsters roaming the field, and the wreckage of the wreckage bonus level.
#pragma once

#include <cstdint>
#include <vector>

enum MonsterKind : int {
  Kamikaze = 0,
  Helicopter = 1,
  RoboticEye = 2,
  BlackHole = 3,
  Fighter = 4,
  RoboticHand = 5,
  Turbine = 6,
  Ufo = 7,
  FieryMeteorite = 8,
  IceMeteorite = 9
};

struct Monster {
  int32_t kind = 0;
  double x = 0.0;
  double y = 0.0;
};

class CMonster {
public:
  CMonster();
  virtual ~CMonster();

  void ClearMonsters();
  void AddMonster(int32_t x, int32_t y, int32_t kind);
  void AddWreckage();
  void UpdateMonsters(bool forceField, int32_t paddleY, int32_t paddleHeight);
  bool MonstersHitByBall(int32_t ballX, int32_t ballY, int32_t ballSize, bool destroy);
  bool MonstersHitRect(int32_t x, int32_t y, int32_t w, int32_t h, bool destroy);
  bool MonstersHitPaddle(int32_t x, int32_t y, int32_t w, int32_t h);
  bool WreckageHitByBall(int32_t ballX, int32_t ballY, int32_t ballSize);
  bool WreckageHitPaddle(int32_t x, int32_t y, int32_t w, int32_t h);
  void DrawMonsters();
  void DrawWreckage();
  int32_t MonsterCount() const { return static_cast<int32_t>(monsters.size()); }
  int32_t WreckageCount() const { return static_cast<int32_t>(wreckage.size()); }

  std::vector<Monster> monsters;
  std::vector<Monster> wreckage;
  int kamikazeChannel = -1;
};

extern CMonster Monsters;
