// Volumes, effects and the hand-over of the next music module.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "media/ResourcePack.h"
#include "media/Sound.h"

// The music volume the mixer held whenever a module started.
std::vector<int> moduleStartVolumes;

extern "C" int __real_Mix_PlayMusic(Mix_Music* music, int loops);
extern "C" int __wrap_Mix_PlayMusic(Mix_Music* music, int loops)
{
  moduleStartVolumes.push_back(Mix_VolumeMusic(-1));
  return __real_Mix_PlayMusic(music, loops);
}

namespace {

TEST(Volumes, MixerScale)
{
  const int expected[11] = {0, 12, 25, 38, 51, 64, 76, 89, 102, 115, 128};
  for (int v = 0; v <= 10; ++v) EXPECT_EQ(MixerVolume(v), expected[v]) << v;
  EXPECT_EQ(MixerVolume(11), 128);
  EXPECT_EQ(MixerVolume(-3), 0);
}

TEST(Volumes, WithoutAudioTheSettersOnlyClampAndStore)
{
  AudioAvailable = false;
  struct Case {
    int given, stored;
  } const cases[] = {{11, 10}, {-3, 0}, {7, 7}, {1000, 10}};
  for (const Case& c : cases) {
    const std::string log = CaptureOutput([&] {
      SetSoundVolume(c.given);
      SetMusicVolume(c.given);
    });
    EXPECT_EQ(SoundVolume, c.stored);
    EXPECT_EQ(MusicVolume, c.stored);
    EXPECT_EQ(log, "");
  }
  // Nothing plays, and stopping still forgets the channel.
  EXPECT_EQ(PlaySound(SndOver, 0), -1);
  int channel = 3;
  StopSound(channel);
  EXPECT_EQ(channel, -1);
  // The game modules still take turns, and every game starts with the first.
  PlayGameMusic(true);
  EXPECT_EQ(NextGameModule(), 1);
  PlayGameMusic(false);
  EXPECT_EQ(NextGameModule(), 0);
  PlayGameMusic(false);
  PlayGameMusic(true);
  EXPECT_EQ(NextGameModule(), 1);
  AudioAvailable = true;
}

// A real mixer on the disk driver, which plays far faster than real time.
class Mixer : public ::testing::Test {
protected:
  void SetUp() override
  {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    AudioAvailable = true;
    savedProgramPath = ProgramPath;
    ASSERT_NE(getcwd(savedCwd, sizeof(savedCwd)), nullptr);
  }

  void TearDown() override
  {
    FreeSounds();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ProgramPath = savedProgramPath;
    ASSERT_EQ(chdir(savedCwd), 0);
  }

  std::string savedProgramPath;
  char savedCwd[4096] = {};
};

TEST_F(Mixer, VolumesAreLoggedAndSet)
{
  const std::string log = CaptureOutput([] {
    SetSoundVolume(11);
    SetMusicVolume(-3);
  });
  EXPECT_EQ(log, "Sound volume 10\nMusic volume 0\n");
  EXPECT_EQ(SoundVolume, 10);
  EXPECT_EQ(Mix_Volume(0, -1), 128);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  SetSoundVolume(3);
  EXPECT_EQ(Mix_Volume(0, -1), 38);
}

// Mute silences the mixer and keeps the volumes, which come back unmuted.
TEST_F(Mixer, MuteSilencesBothAndKeepsTheVolumes)
{
  CaptureOutput([] {
    SetSoundVolume(6);
    SetMusicVolume(5);
    SoundMuted = true;
    SetSoundVolume(SoundVolume);
    SetMusicVolume(MusicVolume);
  });
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(SoundVolume, 6);
  EXPECT_EQ(MusicVolume, 5);
  // A module started while muted stays silent.
  CaptureOutput([] { PlayMenuMusic(); });
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  CaptureOutput([] {
    SoundMuted = false;
    SetSoundVolume(SoundVolume);
    SetMusicVolume(MusicVolume);
  });
  EXPECT_EQ(Mix_Volume(0, -1), MixerVolume(6));
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerVolume(5));
}

TEST_F(Mixer, EffectsOutsideTheTableOrMissingPlayNothing)
{
  // No pack is open: every effect slot stays empty.
  CaptureOutput([] { LoadSounds(); });
  for (int id : {99, -1, 16, static_cast<int>(SndElectric), static_cast<int>(SndExplode)})
    EXPECT_EQ(PlaySound(id, 0), -1) << id;
}

