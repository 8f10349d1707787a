// The game's only source of randomness: one 32-bit linear congruential state.
#pragma once

#include <cstdint>

extern uint32_t GameRandomState;

// One step: state = state * 214013 + 2531011, yields (state >> 16) & 0x7FFF.
int GameRandom();
void SeedGameRandom(uint32_t seed);
