#include "monsters/Monster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/BrixarGame.h"
#include "game/TutorialHints.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "objects/Ball.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"
#include "objects/Rect16.h"

namespace {

// The box bouncing monsters stay in: the far wall, the top and bottom walls,
// and the force field's line on the paddle side.
constexpr int BoxLeft = 40;
constexpr int BoxTop = 90;
constexpr int BoxRight = 614;
constexpr int BoxBottom = 440;
constexpr int LossLine = 640;

// Where a carrying hand lets its ball go: well in front of the paddle.
constexpr int HandReleaseX = 444;

struct KindLook {
  int image;
  int width;
  int height;
  int frames;
};

const KindLook Looks[MonsterKindCount] = {
    {ImgMonsterPatrol, 64, 48, 10},    {ImgMonsterCopter, 64, 48, 5},  {ImgMonsterEye, 32, 32, 30},
    {ImgMonsterBlackhole, 64, 48, 5},  {ImgMonsterFighter, 64, 48, 10}, {ImgMonsterHand, 64, 48, 30},
    {ImgMonsterTurbine, 32, 32, 20},   {ImgMonsterUfo, 64, 48, 10},    {ImgMonsterStone1, 32, 24, 30},
    {ImgMonsterStone2, 32, 24, 30},
};

double Distance(int dx, int dy) { return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy); }

// Moves a monster s pixels along its direction. A reflection can leave an
// angle of 360 until the next bounce, so the tables are read through
// WholeDegrees.
void Step(Monster& m, double s)
{
  const int a = WholeDegrees(m.angle);
  m.x += s * SinTable[a];
  m.y -= s * CosTable[a];
}

// The direction towards a point dx, dy from the monster, d away. A point
// right on the monster has no direction: it keeps the one it has.
int AimAt(int dx, int dy, double d, int current)
{
  if (!(d > 0.0)) return current;
  const double ratio = std::clamp(dy / d, -1.0, 1.0);
  const int a = static_cast<int>(std::asin(ratio) * 57.3);
  const int target = dx > 0 ? a + 90 : 270 - a;
  return (target % 360 + 360) % 360;
}

// Turns one degree a step the short way round, while the step number counted
// from 0 is below the limit and the target is not reached.
int TurnTowards(int angle, int target, double limit)
{
  for (int step = 0; step < limit && angle != target; ++step) {
    const int difference = std::abs(angle - target);
    if (angle < target)
      angle += difference > 179 ? -1 : 1;
    else
      angle += difference > 179 ? 1 : -1;
    angle = (angle % 360 + 360) % 360;
  }
  return angle;
}

int CentreX(const Monster& m) { return static_cast<int>(m.x + m.width / 2); }
int CentreY(const Monster& m) { return static_cast<int>(m.y + m.height / 2); }

// The 45 x 41 explosion centred on a monster or a piece of wreckage.
void ExplodeAt(const Monster& m)
{
  Explosions.SpawnExplosion(static_cast<int32_t>(m.x + (m.width - 45) / 2),
                            static_cast<int32_t>(m.y + (m.height - 41) / 2), General);
}

// Six explosions spread over the paddle, each drawing its y before its x.
void BlowUpPaddle(int paddleX, int paddleY, int paddleHeight)
{
  // A paddle of no height would leave nothing to spread over.
  const int spread = paddleHeight > 0 ? paddleHeight : 1;
  for (int n = 0; n < 6; ++n) {
    const int y = paddleY + paddleHeight / 2 - GameRandom() % spread - (41 - paddleHeight) / 2;
    const int x = paddleX - GameRandom() % 20 - 6;
    Explosions.SpawnExplosion(x, y, General);
  }
}

// Losing a life ends the frame's play: the game then stands in the level
// intro or at game over until the next attempt.
bool LifeLostThisFrame()
{
  return BrixarGame.phase == LevelIntro || BrixarGame.phase == GameOver;
}

