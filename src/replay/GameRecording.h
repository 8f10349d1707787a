// Every game is recorded while it is played: its input, its clock steps and
// the state it started from. A final score that enters the high-score table
// keeps its game beside it (UserDir/replays/), and the table plays it back in
// the game screen; `--replay FILE` plays one from the command line.
//
// The game is deterministic: one clock, one input source, one random
// generator. A replay therefore holds the start state and the input of every
// frame, and playing it back feeds that input to the real frame loop on a
// virtual clock that steps as the recorded one did.
#pragma once

#include "replay/GameRecorder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayInput.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayStart.h"

// Puts the recorder and the player behind the hooks of the layers below:
// the platform's (app/ReplayHooks.h: the input the loop reads, the score
// table's kept game and its files, a script's stick and seed while a replay
// plays) and the high-score screen's (watching an entry's game).
void InstallReplayHooks();
