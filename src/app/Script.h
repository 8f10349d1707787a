// Scripted and recorded runs: a text file of per-frame commands drives the
// real frame loop with a virtual clock; a recording writes a played session in
// the same format so that running it as a script replays the session.
//
// One command per line, "FRAME COMMAND ARGS"; lines starting with '#' are
// comments. Frames count iterations of the frame loop from 0.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum ScriptOp : int {
  OpMouse,    // mouse X Y [DX DY]: absolute motion; relative motion derived unless given
  OpRel,      // rel DX DY: relative motion, the pointer follows within the screen
  OpDown,     // down left|middle|right|wheelup|wheeldown (a wheel step is a down and an up)
  OpUp,       // up left|middle|right
  OpKey,      // key NAME: SDL key name, optionally shift+ alt+ ctrl+ in front
  OpKeyUp,    // keyup NAME
  OpActive,   // active GAIN STATE: an application-state event (focus, visibility)
  OpJoyDown,  // joydown BUTTON
  OpJoyUp,    // joyup BUTTON
  OpAxis,     // axis AXIS VALUE: the stick (0 x, 1 y) at -32768..32767; plugs a stick in
  OpShot,     // shot PATH.png
  OpDump,     // dump PATH
  OpSeed,     // seed N
  OpStep,     // step MS
  OpQuit,     // quit
  OpAutoplay,  // autoplay on|off: the demo pilot plays the game
  OpSkip,      // skip MS: the clock moves on by MS at once (a recording's game start)
  OpSensitivity  // sensitivity PERCENT: the mouse sensitivity setting, 50..300 in steps of 25
};

// The demo pilot plays the game (--autoplay, or the script's autoplay command).
extern bool AutoplayActive;

struct ScriptCommand {
  int frame = 0;
  ScriptOp op = OpQuit;
  int a = 0;  // x, dx, button, key, gain, seed or step
  int b = 0;  // y, dy or state
  int c = 0;  // explicit relative motion of "mouse"
  int d = 0;
  bool hasRel = false;
  std::string path;
  int line = 0;
};

// Key code for an SDL 1.2 key name ("q", "escape", "left shift"), any letter case; 0 if unknown.
int KeyFromName(const std::string& name);
// The name a recording writes for a key.
std::string KeyName(int key);

// Parses a whole script. Commands come out sorted by frame, file order kept
// within a frame. A modifier prefix ("shift+q") presses the modifier on the
// frame before the key, so the key's own frame already sees it held, as the
// quit keys and the full-screen switch need; "keyup shift+q" lets go of both.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                 std::string& error);

// A "name value" line of the state summary.
void DumpLine(std::string& out, const char* name, long long value);
void DumpLine(std::string& out, const char* name, double value);
// Later parts of the game add their counters to the summary through this.
using DumpProvider = void (*)(std::string& out);
void AddDumpProvider(DumpProvider provider);
// The menu's screen, which the summary writes among the shell's own lines
// (before the random state); the menus fill it in (InstallMenuHooks).
extern int (*MenuScreenHook)();
// The summary: frame, clock, screen state, settings, pointer, menu screen,
// random state, then every provider's lines.
std::string DumpText(int frame);
bool WriteDump(const std::string& path, int frame);

// Saves a surface of any depth as an 8-bit RGB PNG.
bool SavePng(SDL_Surface* surface, const std::string& path);
// A player's screenshot (F12): UserDir/screenshot-NNN.png, numbered from 000.
constexpr int MaxScreenshots = 1000;
std::string ScreenshotPath(int number);
enum class ScreenshotResult { Saved, NumbersTaken, Failed, NotThisRun };
// Saves the surface as a new screenshot with the first free number: the file
// is created new, never over anything nor through a link (a name taken by
// anything, a dangling link too, is passed over). path gets the file's name
// (empty when every number is taken). A scripted run without --save-files
// (PlayerFilesWritable false) writes nothing into the player's folder.
ScreenshotResult SaveNewScreenshot(SDL_Surface* surface, std::string& path);

class CScript {
public:
  CScript();
  virtual ~CScript();

  bool Load(const std::string& path);
  // Runs the commands of this frame before its input is read: shot and dump
  // see what the previous frame left, seed and step take effect, input is
  // queued. Then moves the clock by the step.
  void StartFrame(int frame);

  bool active = false;
  std::vector<ScriptCommand> commands;
  size_t next = 0;
  uint32_t step = 16;
  int pointerX = 320;
  int pointerY = 240;
  uint8_t buttonMask = 0;

  // Input of the demo pilot, queued for this frame like the script's own, so
  // the script's idea of where the pointer is stays true.
  void PushRelative(int dx, int dy);
  void PushButton(int button, bool down);

private:
  void Run(const ScriptCommand& command, int frame);
  void PushKey(int key, bool down);
};

class CRecorder {
public:
  CRecorder();
  virtual ~CRecorder();

  bool Open(const std::string& path);
  void Close();
  // The frame's number, clock step and (on frame 0, or when seeded) the random state.
  void StartFrame(int frame, uint32_t step);
  void NoteSeed(uint32_t seed);
  // The clock was moved on in the middle of the frame (a game starting soon
  // after the last one); the replay moves it at the frame's start.
  void NoteSkip(uint32_t ms);
  void NoteEvent(const SDL_Event& event);
  void NoteAxis(int axis, int value);

  bool active = false;
  FILE* file = nullptr;
  int frame = 0;
  uint32_t lastStep = 16;
  int pointerX = 320;
  int pointerY = 240;
  // The mouse sensitivity last written (-1: none yet). It is written on
  // frame 0 and on the frame a change is seen, so that the session's games
  // replay alike whatever the replaying run's player has set.
  int32_t sensitivity = -1;
};

extern CScript Script;
extern CRecorder Recorder;

// Start of each frame of the loop: plays the script's frame or latches the
// clock of a live run, and writes the frame to the recording.
void BeginScriptFrame(int frame);

// Hands every input event and stick change the loop reads to the session
// recording and to the recording of the game being played (app/ReplayHooks.h).
void WatchRecordedInput();
