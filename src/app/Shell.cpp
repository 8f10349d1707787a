#include "app/Shell.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "app/Comforts.h"
#include "app/FramePacer.h"
#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "app/Timer.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "game/BrixarGame.h"
#include "game/DemoPilot.h"
#include "game/TutorialHints.h"
#include "levels/LevelEditor.h"
#include "media/Intro.h"
#include "media/MyString.h"
#include "media/ResourcePack.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "objects/Bonus.h"
#include "replay/GameRecording.h"

#ifndef BRIXAR_DATA_DIR
#define BRIXAR_DATA_DIR ""
#endif

namespace {

constexpr const char* PackName = "res/brixar.pak";
// The focus-lost screen is drawn five times a second.
constexpr uint32_t FocusLostFrameMs = 200;

SurfacePtr WindowIcon;
// The frame loop's timing, moved along when a game start or a replay moves the clock.
FrameClock* loopClock = nullptr;
// --autoplay: the pilot starts a new game from the top menu by itself. (A
// script's `autoplay on` leaves the starting to the script.)
bool autoplayStartsGames = false;

void ExitHandler()
{
  Mix_CloseAudio();
  ShutdownVideo();
  SDL_Quit();
}

bool HasSwitch(const char* arg, const char* name) { return std::strncmp(arg, name, 2) == 0; }

bool OpenPack(const std::string& programPath)
{
  for (const std::string& path : PackSearchPaths(programPath, RunningBinaryPath()))
    if (ResourcePack.Open(path.c_str())) return true;
  return false;
}

void StartAudio()
{
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    std::printf("Couldn't initialize SDL-audio: %s\n", SDL_GetError());
    std::printf("  continuing without audio support.\n");
    AudioAvailable = false;
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) < 0) {
    std::printf("Couldn't OpenAudio: %s\n", Mix_GetError());
    std::printf("  continuing without audio support.\n");
    AudioAvailable = false;
  }
}

void StartJoystick()
{
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
    std::printf("Couldn't initialize joystick: %s\n", SDL_GetError());
    std::printf("  continuing without joystick support.\n");
    return;
  }
  int count = SDL_NumJoysticks();
  std::printf("%i joysticks were found.\n", count);
  if (count <= 0) return;
  std::printf("The names of the joysticks are:\n");
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_JoystickName(i);
    std::printf("  %s\n", name ? name : "");
    if (SDL_Joystick* stick = SDL_JoystickOpen(i)) {
      std::printf("Axes: %d, Buttons: %d, Balls: %d, Hats %d\n", SDL_JoystickNumAxes(stick),
                  SDL_JoystickNumButtons(stick), SDL_JoystickNumBalls(stick),
                  SDL_JoystickNumHats(stick));
      SDL_JoystickClose(stick);
    }
  }
  OpenJoystick = SDL_JoystickOpen(0);
  JoystickPresent = OpenJoystick != nullptr;
}

void SetWindowIcon()
{
  uint32_t size = 0;
  uint8_t* data = ResourcePack.ReadMember("icon.bmp", size);
  if (!data) {
    // the pack has said why; the line under it tells that the window keeps
    // the default icon
    SDL_SetError("no icon, keeping the default one");
    std::printf("  %s\n", SDL_GetError());
    return;
  }
  SDL_RWops* rw = SDL_RWFromMem(data, static_cast<int>(size));
  SDL_Surface* icon = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (icon) {
    std::printf(" done.\n");
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 0, 0, 0));
    SetWindowIconImage(icon);
    WindowIcon.reset(icon);
  } else {
    std::printf("  %s\n", SDL_GetError());
  }
  CResourcePack::ReleaseMember(data);
}

bool WentDown(int key) { return IsKeyDown(key) && IsKeyChanged(key); }

void SaveScreenshot()
{
  std::string path;
  switch (SaveNewScreenshot(ScreenSurface, path)) {
    case ScreenshotResult::Saved:
      std::printf("Screenshot saved to '%s'\n", path.c_str());
      break;
    case ScreenshotResult::NumbersTaken:
      std::printf("Couldn't save screenshot: every number is taken\n");
      break;
    case ScreenshotResult::Failed:
      std::printf("Couldn't save screenshot '%s'\n", path.c_str());
      break;
    case ScreenshotResult::NotThisRun:
      std::printf("Screenshot not saved: this run leaves the player's files alone\n");
      break;
  }
}

