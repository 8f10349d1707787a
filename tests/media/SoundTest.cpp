// Volumes, effects and the hand-over of the next music module.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "MediaTestSupport.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "media/ResourcePack.h"
#include "media/Sound.h"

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

}  // namespace
