/*
 * Plays a recorded game, or one led by the demo pilot, through the running game and then gives the
 * viewer's session back. A request checks a file and sets `pending`; Start saves the viewer's
 * state, switches to a virtual clock and starts the game. From then on StartFrame reads the
 * viewer's real input, queues the game's input for that frame and moves the clock on by `step`.
 * The viewer leaving, the input running out or the game ending all lead to Stop, where
 * RestoreViewer puts back what Start saved. Real time matters only to Pace, so playback speed does
 * not change what the game sees.
 */
#include "replay/ReplayPlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/Script.h"
#include "app/Timer.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "game/DemoPilot.h"
#include "media/Sound.h"
#include "media/Video.h"
#include "replay/GameRecorder.h"
#include "replay/ReplayStart.h"

CReplayPlayer ReplayPlayer;

namespace {

// The name as the small fonts can draw it.
std::string DrawableName(const std::string& name)
{
  std::string out;
  for (char c : name) out += (c >= 32 && c < 127) ? c : '?';
  return out.empty() ? std::string("Anonymous") : out;
}

}  // namespace

// ---------------------------------------------------------------- playing back

CReplayPlayer::CReplayPlayer() { replay.body.reserve(1024); }

CReplayPlayer::~CReplayPlayer() = default;

namespace {

// Logs the full path but keeps only the reason for the table screen, with the time it was given.
// The replay already held is not touched here.
void Refuse(CReplayPlayer& player, const std::string& path, const std::string& why)
{
  std::printf("Replay '%s' refused: %s.\n", path.c_str(), why.c_str());
  player.refusal = "Replay refused: " + why;
  player.refusalTime = GetTicks();
}

// Turns one record into an event, or into a direct change of state. An InputStep only changes the
// caller's step, which then holds until another such record comes.
void Feed(const ReplayInput& r, uint32_t& step)
{
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  switch (r.kind) {
    case InputStep:
      step = static_cast<uint32_t>(r.a);
      return;
    case InputMotion:
      PushScriptedEvent(MotionEvent(r.a, r.b, r.c, r.d));
      return;
    case InputButtonDown:
    case InputButtonUp:
      e.button.type = r.kind == InputButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.state = r.kind == InputButtonDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.button = static_cast<uint8_t>(r.a);
      // Clamped before the cast: a MouseX of -5 gives 0, where the bare cast to 16 bits would give
      // 65531.
      e.button.x = static_cast<uint16_t>(std::clamp(MouseX, 0, 639));
      e.button.y = static_cast<uint16_t>(std::clamp(MouseY, 0, 479));
      break;
    case InputKeyDown:
    case InputKeyUp:
      e.key.type = r.kind == InputKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = r.kind == InputKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = static_cast<SDLKey>(r.a);
      // The record holds the key alone; the modifiers are those in force when it is fed, so
      // records must be fed in their recorded order.
      e.key.keysym.mod = GetModState();
      break;
    case InputActive:
      e.active.type = SDL_ACTIVEEVENT;
      e.active.gain = static_cast<uint8_t>(r.a);
      e.active.state = static_cast<uint8_t>(r.b);
      break;
    case InputJoyDown:
    case InputJoyUp:
      e.jbutton.type = r.kind == InputJoyDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.state = r.kind == InputJoyDown ? SDL_PRESSED : SDL_RELEASED;
      e.jbutton.button = static_cast<uint8_t>(r.a);
      break;
    case InputAxis:
      // The stick is kept as a state, so no event is queued for it.
      SetKeptAxis(r.a, r.b);
      return;
    default:
      return;
  }
  PushScriptedEvent(e);
}

void PushButtonEvent(int button, bool down)
{
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.button = static_cast<uint8_t>(button);
  e.button.x = static_cast<uint16_t>(std::clamp(MouseX, 0, 639));
  e.button.y = static_cast<uint16_t>(std::clamp(MouseY, 0, 479));
  PushScriptedEvent(e);
}

// Outside the stick's dead zone.
bool StickPushed(int value) { return value < -3200 || value > 3200; }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // An empty vector is a success and leaves an empty file: 0 bytes asked, 0 written.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts because buffered bytes may fail to reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool CReplayPlayer::Load(const std::string& path)
{
  std::string why;
  ReplayFile loaded;
  if (!ReadReplayFile(path, loaded, why)) {
    Refuse(*this, path, why);
    return false;
  }
  // The layouts come from the pack and are read with the first game; a
  // replay of other layouts would go astray at once.
  if (patternsPending) {
    patternsPending = false;
    BrixarGame.generator.LoadPatterns();
  }
  if (loaded.patternsCrc != PatternsCrc()) {
    Refuse(*this, path, "it was made with other level layouts");
    return false;
  }
  // Replaced only after both checks, so a refused file leaves the earlier replay and its name as
  // they were.
  replay = std::move(loaded);
  displayName = DrawableName(replay.name);
  refusal.clear();
  return true;
}

bool CReplayPlayer::Request(int entry)
{
  // One playback at a time, and none while a game is being recorded.
  if (active || pending || GameRecorder.recording || entry < 0 || entry >= HighScoreCount) return false;
  const std::string path = EntryReplayPath(entry);
  {
    // Not while another game is writing the table and its replays.
    PlayerFolderLock lock;
    if (!Load(path)) return false;
  }
  const HighScoreEntry& row = HighScoreTable[entry];
  // The file is found by its place in the table, so its score and level must match the row before
  // it may play under that row's name. On a mismatch `replay` has already been replaced, but
  // `pending` stays false.
  if (replay.score != row.score || replay.level != row.level) {
    Refuse(*this, path, "it belongs to another score");
    return false;
  }
  // The row's name may fill its whole array with no terminator, hence strnlen. The table's name is
  // shown instead of the one in the file.
  displayName = DrawableName(std::string(row.name, strnlen(row.name, sizeof row.name)));
  std::printf("Playing the replay of %s: score %d, level %d.\n", displayName.c_str(), replay.score,
              replay.level + 1);
  pending = true;
  return true;
}

bool CReplayPlayer::RequestDemo()
{
  if (active || pending || GameRecorder.recording) return false;
  // A file refused here is told in the log; the table keeps its own message.
  const std::string keptRefusal = refusal;
  const uint32_t keptRefusalTime = refusalTime;
  // Forces a fresh look at the files instead of an answer up to a second old.
  lookedUp = false;
  bool found = false;
  // Goes down the table from entry 0 and stops at the first replay that Request accepts. A refused
  // file just moves the search on to the next entry.
  for (int entry = 0; entry < HighScoreCount && !found; ++entry) found = EntryHasReplay(entry) && Request(entry);
  refusal = keptRefusal;
  refusalTime = keptRefusalTime;
  demo = true;
  // With no usable replay the pilot plays. `replay` may then still hold a file refused for its
  // score, so Start must not use it when `piloted` is set.
  piloted = !found;
  if (piloted) std::printf("Demo: the pilot plays a new game.\n");
  pending = true;
  return true;
}

bool CReplayPlayer::EntryHasReplay(int entry)
{
  if (entry < 0 || entry >= HighScoreCount) return false;
  const uint32_t now = GetTicks();
  // One look fills the answers for all entries, so a screen may ask for each row in every frame
  // without a stat call each time. After a look at 5000, a question at 5999 is answered from the
  // array and one at 6000 looks again.
  if (!lookedUp || ElapsedMs(lookupTime, now) >= 1000) {
    lookedUp = true;
    lookupTime = now;
    for (int i = 0; i < HighScoreCount; ++i) {
      struct stat info;
      // Only regular files count; a folder at that name gives false, as does an empty UserDir.
      entryFiles[i] = !UserDir.empty() && stat(EntryReplayPath(i).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
  }
  return entryFiles[entry];
}

bool CReplayPlayer::Start(uint32_t& startTicks)
{
  pending = false;
  if (active) {
    demo = piloted = false;
    return false;
  }
  lookedUp = false;

  // What the viewer's run was doing, to be given back afterwards.
  CaptureReplayStart(viewerStart);
  int count = 0;
  const uint8_t* keys = GetKeyState(&count);
  viewerKeys.assign(SDLK_LAST, 0);
  // Bounded by both SDL's count and the array's size; slot 0, the unknown key, is left out.
  // ReadViewerInput keeps this copy current, so keys pressed or let go during the playback come
  // back correctly.
  for (int key = 1; keys && key < count && key < SDLK_LAST; ++key) viewerKeys[key] = keys[key];
  viewerMouseX = MouseX;
  viewerMouseY = MouseY;
  viewerActive = AppActive;
  EncodeSettings(viewerSettings);
  viewerComforts = CurrentComforts();
  viewerUserDir = UserDir;
  viewerFilesWritable = PlayerFilesWritable;
  viewerScreen = MainMenu.screen;
  // The pilot of a demo starts afresh; the viewer's (--autoplay) goes on
  // afterwards from where it was.
  viewerPilot = DemoPilot;
  if (demo) DemoPilot = CDemoPilot();

  // A continued or custom game reads its files from a folder of its own,
  // never the viewer's saved game or levels.
  tempDir.clear();
  if (!piloted && replay.choice != ReplayNewGame) {
    std::error_code error;
    // The overload with an error code does not throw; it gives an empty path on failure, which the
    // next line turns into /tmp.
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/brixar-replay-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
      std::printf("Couldn't play the replay: no folder for its files (%s).\n", std::strerror(errno));
      return false;
    }
    tempDir = name.data();
    bool ok = (!replay.hasSave || WriteBytes(tempDir + "/save", replay.save)) &&
              (!replay.hasCustomLevels || WriteBytes(tempDir + "/customlevels", replay.customLevels));
    // Set even when a write failed: RestoreViewer puts the viewer's folder back and removes the
    // temporary one.
    UserDir = tempDir + "/";
    if (!ok) {
      std::printf("Couldn't play the replay: its files could not be laid out.\n");
      RestoreViewer();
      return false;
    }
  }
  // The replayed game's level starts must not write the viewer's saved game.
  PlayerFilesWritable = false;

  // Nobody watches a scripted run: it goes as fast as it can.
  paced = !IsScriptedPlatform();
  BeginVirtualClock();
  // The recorded clock when it can be had, else a later one; either way the
  // viewer's own timers have run out by then, as the recorded ones had.
  const uint32_t now = GetTicks();
  clock = piloted ? now : replay.start.ticks;
  if (ClockLater(now, clock)) clock = now;
  // The clock ends up as the latest of three times. With now at 20000, a recorded start at 15000
  // and objects last run at 18000, it moves to 20000 and then to 24000. ClockLater is used instead
  // of > because the tick count may wrap.
  if (ClockLater(GameRecorder.objectsTicks + CleanStartGapMs, clock)) clock = GameRecorder.objectsTicks + CleanStartGapMs;
  SetVirtualClock(clock);
  // The pilot's game starts from the viewer's state, which comes back whole
  // when the demo ends.
  if (!piloted) ApplyReplayStart(replay.start, clock);

  TutorialHintTable.ResetHints();
  bool started = false;
  if (piloted)
    started = BrixarGame.NewGame(false);
  else if (replay.choice == ReplayContinuedGame)
    started = BrixarGame.ContinueGame();
  else
    started = BrixarGame.NewGame(replay.choice == ReplayCustomGame);
  if (!started) {
    RestoreViewer();
    return false;
  }
  ScreenState = Game;
  PlayGameMusic(true);
  ReplayMarkText = demo ? "DEMO" : "REPLAY  " + displayName;

  haveNext = false;
  if (!piloted) {
    reader.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
    // The reader stays one record ahead: nextRecord waits here until StartFrame reaches its frame.
    // For the pilot haveNext stays false.
    haveNext = reader.Next(nextRecord);
  }
  playFrame = 0;
  step = 16;
  speed = 1;
  playedToEnd = false;
  wentAstray = false;
  leaving = false;
  quitting = false;
  holdFrame = false;
  active = true;
  startTicks = clock;
  return true;
}

// Empties the event queue, so it must run before any replayed or piloted input is queued for the
// frame. It ends nothing itself: `leaving` and `quitting` are acted on by StartFrame.
void CReplayPlayer::ReadViewerInput()
{
  // Everything queued is the viewer's (or the session script's); none of it
  // reaches the replayed game.
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (Recorder.active) Recorder.NoteEvent(e);
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int key = e.key.keysym.sym;
        const bool down = e.type == SDL_KEYDOWN;
        // IsKey guards the index. The state is updated before the modifiers are read below, and a
        // release needs nothing more than this.
        if (IsKey(key)) viewerKeys[key] = down ? 1 : 0;
        if (!down) break;
        const bool quitModifier = viewerKeys[SDLK_LSHIFT] || viewerKeys[SDLK_RSHIFT] || viewerKeys[SDLK_LALT];
        if (quitModifier && (key == SDLK_q || key == SDLK_x || key == SDLK_F4)) quitting = true;
        if (key == SDLK_ESCAPE || demo) leaving = true;
        break;
      }
      case SDL_MOUSEMOTION:
        viewerMouseX = e.motion.x;
        viewerMouseY = e.motion.y;
        // A motion event with no relative movement does not end a demo.
        if (demo && (e.motion.xrel != 0 || e.motion.yrel != 0)) leaving = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_RIGHT || demo) leaving = true;
        break;
      case SDL_JOYBUTTONDOWN:
        if (e.jbutton.button == 1 || e.jbutton.button == 4 || demo) leaving = true;
        break;
      case SDL_JOYAXISMOTION:
        if (demo && StickPushed(e.jaxis.value)) leaving = true;
        break;
      case SDL_ACTIVEEVENT:
        // Losing only the mouse focus does not count, so moving the pointer out of the window
        // leaves the viewer active.
        if (!e.active.gain && (e.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) {
          viewerActive = false;
          // A player who turns to another window is back at the menu later.
          if (demo) leaving = true;
        }
        if (e.active.gain && (e.active.state & (SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS))) viewerActive = true;
        break;
      case SDL_QUIT:
        quitting = true;
        break;
      default:
        break;
    }
  }
  // Only the count of queued script events is left to forget.
  DropLiveEvents();
  // Read from the kept keys, so double speed lasts as long as Tab is held and ends with its
  // release.
  speed = viewerKeys[SDLK_TAB] ? 2 : 1;
}

