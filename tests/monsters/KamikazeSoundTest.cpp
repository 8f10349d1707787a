// The kamikaze's alarm on a real mixer (disk driver, the game's own pack):
// when it starts, and that ending it never touches another sound's channel.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "MonsterFixture.h"
#include "TestMixer.h"
#include "media/ResourcePack.h"
#include "media/Sound.h"

namespace {

class KamikazeSound : public MonsterFixture {
protected:
  static void SetUpTestSuite()
  {
    MonsterFixture::SetUpTestSuite();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    mixerOpen = OpenTestMixer();
    if (!mixerOpen) return;
    ::testing::internal::CaptureStdout();
    packOpen = ResourcePack.Open("res/brixar.pak");
    LoadTestSounds();
    ::testing::internal::GetCapturedStdout();
  }

  static void TearDownTestSuite()
  {
    CloseTestMixer(mixerOpen);
    ResourcePack.directory.clear();
    ResourcePack.path.clear();
  }

  void SetUp() override
  {
    ASSERT_TRUE(mixerOpen) << Mix_GetError();
    ASSERT_TRUE(packOpen) << "res/brixar.pak below the build folder";
    MonsterFixture::SetUp();
    // The mixer's thread stands still, so no effect ends by itself.
    SDL_LockAudio();
    locked = true;
  }

  void TearDown() override
  {
    MonsterFixture::TearDown();
    // gtest calls TearDown even when SetUp stopped at an assertion; the lock was not taken then
    // and must not be released.
    if (!locked) return;
    Mix_HaltChannel(-1);
    SDL_UnlockAudio();
    locked = false;
  }

  // A kamikaze on the field, shot down by a player's shot on its centre.
  void ShootDown(int index)
  {
    const Monster& m = monsters.monsters[index];
    // The 8 x 16 shot's centre lies 4 right of and 8 below its corner: 28 + 4 = 32 and 16 + 8 =
    // 24, the middle of a 64 x 48 picture.
    monsters.MonstersHitRect(static_cast<int>(m.x) + 28, static_cast<int>(m.y) + 16, 8, 16, true);
  }

  inline static bool mixerOpen = false;
  inline static bool packOpen = false;
  bool locked = false;
};

TEST_F(KamikazeSound, TheAlarmSoundsOnceAndOnlyWhilePlaying)
{
  BrixarGame.phase = LevelIntro;
  monsters.AddMonster(50, 250, Kamikaze);
  EXPECT_EQ(monsters.kamikazeChannel, -1);
  EXPECT_EQ(Mix_Playing(-1), 0);

  BrixarGame.phase = Playing;
  monsters.AddMonster(50, 150, Kamikaze);
  const int channel = monsters.kamikazeChannel;
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(ChannelPlays(channel, SndPatrol));
  // A second one while the alarm sounds adds no second alarm.
  monsters.AddMonster(50, 350, Kamikaze);
  EXPECT_EQ(monsters.kamikazeChannel, channel);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(KamikazeSound, EitherOfTwoKamikazesGoingFadesTheAlarm)
{
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    monsters.ClearMonsters();
    monsters.AddMonster(50, 150, Kamikaze);
    monsters.AddMonster(50, 350, Kamikaze);
    const int channel = monsters.kamikazeChannel;
    ASSERT_GE(channel, 0);
    // The two fly 200 pixels apart, far beyond the shot's reach, so just the chosen one falls.
    ShootDown(which);
    EXPECT_EQ(monsters.MonsterCount(), 1);
    EXPECT_EQ(monsters.kamikazeChannel, -1);
    // The mixer stands still, so the fade cannot run out before it is looked at.
    EXPECT_EQ(Mix_FadingChannel(channel), MIX_FADING_OUT);
  }
}

TEST_F(KamikazeSound, ClearingTheFieldCutsTheAlarm)
{
  monsters.AddMonster(50, 150, Kamikaze);
  const int channel = monsters.kamikazeChannel;
  ASSERT_GE(channel, 0);
  monsters.ClearMonsters();
  EXPECT_EQ(monsters.kamikazeChannel, -1);
  // A fading channel would still count as playing here, so 0 means the alarm was halted at once.
  EXPECT_EQ(Mix_Playing(channel), 0);
}

TEST_F(KamikazeSound, AnEndedAlarmsChannelIsLeftToItsNewSound)
{
  enum Ending { FliesOff, ShotDown, Cleared };
  for (Ending ending : {FliesOff, ShotDown, Cleared}) {
    SCOPED_TRACE(ending);
    monsters.ClearMonsters();
    // The pass before leaves SndOver playing; halting it frees the channels for the new alarm.
    Mix_HaltChannel(-1);
    monsters.AddMonster(50, 150, Kamikaze);
    const int channel = monsters.kamikazeChannel;
    ASSERT_GE(channel, 0);
    // The alarm is over and its channel now plays something else.
    Mix_HaltChannel(channel);
    // The case needs the new sound on the very channel the alarm had, so another channel ends the
    // test.
    ASSERT_EQ(PlaySound(SndOver, -1), channel);

    if (ending == FliesOff) {
      monsters.monsters[0].x = 639;
      Update(1);
    } else if (ending == ShotDown) {
      ShootDown(0);
    } else {
      monsters.ClearMonsters();
    }
    EXPECT_EQ(monsters.MonsterCount(), 0);
    EXPECT_EQ(monsters.kamikazeChannel, -1);
    // Still playing and not fading: the monsters dropped their old channel number without halting
    // or fading what plays there now.
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(Mix_FadingChannel(channel), MIX_NO_FADING);
    EXPECT_TRUE(ChannelPlays(channel, SndOver));
  }
}

}  // namespace
