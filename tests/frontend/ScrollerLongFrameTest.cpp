// The tip scroller after frames long enough to carry several letters off at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "frontend/MainMenu.h"
#include "media/SinusString.h"

namespace {

// Every character lights the top row of its cell, so any letter on screen shows.
std::vector<uint8_t> TopRowFont()
{
  std::vector<uint8_t> font(1024, 0);
  for (int code = 0; code < 128; ++code) font[code * 8] = 0xFF;
  return font;
}

class ScrollerLongFrameTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    s.font = TopRowFont();
    s.fontLoaded = true;
  }
  void TearDown() override { FrameScale = 1.0; }
  CSinusString s;
};

TEST_F(ScrollerLongFrameTest, StartsOverWhenTheLastLettersLeaveInOneFrame)
{
  struct Case {
    double startX;
    double frameScale;
  };
  // "ABC" scrolled so far that its last letter (at x + 48) has gone too.
  const Case cases[] = {{-73.0, 1.0}, {-30.0, 50.0}, {-1.0e6, 1.0}};
  for (const Case& c : cases) {
    s.SetScrollText("ABC", 640, 420);
    s.scrollX = c.startX;
    FrameScale = c.frameScale;
    s.DrawAndAdvance();
    if (c.frameScale > 1.0) s.DrawAndAdvance();  // the long frame comes second
    EXPECT_DOUBLE_EQ(s.scrollX, 640.0) << "from " << c.startX;
    EXPECT_EQ(s.firstVisible, 0) << "from " << c.startX;
  }
}

TEST_F(ScrollerLongFrameTest, TipsKeepComingBackThroughLongFrames)
{
  // 300 ms a frame: each frame moves the tips 50 pixels, more than two letters,
  // so the first visible letter skips past the one before the last.
  s.SetScrollText(MenuTipText, 640, 420);
  FrameScale = 50.0;
  const int framesPerPass = static_cast<int>((640 + 24 * s.length) / 50) + 2;
  int passes = 0;
  int framesWithDots = 0;
  for (int frame = 0; frame < 3 * framesPerPass; ++frame) {
    const double before = s.scrollX;
    s.DrawAndAdvance();
    if (!s.drawnDots.empty()) ++framesWithDots;
    if (s.scrollX > before) ++passes;
  }
  EXPECT_GE(passes, 2);
  // Apart from the frame of each restart, something is always on screen.
  EXPECT_GE(framesWithDots, 3 * framesPerPass - 3 * 2 - 2);
}

}  // namespace
