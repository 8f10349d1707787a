// A recording (or script) replayed through the real frame: the script's
// input queued as events, taken in by the input pump, and every screen the
// shell dispatches to reacting to it, for up to a few seconds of play.
#include <SDL.h>

#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "app/Shell.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "levels/LevelEditor.h"
#include "media/Video.h"

namespace {

constexpr int MaxFrames = 240;

void ResetRun()
{
  DropLiveEvents();
  for (int key = 0; key < SDLK_LAST; ++key) SetKeptKey(key, false);
  CreateKeyArrays(SDLK_LAST);
  for (int axis = 0; axis < 2; ++axis) SetKeptAxis(axis, 0);
  ResetSettingsToDefaults();
  Fullscreen = false;
  AutoplayActive = false;
  JoystickPresent = false;
  ScreenState = Intro;
  MainMenu.OpenMenuScreen(TopMenu, false);
  MainMenu.nameEntryActive = false;
  MouseX = 320;
  MouseY = 240;
  LeftButton = false;
  RightButton = false;
  AppActive = true;
  FrameScale = 1.0;
  Script.next = 0;
  Script.step = 16;
  Script.pointerX = 320;
  Script.pointerY = 240;
  Script.buttonMask = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzFolder();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartScriptedPlatform();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 0;
  AudioAvailable = false;
  PlayerFilesWritable = false;  // the editor and the game leave the folder alone
  InstallInputHooks();
  Fullscreen = false;
  SetupVideo();
  FillTrigTables();
  patternsPending = false;
  const std::vector<uint8_t> patterns = TenPlainPatterns();
  BrixarGame.generator.SetPatterns(patterns.data(), patterns.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string folder = FuzzFolder();
  std::string error;
  std::vector<ScriptCommand> commands;
  if (!ParseScript(std::string(reinterpret_cast<const char*>(data), size), commands, error)) return 0;
  // Pictures and summaries go to this run's folder, never where the input says.
  for (ScriptCommand& c : commands)
    if (c.op == OpShot || c.op == OpDump) c.path = folder + (c.op == OpShot ? "shot.png" : "dump.txt");

  ResetRun();
  Script.commands = commands;
  Script.active = true;
  static LevelEditor editor;
  FrameClock clock;
  for (int frame = 0; frame < MaxFrames; ++frame) {
    BeginScriptFrame(frame);
    if (AutoplayActive) DrivePilot();
    if (PumpInput() || ScreenState == Quit) break;
    if (AppActive) {
      FrameScale = clock.ActiveFrame(GetTicks());
      HandleVolumeKeys();
      DispatchScreen(editor);
    }
    FUZZ_CHECK(MouseX >= 0 && MouseX <= 640 && MouseY >= 0 && MouseY <= 480);
    FUZZ_CHECK(SoundVolume >= 0 && SoundVolume <= 10 && MusicVolume >= 0 && MusicVolume <= 10);
  }
  Script.active = false;
  return 0;
}
