#include "app/Platform.h"

#include "app/GameRandom.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <vector>

namespace {

enum class ClockMode { Live, Scripted, Recorded };

ClockMode clockMode = ClockMode::Live;
uint32_t frameClock = 0;      // the clock every read sees during this frame
uint32_t realFrameStart = 0;  // SDL's clock when a recorded frame was latched
uint32_t liveOffset = 0;      // added to SDL's clock after a skip or a watched replay, so time only goes on
bool virtualClockOn = false;
ClockMode modeBeforeVirtual = ClockMode::Live;

// Keyboard and modifiers as the polled events left them (scripted and recorded runs).
std::vector<uint8_t> keptKeys(SDLK_LAST, 0);
int pendingScripted = 0;  // script events queued for this frame
bool liveQuitSeen = false;
volatile std::sig_atomic_t hangUpCaught = 0;

void OnHangUp(int) { hangUpCaught = 1; }

// A hang-up becomes a quit request like SDL's own for SIGTERM, read where
// every other event is: the game then ends through its ordinary shutdown.
void TakeHangUp()
{
  if (!hangUpCaught) return;
  hangUpCaught = 0;
  if (clockMode == ClockMode::Scripted) {
    liveQuitSeen = true;
    return;
  }
  SDL_Event quit;
  std::memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}
void (*eventObserver)(const SDL_Event&) = nullptr;
int keptAxes[2] = {0, 0};
void (*axisObserver)(int, int) = nullptr;

SDLMod KeptModifiers()
{
  static const struct {
    SDLKey key;
    int mod;
  } table[] = {{SDLK_LSHIFT, KMOD_LSHIFT}, {SDLK_RSHIFT, KMOD_RSHIFT}, {SDLK_LCTRL, KMOD_LCTRL},
               {SDLK_RCTRL, KMOD_RCTRL},   {SDLK_LALT, KMOD_LALT},     {SDLK_RALT, KMOD_RALT},
               {SDLK_LMETA, KMOD_LMETA},   {SDLK_RMETA, KMOD_RMETA}};
  int mods = 0;
  for (const auto& m : table)
    if (keptKeys[m.key]) mods |= m.mod;
  return static_cast<SDLMod>(mods);
}

void FollowEvent(const SDL_Event& event)
{
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    int key = event.key.keysym.sym;
    if (key > 0 && key < SDLK_LAST) keptKeys[key] = event.type == SDL_KEYDOWN ? 1 : 0;
  }
}

}  // namespace

