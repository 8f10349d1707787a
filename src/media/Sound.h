// Sound effects and music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum SoundId : int {
  SndElectric = 0,
  SndApplause = 1,
  SndPatrol = 2,
  SndTurbine = 3,
  SndClick = 4,
  SndOver = 5,
  SndImpact1 = 6,
  SndImpact2 = 7,
  SndLaser = 8,
  SndBonusUp = 9,
  SndBonusNew = 10,
  SndPaddle = 11,
  SndMissile = 12,
  SndPlasma = 13,
  SndLostBall = 14,
  SndExplode = 15,
  SoundCount = 16
};

// Loads the sixteen effects from the pack and the three modules (start-up,
// only when AudioAvailable), then sets the volume and starts the menu music.
void LoadSounds();
void FreeSounds();

// Plays the effect and returns its channel (-1 when nothing plays). Started
// again within the same frame, a one-shot effect restarts on that channel,
// louder, instead of taking another.
int PlaySound(int id, int loops);
// Called once per frame: effects started from here on belong to a new frame.
void UpdateSounds();
void StopSound(int& channel);
// Stops the channel over ms milliseconds instead of cutting it; -1 afterwards.
void FadeOutSound(int& channel, int ms);
// True while the channel still plays that effect (a finished effect's
// channel may already belong to another sound).
bool ChannelPlays(int channel, int id);
void SetSoundVolume(int v);
void SetMusicVolume(int v);
void PlayMenuMusic();
void PlayGameMusic(bool restart);
void PauseMusic();
void ResumeMusic();
// Called once per frame on the main thread: starts the next module when the
// mixer reported the end of the last one.
void UpdateMusic();

// Mixer volume (0..128) of a volume setting (0..10, clamped): v * 12.8.
int MixerVolume(int v);

// The largest tracker module read (a damaged or hostile file may claim any size).
constexpr long MostModuleBytes = 16 * 1024 * 1024;
// Reads a whole module file in one piece into bytes; false (bytes empty)
// when it is missing, unreadable, empty or larger than MostModuleBytes.
bool ReadModuleFile(const std::string& path, std::vector<uint8_t>& bytes);
// The game module PlayGameMusic(false) would start next (0 or 1).
int NextGameModule();
// True while a module is playing.
bool MusicPlaying();