void HandleMenuChoice(int choice, LevelEditor& editor)
{
  switch (choice) {
    case ChoiceQuit:
      ScreenState = Quit;
      break;
    case ChoiceNewGame:
    case ChoiceContinue:
    case ChoiceCustomGame: {
      // Every game is recorded from here on. When it follows the last game
      // closely the clock moves on first, and the next frame must not count
      // that as time played.
      // Quick clicks and typed keys of the menu end here: the game starts
      // from the input its replay will start from.
      SettleInput();
      // The game keeps the sensitivity it starts with; its replay carries it.
      GameSensitivity = MouseSensitivity;
      const uint32_t skipped = GameRecorder.Begin(choice);
      if (loopClock) {
        loopClock->previousActive += skipped;
        loopClock->windowStart += skipped;
      }
      TutorialHintTable.ResetHints();
      // Without its level layouts no game can start; the game has said why
      // and the menu stays.
      if (choice == ChoiceContinue ? !BrixarGame.ContinueGame()
                                   : !BrixarGame.NewGame(choice == ChoiceCustomGame)) {
        GameRecorder.Cancel();
        break;
      }
      ScreenState = Game;
      PlayGameMusic(true);
      break;
    }
    case ChoiceEditor:
      editor.LoadCustomLevels();
      ScreenState = Editor;
      break;
    default:
      break;
  }
}

// A replay asked for by the table (or the command line) starts at the end of
// a frame; its first frame measures its step from the recorded start.
void StartReplay(FrameClock& clock)
{
  uint32_t start = 0;
  if (!ReplayPlayer.Start(start)) return;
  clock.previousActive = start;
  clock.windowStart = start;
  clock.framesInWindow = 0;
}

// The frame loop; returns the number of the frame that ended it.
int RunFrameLoop()
{
  LevelEditor editor;
  FrameClock clock;
  loopClock = &clock;
  FramePacer pacer;
  if (ReplayPlayer.pending) StartReplay(clock);
  int frame = 0;
  for (;; ++frame) {
    BeginScriptFrame(frame);
    // While a replay plays it has the input; the viewer's only leaves it.
    ReplayPlayer.StartFrame();
    const bool hold = ReplayPlayer.holdFrame;
    ReplayPlayer.holdFrame = false;
    GameRecorder.StartFrame();
    if (AutoplayActive && !ReplayPlayer.active) DrivePilot();
    // A name being typed takes this frame's keys, the one that ends it too.
    TypingText = ScreenState == Menu && MainMenu.screen == HighScoreScreen && MainMenu.nameEntryActive;
    // The top menu's idle time counts only while it is shown without a break.
    if (ScreenState != Menu || MainMenu.screen != TopMenu || !AppActive) MainMenu.idleCounting = false;
    if (PumpInput() || ScreenState == Quit) {
      // A window close or a quit key in the editor keeps the session's edits.
      if (ScreenState == Editor) editor.SaveCustomLevels(true);
      break;
    }
    UpdateMusic();
    UpdateSounds();
    uint32_t t = GetTicks();
    if (AppActive) {
      FrameScale = clock.ActiveFrame(t);
      // The frame after a replay ended only takes in the viewer's keys, so
      // the Escape that left it does not also leave the table.
      if (!hold) {
        if (!TypingText) HandleVolumeKeys();
        DispatchScreen(editor);
        if (WentDown(SDLK_f) && !TypingText) ShowFps = !ShowFps;
      }
      if (ReplayPlayer.pending) StartReplay(clock);
      if (MenuPointerShown) DrawSprite(MouseX - 8, MouseY, Images[ImgCursor].get(), nullptr);
      if (ShowFps) FontSmall.DrawNumber(static_cast<int>(clock.fps), 5, 5, AlignRight);  // 5 from the right edge
      // A replayed F12 is the recorded player's, not the viewer's.
      if (WentDown(SDLK_F12) && !hold && !ReplayPlayer.active) SaveScreenshot();
      PresentFrame();
    } else {
      // Nothing runs while the window has no focus; the clock of the last
      // active frame stays, so the next one measures its step from there.
      ClearScreen();
      FontBig.DrawText(320, 240, "FOCUS LOST - GAME INACTIVE", AlignCentre);
      PresentFrame();
    }
    if (ReplayPlayer.active && ReplayPlayer.paced) {
      ReplayPlayer.Pace();
      pacer.Restart();
    } else if (!AppActive) {
      Delay(FocusLostFrameMs);
      pacer.Restart();
    } else if (PresentWaitedForRefresh()) {
      // The swap waited for the screen: the screen paces the frames.
      pacer.Restart();
    } else {
      SleepUntil(pacer.NextDeadline(SteadyNanoseconds()));
    }
  }
  loopClock = nullptr;
  return frame;
}

}  // namespace