// The distance from a ball's centre to a monster's centre.
double BallDistance(const Monster& m, int ballX, int ballY, int ballSize)
{
  return Distance(ballX + ballSize / 2 - CentreX(m), ballY + ballSize / 2 - CentreY(m));
}

// Touch test of a rectangle (a shot, the paddle) against a monster.
bool RectTouches(const Monster& m, int x, int y, int w, int h)
{
  const int reach = m.kind == RoboticHand ? (m.width + m.height - 20) / 4 : (m.width + m.height) / 4;
  return Distance(x + w / 2 - CentreX(m), y + h / 2 - CentreY(m)) <= (w + h) / 4 + reach;
}

// Draws the current frame of a monster's strip.
void DrawStripFrame(const Monster& m)
{
  SDL_Rect source;
  MakeRect(source, m.frame * m.width, 0, m.width, m.height);
  DrawSprite(static_cast<int>(m.x), static_cast<int>(m.y), Images[m.image].get(), &source);
}

}  // namespace

CMonster::CMonster()
{
  wreckage.reserve(10);
  monsters.reserve(20);
  ClearMonsters();
}

CMonster::~CMonster() = default;

void CMonster::HaltKamikazeSound(bool fade)
{
  // A finished alarm's channel may be playing somebody else's sound by now:
  // only an alarm still sounding is ours to stop.
  if (ChannelPlays(kamikazeChannel, SndPatrol)) {
    if (fade)
      FadeOutSound(kamikazeChannel, 150);
    else
      StopSound(kamikazeChannel);
  }
  kamikazeChannel = -1;
}

void CMonster::ClearMonsters()
{
  // The field is wiped at once (level start, restart, the help page): cut the alarm.
  HaltKamikazeSound(false);
  monsters.clear();
  wreckage.clear();
}

void CMonster::AddMonster(int32_t x, int32_t y, int32_t kind, bool askHint)
{
  if (kind < 0 || kind >= MonsterKindCount) return;
  Monster m;
  // Every kind draws its direction, even those that never use it.
  m.angle = GameRandom() % 360;
  const KindLook& look = Looks[kind];
  m.kind = kind;
  m.x = x;
  m.y = y;
  m.image = look.image;
  m.width = look.width;
  m.height = look.height;
  m.frameCount = look.frames;
  m.frame = 0;
  m.state = Hunting;
  m.heldBall = -1;
  monsters.push_back(m);

  if (kind == Kamikaze && kamikazeChannel == -1 && BrixarGame.phase == Playing)
    kamikazeChannel = PlaySound(SndPatrol, 0);

  if (askHint) TutorialHintTable.TriggerHint(x + m.width / 2, y + m.height / 2, MonsterHints, kind);
}

void CMonster::AddWreckage()
{
  Monster w;
  w.kind = GameRandom() % 2;
  w.frameCount = w.kind == 0 ? 10 : 30;
  w.image = w.kind == 0 ? ImgMonsterWreckage1 : ImgMonsterWreckage2;
  w.width = 64;
  w.height = 48;
  w.speed = (GameRandom() % 10) / 5.0 + 0.5;
  w.x = -64;  // just behind the far wall
  w.y = 90 + GameRandom() % 350;
  w.frame = GameRandom() % w.frameCount;
  w.angle = 70 + GameRandom() % 40;  // drifting towards the paddle
  wreckage.push_back(w);
}

int CMonster::HeldBallOf(int index) const
{
  const Monster& hand = monsters[index];
  const int count = Balls.BallCount();
  if (hand.heldBall >= 0 && hand.heldBall < count && Balls.balls[hand.heldBall].held) return hand.heldBall;
  // The balls close the gap of a lost ball with their last one, so ours may
  // have moved to another slot: it is the held ball no other hand claims.
  for (int b = 0; b < count; ++b) {
    if (!Balls.balls[b].held) continue;
    bool claimed = false;
    for (int j = 0; j < MonsterCount() && !claimed; ++j) {
      const Monster& other = monsters[j];
      claimed = j != index && other.kind == RoboticHand && other.state == Carrying && other.heldBall == b;
    }
    if (!claimed) return b;
  }
  return -1;
}

