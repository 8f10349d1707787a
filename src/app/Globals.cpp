/*
 * Defines the program's shared settings, flags and trig tables, with the helpers that fill, reset,
 * save and restore them. The tables hold zeros until FillTrigTables runs, so it must come before
 * any lookup. SaveCarried and RestoreCarried mirror each other field by field; a value added to
 * one needs the other.
 */
#include "app/Globals.h"

#include <cmath>

#include "app/GameRandom.h"

const char* const VersionText = "1.3.1.2";

int ScreenState = Intro;

int32_t SoundVolume = 4;
int32_t MusicVolume = 3;
bool Fullscreen = true;
bool UseOpenGL = false;
int32_t DepthIndex = 0;
bool ShowFps = false;
bool TutorialHints = true;
bool AutoUseBonuses = true;

int32_t MouseSensitivity = 100;
int32_t GameSensitivity = 100;
int32_t WindowScaleChoice = 0;
bool SoundMuted = false;

bool AudioAvailable = true;
bool JoystickPresent = false;

std::string UserDir;
std::string ProgramPath;

double FrameScale = 1.0;

double SinTable[360];
double CosTable[360];

void FillTrigTables()
{
  // The factor is the rounded degree-to-radian constant the game has always
  // used; it sits a hair below pi / 180 and the tables keep it.
  for (int i = 0; i < 360; ++i) {
    SinTable[i] = std::sin(i * 0.017453292519444445);
    CosTable[i] = std::cos(i * 0.017453292519444445);
  }
}

// Repeats the initial values above, so change both together. Mouse sensitivity, window scale and
// mute keep their current values.
void ResetSettingsToDefaults()
{
  SoundVolume = 4;
  MusicVolume = 3;
  Fullscreen = true;
  UseOpenGL = false;
  DepthIndex = 0;
  ShowFps = false;
  TutorialHints = true;
  AutoUseBonuses = true;
}

std::string ExecutableDir(const std::string& programPath)
{
  std::string::size_type cut = programPath.find_last_of('\\');
  if (cut == std::string::npos) cut = programPath.find_last_of('/');
  if (cut == std::string::npos) return std::string();
  // Keeps the separator, so a file name can be appended directly: "/opt/game/run" gives
  // "/opt/game/".
  return programPath.substr(0, cut + 1);
}

int WholeDegrees(double angle)
{
  // A NaN fails both comparisons below and so returns 0 before the integer cast.
  double t = angle + 360.0;
  // Angles this far out only come from a broken state; keep them in range anyway.
  if (!(t > -2.0e9 && t < 2.0e9)) return 0;
  int a = static_cast<int>(t) % 360;
  // The remainder takes the dividend's sign: -725.5 gives t = -365.5, then -365, then -5, and
  // finally 355.
  return a < 0 ? a + 360 : a;
}

void SaveCarried(SettingsCarried& carried)
{
  carried.randomState = GameRandomState;
  carried.frameScale = FrameScale;
  carried.autoUseBonuses = AutoUseBonuses;
  carried.tutorialHints = TutorialHints;
  carried.sensitivity = GameSensitivity;
}

void RestoreCarried(const SettingsCarried& carried)
{
  GameRandomState = carried.randomState;
  FrameScale = carried.frameScale;
  AutoUseBonuses = carried.autoUseBonuses;
  TutorialHints = carried.tutorialHints;
  // Only the running game's gain is replaced; MouseSensitivity stays as the player set it.
  GameSensitivity = carried.sensitivity;
}
