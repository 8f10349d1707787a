// The game's shared objects as a test of play starts from them, and as a
// fresh program has them: a plain level of a fresh game (no points, 3 lives),
// the paddle at home, unarmed and free, no power-up or paddle effect running,
// and no brick, ball, shot, capsule, explosion, score pop-up or message left
// over from the test before. A fixture calls it in SetUp (and TearDown) and
// then sets what its own cases need.
#pragma once

#include "game/BrixarGame.h"
#include "game/MessageQueue.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"
#include "objects/Bullet.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"

inline void ResetGameObjects()
{
  CBrixarGame& g = BrixarGame;
  g.levelKind = NormalLevel;
  g.score = 0;
  g.levelScore = 0;
  g.pointsToNextLife = PointsPerLife;
  g.lives = 3;
  g.paddleX = PaddleHomeX;
  g.paddleY = 240.0;
  g.paddleSize = 1;
  g.paddleMode = NoWeapon;
  g.shotsLeft = 0;
  g.laserStopX = 40;
  g.paddleFree = true;
  g.frozenSeconds = 0;
  g.inverted = false;
  g.invertedSeconds = 0;
  g.forceField = false;
  g.forceFieldSeconds = 0;
  g.slowDown = false;
  g.slowDownSeconds = 0;
  g.bricks.clear();
  Balls.ClearBalls();
  Bullets.ClearShots();
  Bonuses.ClearBonuses(true);
  Explosions.ClearExplosions();
  ScorePopups.ClearPopups();
  Messages.ClearMessages();
}