void CReplayPlayer::StartFrame()
{
  if (!active) return;
  realFrameStart = SDL_GetTicks();
  ReadViewerInput();
  if (leaving || quitting) {
    const bool quit = quitting;
    if (demo)
      std::printf("Demo left at frame %u.\n", playFrame);
    else
      std::printf("Replay left at frame %u of %u.\n", playFrame, replay.endFrame);
    // The messages above come first because Stop clears `demo`. Quit is set after it because
    // RestoreViewer sets ScreenState itself.
    Stop();
    if (quit) ScreenState = Quit;
    return;
  }
  // Frames count from 1. With an endFrame of 500, frame 500 is still played and frame 501 ends the
  // playback as astray.
  ++playFrame;
  if (piloted) {
    DrivePilot();
    clock += step;
    SetVirtualClock(clock);
    return;
  }
  if (playFrame > replay.endFrame) {
    std::printf("Replay went astray: its input ran out at frame %u before its game ended.\n", replay.endFrame);
    wentAstray = true;
    Stop();
    return;
  }
  // Feeds every record due by this frame, in order. It runs before the clock moves, so a step
  // recorded for this frame already applies to it.
  while (haveNext && nextRecord.frame <= playFrame) {
    Feed(nextRecord, step);
    haveNext = reader.Next(nextRecord);
  }
  clock += step;
  SetVirtualClock(clock);
}

