#include "media/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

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
// A tracker module is read from memory: its bytes and the memory reader
// over them live as long as its music (a format the mixer streams would
// read them while it plays). Freed after the music.
struct ModuleMemory {
  std::vector<uint8_t> bytes;
  SDL_RWops* reader = nullptr;
  void Drop()
  {
    if (reader) SDL_RWclose(reader);
    reader = nullptr;
    bytes.clear();
    bytes.shrink_to_fit();
  }
};
ModuleMemory ModuleMemories[ModuleCount];
int gameMusicIndex = 0;

// When the rules start the same effect several times in one frame (a blast
// destroys a row of bricks, a kamikaze strike sets off six explosions), the
// copies would play in phase: their sum clips and each holds a channel. The
// frame plays the effect once instead, louder by about 3 dB for every
// doubling of the count and by at most 6 dB, from a scaled copy of the sample.
constexpr int LouderSteps = 3;  // started twice, three times, four times or more
struct LouderCopy {
  std::vector<int16_t> data;  // the copy's samples; the chunk only points at them
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  bool made = false;
};
LouderCopy Louder[SoundCount][LouderSteps];

// The channel the current frame started each effect on, and how many times.
struct FrameStart {
  int channel = -1;
  int count = 0;
};
FrameStart FrameStarts[SoundCount];

double StackedGainDb(int count) { return std::min(6.0, 3.0 * std::log2(static_cast<double>(count))); }

// The copy of effect `id` for `count` starts in one frame, made on first use;
// the plain sample when no louder copy can be made.
Mix_Chunk* LouderChunk(int id, int count)
{
  Mix_Chunk* plain = Sounds[id].get();
  LouderCopy& copy = Louder[id][std::min(count, LouderSteps + 1) - 2];
  if (!copy.made) {
    copy.made = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Loaded samples are held in the device's format; only 16-bit is scaled.
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || plain->alen < 2) return plain;
    const size_t n = plain->alen / 2;
    copy.data.resize(n);
    std::memcpy(copy.data.data(), plain->abuf, n * 2);
    int peak = 1;
    for (int16_t v : copy.data) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Louder, but never past 0.5 dB under full scale.
    double gain = std::pow(10.0, StackedGainDb(count) / 20.0);
    gain = std::min(gain, 0.944 * 32767.0 / peak);
    if (gain <= 1.0) {
      copy.data.clear();
      return plain;
    }
    for (int16_t& v : copy.data)
      v = static_cast<int16_t>(std::clamp(std::lround(v * gain), -32768L, 32767L));
    copy.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.data.data()), static_cast<Uint32>(n * 2)));
  }
  return copy.chunk ? copy.chunk.get() : plain;
}

// The chunk goes before the samples it points at.
void DropLouderCopies()
{
  for (auto& copies : Louder)
    for (LouderCopy& copy : copies) {
      copy.chunk.reset();
      copy.data.clear();
      copy.made = false;
    }
  for (FrameStart& start : FrameStarts) start = FrameStart();
}

// True while the channel plays effect `id` in any of its loudnesses.
bool PlaysEffect(int channel, int id)
{
  if (channel < 0 || !Mix_Playing(channel)) return false;
  Mix_Chunk* chunk = Mix_GetChunk(channel);
  if (chunk == Sounds[id].get()) return true;
  for (const LouderCopy& copy : Louder[id])
    if (copy.chunk && chunk == copy.chunk.get()) return true;
  return false;
}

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

// The mixer converts a loaded sample into a buffer sized for the largest
// conversion it might have had to make (for our mono effects, twice what
// the stereo sample needs) and keeps all of it; the rest is given back.
// The mixer frees the buffer with free(), so it is resized with realloc.
void TrimChunk(Mix_Chunk* chunk)
{
  if (!chunk || !chunk->allocated || !chunk->abuf || chunk->alen == 0) return;
  if (void* trimmed = std::realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(trimmed);
}

bool IsTrackerModule(const std::string& path)
{
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".s3m") == 0;
}