void CMonster::RemoveMonster(int index)
{
  if (index < 0 || index >= MonsterCount()) return;
  const Monster& m = monsters[index];
  if (m.kind == Kamikaze) HaltKamikazeSound(true);
  if (m.kind == RoboticHand && m.state == Carrying) {
    const int ball = HeldBallOf(index);
    if (ball >= 0) Balls.SetBallHeld(ball, false);
  }
  monsters[index] = monsters.back();
  monsters.pop_back();
}

void CMonster::DestroyMonster(int index)
{
  BrixarGame.monstersDestroyed += 1;
  const Monster& m = monsters[index];
  lastDestroyedX = static_cast<int32_t>(m.x) + m.width / 2;
  lastDestroyedY = static_cast<int32_t>(m.y) + m.height / 2 - 6;
  ExplodeAt(m);
  RemoveMonster(index);
}

void CMonster::HuntBall(int index)
{
  Monster& hand = monsters[index];
  Rect16 rect;
  int32_t cursor = 0;
  double best = 640.0;
  bool found = false;
  int target = hand.angle;
  while (Balls.NextBall(rect, cursor)) {
    const int dx = rect.x + rect.w / 2 - static_cast<int>(hand.x) - 32;
    const int dy = rect.y + rect.w / 2 - static_cast<int>(hand.y) - 24;
    const double d = Distance(dx, dy);
    if (d < 3.0) {
      hand.state = Carrying;
      hand.frame = 4;
      hand.heldBall = cursor - 1;
      hand.angle = 240 + GameRandom() % 60;
      Balls.SetBallHeld(hand.heldBall, true);
      // One hand, one ball: a second one in reach stays free.
      break;
    }
    if (d < best) {
      best = d;
      target = AimAt(dx, dy, d, hand.angle);
      found = true;
    }
  }
  if (found) {
    hand.angle = TurnTowards(hand.angle, target, 8 * FrameScale + 1);
    Step(hand, 2.5 * FrameScale);
  }
}

void CMonster::CarryBall(int index)
{
  Monster& hand = monsters[index];
  const int ball = HeldBallOf(index);
  bool letGo = false;
  if (ball != hand.heldBall) {
    // Its ball moved to another slot or is gone: drop whatever it still has.
    if (ball >= 0) Balls.SetBallHeld(ball, false);
    letGo = true;
  } else {
    Balls.HoldBallAt(ball, hand.x, hand.y);
    if (std::abs(static_cast<int>(hand.x) - HandReleaseX) <= 4) {
      Balls.SetBallHeld(ball, false);
      letGo = true;
    }
  }
  if (letGo) {
    hand.state = Leaving;
    hand.angle = 90;
    hand.frame = 0;
    hand.heldBall = -1;
  }
}

