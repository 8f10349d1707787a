// Monsters roaming the field, and the wreckage of the wreckage bonus level.
#pragma once

#include <cstdint>
#include <vector>

enum MonsterKind : int {
  Kamikaze = 0,
  Helicopter = 1,
  RoboticEye = 2,
  Supernova = 3,
  Spaceship = 4,
  RoboticHand = 5,
  Turbine = 6,
  Ufo = 7,
  FieryMeteorite = 8,
  IceMeteorite = 9
};
constexpr int MonsterKindCount = 10;

// What a robotic hand is doing; every other kind stays Hunting.
enum HandState : int { Hunting = 0, Carrying = 1, Leaving = 2 };

// One monster or one piece of wreckage.
struct Monster {
  int32_t kind = 0;  // MonsterKind; for wreckage 0 or 1, the image
  double x = 0.0;    // top-left corner
  double y = 0.0;
  int32_t width = 0;  // one animation frame
  int32_t height = 0;
  int32_t frame = 0;
  int32_t frameCount = 1;
  int32_t angle = 0;     // degrees clockwise from up
  double speed = 0.0;    // wreckage only: pixels per FrameScale unit
  int32_t image = 0;     // ImageSlot of its strip of frames
  int32_t state = Hunting;
  int32_t heldBall = -1;  // robotic hand: index of the ball it carries
};

// What the monsters carry from one game to the next: the force field as
// they last saw it.
struct MonstersCarried {
  bool monstersForceField = false;
};

class CMonster {
public:
  CMonster();
  virtual ~CMonster();

  void ClearMonsters();
  // A monster that comes into a game asks for its hint; the help page's
  // showcase ones do not.
  void AddMonster(int32_t x, int32_t y, int32_t kind, bool askHint = true);
  void AddWreckage();
  void RemoveMonster(int index);
  void UpdateMonsters(bool forceField, int32_t paddleY, int32_t paddleHeight);
  bool MonstersHitByBall(int32_t ballX, int32_t ballY, int32_t ballSize, bool destroy);
  bool MonstersHitRect(int32_t x, int32_t y, int32_t w, int32_t h, bool destroy);
  bool MonstersHitPaddle(int32_t x, int32_t y, int32_t w, int32_t h);
  bool WreckageHitByBall(int32_t ballX, int32_t ballY, int32_t ballSize);
  bool WreckageHitPaddle(int32_t x, int32_t y, int32_t w, int32_t h);
  void DrawMonsters();
  void DrawWreckage();
  void BounceMonster(int index);
  int32_t MonsterCount() const { return static_cast<int32_t>(monsters.size()); }
  int32_t WreckageCount() const { return static_cast<int32_t>(wreckage.size()); }

  // What the monsters carry from one game to the next.
  void SaveCarried(MonstersCarried& carried) const { carried.monstersForceField = forceFieldOn; }
  void RestoreCarried(const MonstersCarried& carried) { forceFieldOn = carried.monstersForceField; }

  int kamikazeChannel = -1;
  bool forceFieldOn = false;  // the force field as the latest UpdateMonsters saw it
  // Where the last monster the player destroyed was (its centre, a little
  // raised): its points rise from there.
  int32_t lastDestroyedX = 0;
  int32_t lastDestroyedY = 0;
  std::vector<Monster> wreckage;
  std::vector<Monster> monsters;

private:
  // One frame of one monster; true when it left the field.
  bool MoveMonster(int index, int32_t paddleY, int32_t paddleHeight);
  void HuntBall(int index);
  void CarryBall(int index);
  // The index of the ball the hand carries, -1 when it has none any more.
  int HeldBallOf(int index) const;
  // Counts, explodes and removes a monster hit by the player.
  void DestroyMonster(int index);
  void HaltKamikazeSound(bool fade);

  uint32_t monsterFrameTick = 0;   // 30 ms: monster animation
  uint32_t wreckageFrameTick = 0;  // 50 ms: wreckage animation
};

extern CMonster Monsters;