void CReplayPlayer::DrivePilot()
{
  // The pilot's input goes the way a replay's does, after the viewer's was read.
  const PilotAction action = DemoPilot.Decide(ScreenState == Game && AppActive);
  if (action.dx != 0 || action.dy != 0)
    PushScriptedEvent(MotionEvent(std::clamp(MouseX + action.dx, 0, 639), std::clamp(MouseY + action.dy, 0, 479),
                                  std::clamp(action.dx, -32768, 32767), std::clamp(action.dy, -32768, 32767)));
  // Releases go before presses, so a button let go and pressed again in one frame arrives as a new
  // click.
  if (action.releaseLeft) PushButtonEvent(SDL_BUTTON_LEFT, false);
  if (action.releaseRight) PushButtonEvent(SDL_BUTTON_RIGHT, false);
  if (action.pressLeft) PushButtonEvent(SDL_BUTTON_LEFT, true);
  if (action.pressRight) PushButtonEvent(SDL_BUTTON_RIGHT, true);
  if (action.wheel != 0) {
    const int wheel = action.wheel > 0 ? SDL_BUTTON_WHEELDOWN : SDL_BUTTON_WHEELUP;
    // A wheel notch is a press and a release in the same frame; the wheel is not held.
    PushButtonEvent(wheel, true);
    PushButtonEvent(wheel, false);
  }
}

