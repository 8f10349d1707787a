// The one clock and the one input source of the game. Every read of the
// millisecond clock, every delay and every SDL event goes through here, so a
// scripted or replayed run can drive time and input.
#pragma once

#include <SDL.h>
#include <cstdint>

// Milliseconds since start (virtual in scripted runs).
uint32_t GetTicks();
// Sleeps (or, in scripted runs, does nothing).
void Delay(uint32_t ms);
// The steady clock in nanoseconds, for pacing frames only: the game's own
// time is GetTicks.
int64_t SteadyNanoseconds();
// Sleeps until the steady clock reads `deadline` (at once when it already
// has; in scripted runs and while a replay is watched headless, not at all).
void SleepUntil(int64_t deadline);
// Next pending event, like SDL_PollEvent; returns 0 when the queue is empty.
int PollEvent(SDL_Event* event);
// Keyboard state array and its size, like SDL_GetKeyState; in scripted runs
// the script's keys are reflected here.
uint8_t* GetKeyState(int* numKeys);
// Modifier state, like SDL_GetModState (scripted modifiers included).
SDLMod GetModState();
// SDL turns SIGINT and SIGTERM into a quit request; this makes SIGHUP (the
// terminal closed) one too, so the settings and the table are written before
// the game ends. A log line into a pipe whose reader is gone no longer ends
// the game either (SIGPIPE is ignored).
void CatchHangUp();

// ------------------------------------------------------------ scripted and recorded runs
// In a scripted or recorded run the clock stands still within a frame and moves once per
// frame, and the keyboard and modifier state are kept here, following the events as
// PollEvent hands them out (SDL does not update its own state for pushed events).

// Wall-clock milliseconds; SDL's clock only starts with SDL, so the random seed reads this.
uint32_t WallClockMilliseconds();

// Scripted run: a virtual clock (starting at 0) that only AdvanceFrameClock moves, no
// sleeping, and input only from PushScriptedEvent. GameRandom is seeded from that
// clock (0) here, so a script without a `seed` line repeats.
void StartScriptedPlatform();
// Recorded run: the clock is latched to SDL's clock once per frame by AdvanceFrameClock,
// delays sleep the rest of the real frame, and the key state follows the polled events.
void StartRecordingPlatform();
bool IsScriptedPlatform();
// Scripted: moves the clock by step ms. Recorded: latches SDL's clock. Returns the step.
uint32_t AdvanceFrameClock(uint32_t stepMs);
// Scripted: drops every live event still queued (a window-close request is kept).
void DropLiveEvents();
// Scripted: queues an event for this frame's PumpInput.
void PushScriptedEvent(const SDL_Event& event);
// A pointer motion to (x, y) by (dx, dy) with no button held, as the event queue carries it.
SDL_Event MotionEvent(int x, int y, int dx, int dy);
// Scripted: presses or releases a key in the kept state at once, without an event.
void SetKeptKey(int key, bool down);
// Called for every event PollEvent hands out (the recorder).
void SetEventObserver(void (*observer)(const SDL_Event& event));

// ------------------------------------------------------------ watching a replay
// A replay watched inside a live or scripted run turns the clock virtual for a while (as in a
// scripted run, but without reseeding: input only from queued events, no sleeping); when it
// ends, the clock it left comes back and runs on from where the virtual one stopped, so the
// game's time never goes backwards.
void BeginVirtualClock();
void EndVirtualClock();
// The virtual clock's time (only while the clock is virtual or scripted).
void SetVirtualClock(uint32_t ms);
// Moves the clock of any mode on at once by ms.
void SkipClockAhead(uint32_t ms);

// Joystick: reads the stick's state (SDL_JoystickUpdate) and an axis (0 x, 1 y) of it,
// -32768..32767. A scripted run reads the script's stick instead of the real one; a
// recorded run reports every change of an axis to the axis observer.
void UpdateJoystick(SDL_Joystick* stick);
int JoystickAxis(SDL_Joystick* stick, int axis);
// Scripted: where the script's stick points.
void SetKeptAxis(int axis, int value);
void SetAxisObserver(void (*observer)(int axis, int value));
