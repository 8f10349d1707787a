#include "game/DemoPilot.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Input.h"
#include "game/BrixarGame.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"

namespace {

// Capsules the pilot does not want: shadow ball, shrink balls, shrink paddle.
bool BadBonus(int kind)
{
  return kind == ShadowBallBonus || kind == ShrinkBallsBonus || kind == ShrinkPaddleBonus;
}

constexpr int FramesBetweenShots = 6;

// The paddle formula sends a ball centred at c back at
// 210 + (top + h - c) * 120 / h degrees; this is the top edge that gives angle.
double PaddleTopForAngle(double centre, int height, double angle)
{
  return centre - height + (angle - 210.0) * height / 120.0;
}

// The direction from the paddle line towards a point, as a return angle
// (clockwise from up; leftwards lies between 180 and 360).
double AngleTowards(double fromX, double fromY, double toX, double toY)
{
  double dx = toX - fromX;
  double dy = toY - fromY;
  double d = std::sqrt(dx * dx + dy * dy);
  if (d < 1.0) return 270.0;
  double a = std::atan2(dx, -dy) * 180.0 / 3.14159265358979;
  return a < 0 ? a + 360.0 : a;
}

}  // namespace

CDemoPilot DemoPilot;

CDemoPilot::CDemoPilot() = default;
CDemoPilot::~CDemoPilot() = default;

bool PredictBallArrival(double x, double y, int diameter, int angle, double speed, double lineX,
                        double& arrivalY, double& time)
{
  double vx = SinTable[angle] * speed;
  double vy = -CosTable[angle] * speed;
  if (vx <= 1e-6) return false;
  double distance = lineX - (x + diameter);
  time = distance > 0 ? distance / vx : 0.0;
  // Fold the straight path into the band between the walls.
  double low = TopWallY;
  double high = BottomWallY - diameter;
  double span = high - low;
  if (span <= 0) {
    arrivalY = low;
    return true;
  }
  double p = std::fmod(y + vy * time - low, 2.0 * span);
  if (p < 0) p += 2.0 * span;
  arrivalY = low + (p <= span ? p : 2.0 * span - p);
  return true;
}

PilotAction CDemoPilot::Decide(bool gameRunning)
{
  PilotAction action;
  ++frames;
  // A button pressed last frame comes up now, so the game sees a whole click.
  if (leftHeld) {
    action.releaseLeft = true;
    leftHeld = false;
  }
  if (rightHeld) {
    action.releaseRight = true;
    rightHeld = false;
  }
  if (!gameRunning) return action;

  CBrixarGame& game = BrixarGame;
  auto clickRight = [&] {
    if (action.releaseRight) return;  // one frame up between clicks
    action.pressRight = true;
    rightHeld = true;
  };
  auto clickLeft = [&] {
    if (action.releaseLeft || frames - lastClickFrame < 2) return;
    action.pressLeft = true;
    leftHeld = true;
    lastClickFrame = frames;
  };

  // A tutorial pop-up closes with the right button; the game waits under it.
  if (game.phase == Playing && game.hintShowing) {
    if (frames % 20 == 0) clickRight();
    return action;
  }

  if (game.phase != Playing) {
    // Intros, the pause, the leave dialog and the game-over screen all give
    // way to the right button.
    if (frames % 20 == 0) clickRight();
    return action;
  }

  const int height = game.PaddleHeight();
  const double lineX = game.paddleX;

  // The ball that reaches the paddle line first.
  bool coming = false;
  double bestTime = 1e9, bestY = 0.0;
  int bestDiameter = 20;
  bool resting = false;
  double restingCentre = 0.0;
  for (const Ball& b : Balls.balls) {
    if (b.held) continue;
    int d = BallDiameter(b.sizeClass);
    if (b.speed == 0.0) {
      if (!resting) restingCentre = b.y + d / 2.0;
      resting = true;
      continue;
    }
    double y = 0.0, t = 0.0;
    if (!PredictBallArrival(b.x, b.y, d, WholeDegrees(b.angle), b.speed, lineX, y, t)) continue;
    if (t < bestTime) {
      bestTime = t;
      bestY = y;
      bestDiameter = d;
      coming = true;
    }
  }
  if (ballWasComing && !coming) ++paddleHits;
  ballWasComing = coming;

  // Where to send the ball back: at the must-clear brick nearest the paddle,
  // with some variety so the ball does not settle into one row.
  double aimAngle = 270.0;
  const Brick* aim = nullptr;
  for (const Brick& b : game.bricks) {
    bool mustClear = b.kind != 0 && (b.kind < FirstStrongKind || b.kind >= FirstBombKind);
    if (!mustClear) continue;
    if (!aim || b.x > aim->x || (b.x == aim->x && std::fabs(b.y - bestY) < std::fabs(aim->y - bestY)))
      aim = &b;
  }
  static const double spread[5] = {0.0, 14.0, -14.0, 26.0, -26.0};
  double centre = coming ? bestY + bestDiameter / 2.0 : game.paddleY + height / 2.0;
  if (aim) aimAngle = AngleTowards(lineX, centre, aim->x + 10.0, aim->y + 15.0);
  aimAngle += spread[paddleHits % 5];
  if (aimAngle < 222.0) aimAngle = 222.0;
  if (aimAngle > 318.0) aimAngle = 318.0;

  const Capsule* wanted = nullptr;
  for (const Capsule& c : Bonuses.capsules)
    if (!BadBonus(c.kind) && (!wanted || c.x > wanted->x)) wanted = &c;

  if (coming) {
    targetY = PaddleTopForAngle(centre, height, aimAngle);
    // A capsule about to arrive is worth a detour when the ball is far.
    if (wanted && bestTime > 120.0 && wanted->x > 480) targetY = wanted->drawY + 18.0 - height / 2.0;
  } else if (wanted) {
    targetY = wanted->drawY + 18.0 - height / 2.0;
  } else if (resting) {
    targetY = game.paddleY + (240.0 - restingCentre) * 0.2;
  } else {
    targetY = game.paddleY;
  }

  // The paddle follows the pointer at 1.1 times its motion, times the
  // sensitivity the game started with.
  const double gain = 1.1 * (GameSensitivity / 100.0);
  double move = (targetY - game.paddleY) / gain;
  if (game.inverted) move = -move;
  action.dy = static_cast<int>(std::lround(move));
  if (game.paddleMode == FlyingPaddle) {
    double back = (PaddleHomeX - game.paddleX) / gain;
    action.dx = static_cast<int>(std::lround(game.inverted ? -back : back));
  }

  // Launch a resting ball once the paddle stands where it should; fire a
  // weapon every few frames.
  bool armed = game.paddleMode == LaserGun || game.paddleMode == MissileLauncher ||
               game.paddleMode == PlasmaGun;
  if (resting && std::fabs(targetY - game.paddleY) < 4.0 && !coming)
    clickLeft();
  else if (armed && frames - lastClickFrame >= FramesBetweenShots && !game.bricks.empty())
    clickLeft();

  // Collected power-ups: skip the bad ones on the stack, spend the rest.
  if (!AutoUseBonuses && Bonuses.StackSize() > 0) {
    int n = Bonuses.StackSize();
    int entry = Bonuses.StackEntry(Bonuses.selected % n);
    if (BadBonus(entry) && n > 1) {
      if (frames % 10 == 0) action.wheel = 1;
    } else if (!BadBonus(entry) && frames % 30 == 0) {
      clickRight();
    }
  }
  return action;
}
