// Playing a replay back in the game screen: from the high-score table, or
// from the command line (--replay FILE).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Comforts.h"
#include "game/DemoPilot.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayInput.h"

class CReplayPlayer {
public:
  CReplayPlayer();
  virtual ~CReplayPlayer();

  // Reads and checks a replay; prints "Replay '%s' refused: ..." when it
  // cannot be played.
  bool Load(const std::string& path);
  // The high-score screen asks for the replay of a table entry.
  bool Request(int entry);
  // The top menu was left alone: the best entry's replay plays as a demo,
  // or, when no entry has one that can be played, the demo pilot plays a
  // new game. Any key, click or stick movement ends it, and nothing of the
  // player's is kept from it.
  bool RequestDemo();
  // True when the entry has a replay file (looked up at most once a second,
  // and again after the files changed).
  bool EntryHasReplay(int entry);
  void ReplayFilesChanged() { lookedUp = false; }

  // Starts the loaded replay at the end of a frame; false when its game
  // cannot start. startTicks is the clock its first frame steps from.
  bool Start(uint32_t& startTicks);
  // Start of every frame while watching: the viewer's own input is read
  // (Escape, the right button, a quit; Tab held for double speed) and the
  // replay's input for the frame is queued. May end the playback.
  void StartFrame();
  // The replayed game left its game-over screen.
  void GameEnded(int32_t score, int32_t level);
  // Back to where the replay was started from (the table, or the end of
  // the run for --replay).
  void Stop();
  // The rest of the frame's time, at the replay's pace (paced runs only).
  void Pace();
  // A watching script's seed and stick are the viewer's: the replayed game
  // takes its randomness and input only from the replay, and the viewer's
  // run gets them back when the playback ends.
  void ViewerSeed(uint32_t seed);
  void ViewerAxis(int axis, int value);

  bool pending = false;
  bool active = false;
  bool demo = false;     // the top menu's demo: any input of the viewer ends it
  bool piloted = false;  // the demo pilot plays instead of a replay
  bool fromCommandLine = false;
  bool paced = false;
  // The frame after a playback ended is not handed to the screens, so that
  // the key or button that left it is not taken for a step back as well.
  bool holdFrame = false;
  int speed = 1;
  bool playedToEnd = false;
  bool wentAstray = false;  // its game ended otherwise than recorded
  uint32_t playFrame = 0;  // frames since the game started, as recorded
  uint32_t step = 16;      // the clock step of this frame
  std::string refusal;  // why the last request was refused, for the table
  uint32_t refusalTime = 0;
  ReplayFile replay;
  std::string displayName;

private:
  void ReadViewerInput();
  void RestoreViewer();
  void DrivePilot();

  ReplayInputReader reader;
  ReplayInput nextRecord;
  bool haveNext = false;
  uint32_t clock = 0;
  uint32_t realFrameStart = 0;
  bool leaving = false;
  bool quitting = false;

  // What the viewer's run was doing, given back when the playback ends.
  ReplayStart viewerStart;
  std::vector<uint8_t> viewerKeys;
  int32_t viewerMouseX = 320;
  int32_t viewerMouseY = 240;
  bool viewerActive = true;
  uint8_t viewerSettings[17] = {};  // the settings record
  Comforts viewerComforts;
  std::string viewerUserDir;
  bool viewerFilesWritable = true;
  int viewerScreen = 0;
  CDemoPilot viewerPilot;
  std::string tempDir;

  bool lookedUp = false;
  uint32_t lookupTime = 0;
  bool entryFiles[10] = {};
};

extern CReplayPlayer ReplayPlayer;