bool CMonster::MoveMonster(int index, int32_t paddleY, int32_t paddleHeight)
{
  Monster& m = monsters[index];
  const double s = 0.7 * FrameScale;
  switch (m.kind) {
    case Kamikaze:
      // Straight at the paddle, whatever its angle says.
      m.x += 2 * FrameScale;
      if (m.x > LossLine) {
        RemoveMonster(index);
        return true;
      }
      return false;

    case Helicopter: {
      Rect16 rect;
      int32_t cursor = 0;
      double best = 640.0;
      bool found = false;
      int target = m.angle;
      while (Balls.NextBall(rect, cursor)) {
        if (rect.h == Shadow) continue;  // the fourth field carries the ball mode
        const int dx = rect.x + rect.w / 2 - static_cast<int>(m.x) - 32;
        const int dy = rect.y + rect.w / 2 - static_cast<int>(m.y) - 24;
        const double d = Distance(dx, dy);
        if (d < best) {
          best = d;
          target = AimAt(dx, dy, d, m.angle);
          found = true;
        }
      }
      if (found) {
        m.angle = TurnTowards(m.angle, target, 2);
        Step(m, s);
      }
      return false;
    }

    case RoboticEye: {
      if (m.x < 524) m.x += s;
      const int r = GameRandom() % 10;
      // A little jitter so it never sits dead still opposite the paddle.
      if (paddleY + paddleHeight / 2 > m.y + m.height / 2 + r - 5)
        m.y += s;
      else
        m.y -= s;
      return false;
    }

    case RoboticHand:
      if (m.state == Hunting) {
        HuntBall(index);
        return false;
      }
      Step(m, s);
      BounceMonster(index);
      if (m.state == Carrying) CarryBall(index);
      if (m.state == Leaving && m.x > LossLine) {
        RemoveMonster(index);
        return true;
      }
      return false;

    case Supernova:
    case Spaceship:
    case Turbine:
    case Ufo:
      Step(m, s);
      BounceMonster(index);
      return false;

    case FieryMeteorite:
    case IceMeteorite: {
      Step(m, s);
      const bool pastRight = forceFieldOn ? m.x > BoxRight - m.width : m.x > LossLine;
      if (m.x < BoxLeft || pastRight || m.y < BoxTop || m.y + m.height > BoxBottom) {
        // Bursting out of sight past the loss line makes no bang. Nobody
        // shot it, so it does not count as destroyed.
        if (m.x < LossLine) ExplodeAt(m);
        RemoveMonster(index);
        return true;
      }
      return false;
    }

    default:
      return false;
  }
}

void CMonster::UpdateMonsters(bool forceField, int32_t paddleY, int32_t paddleHeight)
{
  forceFieldOn = forceField;
  for (int i = 0; i < MonsterCount();)
    if (!MoveMonster(i, paddleY, paddleHeight)) ++i;

  for (size_t i = 0; i < wreckage.size();) {
    Monster& w = wreckage[i];
    Step(w, FrameScale * w.speed);
    if (w.x > LossLine) {
      wreckage[i] = wreckage.back();
      wreckage.pop_back();
      continue;
    }
    ++i;
  }
}

void CMonster::BounceMonster(int index)
{
  if (index < 0 || index >= MonsterCount()) return;
  Monster& m = monsters[index];
  if (m.kind == RoboticHand && m.state == Leaving) return;

  const int a = (m.angle % 360 + 360) % 360;
  m.angle = a;
  // One wall per call; the clamp below keeps it in the box in any case.
  if (m.x < BoxLeft) {
    if (a >= 180) m.angle = 360 - a;
  } else if (m.x + m.width > BoxRight) {
    if (a <= 179) m.angle = 360 - a;
  } else if (m.y < BoxTop) {
    if (a <= 89)
      m.angle = 180 - a;
    else if (a >= 270)
      m.angle = 540 - a;
  } else if (m.y + m.height > BoxBottom) {
    if (a >= 90 && a <= 179)
      m.angle = 180 - a;
    else if (a >= 180 && a <= 269)
      m.angle = 540 - a;
  }
  m.x = std::clamp(m.x, static_cast<double>(BoxLeft), static_cast<double>(BoxRight - m.width));
  m.y = std::clamp(m.y, static_cast<double>(BoxTop), static_cast<double>(BoxBottom - m.height));
}

bool CMonster::MonstersHitByBall(int32_t ballX, int32_t ballY, int32_t ballSize, bool destroy)
{
  bool touched = false;
  for (int i = 0; i < MonsterCount();) {
    const Monster& m = monsters[i];
    // Balls fly through the hand: it is there to catch them.
    if (m.kind != RoboticHand && BallDistance(m, ballX, ballY, ballSize) < ballSize / 2 + (m.width + m.height) / 4) {
      touched = true;
      // Without destroy the test only reports the touch.
      if (destroy) {
        BrixarGame.AddScore(25);
        DestroyMonster(i);
        ScorePopups.SpawnPopup(lastDestroyedX, lastDestroyedY, 25, GetTicks());
        continue;
      }
    }
    ++i;
  }
  return touched;
}

