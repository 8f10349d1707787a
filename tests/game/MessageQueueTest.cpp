// The strip of short messages at the top right of the playfield: its order,
// how long a message stays, and what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDrawing.h"
#include "app/Platform.h"
#include "game/HudLayout.h"
#include "game/MessageQueue.h"

namespace {

constexpr int FrameMs = 10;

class MessageQueueTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(OpenGameScreen({ImgTransp}));
    Messages.ClearMessages();
    // Far past the last tick, then one draw of the empty queue: the tick has
    // just fired and the next one comes 660 ms on at this frame rate.
    JumpClock();
    Messages.DrawMessages();
  }
  void TearDown() override
  {
    FontTutorial.placedGlyphs = nullptr;
    Messages.ClearMessages();
  }

  // One frame: moves the clock, draws the queue, and returns the text the
  // strip showed (empty when nothing was drawn).
  std::string Frame()
  {
    AdvanceFrameClock(FrameMs);
    std::vector<PlacedGlyph> placed;
    FontTutorial.placedGlyphs = &placed;
    Messages.DrawMessages();
    FontTutorial.placedGlyphs = nullptr;
    return PlacedText(FontTutorial, CharSetB, placed);
  }
};

TEST_F(MessageQueueTest, FiveMessagesShowFirstThenNewestFirstTwoTicksEach)
{
  for (const char* text : {"A", "B", "C", "D", "E"}) Messages.AddMessage("%s", text);
  EXPECT_EQ(Messages.MessageCount(), 5);

  // Each run of frames that showed the same text.
  std::vector<std::pair<std::string, int>> shown;
  for (int frame = 0; frame < 1000; ++frame) {
    const std::string text = Frame();
    if (text.empty()) break;
    if (shown.empty() || shown.back().first != text)
      shown.push_back({text, 1});
    else
      ++shown.back().second;
  }
  // The newest message takes the place of the one that expires.
  const std::vector<std::pair<std::string, int>> expected = {
      {"A", 132}, {"E", 132}, {"D", 132}, {"C", 132}, {"B", 132}};
  EXPECT_EQ(shown, expected);  // 660 ms ticks: 6.6 s in all
  EXPECT_EQ(Messages.MessageCount(), 0);
}

TEST_F(MessageQueueTest, AMessageQueuedLaterWaitsForTheFirstToExpire)
{
  Messages.AddMessage("first");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Frame(), "first") << i;
  Messages.AddMessage("second");
  for (int i = 100; i < 132; ++i) ASSERT_EQ(Frame(), "first") << i;
  EXPECT_EQ(Frame(), "second");
}

TEST_F(MessageQueueTest, TextOnlyWhileSomethingIsQueuedAndNoStripOverTheField)
{
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), "");

  Messages.AddMessage("laser");
  BlitWatch watch;
  std::vector<PlacedGlyph> placed;
  FontTutorial.placedGlyphs = &placed;
  Messages.DrawMessages();
  FontTutorial.placedGlyphs = nullptr;

  // The window is part of the frame's picture: only the glyphs are drawn.
  EXPECT_TRUE(BlitWatch::Of(ImgTransp).empty());
  for (const Blit& b : BlitLog()) EXPECT_EQ(b.image, FontTutorial.sheet.get());

  // One line, centred both ways in the window's text box.
  ASSERT_EQ(PlacedText(FontTutorial, CharSetB, placed), "laser");
  EXPECT_EQ(placed.front().x, MessageText.x + (MessageText.w - FontTutorial.LineWidth("laser")) / 2);
  for (const PlacedGlyph& g : placed) EXPECT_EQ(g.y, MessageText.y + (MessageText.h - FontTutorial.lineHeight) / 2);
  // Other text is laid out on the whole screen again.
  EXPECT_EQ(FontTutorial.textBox.x, 0);
  EXPECT_EQ(FontTutorial.textBox.y, 0);
  EXPECT_EQ(FontTutorial.textBox.w, 640);
  EXPECT_EQ(FontTutorial.textBox.h, 480);
}

TEST_F(MessageQueueTest, AMessageTooWideForOneLineBreaksAtTheBlankNearestItsMiddle)
{
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"you have destroyed all bricks!", "you have destroyed", "all bricks!"},
      {"catch the last capsules!", "catch the last", "capsules!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_GT(FontTutorial.LineWidth(c.text), MessageText.w);
    Messages.ClearMessages();
    Messages.AddMessage("%s", c.text);
    std::vector<PlacedGlyph> placed;
    FontTutorial.placedGlyphs = &placed;
    Messages.DrawMessages();
    FontTutorial.placedGlyphs = nullptr;
    const int top = MessageText.y + (MessageText.h - 2 * FontTutorial.lineHeight) / 2;
    std::vector<PlacedGlyph> lines[2];
    for (const PlacedGlyph& g : placed) {
      ASSERT_TRUE(g.y == top || g.y == top + FontTutorial.lineHeight) << g.y;
      lines[g.y == top ? 0 : 1].push_back(g);
    }
    EXPECT_EQ(PlacedText(FontTutorial, CharSetB, lines[0]), c.first);
    // The blank the line broke at is not drawn; the others are.
    EXPECT_EQ(PlacedText(FontTutorial, CharSetB, lines[1]), c.second);
  }
}

TEST_F(MessageQueueTest, TextIsFormattedAndCutAt63Characters)
{
  const std::string long100(100, 'x');
  const std::string exactly63(63, 'y');
  Messages.AddMessage("combos %d", 12);
  Messages.AddMessage("%s", long100.c_str());
  Messages.AddMessage("%s", exactly63.c_str());
  Messages.AddMessage("%s", "");
  ASSERT_EQ(Messages.MessageCount(), 4);
  EXPECT_EQ(Messages.messages[0].text, "combos 12");
  EXPECT_EQ(Messages.messages[1].text, std::string(63, 'x'));
  EXPECT_EQ(Messages.messages[2].text, exactly63);
  EXPECT_EQ(Messages.messages[3].text, "");
  for (const Message& m : Messages.messages) EXPECT_EQ(m.life, 2);

  Messages.ClearMessages();
  EXPECT_EQ(Messages.MessageCount(), 0);
  EXPECT_EQ(Frame(), "");
}

}  // namespace
