// The demo pilot: the game playing itself. It looks at the balls, capsules
// and bricks and says what a player would do this frame; the shell turns
// that into ordinary input events, so the game cannot tell it from a player
// and a recording of it replays without it.
#pragma once

#include <cstdint>

struct PilotAction {
  int dx = 0;  // pointer motion of this frame
  int dy = 0;
  bool pressLeft = false;  // a button goes down this frame...
  bool releaseLeft = false;  // ...and comes up the next
  bool pressRight = false;
  bool releaseRight = false;
  int wheel = 0;  // +1 a wheel step down (next stack entry), -1 up
};

class CDemoPilot {
public:
  CDemoPilot();
  virtual ~CDemoPilot();

  // What to do in the coming frame; call once per frame, before the input is read.
  PilotAction Decide(bool gameRunning);
  // Where the pilot wants the paddle's top edge this frame (for tests).
  double TargetPaddleY() const { return targetY; }

  bool leftHeld = false;
  bool rightHeld = false;
  int frames = 0;       // frames since the pilot started
  int lastClickFrame = -1000;
  int paddleHits = 0;   // ball returns counted by the pilot, to vary its aim
  double targetY = 0.0;
  bool ballWasComing = false;
};

extern CDemoPilot DemoPilot;

// Where a ball moving right will be when its right edge reaches the paddle
// line: the y of its top edge there and the time it takes, in FrameScale
// units, folding its path at the top and bottom walls. False when it is not
// coming towards the paddle.
bool PredictBallArrival(double x, double y, int diameter, int angle, double speed, double lineX,
                        double& arrivalY, double& time);
