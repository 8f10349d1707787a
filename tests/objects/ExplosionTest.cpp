// Explosion animations: nine frames stepped every 80 ms, the brick layer and
// the layer over everything else, and one bang per explosion.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../game/GameDrawing.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "media/Sound.h"
#include "objects/Exploision.h"

namespace {

constexpr int FrameMs = 20;  // a step every fifth frame: 100 ms is the first past 80

class ExplosionTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(OpenGameScreen({ImgExploision}));
    Explosions.ClearExplosions();
    // Far past the last step, then two brick-layer calls in the same
    // millisecond: the first steps, the second leaves the flag clear.
    JumpClock();
    Explosions.DrawExplosions(true);
    Explosions.DrawExplosions(true);
  }
  void TearDown() override { Explosions.ClearExplosions(); }

  // One game frame: both layers, as the game draws them.
  static void Frame()
  {
    AdvanceFrameClock(FrameMs);
    Explosions.DrawExplosions(true);
    Explosions.DrawExplosions(false);
  }

  // The sheet frame of each explosion drawn at that x, in drawing order.
  static std::vector<int> FramesDrawnAt(int x)
  {
    std::vector<int> frames;
    for (const Blit& b : BlitWatch::Of(ImgExploision))
      if (b.x == x) frames.push_back(b.source.y / 41);
    return frames;
  }
};

TEST_F(ExplosionTest, NineStepsThroughTheSheetThenGoneTogether)
{
  Explosions.SpawnExplosion(100, 200, General);
  Explosions.SpawnExplosion(150, 210, PlasmaBurst);
  Explosions.SpawnExplosion(200, 220, LaserSpark);
  ASSERT_EQ(Explosions.ExplosionCount(), 3);

  BlitWatch watch;
  int frames = 0;
  while (Explosions.ExplosionCount() > 0 && frames < 100) {
    Frame();
    ++frames;
    // All three go in the same frame.
    ASSERT_TRUE(Explosions.ExplosionCount() == 0 || Explosions.ExplosionCount() == 3) << frames;
  }
  EXPECT_EQ(frames, 45);  // nine steps of 100 ms

  std::vector<int> expected;
  for (int f = 0; f < 9; ++f) expected.insert(expected.end(), 5, f);
  struct Column {
    int x, y, kind;
  } const columns[] = {{100, 200, General}, {150, 210, PlasmaBurst}, {200, 220, LaserSpark}};
  for (const Column& c : columns) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(FramesDrawnAt(c.x), expected);
    for (const Blit& b : BlitWatch::Of(ImgExploision)) {
      if (b.x != c.x) continue;
      EXPECT_EQ(b.y, c.y);
      EXPECT_EQ(b.source.x, 40 + 45 * c.kind);
      EXPECT_EQ(b.source.w, 45);
      EXPECT_EQ(b.source.h, 41);
    }
  }
}

TEST_F(ExplosionTest, BrickBurstsStepOnlyInTheBrickLayerAndTheOtherLayerFollowsItsFlag)
{
  Explosions.SpawnExplosion(10, 20, BrickBurst);
  Explosions.SpawnExplosion(300, 40, General);
  const Explosion& burst = Explosions.explosions[0];
  const Explosion& general = Explosions.explosions[1];

  {
    // Only the other layer for a second: the burst is neither drawn nor
    // stepped, and the general one is drawn but never steps either, since
    // the last brick-layer call decided not to.
    BlitWatch watch;
    for (int i = 0; i < 50; ++i) {
      AdvanceFrameClock(FrameMs);
      Explosions.DrawExplosions(false);
    }
    EXPECT_TRUE(FramesDrawnAt(10).empty());
    EXPECT_EQ(FramesDrawnAt(300), std::vector<int>(50, 0));
    EXPECT_EQ(burst.frame, 0);
    EXPECT_EQ(general.frame, 0);
  }

  BlitWatch watch;
  Explosions.DrawExplosions(true);  // a second past the last step: this one steps
  ASSERT_EQ(BlitWatch::Of(ImgExploision).size(), 1u);
  EXPECT_EQ(BlitWatch::Of(ImgExploision)[0].source.x, 40 + 45 * BrickBurst);
  EXPECT_EQ(burst.frame, 1);
  EXPECT_EQ(general.frame, 0);

  // The other layer reuses that decision, as often as it is called.
  Explosions.DrawExplosions(false);
  EXPECT_EQ(general.frame, 1);
  Explosions.DrawExplosions(false);
  EXPECT_EQ(general.frame, 2);
  EXPECT_EQ(burst.frame, 1);
}

TEST_F(ExplosionTest, TheExplosionMovedIntoARemovedSlotIsNotSkipped)
{
  Explosions.SpawnExplosion(1, 0, General);
  for (int i = 0; i < 20; ++i) Frame();  // four steps
  Explosions.SpawnExplosion(2, 0, General);
  Explosions.SpawnExplosion(3, 0, General);

  BlitWatch watch;
  // The first one expires after five more steps and the last takes its slot.
  for (int i = 0; i < 25; ++i) Frame();
  ASSERT_EQ(Explosions.ExplosionCount(), 2);
  EXPECT_EQ(Explosions.explosions[0].x, 3);
  EXPECT_EQ(Explosions.explosions[0].frame, Explosions.explosions[1].frame);
  EXPECT_EQ(FramesDrawnAt(2), FramesDrawnAt(3));
  EXPECT_EQ(FramesDrawnAt(3).size(), 25u);
}

TEST_F(ExplosionTest, ClearingDropsEveryExplosion)
{
  for (int kind : {General, BrickBurst, LaserSpark}) Explosions.SpawnExplosion(0, 0, kind);
  Explosions.ClearExplosions();
  EXPECT_EQ(Explosions.ExplosionCount(), 0);
  BlitWatch watch;
  Frame();
  EXPECT_TRUE(BlitWatch::Of(ImgExploision).empty());
}

TEST_F(ExplosionTest, EveryExplosionAsksForItsBangAndOneFrameSharesOneChannel)
{
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
  const bool wasAvailable = AudioAvailable;
  AudioAvailable = true;
  testing::internal::CaptureStdout();
  LoadSounds();
  testing::internal::GetCapturedStdout();
  Mix_HaltMusic();

  // Three in one frame sound as one louder bang on one channel; the next
  // frame's explosion gets a channel of its own.
  EXPECT_EQ(Mix_Playing(-1), 0);
  for (int i = 0; i < 3; ++i) Explosions.SpawnExplosion(50 * i, 0, General);
  EXPECT_EQ(Mix_Playing(-1), 1);
  UpdateSounds();
  Explosions.SpawnExplosion(200, 0, General);
  EXPECT_EQ(Mix_Playing(-1), 2);

  FreeSounds();
  AudioAvailable = wasAvailable;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
