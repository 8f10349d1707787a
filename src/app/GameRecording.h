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

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/PlayerFiles.h"
#include "game/TutorialHints.h"
#include "levels/GenerateLevel.h"

// The version of the rules a replay was made with. Any change to the game
// that makes an old replay play differently (a speed, a timer, a formula, the
// order of random draws) must bump it: replays of other versions are refused
// rather than shown going astray. The committed replay in tests/fixtures/
// proves the current rules still play it to its recorded score.
constexpr uint32_t ReplayRulesVersion = 2;

// The layout of the file itself, independent of the rules.
constexpr uint32_t ReplayFormatVersion = 1;

// A game starts at least this long (game time) after the last frame that ran
// the game's objects, and never before this time after start-up: every
// periodic timer of theirs has then run out at its first look, whatever it
// held, so a replay starts from the same timers however it is watched.
constexpr uint32_t CleanStartGapMs = 6000;

// Limits on what a replay may hold; beyond them a game is not kept.
constexpr size_t MaxReplayBody = 32u << 20;
constexpr size_t MaxReplayFileBytes = 4u << 20;  // a saved game or the custom levels
constexpr size_t MaxReplaySize = MaxReplayBody + 2 * MaxReplayFileBytes + 65536;

// What a game starts from besides its input: the state that carries from one
// game to the next in a run, and the input state of the frame it started in.
// Times are kept as ages (start time minus the stored time), so that a replay
// watched at another time of the run restores them in step with its clock.
struct ReplayStart {
  uint32_t ticks = 0;
  uint32_t randomState = 0;
  double frameScale = 1.0;
  bool autoUseBonuses = true;
  bool tutorialHints = true;

  int32_t kamikazeCountdown = 30;
  int32_t patternHistory[PatternHistoryLength] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool rowsMirrored = false;
  bool columnsMirrored = false;

  // The brick field's clocks: bomb, flash, move, cannon, animation, shot
  // frame and the last capsule drop, as ages; the shared animation frame.
  uint32_t brickClockAges[7] = {};
  int32_t animationFrame = 0;
  bool animationForward = true;
  uint32_t secondTickAge = 0;

  // What a new or continued game leaves as it was (a continued game keeps
  // the last game's figures until its first level intro is read).
  int32_t statsLevel = -1;
  int32_t levelKind = -1;
  int32_t levelTimer = 0;
  int32_t levelScore = 0;
  int32_t monstersDestroyed = 0;
  int32_t bonusesCollected = 0;
  int32_t bricksDestroyed = 0;
  int32_t ballsLost = 0;
  int32_t comboCount = 0;
  int32_t score = 0;
  int32_t level = 0;
  int32_t lives = 3;
  int32_t pointsToNextLife = 5000;
  int32_t laserStopX = 40;
  bool customLevels = false;
  std::string banner;
  int32_t ballMode = 0;
  int32_t ballModeSeconds = 0;
  int32_t pushMargin = 0;
  bool ballsForceField = false;
  bool monstersForceField = false;

  // Tutorial pop-ups still waiting stay queued from one game to the next.
  bool keepHints = false;
  std::vector<HintRequest> hintRequests;

  // Input as the starting frame left it.
  int32_t mouseX = 320;
  int32_t mouseY = 240;
  bool leftButton = false;
  bool rightButton = false;
  bool joystickPresent = false;
  int32_t axes[2] = {0, 0};
  std::vector<uint16_t> keysHeld;

  // The mouse sensitivity the game was played with (percent). Written after
  // the input only when it is not 100, so replays made without it read as 100.
  int32_t sensitivity = 100;
};

// Takes the start state from the running program.
void CaptureReplayStart(ReplayStart& start);
// Puts it back, its times in step with a clock that reads `ticks`.
void ApplyReplayStart(const ReplayStart& start, uint32_t ticks);

// How a game was started from the menu (the MenuChoice values).
constexpr int32_t ReplayNewGame = 1;
constexpr int32_t ReplayContinuedGame = 2;
constexpr int32_t ReplayCustomGame = 3;