void CReplayPlayer::GameEnded(int32_t score, int32_t level)
{
  if (!active) return;
  if (piloted) {
    std::printf("Demo played to its end: score %d, level %d.\n", score, level + 1);
    Stop();
    return;
  }
  if (playFrame == replay.endFrame && score == replay.score && level == replay.level)
    std::printf("Replay played to its end: score %d, level %d.\n", score, level + 1);
  else
    std::printf("Replay went astray: its game ended at frame %u with score %d on level %d; recorded were "
                "frame %u, score %d, level %d.\n",
                playFrame, score, level + 1, replay.endFrame, replay.score, replay.level + 1);
  // All three must match: the same score and level reached on another frame still count as astray.
  // Stop leaves both flags alone, so they can be read afterwards.
  playedToEnd = playFrame == replay.endFrame && score == replay.score && level == replay.level;
  wentAstray = !playedToEnd;
  Stop();
}

void CReplayPlayer::Stop()
{
  // Cleared even when nothing is playing, so Stop also cancels a request that has not started.
  pending = false;
  if (!active) return;
  // Cleared before the restore, so a second call does not restore again.
  active = false;
  RestoreViewer();
}

void CReplayPlayer::RestoreViewer()
{
  ReplayMarkText.clear();
  // Must come before ApplyReplayStart below, which needs GetTicks to read the viewer's own clock
  // again.
  EndVirtualClock();
  // What carries into the viewer's next game comes back, and an abandoned
  // game's looping sounds stop. A replay from the command line ends the run:
  // its game's state stays for the summary.
  if (!fromCommandLine) {
    StopSound(BrixarGame.forceFieldChannel);
    Monsters.ClearMonsters();
    ApplyReplayStart(viewerStart, GetTicks());
  }
  // Taken before the viewer's settings overwrite the globals, so that the video and the volumes
  // are reset only where the playback left them different.
  const bool fullscreen = Fullscreen, openGL = UseOpenGL, muted = SoundMuted;
  const int32_t depth = DepthIndex, sound = SoundVolume, music = MusicVolume, scale = WindowScaleChoice;
  DecodeSettings(viewerSettings, sizeof viewerSettings);
  ApplyComforts(viewerComforts);
  // The replayed player may have changed the video mode, the volumes or the
  // comforts (its options pages are played back too).
  if (fullscreen != Fullscreen || openGL != UseOpenGL || depth != DepthIndex || scale != WindowScaleChoice)
    ResetVideo();
  if (sound != SoundVolume || muted != SoundMuted) SetSoundVolume(SoundVolume);
  if (music != MusicVolume || muted != SoundMuted) SetMusicVolume(MusicVolume);

  UserDir = viewerUserDir;
  if (!tempDir.empty()) {
    std::error_code error;
    std::filesystem::remove_all(tempDir, error);
    tempDir.clear();
  }
  PlayerFilesWritable = viewerFilesWritable;
  AppActive = viewerActive;
  MouseX = viewerMouseX;
  MouseY = viewerMouseY;
  // The size check covers a viewerKeys that has not been filled yet.
  for (int key = 1; key < SDLK_LAST && static_cast<size_t>(key) < viewerKeys.size(); ++key)
    SetKeptKey(key, viewerKeys[key] != 0);
  LeftButton = false;
  RightButton = false;

  if (fromCommandLine) {
    ScreenState = Quit;
  } else {
    ScreenState = Menu;
    MainMenu.OpenMenuScreen(viewerScreen, false);
  }
  PlayMenuMusic();
  holdFrame = true;
  // Must be done while `demo` is still set; otherwise the viewer's own pilot would be lost.
  if (demo) DemoPilot = viewerPilot;
  demo = false;
  piloted = false;
}

// Goes into the saved state, not the running game, and takes effect when RestoreViewer applies
// that state.
void CReplayPlayer::ViewerSeed(uint32_t seed) { viewerStart.randomState = seed; }

void CReplayPlayer::ViewerAxis(int axis, int value)
{
  if (axis < 0 || axis > 1) return;
  if (demo && StickPushed(value)) leaving = true;
  // Kept for the viewer's run even when this same movement ends the demo.
  viewerStart.axes[axis] = value;
  viewerStart.joystickPresent = true;
}

void CReplayPlayer::Pace()
{
  if (!active || !paced) return;
  // Speed shortens only the real wait. With a step of 16 at double speed the target is 8 ms; if 5
  // are spent, 3 are waited, while the game's clock still moves by 16. A frame that took longer is
  // not made up for.
  const uint32_t target = step / static_cast<uint32_t>(speed);
  const uint32_t spent = SDL_GetTicks() - realFrameStart;
  if (spent < target) SDL_Delay(target - spent);
}