namespace {

void PushLiveButton(int button, bool down)
{
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = static_cast<uint8_t>(button);
  event.button.x = static_cast<uint16_t>(MouseX);
  event.button.y = static_cast<uint16_t>(MouseY);
  SDL_PushEvent(&event);
}

void PushPilotButton(int button, bool down)
{
  if (IsScriptedPlatform())
    Script.PushButton(button, down);
  else
    PushLiveButton(button, down);
}

}  // namespace

void DrivePilot()
{
  PilotAction action = DemoPilot.Decide(ScreenState == Game && AppActive);
  if (action.dx != 0 || action.dy != 0) {
    if (IsScriptedPlatform()) {
      Script.PushRelative(action.dx, action.dy);
    } else {
      SDL_Event event =
          MotionEvent(std::clamp(MouseX + action.dx, 0, 639), std::clamp(MouseY + action.dy, 0, 479),
                      std::clamp(action.dx, -32768, 32767), std::clamp(action.dy, -32768, 32767));
      SDL_PushEvent(&event);
    }
  }
  if (action.releaseLeft) PushPilotButton(SDL_BUTTON_LEFT, false);
  if (action.releaseRight) PushPilotButton(SDL_BUTTON_RIGHT, false);
  if (action.pressLeft) PushPilotButton(SDL_BUTTON_LEFT, true);
  if (action.pressRight) PushPilotButton(SDL_BUTTON_RIGHT, true);
  if (action.wheel != 0) {
    int wheel = action.wheel > 0 ? SDL_BUTTON_WHEELDOWN : SDL_BUTTON_WHEELUP;
    PushPilotButton(wheel, true);
    PushPilotButton(wheel, false);
  }
}

void InstallInputHooks()
{
  InputHookTable.pauseGame = [] { BrixarGame.PauseGame(); };
  InputHookTable.gameEscape = [] { BrixarGame.EscapeAction(); };
  InputHookTable.menuBack = [] { MainMenu.MenuBack(); };
  InputHookTable.selectBonus = [](bool next) { Bonuses.SelectBonus(next); };
  DialogButtonHook = MenuButton;
  OpenOptionsHook = [] { MainMenu.OpenMenuScreen(OptionsScreen, true); };
  ImagesLoadedHook = [] { BrixarGame.LoadBackground(); };
  ImagesFreedHook = [] { BrixarGame.ReleaseBackground(); };
}

std::string FormUserDir(const char* home)
{
  std::string base;
  if (home && *home) {
    base = home;
  } else {
    char cwd[4096];
    base = getcwd(cwd, sizeof cwd) ? cwd : ".";
  }
  if (base.back() != '/' && base.back() != '\\') base += '/';
  return base + ".brixar/";
}

ShellOptions ParseCommandLine(int argc, char** argv)
{
  ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    std::string* file = nullptr;
    if (std::strcmp(arg, "--script") == 0) file = &options.scriptPath;
    if (std::strcmp(arg, "--record") == 0) file = &options.recordPath;
    if (std::strcmp(arg, "--dump") == 0) file = &options.dumpPath;
    if (std::strcmp(arg, "--replay") == 0) file = &options.replayPath;
    if (file) {
      if (i + 1 >= argc) {
        options.error = std::string(arg) + " needs a file name";
        return options;
      }
      *file = argv[++i];
      continue;
    }
    if (std::strcmp(arg, "--save-files") == 0) {
      options.saveFiles = true;
    } else if (std::strcmp(arg, "--autoplay") == 0) {
      options.autoplay = true;
    } else if (HasSwitch(arg, "-f")) {
      Fullscreen = true;
    } else if (HasSwitch(arg, "-w")) {
      Fullscreen = false;
    } else if (HasSwitch(arg, "-s")) {
      UseOpenGL = false;
    } else if (HasSwitch(arg, "-g")) {
      UseOpenGL = true;
    } else if (HasSwitch(arg, "-h")) {
      options.showUsage = true;
      return options;
    }
  }
  return options;
}

