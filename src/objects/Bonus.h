// Falling capsules and the bonus stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum BonusKind : int {
  SplitBallsBonus = 0,
  FireballBonus = 1,
  ShadowBallBonus = 2,
  ExpandBallsBonus = 3,
  ShrinkBallsBonus = 4,
  MagnetBonus = 5,
  PlasmaBonus = 6,
  MissileBonus = 7,
  LaserBonus = 8,
  FlyingPaddleBonus = 9,
  ExpandPaddleBonus = 10,
  ShrinkPaddleBonus = 11,
  ForceFieldBonus = 12,
  SlowDownBonus = 13,
  BricksDestructorBonus = 14,
  BonusKindCount = 15
};

struct Capsule {
  int32_t kind = 0;
  int32_t frame = 0;      // 0..14
  int32_t amplitude = 0;  // wobble, 0..20 pixels
  int32_t phase = 0;      // wobble phase in degrees
  double x = 0.0;
  double baseY = 0.0;
  int32_t drawX = 0;
  int32_t drawY = 0;
};

class CBonus {
public:
  CBonus();
  virtual ~CBonus();

  void SpawnCapsule(int32_t x, int32_t y, int32_t kind);
  void UpdateCapsules();
  // The kind of the first capsule touching the paddle (removed), or -1.
  int32_t CatchCapsule(int32_t paddleX, int32_t paddleY, int32_t width, int32_t height);
  void DrawBonuses();
  void PushBonus(int32_t kind);
  int32_t UseSelectedBonus();
  // Moves the stack selection: true to the next entry, false to the previous.
  void SelectBonus(bool next);
  void ClearBonuses(bool clearStack);
  int32_t CapsuleCount() const { return static_cast<int32_t>(capsules.size()); }
  int32_t StackSize() const { return static_cast<int32_t>(bonusStack.size()); }
  int32_t StackEntry(int index) const;

  std::vector<Capsule> capsules;
  std::vector<int32_t> bonusStack;
  int32_t selected = 0;
};

extern CBonus Bonuses;
