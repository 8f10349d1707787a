/*
 * Gathers the state a game starts from out of each part of the program, and puts it back in the
 * same order. The two functions must stay in step: a piece saved in one needs its restore in the
 * other.
 */
#include "replay/ReplayStart.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "game/BrixarGame.h"
#include "game/TutorialHints.h"
#include "monsters/Monster.h"
#include "objects/Ball.h"
#include "replay/GameRecorder.h"
#include "replay/ReplayFile.h"

void CaptureReplayStart(ReplayStart& s)
{
  // Read once, so that all the ages are measured from one moment.
  const uint32_t now = GetTicks();
  s.ticks = now;
  SaveCarried(static_cast<SettingsCarried&>(s));
  BrixarGame.SaveCarried(s, now);
  s.banner.resize(std::min(s.banner.size(), MaxBannerLength));
  BrixarGame.generator.SaveCarried(s);
  BrickClocks.SaveCarried(s, now);
  Balls.SaveCarried(s);
  Monsters.SaveCarried(s);
  TutorialHintTable.SaveCarried(s);
  SaveCarried(static_cast<InputCarried&>(s));
  s.axes[0] = GameRecorder.axes[0];
  s.axes[1] = GameRecorder.axes[1];
}

// An age of 500 applied with ticks at 24000 stands for the time 23500.
void ApplyReplayStart(const ReplayStart& s, uint32_t ticks)
{
  RestoreCarried(static_cast<const SettingsCarried&>(s));
  BrixarGame.RestoreCarried(s, ticks);
  BrixarGame.generator.RestoreCarried(s);
  BrickClocks.RestoreCarried(s, ticks);
  Balls.RestoreCarried(s);
  Monsters.RestoreCarried(s);
  TutorialHintTable.RestoreCarried(s);
  RestoreCarried(static_cast<const InputCarried&>(s));
  for (int axis = 0; axis < 2; ++axis) GameRecorder.axes[axis] = s.axes[axis];
}

