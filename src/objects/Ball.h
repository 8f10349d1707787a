// Every ball of the running game: flight, bounces, modes, drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/Rect16.h"

enum BallMode : int { Normal = 0, Fire = 1, Shadow = 2 };

// The sector of a rectangle a ball meets (0 = no contact); 1, 4, 5, 8 are
// horizontal faces, 2, 3, 6, 7 vertical ones.
using HitSector = int;

// A split never takes the balls past this many.
constexpr int MaxBalls = 64;

struct Ball {
  double x = 0.0;  // top-left of the ball's square
  double y = 0.0;
  int32_t stickOffset = 0;  // resting: ball y minus paddle y
  int32_t sizeClass = 1;    // 0..4
  int32_t bounceCount = 0;
  double angle = 0.0;  // degrees, clockwise from up; see BallAngle
  double speed = 0.0;  // 0 = resting on the paddle
  double savedSpeed = -1.0;
  bool held = false;  // a monster holds it
};

struct Spark {
  int32_t x = 0;
  int32_t y = 0;
  int32_t frame = 0;
};

// Diameter of a size class (12, 20, 24, 32, 40); 0 outside 0..4.
int BallDiameter(int sizeClass);

// What the balls carry from one game to the next: the ball mode and its
// seconds left, the paddle's push margin and the force field.
struct BallsCarried {
  int32_t ballMode = 0;
  int32_t ballModeSeconds = 0;
  int32_t pushMargin = 0;
  bool ballsForceField = false;
};

class CBall {
public:
  CBall();
  virtual ~CBall();

  int UpdateBalls(bool forceField, int16_t paddleX, int16_t paddleY, int16_t paddleW,
                  int16_t paddleH, int paddleMode, int32_t& paddleXOut);
  void DrawBalls(int paddleMode);
  bool LaunchBall();
  void AddBall(int32_t x, int32_t y, int32_t angle);
  void AddStuckBall(int32_t x, int32_t y);
  void ClearBalls();
  int32_t BallCount() const { return static_cast<int32_t>(balls.size()); }
  void SplitBalls();
  void ResizeBalls(int32_t delta);
  void StartFireball();
  void StartShadowBall();
  int32_t GetBallMode() const { return mode; }
  int32_t GetModeSeconds() const { return modeSeconds; }
  bool NextBall(Rect16& rect, int32_t& cursor) const;
  HitSector BallRectHit(int index, int32_t x, int32_t y, int32_t w, int32_t h) const;
  void TurnBall(int index, bool flag);
  void SteerBall(int index, bool clockwise);
  int32_t BallAngle(int index) const;
  void HoldBallAt(int index, double monsterX, double monsterY);
  void SetBallHeld(int index, bool held);

  // What the balls carry from one game to the next.
  void SaveCarried(BallsCarried& carried) const;
  void RestoreCarried(const BallsCarried& carried);

  bool forceFieldOn = false;
  int32_t mode = Normal;
  int32_t modeSeconds = 0;
  std::vector<Ball> balls;
  std::vector<Spark> sparks;
  std::vector<int32_t> hitList;
  int32_t pushMargin = 0;

private:
  // One ball against every brick: burn, bounce and back out, or pass.
  void HitBricks(int index);
  void BounceOffWalls(int index);
  void CountBounce(int index);
};

extern CBall Balls;
