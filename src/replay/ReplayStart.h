// The state a recorded game starts from: each part of the game says what it
// carries from one game to the next, and a replay's start is those pieces
// together with the input of the starting frame.
#pragma once

#include <cstdint>

#include "app/Globals.h"
#include "app/Input.h"
#include "game/BrixarGame.h"
#include "game/TutorialHints.h"
#include "levels/GenerateLevel.h"
#include "monsters/Monster.h"
#include "objects/Ball.h"

// A game starts at least this long (game time) after the last frame that ran
// the game's objects, and never before this time after start-up: every
// periodic timer of theirs has then run out at its first look, whatever it
// held, so a replay starts from the same timers however it is watched.
constexpr uint32_t CleanStartGapMs = 6000;

// True when clock time a is after b (the clock may wrap).
inline bool ClockLater(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// What a game starts from besides its input: what each part of the game
// carries from one game to the next in a run (declared beside the part that
// owns it), and the input state of the frame it started in. Times are kept as
// ages (start time minus the stored time), so that a replay watched at
// another time of the run restores them in step with its clock. The file
// writes the fields in an order of its own (EncodeReplay).
struct ReplayStart : SettingsCarried,
                     GameCarried,
                     LevelPatternsCarried,
                     BrickClocksCarried,
                     BallsCarried,
                     MonstersCarried,
                     HintsCarried,
                     InputCarried {
  uint32_t ticks = 0;
};

// Takes the start state from the running program.
void CaptureReplayStart(ReplayStart& start);
// Puts it back, its times in step with a clock that reads `ticks`.
void ApplyReplayStart(const ReplayStart& start, uint32_t ticks);

