// Settings, run-time flags and shared tables of the whole program.
#pragma once

#include <cstdint>
#include <string>

enum ScreenStateKind : int { Intro = 0, Menu = 1, Game = 2, Result = 3, Editor = 4, Quit = 5 };

enum MenuChoiceKind : int {
  ChoiceNone = -1,
  ChoiceQuit = 0,
  ChoiceNewGame = 1,
  ChoiceContinue = 2,
  ChoiceCustomGame = 3,
  ChoiceEditor = 4
};

extern const char* const VersionText;  // "1.3.1.2"

extern int ScreenState;

// Settings: persisted in the settings file, changed by the command line and menus.
extern int32_t SoundVolume;
extern int32_t MusicVolume;
extern bool Fullscreen;
extern bool UseOpenGL;
extern int32_t DepthIndex;
extern bool ShowFps;
extern bool TutorialHints;
extern bool AutoUseBonuses;

// Comforts: persisted in a file of their own (app/Comforts.h), beside the
// settings file, which keeps its fixed record.
// The mouse's (and stick's) gain on the paddle in percent, 50..300 in steps
// of 25; the menus' pointer is not scaled.
extern int32_t MouseSensitivity;
// The gain the running game uses: MouseSensitivity as it was when the game
// started (a replay carries it), so a game replays alike whatever the viewer set.
extern int32_t GameSensitivity;
// The window's whole-number scale; 0 is the largest the desktop holds.
extern int32_t WindowScaleChoice;
// Sound and music silenced together (M), the volumes kept as they are.
extern bool SoundMuted;

// Run-time flags.
extern bool AudioAvailable;
extern bool JoystickPresent;

// Per-user directory, always ending in a path separator.
extern std::string UserDir;
// argv[0] as the program was started; the executable-directory fallbacks use it.
extern std::string ProgramPath;

// Time step of the current frame in units of 6 ms.
extern double FrameScale;

// What a run carries from one game to the next of the random generator and
// the settings the game reads (a recorded game starts from it).
struct SettingsCarried {
  uint32_t randomState = 0;
  double frameScale = 1.0;
  bool autoUseBonuses = true;
  bool tutorialHints = true;
  // GameSensitivity. A replay writes it after its input, and only when it is
  // not 100, so replays made before it existed read as 100.
  int32_t sensitivity = 100;
};
void SaveCarried(SettingsCarried& carried);
void RestoreCarried(const SettingsCarried& carried);

extern double SinTable[360];
extern double CosTable[360];
void FillTrigTables();

// Resets every setting to its first-run default.
void ResetSettingsToDefaults();

// The directory part of a program path, up to and including its last
// backslash, or else its last forward slash; empty when it has neither.
std::string ExecutableDir(const std::string& programPath);

// A direction in whole degrees 0..359 from an angle that may lie outside one
// turn: trunc(angle + 360) mod 360, with the remainder kept non-negative so
// that an angle steered far below zero still indexes the tables.
int WholeDegrees(double angle);
// The longest step one frame may take, in FrameScale units: a stall of
// seconds must not throw balls through walls or angles past the tables.
constexpr double MaxFrameScale = 10.0;