TEST_F(Mixer, EffectsFromThePackPlayOnAChannel)
{
  const ScratchDir dir("sounds");
  const std::string pack = WriteTestPack(
      dir.path, {{"snd_over.wav", MakeWavBytes(44100)}, {"snd_click.wav", "RIFF broken"}});
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  const std::string log = CaptureOutput([] { LoadSounds(); });
  EXPECT_NE(log.find("Opening 'snd_over.wav' resource... done.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Opening 'snd_click.wav' resource...  "), std::string::npos) << log;
  EXPECT_EQ(PlaySound(SndClick, 0), -1);
  int channel = PlaySound(SndOver, -1);
  EXPECT_GE(channel, 0);
  EXPECT_EQ(Mix_Playing(channel), 1);
  StopSound(channel);
  EXPECT_EQ(channel, -1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

TEST_F(Mixer, EndedMenuModuleRestartsOnTheMainThread)
{
  // The module lies only beside the "executable"; the working folder has none.
  const ScratchDir exeDir("exe");
  const ScratchDir work("work");
  ASSERT_EQ(mkdir((exeDir.path + "res").c_str(), 0755), 0);
  WriteWholeFile(exeDir.path + "res/module03.s3m", MakeWavBytes(2205));
  ProgramPath = exeDir.path + "brixar";
  ASSERT_EQ(chdir(work.path.c_str()), 0);

  // Holding the audio lock keeps the mixer's thread still, so a module that
  // the disk driver plays in a millisecond can be seen playing.
  SDL_LockAudio();
  const std::string log = CaptureOutput([] { LoadSounds(); });
  EXPECT_TRUE(MusicPlaying());
  SDL_UnlockAudio();
  EXPECT_NE(log.find("Loading module res/module01.ogg  "), std::string::npos) << log;
  EXPECT_NE(log.find("Loading module res/module03.s3m done.\n"), std::string::npos) << log;

  // When it ends the hook only leaves a note: the music stays off until the
  // frame loop looks.
  Uint32 start = SDL_GetTicks();
  while (MusicPlaying() && SDL_GetTicks() - start < 5000) SDL_Delay(1);
  ASSERT_FALSE(MusicPlaying());
  SDL_Delay(20);
  EXPECT_FALSE(MusicPlaying());
  SDL_LockAudio();
  CaptureOutput([] { UpdateMusic(); });
  EXPECT_TRUE(MusicPlaying());
  SDL_UnlockAudio();

  // A game module that could not be loaded starts nothing and its hook never
  // runs, so nothing is restarted either.
  CaptureOutput([] { PlayGameMusic(true); });
  EXPECT_FALSE(MusicPlaying());
  SDL_Delay(20);
  CaptureOutput([] { UpdateMusic(); });
  EXPECT_FALSE(MusicPlaying());
  // Back in the menu the module starts from its beginning again.
  SDL_LockAudio();
  CaptureOutput([] { PlayMenuMusic(); });
  EXPECT_TRUE(MusicPlaying());
  SDL_UnlockAudio();
}

// The effects as the generator wrote them, in a pack of their own.
std::string BuiltEffect(const char* member)
{
  return ReadWholeFile(std::string(BRIXAR_BINARY_DIR "/assets/pak/") + member);
}

std::string PackOfBuiltEffects(const std::string& dir)
{
  std::vector<std::pair<std::string, std::string>> members;
  for (const char* m : {"snd_explode.wav", "snd_impact2.wav", "snd_paddle.wav", "snd_electric.wav"})
    members.push_back({m, BuiltEffect(m)});
  return WriteTestPack(dir, members);
}

// The effect channels as the game sees them within a frame. The audio lock
// holds the mixer still, so whatever was started is still playing.
TEST_F(Mixer, OneFrameStartsAnEffectOnceAndALoopAlwaysGetsItsOwnChannel)
{
  const ScratchDir dir("channels");
  ASSERT_FALSE(BuiltEffect("snd_explode.wav").empty());
  const std::string pack = PackOfBuiltEffects(dir.path);
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  const int savedMusic = MusicVolume;
  MusicVolume = 0;
  CaptureOutput([] { LoadSounds(); });
  SDL_LockAudio();

  UpdateSounds();
  const int blast = PlaySound(SndExplode, 0);
  ASSERT_GE(blast, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PlaySound(SndExplode, 0), blast) << "start " << i + 2;
  // The louder copy is still the explosion to anyone who asks.
  EXPECT_TRUE(ChannelPlays(blast, SndExplode));
  EXPECT_FALSE(ChannelPlays(blast, SndImpact2));
  const int brick = PlaySound(SndImpact2, 0);
  EXPECT_GE(brick, 0);
  EXPECT_NE(brick, blast);
  const int field = PlaySound(SndElectric, -1);
  const int secondField = PlaySound(SndElectric, -1);
  EXPECT_GE(field, 0);
  EXPECT_GE(secondField, 0);
  EXPECT_NE(field, secondField);
  EXPECT_EQ(Mix_Playing(-1), 4);

  // The next frame's explosion is a sound of its own.
  UpdateSounds();
  int next = PlaySound(SndExplode, 0);
  EXPECT_GE(next, 0);
  EXPECT_NE(next, blast);
  // Stopped within its frame, the effect starts afresh on a free channel.
  int stopped = next;
  StopSound(stopped);
  next = PlaySound(SndExplode, 0);
  EXPECT_GE(next, 0);
  EXPECT_EQ(Mix_Playing(next), 1);
  EXPECT_EQ(Mix_Playing(-1), 5);

  SDL_UnlockAudio();
  MusicVolume = savedMusic;
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// One frame of effects mixed by the real mixer at full effects volume; the
// disk driver writes what the mixer played into a file.
class MixedFrame : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_FALSE(BuiltEffect("snd_explode.wav").empty());
    pack = PackOfBuiltEffects(dir.path);
    savedMusic = MusicVolume;
    savedSound = SoundVolume;
  }
  void TearDown() override
  {
    MusicVolume = savedMusic;
    SoundVolume = savedSound;
    ResourcePack.directory.clear();
    ResourcePack.path.clear();
  }

  // Both channels of everything heard while the frame's effects played out.
  std::vector<int16_t> Mix(const std::function<void()>& frame)
  {
    const std::string raw = dir.path + "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    std::vector<int16_t> heard;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return heard;
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0) {
      AudioAvailable = true;
      MusicVolume = 0;
      CaptureOutput([&] {
        ResourcePack.Open(pack.c_str());
        LoadSounds();
        SetSoundVolume(10);
      });
      SDL_LockAudio();
      UpdateSounds();
      frame();
      SDL_UnlockAudio();
      Uint32 start = SDL_GetTicks();
      while (Mix_Playing(-1) && SDL_GetTicks() - start < 5000) SDL_Delay(1);
      FreeSounds();
      Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    const std::string bytes = ReadWholeFile(raw);
    heard.resize(bytes.size() / 2);
    std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
    std::remove(raw.c_str());
    return heard;
  }

  static int Peak(const std::vector<int16_t>& s)
  {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }
  // Samples the mixer had to clamp: at the rails of 16 bits.
  static long Clipped(const std::vector<int16_t>& s)
  {
    long n = 0;
    for (int16_t v : s) n += v == 32767 || v == -32768;
    return n;
  }

  const ScratchDir dir{"mixed"};
  std::string pack;
  int savedMusic = 0, savedSound = 0;
};

// The mixer plays a module from its start at the volume set last, which
// right after the audio opens is full; set only afterwards, the first
// buffers would be loud. A busy machine made the effects measured below
// come out louder by that music.
TEST_F(MixedFrame, MusicStartsAtTheVolumeSetForIt)
{
  moduleStartVolumes.clear();
  Mix([] {
    MusicVolume = 7;
    PlayGameMusic(true);
    MusicVolume = 3;
    PlayMenuMusic();
  });
  // The menu music of LoadSounds (music off in these runs), then the two above.
  EXPECT_EQ(moduleStartVolumes, (std::vector<int>{0, MixerVolume(7), MixerVolume(3)}));
}

TEST_F(MixedFrame, ExplosionsStartedTogetherSoundBiggerWithoutClipping)
{
  const std::vector<int16_t> single = Mix([] { PlaySound(SndExplode, 0); });
  const int singlePeak = Peak(single);
  ASSERT_GT(singlePeak, 1000) << "the explosion was not heard";
  EXPECT_EQ(Clipped(single), 0);

  // Two per brick in a bomb blast, six on a kamikaze strike, a long chain.
  const struct {
    int count;
    double gainDb;
  } cases[] = {{2, 3.0}, {3, 4.8}, {6, 6.0}, {12, 6.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::set<int> channels;
    const std::vector<int16_t> heard = Mix([&] {
      for (int i = 0; i < c.count; ++i) channels.insert(PlaySound(SndExplode, 0));
    });
    EXPECT_EQ(channels.size(), 1u);
    EXPECT_EQ(Clipped(heard), 0);
    EXPECT_NEAR(20.0 * std::log10(static_cast<double>(Peak(heard)) / singlePeak), c.gainDb, 0.3);
  }

  // A bomb brick hit by the ball: the brick's sound and the blast of it and
  // its neighbours, all in the same frame.
  const std::vector<int16_t> blast = Mix([] {
    PlaySound(SndImpact2, 0);
    for (int i = 0; i < 8; ++i) PlaySound(SndExplode, 0);
  });
  EXPECT_GT(Peak(blast), singlePeak);
  EXPECT_EQ(Clipped(blast), 0);
}

}  // namespace

namespace {

TEST(ModuleFile, IsReadWholeOrRefused)
{
  const ScratchDir dir("modules");
  const std::string module = dir.path + "module.s3m";
  std::string bytes(300000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  WriteWholeFile(module, bytes);
  WriteWholeFile(dir.path + "empty.s3m", "");
  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadModuleFile(module, read));
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);

  // Missing, empty, a folder, and a file larger than any module: refused,
  // with nothing left over from an earlier read.
  ASSERT_EQ(truncate(module.c_str(), MostModuleBytes + 1), 0);
  for (const std::string& path : {dir.path + "missing.s3m", dir.path + "empty.s3m", dir.path, module}) {
    read.assign(5, 1);
    EXPECT_FALSE(ReadModuleFile(path, read)) << path;
    EXPECT_TRUE(read.empty()) << path;
  }
  ASSERT_EQ(truncate(module.c_str(), MostModuleBytes), 0);
  EXPECT_TRUE(ReadModuleFile(module, read));
  EXPECT_EQ(read.size(), static_cast<size_t>(MostModuleBytes));
}

}  // namespace
