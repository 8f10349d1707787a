// What the game draws into the windows of its frame stays inside them: the
// messages in their window above the field, the stack's icons in the stack
// frame, the help's page counter in the backdrop's panel. Each scene is drawn
// on the headless screen over its real background picture, and the pixels it
// changed must all lie inside the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameDrawing.h"
#include "app/Globals.h"
#include "frontend/MainMenu.h"
#include "game/HudLayout.h"
#include "game/MessageQueue.h"
#include "game/TutorialHints.h"
#include "objects/Bonus.h"

namespace {

std::vector<uint32_t> Pixels()
{
  SDL_Surface* s = ScreenSurface;
  std::vector<uint32_t> out(640 * 480);
  SDL_LockSurface(s);
  for (int y = 0; y < 480; ++y)
    std::memcpy(&out[y * 640], static_cast<const uint8_t*>(s->pixels) + y * s->pitch, 640 * 4);
  SDL_UnlockSurface(s);
  return out;
}

struct Changes {
  int count = 0;
  int outside = 0;  // changed pixels outside the window
  int minX = 640, minY = 480, maxX = -1, maxY = -1;
};

Changes Compare(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, const HudRect& window)
{
  Changes c;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (before[y * 640 + x] == after[y * 640 + x]) continue;
      ++c.count;
      c.minX = std::min(c.minX, x);
      c.minY = std::min(c.minY, y);
      c.maxX = std::max(c.maxX, x);
      c.maxY = std::max(c.maxY, y);
      if (x < window.x || x >= window.x + window.w || y < window.y || y >= window.y + window.h) ++c.outside;
    }
  return c;
}

std::ostream& operator<<(std::ostream& out, const Changes& c)
{
  return out << c.count << " changed, " << c.outside << " outside, in x " << c.minX << ".." << c.maxX << ", y "
             << c.minY << ".." << c.maxY;
}

class FrameLayoutTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!OpenGameScreen({ImgTransp, ImgBonusesSmall, ImgBonuses, ImgBonusesAura})) GTEST_SKIP();
    background = LoadImage("gamebg0.jpg");
    ASSERT_TRUE(background);
    TutorialHints = false;
    JumpClock();
    Messages.ClearMessages();
    Bonuses.ClearBonuses(true);
  }
  void TearDown() override
  {
    Messages.ClearMessages();
    Bonuses.ClearBonuses(true);
    TutorialHints = true;
  }
  // The background alone, then with the scene over it.
  Changes DrawnOver(void (*scene)(), const HudRect& window)
  {
    DrawSprite(0, 0, background.get(), nullptr);
    const std::vector<uint32_t> before = Pixels();
    scene();
    return Compare(before, Pixels(), window);
  }
  SurfacePtr background;
};

TEST_F(FrameLayoutTest, MessagesStayInsideTheirWindowOnOneLineOrTwo)
{
  // The window's inside, within its rim.
  const HudRect inside = {MessageWindow.x + 2, MessageWindow.y + 2, MessageWindow.w - 4, MessageWindow.h - 4};
  // It stands above the field, whose top wall is at y 86.
  EXPECT_LE(MessageWindow.y + MessageWindow.h, 86);
  for (const char* text : {"laser", "brick destructor", "combo of 12", "you have destroyed all bricks!",
                           "catch the last capsules!", "A kamikaze hit your paddle"}) {
    SCOPED_TRACE(text);
    Messages.ClearMessages();
    Messages.AddMessage("%s", text);
    std::vector<PlacedGlyph> placed;
    FontTutorial.placedGlyphs = &placed;
    const Changes c = DrawnOver([] { Messages.DrawMessages(); }, inside);
    FontTutorial.placedGlyphs = nullptr;
    EXPECT_GT(c.count, 20) << c;
    EXPECT_EQ(c.outside, 0) << c;
    // Every glyph, read back in order, and its whole cell inside the text box.
    auto withoutBlanks = [](const std::string& t) {
      std::string out;
      for (char ch : t)
        if (ch != ' ') out += ch;
      return out;
    };
    EXPECT_EQ(withoutBlanks(PlacedText(FontTutorial, CharSetB, placed)), withoutBlanks(text));
    for (const PlacedGlyph& g : placed) {
      EXPECT_GE(g.x, MessageText.x);
      EXPECT_LE(g.x + FontTutorial.GlyphWidth(g.glyph), MessageText.x + MessageText.w);
      EXPECT_GE(g.y, MessageText.y);
      EXPECT_LE(g.y + FontTutorial.lineHeight, MessageText.y + MessageText.h);
    }
  }
}

TEST_F(FrameLayoutTest, StackIconsStayInsideTheStackFrame)
{
  const HudRect inside = {StackFrame.x + 2, StackFrame.y + 2, StackFrame.w - 4, StackFrame.h - 4};
  for (int kind : {3, 7, 12}) Bonuses.PushBonus(kind);
  const Changes c = DrawnOver([] { Bonuses.DrawBonuses(); }, inside);
  EXPECT_GT(c.count, 3 * 100) << c;
  EXPECT_EQ(c.outside, 0) << c;
}

TEST_F(FrameLayoutTest, HelpPageCounterStaysInTheBackdropsPanel)
{
  SurfacePtr backdrop = LoadImage("mainmenubg2.jpg");
  ASSERT_TRUE(backdrop);
  ASSERT_TRUE(OpenGameScreen({ImgMainMenuIcons}));
  for (int page : {0, 5}) {
    helpPage = page;
    DrawSprite(0, 0, backdrop.get(), nullptr);
    std::vector<PlacedGlyph> placed;
    FontSmall.placedGlyphs = &placed;
    MainMenu.HelpFrame();
    FontSmall.placedGlyphs = nullptr;
    // The counter is the last text of the page.
    std::vector<PlacedGlyph> counter;
    for (const PlacedGlyph& g : placed)
      if (g.y == placed.back().y) counter.push_back(g);
    const std::string expected = "Page " + std::to_string(page + 1) + " of 6";
    ASSERT_EQ(PlacedText(FontSmall, CharSetA, counter), expected);
    // Clear of the panel's rounded corner and of the next-page button
    // (x 392 to 467, y 430 to 455).
    const HudRect& panel = MenuPanel;
    for (const PlacedGlyph& g : counter) {
      const int right = g.x + FontSmall.GlyphWidth(g.glyph);
      const int bottom = g.y + FontSmall.lineHeight;
      EXPECT_GE(g.x, 470);
      EXPECT_LE(right, panel.x + panel.w - 8);
      EXPECT_LE(bottom, panel.y + panel.h - 4);
      EXPECT_GE(g.y, panel.y);
    }
  }
  helpPage = 0;
}

}  // namespace
