// The program itself: start-up, the frame loop over the screen states, shutdown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LevelEditor;

// What the command line asked for besides the game's own switches.
struct ShellOptions {
  bool showUsage = false;
  std::string scriptPath;  // --script FILE: scripted run
  std::string recordPath;  // --record FILE: write the session
  std::string dumpPath;    // --dump FILE: state summary when the loop ends
  bool saveFiles = false;  // --save-files: a scripted run writes the player files too
  bool autoplay = false;   // --autoplay: the demo pilot plays
  std::string replayPath;  // --replay FILE: plays a kept game, then ends
  std::string error;       // an option without its file name
};

// The per-user directory for a home directory; without one, ".brixar/" below
// the current directory. Always ends in a separator.
std::string FormUserDir(const char* home);

// Applies "-f", "-w", "-s", "-g" to the settings (matched by their first two
// characters, later ones winning) and reads the run options.
ShellOptions ParseCommandLine(int argc, char** argv);
void PrintUsage(const char* program);

// Where the pack is looked for, in order: the working directory, beside the
// executable (argv[0], or the running binary when argv[0] names no folder),
// then the installed data folder.
std::vector<std::string> PackSearchPaths(const std::string& programPath,
                                         const std::string& runningBinary);
std::string RunningBinaryPath();

// Frame timing of the loop: FrameScale and the frames-per-second counter.
struct FrameClock {
  uint32_t previousActive = 0;
  double fps = 0.0;
  int framesInWindow = 0;
  uint32_t windowStart = 0;
  // One active frame starting at time t; returns the frame's FrameScale.
  double ActiveFrame(uint32_t t);
};

// The volume keys: minus and equals change the effects volume, or the music
// volume with Shift held.
void HandleVolumeKeys();
// One frame of the current screen, with its transitions.
void DispatchScreen(LevelEditor& editor);

// The demo pilot's input for the coming frame, queued as ordinary events.
void DrivePilot();

// Connects the input to the game, the bonus stack and the menus.
void InstallInputHooks();

// The whole program; returns the process exit code.
int RunShell(int argc, char** argv);