uint32_t WallClockMilliseconds()
{
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

uint32_t GetTicks()
{
  if (clockMode == ClockMode::Live) return SDL_GetTicks() + liveOffset;
  return frameClock;
}

void Delay(uint32_t ms)
{
  switch (clockMode) {
    case ClockMode::Live:
      SDL_Delay(ms);
      break;
    case ClockMode::Scripted:
      break;
    case ClockMode::Recorded: {
      // The frame's clock reads stood still, so the caller's sleep does not yet
      // count the real time the frame took; take that off here.
      uint32_t spent = SDL_GetTicks() - realFrameStart;
      SDL_Delay(ms > spent ? ms - spent : 0);
      break;
    }
  }
}

void CatchHangUp()
{
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
  // Our log may go into a pipe (a pager, tee) that ends with the terminal;
  // a log line must not then end the game before it has saved.
  std::signal(SIGPIPE, SIG_IGN);
}

int64_t SteadyNanoseconds()
{
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepUntil(int64_t deadline)
{
  if (clockMode == ClockMode::Scripted) return;
  timespec until;
  until.tv_sec = static_cast<time_t>(deadline / 1000000000);
  until.tv_nsec = static_cast<long>(deadline % 1000000000);
  // A signal (the mixer's, a debugger's) ends the sleep early; sleep on.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

int PollEvent(SDL_Event* event)
{
  TakeHangUp();
  if (clockMode == ClockMode::Scripted) {
    if (pendingScripted == 0) {
      if (!liveQuitSeen) return 0;
      // A window-close request (or SIGTERM) still ends a scripted run.
      liveQuitSeen = false;
      event->type = SDL_QUIT;
    } else {
      if (!SDL_PollEvent(event)) {
        pendingScripted = 0;
        return 0;
      }
      --pendingScripted;
    }
  } else if (!SDL_PollEvent(event)) {
    return 0;
  }
  if (clockMode != ClockMode::Live) FollowEvent(*event);
  if (eventObserver) eventObserver(*event);
  return 1;
}

uint8_t* GetKeyState(int* numKeys)
{
  if (clockMode == ClockMode::Live) return SDL_GetKeyState(numKeys);
  if (numKeys) *numKeys = static_cast<int>(keptKeys.size());
  return keptKeys.data();
}

SDLMod GetModState()
{
  if (clockMode == ClockMode::Live) return SDL_GetModState();
  return KeptModifiers();
}

void StartScriptedPlatform()
{
  clockMode = ClockMode::Scripted;
  frameClock = 0;
  // The start-up seeded the game's randomness from the wall clock; a script
  // reseeds it from its own clock so that every run of it plays the same
  // (a `seed` command still chooses another seed).
  SeedGameRandom(frameClock);
}

void StartRecordingPlatform()
{
  if (clockMode == ClockMode::Scripted) return;  // a scripted run keeps its virtual clock
  clockMode = ClockMode::Recorded;
  frameClock = 0;
}

bool IsScriptedPlatform() { return clockMode == ClockMode::Scripted; }

uint32_t AdvanceFrameClock(uint32_t stepMs)
{
  if (clockMode == ClockMode::Scripted) {
    frameClock += stepMs;
    return stepMs;
  }
  if (clockMode == ClockMode::Recorded) {
    realFrameStart = SDL_GetTicks();
    uint32_t now = realFrameStart + liveOffset;
    uint32_t step = now - frameClock;
    frameClock = now;
    return step;
  }
  return 0;
}

void DropLiveEvents()
{
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_QUIT) liveQuitSeen = true;
  pendingScripted = 0;
}

void PushScriptedEvent(const SDL_Event& event)
{
  SDL_Event copy = event;
  if (SDL_PushEvent(&copy) == 0) ++pendingScripted;
}

void SetKeptKey(int key, bool down)
{
  if (key > 0 && key < SDLK_LAST) keptKeys[key] = down ? 1 : 0;
}

void SetEventObserver(void (*observer)(const SDL_Event& event)) { eventObserver = observer; }

void UpdateJoystick(SDL_Joystick* stick)
{
  if (clockMode != ClockMode::Scripted && stick) SDL_JoystickUpdate();
}

int JoystickAxis(SDL_Joystick* stick, int axis)
{
  if (axis < 0 || axis > 1) return 0;
  if (clockMode == ClockMode::Scripted) return keptAxes[axis];
  int value = stick ? SDL_JoystickGetAxis(stick, axis) : 0;
  if (clockMode == ClockMode::Recorded && value != keptAxes[axis]) {
    keptAxes[axis] = value;
    if (axisObserver) axisObserver(axis, value);
  }
  return value;
}

void SetKeptAxis(int axis, int value)
{
  if (axis >= 0 && axis <= 1) keptAxes[axis] = value;
}

void SetAxisObserver(void (*observer)(int axis, int value)) { axisObserver = observer; }

void BeginVirtualClock()
{
  if (virtualClockOn) return;
  virtualClockOn = true;
  modeBeforeVirtual = clockMode;
  if (clockMode == ClockMode::Live) frameClock = SDL_GetTicks() + liveOffset;
  clockMode = ClockMode::Scripted;
  pendingScripted = 0;
}

void EndVirtualClock()
{
  if (!virtualClockOn) return;
  virtualClockOn = false;
  clockMode = modeBeforeVirtual;
  if (clockMode == ClockMode::Scripted) return;
  // SDL's clock plus the offset reads the virtual clock's last time now.
  realFrameStart = SDL_GetTicks();
  liveOffset = frameClock - realFrameStart;
}

void SetVirtualClock(uint32_t ms)
{
  if (clockMode == ClockMode::Scripted) frameClock = ms;
}

void SkipClockAhead(uint32_t ms)
{
  frameClock += ms;
  if (clockMode != ClockMode::Scripted) liveOffset += ms;
}

SDL_Event MotionEvent(int x, int y, int dx, int dy)
{
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<uint16_t>(x);
  e.motion.y = static_cast<uint16_t>(y);
  e.motion.xrel = static_cast<int16_t>(dx);
  e.motion.yrel = static_cast<int16_t>(dy);
  return e;
}