// One module slot's music from a file. A tracker module is read in one
// piece and handed to the mixer from memory: its player takes the file a
// byte at a time, which through a file reader is a library call per byte
// (about 5 ms of the start for the menu's module). The Ogg music is
// streamed while it plays and stays with the file.
Mix_Music* LoadModule(int slot, const std::string& path)
{
  if (!IsTrackerModule(path)) return Mix_LoadMUS(path.c_str());
  ModuleMemory& memory = ModuleMemories[slot];
  memory.Drop();
  if (!ReadModuleFile(path, memory.bytes)) {
    Mix_SetError("Couldn't read %s", path.c_str());
    return nullptr;
  }
  memory.reader = SDL_RWFromConstMem(memory.bytes.data(), static_cast<int>(memory.bytes.size()));
  Mix_Music* music = memory.reader ? Mix_LoadMUS_RW(memory.reader) : nullptr;
  if (!music) {
    // The mixer's reason stays the error text.
    memory.Drop();
  }
  return music;
}

}  // namespace

bool ReadModuleFile(const std::string& path, std::vector<uint8_t>& bytes)
{
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= MostModuleBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok;
}

int MixerVolume(int v) { return static_cast<int>(Clamp(v) * 12.8); }

void LoadSounds()
{
  if (!AudioAvailable) return;
  DropLouderCopies();
  for (int id = 0; id < SoundCount; ++id) {
    uint32_t size = 0;
    uint8_t* buffer = ResourcePack.ReadMember(SoundFiles[id], size);
    if (!buffer) continue;
    SDL_RWops* rw = SDL_RWFromMem(buffer, static_cast<int>(size));
    Sounds[id].reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    CResourcePack::ReleaseMember(buffer);
    TrimChunk(Sounds[id].get());
    if (Sounds[id])
      printf(" done.\n");
    else
      printf("  %s\n", Mix_GetError());
  }

  for (int slot = 0; slot < ModuleCount; ++slot) {
    const std::string name = ModuleName(slot);
    printf("Loading module %s", name.c_str());
    // The slot's old music goes before the memory it may read from.
    Modules[slot].reset();
    Modules[slot].reset(LoadModule(slot, name));
    if (!Modules[slot]) Modules[slot].reset(LoadModule(slot, ExecutableDir(ProgramPath) + name));
    // An installed game keeps its music in the data folder.
    if (!Modules[slot]) Modules[slot].reset(LoadModule(slot, std::string(BRIXAR_DATA_DIR) + name));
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
  for (ModuleMemory& memory : ModuleMemories) memory.Drop();
  DropLouderCopies();
  for (auto& sound : Sounds) sound.reset();
}

int PlaySound(int id, int loops)
{
  if (id < 0 || id >= SoundCount || !Sounds[id] || !AudioAvailable) return -1;
  // A repeating sound such as the force field always has a channel of its own.
  if (loops != 0) return Mix_PlayChannelTimed(-1, Sounds[id].get(), loops, -1);
  FrameStart& start = FrameStarts[id];
  if (start.count > 0 && PlaysEffect(start.channel, id)) {
    // Again in the same frame: start it over on its channel, louder. Both
    // starts fall within one frame, before the mixer has played much of it.
    ++start.count;
    if (Mix_PlayChannelTimed(start.channel, LouderChunk(id, start.count), 0, -1) == start.channel)
      return start.channel;
  }
  start.channel = Mix_PlayChannelTimed(-1, Sounds[id].get(), 0, -1);
  start.count = start.channel >= 0 ? 1 : 0;
  return start.channel;
}

void UpdateSounds()
{
  for (FrameStart& start : FrameStarts) start = FrameStart();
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
  return PlaysEffect(channel, id);
}

void SetSoundVolume(int v)
{
  SoundVolume = Clamp(v);
  if (!AudioAvailable) return;
  Mix_Volume(-1, SoundMuted ? 0 : MixerVolume(SoundVolume));
  printf("Sound volume %d\n", SoundVolume);
}

void SetMusicVolume(int v)
{
  MusicVolume = Clamp(v);
  if (!AudioAvailable) return;
  Mix_VolumeMusic(SoundMuted ? 0 : MixerVolume(MusicVolume));
  printf("Music volume %d\n", MusicVolume);
}

// The volume is set before the module starts: the mixer would otherwise
// play its first buffers at whatever volume was set last (full at start-up).
void PlayMenuMusic()
{
  SetMusicVolume(MusicVolume);
  if (AudioAvailable) StartModule(Modules[MenuModule].get(), MenuMusicFinished);
}

void PlayGameMusic(bool restart)
{
  if (restart) gameMusicIndex = 0;
  SetMusicVolume(MusicVolume);
  if (AudioAvailable) StartModule(Modules[gameMusicIndex].get(), GameMusicFinished);
  gameMusicIndex = (gameMusicIndex + 1) % 2;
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
