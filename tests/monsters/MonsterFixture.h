// A monster class of its own for each test, the real balls, explosions and
// game around it, a scripted clock and fixed random numbers.
#pragma once

#include <gtest/gtest.h>

#include "GameObjects.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "game/BrixarGame.h"
#include "monsters/Monster.h"
#include "objects/Ball.h"
#include "objects/Exploision.h"
#include "objects/ScorePopup.h"

class MonsterFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    if (!IsScriptedPlatform()) StartScriptedPlatform();
    FillTrigTables();
  }

  void SetUp() override
  {
    FrameScale = 1.0;
    SeedGameRandom(1);
    ResetGameObjects();
    BrixarGame.phase = Playing;
    BrixarGame.monstersDestroyed = 0;
    BrixarGame.banner.clear();
  }

  void TearDown() override
  {
    monsters.ClearMonsters();
    Balls.ClearBalls();
    Explosions.ClearExplosions();
    FrameScale = 1.0;
  }

  // Adds a monster of that kind and puts it exactly where the case wants it.
  Monster& Place(int kind, double x, double y, int angle)
  {
    monsters.AddMonster(0, 0, kind);
    Monster& m = monsters.monsters.back();
    m.x = x;
    m.y = y;
    m.angle = angle;
    return m;
  }

  Monster& PlaceWreckage(double x, double y, int angle, double speed)
  {
    monsters.AddWreckage();
    Monster& w = monsters.wreckage.back();
    w.x = x;
    w.y = y;
    w.angle = angle;
    w.speed = speed;
    return w;
  }

  // A moving 20-pixel ball with its centre at (cx, cy); returns its index.
  int BallCentredAt(int cx, int cy)
  {
    Balls.AddBall(cx - 10, cy - 10, 270);
    return Balls.BallCount() - 1;
  }

  void Update(int frames, bool forceField = false, int paddleY = 200, int paddleHeight = 80)
  {
    for (int n = 0; n < frames; ++n) monsters.UpdateMonsters(forceField, paddleY, paddleHeight);
  }

  bool Exploded(int x, int y) const
  {
    for (const Explosion& e : Explosions.explosions)
      if (e.x == x && e.y == y && e.kind == General) return true;
    return false;
  }

  CMonster monsters;
};
