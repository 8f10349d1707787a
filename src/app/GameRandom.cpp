/*
 * Steps and seeds one shared state, so equal seeds give equal sequences.
 */
#include "app/GameRandom.h"

uint32_t GameRandomState = 0;

int GameRandom()
{
  GameRandomState = GameRandomState * 214013u + 2531011u;
  return static_cast<int>((GameRandomState >> 16) & 0x7FFF);
}

void SeedGameRandom(uint32_t seed) { GameRandomState = seed; }
