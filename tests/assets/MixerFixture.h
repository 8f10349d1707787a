// A test suite that opens the mixer once, the way the game opens it, on the
// dummy audio driver so no sound card is needed.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

class MixerFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixerOpen = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0;
  }
  static void TearDownTestSuite()
  {
    if (mixerOpen) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  inline static bool mixerOpen = false;
};
