#include <gtest/gtest.h>

#include "ScreenTexts.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "media/Intro.h"

namespace {

class IntroTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    introState = IntroState{};
    LeftButton = false;
    RightButton = false;
  }
};

// Frames until RunIntroAt reports the end, with the clock moving by a fixed step.
int FramesUntilEnd(uint32_t frameMs, int limit)
{
  uint32_t now = 0;
  for (int frame = 1; frame <= limit; ++frame) {
    now += frameMs;
    if (RunIntroAt(now)) return frame;
  }
  return -1;
}

TEST_F(IntroTest, RunsFor175StepsOfMoreThan60Ms)
{
  struct Case {
    uint32_t frameMs;
    int frames;
  };
  // A step needs more than 60 ms: at 16 ms a frame that is every fourth frame,
  // at 30 ms every third, at exactly 60 ms every second.
  const Case cases[] = {{61, 175}, {16, 700}, {30, 525}, {60, 350}, {200, 175}};
  for (const Case& c : cases) {
    introState = IntroState{};
    SetMenuPointer(false);
    EXPECT_EQ(FramesUntilEnd(c.frameMs, 2000), c.frames) << c.frameMs << " ms frames";
    EXPECT_EQ(introState.steps, 175);
    EXPECT_EQ(introState.frameIndex, 15);
    EXPECT_TRUE(MenuPointerShown) << "the menu pointer comes on when the intro ends";
  }
}

TEST_F(IntroTest, ClickOrEscapeSkipsInTheSameFrame)
{
  struct Case {
    bool left, right, escape;
  };
  const Case cases[] = {{true, false, false}, {false, true, false}, {true, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    introState = IntroState{};
    uint32_t now = 1000;
    for (int frame = 0; frame < 20; ++frame) ASSERT_FALSE(RunIntroAt(now += 16));
    LeftButton = c.left;
    RightButton = c.right;
    SetKeptKey(SDLK_ESCAPE, c.escape);
    PumpInput();
    EXPECT_TRUE(RunIntroAt(now += 16)) << "left " << c.left << " right " << c.right << " escape " << c.escape;
    EXPECT_FALSE(LeftButton) << "the skipping click is used up";
    EXPECT_FALSE(RightButton);
    SetKeptKey(SDLK_ESCAPE, false);
    PumpInput();
  }
}

TEST_F(IntroTest, AfterAMomentItSaysThatAClickSkipsIt)
{
  // The moment counts from the intro's first frame, whatever the clock read then.
  for (uint32_t start : {0u, 5000u}) {
    introState = IntroState{};
    TextWatch texts;
    uint32_t now = start;
    for (; now - start < IntroSkipNoticeMs; now += 16) {
      texts.Clear();
      ASSERT_FALSE(RunIntroAt(now));
      ASSERT_EQ(texts.Find("skip"), nullptr) << "at " << now - start << " ms";
    }
    texts.Clear();
    ASSERT_FALSE(RunIntroAt(now));
    const DrawnText* notice = texts.Find("Click to skip");
    ASSERT_NE(notice, nullptr) << "from " << start;
    EXPECT_EQ(notice->font, &FontSmall);
    // Below the emblem, which ends at y 267.
    EXPECT_GT(notice->y, 267);
    // And it stays until the intro ends.
    texts.Clear();
    RunIntroAt(now + 5000);
    EXPECT_NE(texts.Find("Click to skip"), nullptr);
  }
}

TEST_F(IntroTest, AnimationFrameWalksTheSheet)
{
  // Frames 0..15 in order, one per step; the frame shown wraps at 16.
  uint32_t now = 0;
  for (int step = 1; step <= 20; ++step) {
    RunIntroAt(now += 61);
    EXPECT_EQ(introState.frameIndex, step % 16);
  }
  EXPECT_EQ(introState.cycles, 1);
}

}  // namespace
