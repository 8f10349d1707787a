// Recording every game while it is played, and keeping a finished game that
// entered the high-score table as that entry's replay.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "app/PlayerFiles.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayInput.h"

class CGameRecorder {
public:
  CGameRecorder();
  virtual ~CGameRecorder();

  // A game is being started from the menu (before the hints are reset): when
  // games are kept, moves the clock on for a clean start if it must, and
  // takes the start state. Returns how far the clock was moved.
  uint32_t Begin(int choice);
  // The game could not start after all.
  void Cancel();
  // Start of every frame of the loop: the frame's clock step.
  void StartFrame();
  void NoteEvent(const SDL_Event& event);
  void NoteAxis(int axis, int value);
  // The frame ran the game's objects (the game, the editor's background, the
  // help's monsters): the next game starts clean after this.
  void NoteObjectsRan();
  // The game-over screen was left: the recording is complete.
  void Finish(int32_t score, int32_t level);

  // The finished game entered the table at entry: it is kept as that
  // entry's replay, written with the table. False when the recording is not
  // of that score.
  bool KeepAs(int entry, int32_t score, int32_t level);
  // The entry's name was typed: the kept replay carries it too (and is
  // written under the name's file with the table).
  void Rename(int entry, const char* name);
  // The table write's first step: the kept game's replay, when its entry is
  // in the table about to be written and no file is there yet.
  void WriteKeptReplay(const HighScoreEntry table[HighScoreCount]);

  bool recording = false;
  bool finished = false;
  bool tooLong = false;
  bool keeping = false;   // the finished game is an entry's replay
  HighScoreEntry keptRow{};  // that entry, as its replay is named
  uint32_t frame = 0;
  uint32_t lastTicks = 0;
  uint32_t objectsTicks = 0;
  int32_t axes[2] = {0, 0};  // the stick as last reported
  ReplayFile replay;
  ReplayInputWriter writer;
};

extern CGameRecorder GameRecorder;