void PrintUsage(const char* program)
{
  std::printf("%s [-f | -w | -s | -g | -h]\n", program);
  std::printf("  -f - fullscreen\n");
  std::printf("  -w - windowed mode\n");
  std::printf("  -s - software mode\n");
  std::printf("  -g - use opengl\n");
  std::printf("  -h - this screen\n");
}

std::string RunningBinaryPath()
{
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::string();
  return std::string(path, static_cast<size_t>(length));
}

std::vector<std::string> PackSearchPaths(const std::string& programPath,
                                         const std::string& runningBinary)
{
  std::vector<std::string> paths{PackName};
  std::string dir = ExecutableDir(programPath);
  if (dir.empty()) dir = ExecutableDir(runningBinary);
  if (!dir.empty()) paths.push_back(dir + PackName);
  std::string dataDir = BRIXAR_DATA_DIR;
  if (!dataDir.empty()) paths.push_back(dataDir + PackName);
  return paths;
}

double FrameClock::ActiveFrame(uint32_t t)
{
  ++framesInWindow;
  if (ElapsedMs(windowStart, t) >= 1000) {
    fps = framesInWindow * 1000.0 / ElapsedMs(windowStart, t);
    framesInWindow = 0;
    windowStart = t;
  }
  double scale = ElapsedMs(previousActive, t) / 6.0;
  previousActive = t;
  return scale;
}

