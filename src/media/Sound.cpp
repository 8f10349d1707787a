#include "media/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "media/ResourcePack.h"

namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const
  {
    if (c) Mix_FreeChunk(c);
  }
};
struct MusicDeleter {
  void operator()(Mix_Music* m) const
  {
    if (m) Mix_FreeMusic(m);
  }
};

const char* const SoundFiles[SoundCount] = {
    "snd_electric.wav", "snd_applause.wav", "snd_patrol.wav",  "snd_turbine.wav",
    "snd_click.wav",    "snd_over.wav",     "snd_impact1.wav", "snd_impact2.wav",
    "snd_laser.wav",    "snd_bonusup.wav",  "snd_bonusnew.wav", "snd_paddle.wav",
    "snd_missile.wav",  "snd_plasma.wav",   "snd_lostball.wav", "snd_explode.wav",
};

constexpr int ModuleCount = 3;
constexpr int MenuModule = 2;

std::unique_ptr<Mix_Chunk, ChunkDeleter> Sounds[SoundCount];
std::unique_ptr<Mix_Music, MusicDeleter> Modules[ModuleCount];
int gameMusicIndex = 0;

// Which music the mixer asked for when the last module ended. The mixer's
// thread may not call back into the mixer, so it only leaves this note and
// the frame loop starts the module.
enum PendingMusic : int { NoMusicPending = 0, MenuMusicPending, GameMusicPending };
std::atomic<int> pendingMusic{NoMusicPending};

void MenuMusicFinished() { pendingMusic.store(MenuMusicPending); }
void GameMusicFinished() { pendingMusic.store(GameMusicPending); }

std::string ModuleName(int slot)
{
  if (slot == MenuModule) return "res/module03.s3m";
  char name[32];
  snprintf(name, sizeof(name), "res/module%.2d.ogg", slot + 1);
  return name;
}

// Stops whatever plays without letting its hook fire, drops any stale note,
// then installs the hook of the music about to start.
void StartModule(Mix_Music* module, void (*hook)())
{
  Mix_HookMusicFinished(nullptr);
  Mix_HaltMusic();
  pendingMusic.store(NoMusicPending);
  Mix_HookMusicFinished(hook);
  if (module) Mix_PlayMusic(module, 1);
}

int Clamp(int v) { return v < 0 ? 0 : (v > 10 ? 10 : v); }

}  // namespace

int MixerVolume(int v) { return static_cast<int>(Clamp(v) * 12.8); }

void LoadSounds()
{
  if (!AudioAvailable) return;
  for (int id = 0; id < SoundCount; ++id) {
    uint32_t size = 0;
    uint8_t* buffer = ResourcePack.ReadMember(SoundFiles[id], size);
    if (!buffer) continue;
    SDL_RWops* rw = SDL_RWFromMem(buffer, static_cast<int>(size));
    Sounds[id].reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    CResourcePack::ReleaseMember(buffer);
    if (Sounds[id])
      printf(" done.\n");
    else
      printf("  %s\n", Mix_GetError());
  }

  for (int slot = 0; slot < ModuleCount; ++slot) {
    const std::string name = ModuleName(slot);
    printf("Loading module %s", name.c_str());
    Modules[slot].reset(Mix_LoadMUS(name.c_str()));
    if (!Modules[slot])
      Modules[slot].reset(Mix_LoadMUS((ExecutableDir(ProgramPath) + name).c_str()));
    // An installed game keeps its music in the data folder.
    if (!Modules[slot]) Modules[slot].reset(Mix_LoadMUS((std::string(BRIXAR_DATA_DIR) + name).c_str()));
    if (Modules[slot])
      printf(" done.\n");
    else
      printf("  %s\n", Mix_GetError());
  }

  SetSoundVolume(SoundVolume);
  PlayMenuMusic();
}

void FreeSounds()
{
  if (AudioAvailable) {
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  pendingMusic.store(NoMusicPending);
  for (auto& module : Modules) module.reset();
  for (auto& sound : Sounds) sound.reset();
}

int PlaySound(int id, int loops)
{
  if (id < 0 || id >= SoundCount || !Sounds[id] || !AudioAvailable) return -1;
  return Mix_PlayChannelTimed(-1, Sounds[id].get(), loops, -1);
}

void StopSound(int& channel)
{
  if (channel == -1) return;
  if (AudioAvailable) Mix_HaltChannel(channel);
  channel = -1;
}

void FadeOutSound(int& channel, int ms)
{
  if (channel == -1) return;
  if (AudioAvailable) Mix_FadeOutChannel(channel, ms);
  channel = -1;
}

bool ChannelPlays(int channel, int id)
{
  if (channel < 0 || id < 0 || id >= SoundCount || !AudioAvailable || !Sounds[id]) return false;
  return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == Sounds[id].get();
}

void SetSoundVolume(int v)
{
  SoundVolume = Clamp(v);
  if (!AudioAvailable) return;
  Mix_Volume(-1, MixerVolume(SoundVolume));
  printf("Sound volume %d\n", SoundVolume);
}

void SetMusicVolume(int v)
{
  MusicVolume = Clamp(v);
  if (!AudioAvailable) return;
  Mix_VolumeMusic(MixerVolume(MusicVolume));
  printf("Music volume %d\n", MusicVolume);
}

void PlayMenuMusic()
{
  if (AudioAvailable) StartModule(Modules[MenuModule].get(), MenuMusicFinished);
  SetMusicVolume(MusicVolume);
}

void PlayGameMusic(bool restart)
{
  if (restart) gameMusicIndex = 0;
  if (AudioAvailable) StartModule(Modules[gameMusicIndex].get(), GameMusicFinished);
  gameMusicIndex = (gameMusicIndex + 1) % 2;
  SetMusicVolume(MusicVolume);
}

int NextGameModule() { return gameMusicIndex; }

void PauseMusic()
{
  if (AudioAvailable) Mix_PauseMusic();
}

void ResumeMusic()
{
  if (AudioAvailable) Mix_ResumeMusic();
}

void UpdateMusic()
{
  int pending = pendingMusic.exchange(NoMusicPending);
  if (pending == MenuMusicPending)
    PlayMenuMusic();
  else if (pending == GameMusicPending)
    PlayGameMusic(false);
}

bool MusicPlaying() { return AudioAvailable && Mix_PlayingMusic() != 0; }
