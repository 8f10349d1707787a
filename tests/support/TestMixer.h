// A real mixer for the tests that listen to which of the game's effects
// play: opened on the driver SDL_AUDIODRIVER names, with the effects of the
// pack the caller opened.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/Globals.h"
#include "media/Sound.h"

// The audio subsystem and the mixer; false when either did not open.
inline bool OpenTestMixer()
{
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0;
}

// The pack's effects on the open mixer, and no music over them.
inline void LoadTestSounds()
{
  AudioAvailable = true;
  LoadSounds();
  Mix_HaltMusic();
}

// Frees the effects and closes what OpenTestMixer opened.
inline void CloseTestMixer(bool mixerOpen)
{
  if (mixerOpen) {
    FreeSounds();
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