void HandleVolumeKeys()
{
  // M silences sound and music together, or brings them back; a replayed
  // game's M is the recorded player's, not the viewer's.
  if (WentDown(SDLK_m) && !ReplayPlayer.active) {
    SoundMuted = !SoundMuted;
    SetSoundVolume(SoundVolume);
    SetMusicVolume(MusicVolume);
    SaveComforts();
  }
  bool shift = (ModState & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
  for (int key : {SDLK_MINUS, SDLK_EQUALS}) {
    if (!WentDown(key)) continue;
    int step = key == SDLK_MINUS ? -1 : 1;
    // The setter clamps to 0..10 and keeps the clamped value.
    if (shift) {
      MusicVolume += step;
      SetMusicVolume(MusicVolume);
    } else {
      SoundVolume += step;
      SetSoundVolume(SoundVolume);
    }
  }
}

void DispatchScreen(LevelEditor& editor)
{
  // The frames that run the game's objects: the next game starts clean after
  // the last of them.
  if (ScreenState == Game || ScreenState == Editor || (ScreenState == Menu && MainMenu.screen == HelpScreen))
    GameRecorder.NoteObjectsRan();
  switch (ScreenState) {
    case Intro:
      if (RunIntro()) ScreenState = Menu;
      break;
    case Menu: {
      int choice = MainMenu.MenuFrame();
      if (autoplayStartsGames && AutoplayActive && choice == ChoiceNone && ScreenState == Menu &&
          MainMenu.screen == TopMenu && !MainMenu.returnToGame && !ReplayPlayer.pending)
        choice = ChoiceNewGame;
      HandleMenuChoice(choice, editor);
      break;
    }
    case Game:
      if (BrixarGame.GameTick()) {
        int32_t score = 0, level = 0;
        BrixarGame.GetResult(score, level);
        // A replay ends with its game and never enters the table again.
        if (ReplayPlayer.active) {
          ReplayPlayer.GameEnded(score, level);
          break;
        }
        GameRecorder.Finish(score, level);
        PlayMenuMusic();
        ScreenState = Result;
      }
      break;
    case Result: {
      int32_t score = 0, level = 0;
      BrixarGame.GetResult(score, level);
      // Equal to the tenth score is not enough for the table.
      if (score > HighScoreTable[9].score)
        InsertHighScore(score, level);
      else
        MainMenu.OpenMenuScreen(TopMenu, false);
      ScreenState = Menu;
      break;
    }
    case Editor: {
      editor.EditorFrame();
      bool overBack = MenuButton(500, 410, 6);
      // After a failed save the Escape still held from that frame does not
      // count: leaving again takes a fresh press.
      const bool told = editor.saveFailed || editor.changedOnDisk;
      bool escape = told ? WentDown(SDLK_ESCAPE) : IsKeyDown(SDLK_ESCAPE);
      if ((overBack && LeftButton) || escape) {
        LeftButton = false;
        editor.SaveCustomLevels();
        // A failed save, or levels another game saved meanwhile, keep the
        // player here, told so on the screen; leaving once more goes anyway
        // (writing over the other game's levels), and after a failed save the
        // editor keeps the levels for its next visit.
        if ((!editor.saveFailed && !editor.changedOnDisk) || told) ScreenState = Menu;
      }
      break;
    }
    default:
      break;
  }
}

int RunShell(int argc, char** argv)
{
  // Line by line, so a log read while the game runs is never behind.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  std::string program = argc > 0 && argv[0] ? argv[0] : "brixar";
  ProgramPath = program;
  UserDir = FormUserDir(std::getenv("HOME"));
  std::printf("Brikon: Zentra - the sideways brick breaker\n");
  std::printf("version %s.\n", VersionText);
  std::printf("Users config dir: %s\n", UserDir.c_str());

  CatchHangUp();
  LoadPlayerFiles();
  InstallInputHooks();
  InstallMenuHooks();
  InstallReplayHooks();
  AddDumpProvider(GameDumpLines);
  AddDumpProvider(OptionsDumpLines);
  AddDumpProvider(MenuDumpLines);
  AddDumpProvider(EditorDumpLines);

  ShellOptions options = ParseCommandLine(argc, argv);
  if (options.showUsage) {
    PrintUsage(program.c_str());
    return 0;
  }
  if (!options.error.empty()) {
    std::printf("%s\n", options.error.c_str());
    return 2;
  }
  bool scripted = !options.scriptPath.empty();
  AutoplayActive = options.autoplay;
  autoplayStartsGames = options.autoplay;
  PlayerFilesWritable = !scripted || options.saveFiles;
  // Replays of entries no longer in the table, or left by a game stopped
  // before its table was written, go; older rank-named ones are taken over.
  TidyReplayFiles();
  if (scripted) {
    if (!Script.Load(options.scriptPath)) return 2;
    StartScriptedPlatform();
  }
  // A live run latches its clock once a frame, so that every game in it
  // can be replayed; a scripted run keeps its virtual clock.
  if (!scripted) StartRecordingPlatform();
  WatchRecordedInput();
  if (!options.recordPath.empty() && !Recorder.Open(options.recordPath)) return 2;

  if (!OpenPack(program)) return -1;

  PrepareVideoEnvironment();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::printf("Couldn't initialize SDL-video: %s\n", SDL_GetError());
    return -2;
  }
  std::atexit(ExitHandler);
  SetMenuPointer(false);

  StartAudio();
  StartJoystick();
  SetWindowIcon();

  SetupVideo();
  SDL_WarpMouse(320, 240);
  MouseX = 320;
  MouseY = 240;

  // Loads the effects and the modules, sets the volume and starts the menu music.
  if (AudioAvailable) LoadSounds();

  FillTrigTables();

  int numKeys = 0;
  GetKeyState(&numKeys);
  CreateKeyArrays(numKeys);
  FrameScale = 1.0;

  int exitCode = 0;
  if (!options.replayPath.empty()) {
    ReplayPlayer.fromCommandLine = true;
    if (ReplayPlayer.Load(options.replayPath)) {
      ReplayPlayer.pending = true;
    } else {
      // Refused: the run ends at once, through the ordinary shutdown.
      ScreenState = Quit;
      exitCode = 2;
    }
  }

  int lastFrame = RunFrameLoop();
  // A quit in the middle of a replay gives the viewer's state back first.
  ReplayPlayer.Stop();
  if (exitCode == 0 && ReplayPlayer.fromCommandLine && ReplayPlayer.wentAstray) exitCode = 3;

  if (!options.dumpPath.empty()) WriteDump(options.dumpPath, lastFrame);
  Recorder.Close();

  FreeKeyArrays();
  FreeSounds();
  // A scripted run leaves the player's files alone unless asked to write them.
  if (PlayerFilesWritable) SavePlayerFiles();
  FreeImages();
  SetWindowIconImage(nullptr);
  WindowIcon.reset();
  if (OpenJoystick) {
    SDL_JoystickClose(OpenJoystick);
    OpenJoystick = nullptr;
  }
  std::fflush(stdout);
  return exitCode;
}