bool CMonster::MonstersHitRect(int32_t x, int32_t y, int32_t w, int32_t h, bool destroy)
{
  bool touched = false;
  for (int i = 0; i < MonsterCount();) {
    if (RectTouches(monsters[i], x, y, w, h)) {
      touched = true;
      if (destroy) {
        DestroyMonster(i);
        continue;
      }
    }
    ++i;
  }
  return touched;
}

bool CMonster::MonstersHitPaddle(int32_t x, int32_t y, int32_t w, int32_t h)
{
  bool touched = false;
  for (int i = 0; i < MonsterCount();) {
    const Monster& m = monsters[i];
    if (!RectTouches(m, x, y, w, h)) {
      ++i;
      continue;
    }
    touched = true;
    if (m.kind == IceMeteorite) {
      BrixarGame.paddleFree = false;
      BrixarGame.frozenSeconds = 3;
    } else if ((m.kind == Kamikaze || m.kind == FieryMeteorite) && !LifeLostThisFrame()) {
      // One life a frame at most: a second crash in the frame that has cost
      // one (a monster or the last ball) only destroys the monster.
      BlowUpPaddle(x, y, h);
      BrixarGame.SetBanner(m.kind == Kamikaze ? "A kamikaze hit your paddle" : "A meteorite hit your paddle");
      BrixarGame.LoseBall();
    }
    DestroyMonster(i);
  }
  return touched;
}

bool CMonster::WreckageHitByBall(int32_t ballX, int32_t ballY, int32_t ballSize)
{
  bool touched = false;
  for (size_t i = 0; i < wreckage.size();) {
    const Monster& w = wreckage[i];
    if (BallDistance(w, ballX, ballY, ballSize) < ballSize / 2 + (w.width + w.height) / 4) {
      touched = true;
      BrixarGame.AddScore(100);
      BrixarGame.monstersDestroyed += 1;
      ScorePopups.SpawnPopup(static_cast<int32_t>(w.x) + w.width / 2, static_cast<int32_t>(w.y) + w.height / 2 - 6, 100,
                             GetTicks());
      ExplodeAt(w);
      wreckage[i] = wreckage.back();
      wreckage.pop_back();
      continue;
    }
    ++i;
  }
  return touched;
}

bool CMonster::WreckageHitPaddle(int32_t x, int32_t y, int32_t w, int32_t h)
{
  bool touched = false;
  for (size_t i = 0; i < wreckage.size();) {
    const Monster& piece = wreckage[i];
    if (RectTouches(piece, x, y, w, h)) {
      touched = true;
      BlowUpPaddle(x, y, h);
      ExplodeAt(piece);
      wreckage[i] = wreckage.back();
      wreckage.pop_back();
      continue;
    }
    ++i;
  }
  return touched;
}

void CMonster::DrawMonsters()
{
  if (TimerFires(monsterFrameTick, 30)) {
    // A hand that carries or leaves holds its pose.
    for (Monster& m : monsters)
      if (m.state == Hunting) m.frame = (m.frame + 1) % m.frameCount;
  }
  for (const Monster& m : monsters) DrawStripFrame(m);
}

void CMonster::DrawWreckage()
{
  if (TimerFires(wreckageFrameTick, 50)) {
    for (Monster& w : wreckage) w.frame = (w.frame + 1) % w.frameCount;
  }
  // The wreckage comes in from behind the far wall: only what lies inside
  // the field (x 40..640, y 90..440) is drawn.
  for (const Monster& w : wreckage) {
    const int x = static_cast<int>(w.x);
    const int y = static_cast<int>(w.y);
    const int left = std::max(x, BoxLeft);
    const int top = std::max(y, BoxTop);
    const int right = std::min(x + w.width, LossLine);
    const int bottom = std::min(y + w.height, BoxBottom);
    if (right <= left || bottom <= top) continue;
    SDL_Rect source;
    MakeRect(source, w.frame * w.width + (left - x), top - y, right - left, bottom - top);
    DrawSprite(left, top, Images[w.image].get(), &source);
  }
}
