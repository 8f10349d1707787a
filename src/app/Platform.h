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
// Next pending event, like SDL_PollEvent; returns 0 when the queue is empty.
int PollEvent(SDL_Event* event);
// Keyboard state array and its size, like SDL_GetKeyState; in scripted runs
// the script's keys are reflected here.
uint8_t* GetKeyState(int* numKeys);
// Modifier state, like SDL_GetModState (scripted modifiers included).
SDLMod GetModState();
