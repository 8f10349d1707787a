#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Globals.h"
#include "media/SinusString.h"

namespace {

// A font where 'A' lights all 64 dots, 'B' only its left column and
// everything else is blank.
std::vector<uint8_t> TestFont()
{
  std::vector<uint8_t> font(1024, 0);
  for (int r = 0; r < 8; ++r) {
    font['A' * 8 + r] = 0xFF;
    font['B' * 8 + r] = 0x80;
  }
  return font;
}

class ScrollerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    s.font = TestFont();
    s.fontLoaded = true;  // no pack in these tests
    FrameScale = 1.0;
  }

  int MaxDotX() const
  {
    int most = -1000;
    for (const ScrollerDot& d : s.drawnDots) most = std::max(most, d.x);
    return most;
  }

  CSinusString s;
};

TEST_F(ScrollerTest, RightEdgeCutsTheLetterAndStopsTheLine)
{
  struct Case {
    const char* text;
    int startX;
    size_t dots;
    int maxX;
    bool edge;
  };
  const Case cases[] = {
      // The second letter starts at 625: columns at 625..640 are drawn, 643 is not.
      {"AAA", 601, 64 + 6 * 8, 640, true},
      // The second letter ends on 640 exactly; the third starts past the edge.
      {"AAA", 595, 128, 640, true},
      // Two letters well inside the screen.
      {"AA", 100, 128, 100 + 24 + 21, false},
      // Started on the edge itself, as the menu does: only the first column shows.
      {"A", 640, 8, 640, true},
      {"A", 641, 0, -1000, true},
  };
  for (const Case& c : cases) {
    s.SetScrollText(c.text, c.startX, 420);
    s.DrawAndAdvance();
    EXPECT_EQ(s.drawnDots.size(), c.dots) << c.text << " from " << c.startX;
    EXPECT_EQ(MaxDotX(), c.maxX) << c.text << " from " << c.startX;
    EXPECT_EQ(s.reachedRightEdge, c.edge) << c.text << " from " << c.startX;
  }
}

TEST_F(ScrollerTest, MovesByFrameScaleAndRestartsOnTheLastLetter)
{
  struct Case {
    int length;
    double startX;
    double frameScale;
    double nextX;
    int firstVisible;
    int phase;
  };
  const Case cases[] = {
      {3, 100.0, 2.5, 97.5, 0, 0},
      {3, -24.0, 1.0, -25.0, 0, 0},   // letter 0 ends on x 0: still on screen
      {3, -25.0, 1.0, -26.0, 1, 24},  // letter 0 has gone; the wave moves on with the text
      {3, -49.0, 1.0, 640.0, 0, 48},  // only the last letter is left: start over
      {5, -49.0, 1.0, -50.0, 2, 48},
      {3, -24.5, 1.0, -25.5, 0, 0},   // positions truncate towards zero
      {5, -97.5, 1.0, 640.0, 0, 96},
  };
  for (const Case& c : cases) {
    s.SetScrollText(std::string(c.length, 'A').c_str(), 0, 420);
    s.scrollX = c.startX;
    s.phase = 0;
    FrameScale = c.frameScale;
    s.DrawAndAdvance();
    EXPECT_DOUBLE_EQ(s.scrollX, c.nextX) << c.length << " letters from " << c.startX;
    EXPECT_EQ(s.firstVisible, c.firstVisible) << c.length << " letters from " << c.startX;
    EXPECT_EQ(s.phase, c.phase) << c.length << " letters from " << c.startX;
  }
}

TEST_F(ScrollerTest, WaveTravelsWithTheText)
{
  const char* text = "ABABABAB";
  s.SetScrollText(text, -1, 420);
  s.phase = 30;
  FrameScale = 0.0;
  s.DrawAndAdvance();
  std::vector<ScrollerDot> before = s.drawnDots;

  // The same text one letter further left: the first letter leaves and the
  // others keep their wave, only 24 pixels to the left.
  CSinusString moved;
  moved.font = s.font;
  moved.fontLoaded = true;
  moved.SetScrollText(text, -25, 420);
  moved.phase = 30;
  moved.DrawAndAdvance();
  ASSERT_EQ(moved.firstVisible, 1);
  std::vector<ScrollerDot> expected;
  for (const ScrollerDot& d : before)
    if (d.x >= 23) expected.push_back({d.x - 24, d.y});
  ASSERT_EQ(moved.drawnDots.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(moved.drawnDots[i].x, expected[i].x);
    EXPECT_EQ(moved.drawnDots[i].y, expected[i].y) << "dot " << i;
  }

  // The next frame, with the letter gone for good, looks the same.
  moved.DrawAndAdvance();
  ASSERT_EQ(moved.drawnDots.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(moved.drawnDots[i].y, expected[i].y) << "dot " << i;

  // The wave really is a wave of amplitude 6 around the base line.
  int low = 1000, high = -1000;
  for (const ScrollerDot& d : before) {
    low = std::min(low, d.y);
    high = std::max(high, d.y - 21);
  }
  EXPECT_GE(low, 420 - 6);
  EXPECT_LE(high, 420 + 6);
  EXPECT_GE(high - low, 5);
}

TEST_F(ScrollerTest, RipplesFiveDegreesAfterMoreThan10Ms)
{
  s.phase = 357;
  s.lastRippleTime = 100;
  s.Ripple(110);
  EXPECT_EQ(s.phase, 357);
  s.Ripple(111);
  EXPECT_EQ(s.phase, 2);
  s.Ripple(121);
  EXPECT_EQ(s.phase, 2);
  s.Ripple(122);
  EXPECT_EQ(s.phase, 7);
}

TEST_F(ScrollerTest, WithoutAFontNothingIsDrawnButTheTextStillRuns)
{
  s.font.clear();
  s.SetScrollText("AAA", -49, 420);
  s.DrawAndAdvance();
  EXPECT_TRUE(s.drawnDots.empty());
  EXPECT_DOUBLE_EQ(s.scrollX, 640.0);
  EXPECT_EQ(s.firstVisible, 0);

  // Codes without a glyph are blank, also past the end of a short font.
  s.font = TestFont();
  s.font.resize(8 * 'B' + 4);
  s.SetScrollText("B\xC1", 100, 420);
  s.DrawAndAdvance();
  EXPECT_EQ(s.drawnDots.size(), 4u);
}

TEST_F(ScrollerTest, SetScrollTextReplacesTheText)
{
  s.SetScrollText("AAAA", 640, 420);
  s.firstVisible = 2;
  s.SetScrollText("AB", 300, 100);
  EXPECT_EQ(s.text, "AB");
  EXPECT_EQ(s.length, 2);
  EXPECT_EQ(s.firstVisible, 0);
  EXPECT_EQ(s.amplitude, 6);
  EXPECT_EQ(s.baseY, 100);
  EXPECT_DOUBLE_EQ(s.scrollX, 300.0);
}

}  // namespace
