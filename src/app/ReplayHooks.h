// What the platform reaches in the replay module above it. The input the
// loop reads is recorded, the score table keeps and writes a finished
// game's replay, and a script's stick and seed belong to the viewer while a
// replay plays; the platform knows none of that module's types. The replay
// module fills these in (InstallReplayHooks, called by the shell at
// start-up); an empty hook does nothing, and an empty `watching` means no
// replay is playing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "app/PlayerFiles.h"

struct ReplayHooks {
  bool (*watching)() = nullptr;                      // a replay is being played back
  void (*noteEvent)(const SDL_Event& event) = nullptr;  // an event the loop read, for the game's recording
  void (*noteAxis)(int axis, int value) = nullptr;   // a stick change, likewise
  void (*viewerAxis)(int axis, int value) = nullptr;  // a script's stick while a replay plays
  void (*viewerSeed)(uint32_t seed) = nullptr;       // a script's seed while a replay plays
  // The finished game entered the table at entry: keep it as that entry's.
  void (*keepGame)(int entry, int32_t score, int32_t level) = nullptr;
  // The table write's first step: the kept game's replay file.
  void (*writeKeptReplay)(const HighScoreEntry table[HighScoreCount]) = nullptr;
  void (*replayFilesChanged)() = nullptr;            // the replay folder was tidied
  // Reads a replay file: how its game ended and who played it; false when
  // the file is refused.
  bool (*readOutcome)(const std::string& path, int32_t& score, int32_t& level, std::string& name) = nullptr;
};
extern ReplayHooks ReplayHookTable;

// True while a replay is being played back.
inline bool WatchingReplay() { return ReplayHookTable.watching && ReplayHookTable.watching(); }