struct ReplayFile {
  int32_t choice = ReplayNewGame;
  int32_t score = 0;  // how the game ended
  int32_t level = 0;
  uint32_t endFrame = 0;  // the frame the game-over screen was left in
  std::string name;       // the player's name, at most 99 characters
  uint32_t patternsCrc = 0;  // the level layouts it was played on
  ReplayStart start;
  // The saved game a continued game read, and the custom levels a custom
  // (or continued custom) game read; absent when there was no such file.
  bool hasSave = false;
  std::vector<uint8_t> save;
  bool hasCustomLevels = false;
  std::vector<uint8_t> customLevels;
  std::vector<uint8_t> body;  // the input, see below
};

// The whole file, and reading it back. Decoding checks everything and says
// why a file is refused ("it is damaged", "it is cut short", ...).
std::vector<uint8_t> EncodeReplay(const ReplayFile& replay);
bool DecodeReplay(const uint8_t* data, size_t size, ReplayFile& replay, std::string& why);
bool ReadReplayFile(const std::string& path, ReplayFile& replay, std::string& why);
uint32_t Crc32(const uint8_t* data, size_t size);

// ---------------------------------------------------------------- the input of a game
// A stream of records, each for a frame counted from the one the game started
// in (0): the clock step from that frame on, and the events of the frame.
// Frames without a record repeat the step and have no input. Motion is kept
// relative to the pointer the start state names.

enum ReplayInputKind : int {
  InputEnd = 0,  // the last frame
  InputStep,     // a: the clock step (ms) from this frame on
  InputMotion,   // a, b: position; c, d: relative motion
  InputButtonDown,  // a: mouse button
  InputButtonUp,
  InputKeyDown,  // a: key
  InputKeyUp,
  InputActive,   // a: gain, b: state
  InputJoyDown,  // a: joystick button
  InputJoyUp,
  InputAxis      // a: axis, b: value
};

struct ReplayInput {
  uint32_t frame = 0;
  int kind = InputEnd;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t d = 0;
};

// Appends records to a body; frames only go forwards.
struct ReplayInputWriter {
  std::vector<uint8_t>* out = nullptr;
  uint32_t lastFrame = 0;
  uint32_t step = 16;
  int32_t pointerX = 320;
  int32_t pointerY = 240;

  void Start(std::vector<uint8_t>& body, int32_t x, int32_t y);
  void Step(uint32_t frame, uint32_t ms);  // writes only a change
  void Event(uint32_t frame, const SDL_Event& event);
  void Axis(uint32_t frame, int axis, int value);
  void End(uint32_t frame);
};

// Reads records back, checking each one; false at the end of the body or on
// a damaged record (then `damaged` is set).
struct ReplayInputReader {
  const std::vector<uint8_t>* body = nullptr;
  size_t at = 0;
  uint32_t frame = 0;
  uint32_t step = 16;
  int32_t pointerX = 320;
  int32_t pointerY = 240;
  bool damaged = false;
  bool ended = false;

  void Start(const std::vector<uint8_t>& input, int32_t x, int32_t y);
  bool Next(ReplayInput& record);
};

// True when the body reads to its end record, at endFrame, with nothing after it.
bool CheckReplayInput(const ReplayFile& replay);

// ---------------------------------------------------------------- recording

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

// ---------------------------------------------------------------- playing back

class CReplayPlayer {
public:
  CReplayPlayer();
  virtual ~CReplayPlayer();

  // Reads and checks a replay; prints "Replay '%s' refused: ..." when it
  // cannot be played.
  bool Load(const std::string& path);
  // The high-score screen asks for the replay of a table entry.
  bool Request(int entry);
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
  std::string viewerUserDir;
  bool viewerFilesWritable = true;
  int viewerScreen = 0;
  std::string tempDir;

  bool lookedUp = false;
  uint32_t lookupTime = 0;
  bool entryFiles[10] = {};
};

extern CReplayPlayer ReplayPlayer;

// The mark the game screen shows while a replay plays ("REPLAY" and the
// player's name); empty otherwise.
extern std::string ReplayMarkText;

// The game's level layouts, for the replay stamp.
uint32_t PatternsCrc();
