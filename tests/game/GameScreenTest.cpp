// The level's background picture and the HUD drawn over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameDrawing.h"
#include "GameObjects.h"
#include "app/Globals.h"
#include "game/BrixarGame.h"
#include "game/HudLayout.h"
#include "objects/Ball.h"

namespace {

// The HUD of a plain normal level with nothing running.
void ResetHud()
{
  // A bricksLeft of -1 means the count is not known yet, and DrawLeftCount then draws nothing. A 0
  // would show as a real count.
  ResetGameObjects();
  BrixarGame.level = 0;
  BrixarGame.ballsLost = 0;
  BrixarGame.levelTimer = 0;
  BrixarGame.bricksLeft = -1;
}

// Text is checked through glyph recording: while a font's placedGlyphs points at a vector, each
// glyph it lays out is added there with its position. The fonts are globals but the vectors belong
// to the fixture, so the pointers must be cleared before a test object goes away. Pictures are
// checked through BlitWatch, which collects the blits made after it was created.
class GameScreenTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetHud();
    JumpClock();
    // These are the images whose blits the tests filter for. A fatal failure here keeps the test
    // body from running.
    ASSERT_TRUE(OpenGameScreen({ImgBonuses, ImgBalls, ImgTransp, ImgGameBgAnims}));
  }
  void TearDown() override
  {
    FontSmall.placedGlyphs = nullptr;
    FontBig.placedGlyphs = nullptr;
    ResetHud();
  }

  // Draws the HUD and returns what each font laid out.
  void DrawHud()
  {
    // Tests draw once per table row, so glyphs from the row before have to go first.
    small.clear();
    big.clear();
    FontSmall.placedGlyphs = &small;
    FontBig.placedGlyphs = &big;
    BrixarGame.DrawHud();
    // Detach again, so that drawing outside this helper adds nothing to the recorded glyphs.
    FontSmall.placedGlyphs = nullptr;
    FontBig.placedGlyphs = nullptr;
  }

  std::vector<PlacedGlyph> small;
  std::vector<PlacedGlyph> big;
};

TEST_F(GameScreenTest, LevelScoreAndLivesStandCentredInTheirBoxes)
{
  // Levels count from 0 inside and from 1 on screen, so level 9 shows as "10". Lives of -1 show as
  // "0", never as a negative number.
  struct Case {
    int level, score, lives;
    const char* shownLevel;
    const char* shownScore;
    const char* shownLives;
  } const cases[] = {
      {0, 0, 3, "1", "0", "3"},
      {9, 123450, 12, "10", "123450", "12"},
      {4, 70, -1, "5", "70", "0"},  // right after the last life is lost
  };
  for (const Case& c : cases) {
    BrixarGame.level = c.level;
    BrixarGame.score = c.score;
    BrixarGame.lives = c.lives;
    DrawHud();
    EXPECT_EQ(PlacedText(FontBig, CharSetBig, big, 97, 153), c.shownLevel);
    EXPECT_EQ(PlacedText(FontBig, CharSetBig, big, 174, 315), c.shownScore);
    EXPECT_EQ(PlacedText(FontBig, CharSetBig, big, 338, 394), c.shownLives);
    // With no glyphs at all the loop below would pass without checking anything.
    ASSERT_FALSE(big.empty());
    for (const PlacedGlyph& g : big) EXPECT_EQ(g.y, 19);
    // Centred: the lives start half the free width into their box.
    const std::vector<PlacedGlyph> lives = [&] {
      std::vector<PlacedGlyph> out;
      // The lives box is the rightmost of the three, so a lower bound on x is enough to pick its
      // glyphs.
      for (const PlacedGlyph& g : big)
        if (g.x >= 338) out.push_back(g);
      return out;
    }();
    ASSERT_FALSE(lives.empty());
    // The box runs from 338 to 394, 56 pixels. A text 20 pixels wide would start at 338 + 18 =
    // 356.
    EXPECT_EQ(lives[0].x, 338 + (56 - FontBig.LineWidth(c.shownLives)) / 2);
  }
  // Centring needs a narrower text box on the shared font, and DrawHud has to put the full width
  // back for whoever draws with it next.
  EXPECT_EQ(FontBig.textBox.w, 640) << "the whole screen again afterwards";
}

TEST_F(GameScreenTest, RunningPowerUpsLineUpFromTheRight)
{
  // x is the icon's left edge, kind its row in the bonus image, and number the text drawn with it.
  struct Icon {
    int x, kind;
    std::string number;
  };
  struct Case {
    const char* name;
    bool forceField, slowDown;
    int paddleMode, ballMode;
    std::vector<Icon> icons;
  } const cases[] = {
      {"force field, slow-down, laser, fireball", true, true, LaserGun, Fire,
       {{598, 12, "25"}, {562, 13, "7"}, {526, 8, "40"}, {490, 1, "5"}}},
      {"missile and shadow", false, false, MissileLauncher, Shadow, {{598, 7, "40"}, {562, 2, "5"}}},
      {"plasma after the slow-down", false, true, PlasmaGun, Normal, {{598, 13, "7"}, {562, 6, "40"}}},
      {"magnet and flying have no icon", false, false, MagnetPaddle, Normal, {}},
      {"flying", false, false, FlyingPaddle, Normal, {}},
  };
  // The counters are filled in for every row, even when the power-up is off, so a number or icon
  // that ignores its flag or mode shows up as a mismatch. Icons take places 36 pixels apart, 598,
  // 562, 526, 490, and one that is off leaves no gap: without the force field the slow-down moves
  // to 598.
  for (const Case& c : cases) {
    ResetHud();
    BrixarGame.forceField = c.forceField;
    BrixarGame.forceFieldSeconds = 25;
    BrixarGame.slowDown = c.slowDown;
    BrixarGame.slowDownSeconds = 7;
    BrixarGame.paddleMode = c.paddleMode;
    BrixarGame.shotsLeft = 40;
    Balls.mode = c.ballMode;
    Balls.modeSeconds = 5;
    // The watch has to exist before the drawing starts, and Of then filters what was blitted by
    // image.
    BlitWatch watch;
    DrawHud();
    const std::vector<Blit> icons = BlitWatch::Of(ImgBonuses);
    ASSERT_EQ(icons.size(), c.icons.size()) << c.name;
    for (size_t i = 0; i < icons.size(); ++i) {
      const Icon& want = c.icons[i];
      EXPECT_EQ(icons[i].x, want.x) << c.name;
      EXPECT_EQ(icons[i].y, 10) << c.name;
      // Rows are 36 pixels high, so kind 12 is cut from y 432. The column is left open because it
      // depends on the animation clock.
      EXPECT_EQ(icons[i].source.y, 36 * want.kind) << c.name;
      EXPECT_EQ(icons[i].source.w, 36) << c.name;
      EXPECT_EQ(PlacedText(FontSmall, CharSetA, small, want.x, want.x + 36), want.number) << c.name;
    }
    for (const PlacedGlyph& g : small) EXPECT_EQ(g.y, 31) << c.name;
    if (!c.icons.empty()) {
      // The rightmost icon's number is laid out first, so the first glyph marks where that number
      // begins.
      EXPECT_EQ(small[0].x, 598) << c.name << ": numbers start at the icon's left";
    }
  }
}

TEST_F(GameScreenTest, CannonLevelGaugeFillsFromTheRight)
{
  // All five slots are drawn whatever the count, and three lost balls fill the first three from
  // the right: slots at 610, 586, 562, 538, 514 and balls at 611, 587, 563, one pixel in and one
  // down.
  BrixarGame.levelKind = CannonLevel;
  BrixarGame.ballsLost = 3;
  BlitWatch watch;
  DrawHud();
  const std::vector<Blit> slots = BlitWatch::Of(ImgTransp);
  ASSERT_EQ(slots.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(slots[i].x, 610 - 24 * i);
    EXPECT_EQ(slots[i].y, 17);
    EXPECT_EQ(slots[i].source.w, 22);
  }
  const std::vector<Blit> balls = BlitWatch::Of(ImgBalls);
  ASSERT_EQ(balls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(balls[i].x, 611 - 24 * i);
    EXPECT_EQ(balls[i].y, 18);
    EXPECT_EQ(balls[i].source.y, 140);
    // Which 20-pixel frame shows depends on the clock, so only its alignment is checked.
    EXPECT_EQ(balls[i].source.x % 20, 0);
  }
  EXPECT_EQ(PlacedText(FontSmall, CharSetA, small, 418, 640), "") << "no wreckage clock on the cannon level";

  // Not on a normal level.
  BrixarGame.levelKind = NormalLevel;
  // A new watch starts a fresh log, so the blits of the cannon level above do not count here.
  BlitWatch again;
  DrawHud();
  EXPECT_TRUE(BlitWatch::Of(ImgTransp).empty());
  EXPECT_TRUE(BlitWatch::Of(ImgBalls).empty());
}

TEST_F(GameScreenTest, WreckageClockCountsMinutesAndSeconds)
{
  // Seconds are padded to two digits and minutes are not: 75 gives "1:15" and 9 gives "0:09".
  struct Case {
    int timer;
    const char* text;
  } const cases[] = {{180, "3:00"}, {9, "0:09"}, {75, "1:15"}, {0, "0:00"}};
  BrixarGame.levelKind = WreckageLevel;
  for (const Case& c : cases) {
    BrixarGame.levelTimer = c.timer;
    DrawHud();
    EXPECT_EQ(PlacedText(FontSmall, CharSetA, small, 418, 640), c.text);
    ASSERT_FALSE(small.empty());
    // Right-aligned 5 pixels from the screen's right edge, at y 10.
    EXPECT_EQ(small[0].x, 635 - FontSmall.LineWidth(c.text)) << c.text;
    EXPECT_EQ(small[0].y, 10) << c.text;
  }
}

TEST_F(GameScreenTest, WhatIsLeftToDestroyStandsInItsWindow)
{
  // Two figures on one line are read back joined together. "43" is 4 cannons and 5 - 2 = 3 balls;
  // "120" is 12 cannons and 0 balls, since six lost balls stop at zero instead of giving -1.
  struct Case {
    const char* name;
    int levelKind, bricksLeft, ballsLost, levelTimer;
    const char* labels;   // in the plain font, blanks left out
    const char* figures;  // in the bright font
  } const cases[] = {
      {"a normal level", NormalLevel, 37, 0, 0, "BRICKSLEFT", "37"},
      {"the last brick gone", NormalLevel, 0, 2, 0, "BRICKSLEFT", "0"},
      {"before the field's first pass", NormalLevel, -1, 0, 0, "", ""},
      {"the widest count", NormalLevel, 143, 0, 0, "BRICKSLEFT", "143"},
      {"cannons and balls", CannonLevel, 4, 2, 0, "CANNONSBALLS", "43"},
      {"two balls lost at the limit", CannonLevel, 12, 6, 0, "CANNONSBALLS", "120"},
      {"the wreckage level's seconds", WreckageLevel, 0, 0, 161, "SECONDSLEFT", "161"},
  };
  // The DrawHud helper does not record FontSmall2, so this test attaches and detaches its fonts by
  // hand.
  std::vector<PlacedGlyph> bright;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHud();
    BrixarGame.levelKind = c.levelKind;
    BrixarGame.bricksLeft = c.bricksLeft;
    BrixarGame.ballsLost = c.ballsLost;
    BrixarGame.levelTimer = c.levelTimer;
    small.clear();
    bright.clear();
    FontSmall.placedGlyphs = &small;
    FontSmall2.placedGlyphs = &bright;
    BrixarGame.DrawLeftCount();
    FontSmall.placedGlyphs = nullptr;
    FontSmall2.placedGlyphs = nullptr;
    std::string labels;
    for (char ch : PlacedText(FontSmall, CharSetA, small))
      if (ch != ' ') labels += ch;
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(PlacedText(FontSmall2, CharSetA, bright), c.figures);
    // Every glyph inside the window's rim, and the line centred in it.
    int left = 640, right = 0;
    for (const std::vector<PlacedGlyph>* glyphs : {&small, &bright}) {
      // Each glyph's width must come from the font that laid it out, and the vector's address
      // tells which one that was.
      const CMyString& font = glyphs == &small ? FontSmall : FontSmall2;
      for (const PlacedGlyph& g : *glyphs) {
        left = std::min(left, g.x);
        right = std::max(right, g.x + font.GlyphWidth(g.glyph));
        EXPECT_GE(g.y, LeftCountWindow.y + 2);
        EXPECT_LE(g.y + font.lineHeight, LeftCountWindow.y + LeftCountWindow.h);
      }
    }
    // With nothing drawn, left is still 640 and right still 0, which would fail the checks below.
    if (small.empty()) continue;
    EXPECT_GE(left, LeftCountWindow.x + 4);
    EXPECT_LE(right, LeftCountWindow.x + LeftCountWindow.w - 4);
    EXPECT_NEAR((left + right) / 2.0, LeftCountWindow.x + LeftCountWindow.w / 2.0, 3.0);
  }
}

TEST_F(GameScreenTest, HudIconsTurnEverySixtyMilliseconds)
{
  BrixarGame.slowDown = true;
  BrixarGame.levelKind = CannonLevel;
  BrixarGame.ballsLost = 1;
  // The at(0) calls throw if an icon or ball was not drawn, which fails the test instead of
  // reading past the end. The result gives frame numbers, from frames 36 and 20 pixels wide.
  auto frames = [] {
    BlitWatch watch;
    BrixarGame.DrawHud();
    return std::make_pair(BlitWatch::Of(ImgBonuses).at(0).source.x / 36,
                          BlitWatch::Of(ImgBalls).at(0).source.x / 20);
  };
  auto [icon, ball] = frames();
  // The starting frames are read, not assumed. Twelve steps are more than the ball's ten frames,
  // so its wrap back to 0 is always passed.
  for (int i = 0; i < 12; ++i) {
    AdvanceFrameClock(61);
    auto [nextIcon, nextBall] = frames();
    EXPECT_EQ(nextIcon, (icon + 1) % 15);
    EXPECT_EQ(nextBall, (ball + 1) % 10);
    icon = nextIcon;
    ball = nextBall;
  }
  // Half an interval is too short for a step, so both frames must stay.
  AdvanceFrameClock(30);
  EXPECT_EQ(frames(), std::make_pair(icon, ball));
}

// The picture is loaded from the pack: its name shows in the pack's log.
class BackgroundTest : public GameScreenTest {
protected:
  void SetUp() override
  {
    // The base opens the screen first; releasing afterwards drops a picture kept from an earlier
    // test, so the first draw has to load one and leave its name in the log.
    GameScreenTest::SetUp();
    BrixarGame.ReleaseBackground();
  }
  void TearDown() override
  {
    BrixarGame.ReleaseBackground();
    GameScreenTest::TearDown();
  }
  static std::string DrawBackgroundLog()
  {
    // Text still buffered from before would otherwise end up in the capture and look like a load.
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    BrixarGame.DrawBackground();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(BackgroundTest, FivePicturesTakeTurnsAndBonusLevelsShareTheSixth)
{
  // On normal levels the picture number is the level modulo 5, so 7 gives gamebg2. Levels 4 and 9
  // share a picture, yet the second still logs a load, because the level is what is compared.
  struct Case {
    int level, kind;
    const char* picture;
  } const cases[] = {
      {0, NormalLevel, "gamebg0.jpg"},  {3, NormalLevel, "gamebg3.jpg"},
      {7, NormalLevel, "gamebg2.jpg"},  {4, CannonLevel, "gamebg5.jpg"},
      {9, WreckageLevel, "gamebg5.jpg"}, {10, NormalLevel, "gamebg0.jpg"},
  };
  for (const Case& c : cases) {
    BrixarGame.level = c.level;
    BrixarGame.levelKind = c.kind;
    const std::string log = DrawBackgroundLog();
    EXPECT_NE(log.find(c.picture), std::string::npos) << "level " << c.level << ": " << log;
    // This keeps the level itself, 7 and not picture 2.
    EXPECT_EQ(BrixarGame.backgroundLevel, c.level);
  }
}

TEST_F(BackgroundTest, PictureStaysLoadedUntilReleasedThenComesBack)
{
  BrixarGame.level = 2;
  DrawBackgroundLog();
  // The same level: nothing is read again, and the picture covers the screen.
  {
    BlitWatch watch;
    EXPECT_EQ(DrawBackgroundLog(), "");
    // The background must be the first blit, or it would cover whatever was drawn before it.
    ASSERT_FALSE(BlitLog().empty());
    EXPECT_EQ(BlitLog()[0].x, 0);
    EXPECT_EQ(BlitLog()[0].y, 0);
    ASSERT_NE(BlitLog()[0].image, nullptr);
    EXPECT_EQ(BlitLog()[0].image->w, 640);
  }

  // A video reset frees it; the next frame loads it again.
  BrixarGame.ReleaseBackground();
  EXPECT_EQ(BrixarGame.backgroundLevel, -1);
  BlitWatch watch;
  EXPECT_NE(DrawBackgroundLog().find("gamebg2.jpg"), std::string::npos);
  EXPECT_EQ(BrixarGame.backgroundLevel, 2);
  ASSERT_FALSE(BlitLog().empty());
  EXPECT_EQ(BlitLog()[0].image->w, 640);
}

TEST_F(BackgroundTest, AnimationsStepEveryThirtyMilliseconds)
{
  BrixarGame.level = 1;
  auto anims = [] {
    BlitWatch watch;
    BrixarGame.DrawBackground();
    return BlitWatch::Of(ImgGameBgAnims);
  };
  const std::vector<Blit> first = anims();
  ASSERT_EQ(first.size(), 5u);
  // An x of -1 marks the moving light, whose place depends on the clock.
  const int places[5][2] = {{5, 128}, {5, 408}, {81, 56}, {BottomReadoutX, BottomReadoutY}, {-1, 73}};
  for (int i = 0; i < 5; ++i) {
    if (places[i][0] >= 0) {
      EXPECT_EQ(first[i].x, places[i][0]) << i;
    }
    EXPECT_EQ(first[i].y, places[i][1]) << i;
  }
  const int f = first[0].source.x;
  EXPECT_EQ(first[1].source.x, f);
  // These two pieces move through the image three times as fast as the first two: at f = 10 they
  // are cut from x 30.
  EXPECT_EQ(first[2].source.x, 3 * f);
  EXPECT_EQ(first[3].source.x, 3 * f);
  EXPECT_EQ(first[4].source.x, 337);
  EXPECT_EQ(first[2].source.h, 9);
  EXPECT_EQ(first[3].source.h, 10);

  // The strip runs on by one each step and wraps at 220; the light bounces
  // within 380..413.
  int strip = f;
  int light = first[4].x;
  int turns = 0;
  int lastMove = 0;
  // More than 220 steps are needed for the strip to wrap at least once. The spare millisecond of
  // each 31 must not add up, since 240 of them would make eight extra steps and break the
  // step-by-one check.
  for (int i = 0; i < 240; ++i) {
    AdvanceFrameClock(31);
    const std::vector<Blit> next = anims();
    EXPECT_EQ(next[0].source.x, (strip + 1) % 220);
    const int move = next[4].x - light;
    EXPECT_TRUE(move == 1 || move == -1) << move;
    EXPECT_GE(next[4].x, 380);
    EXPECT_LE(next[4].x, 413);
    // A lastMove of 0 means there is no earlier move yet, so the first one is not taken for a
    // turn.
    if (lastMove != 0 && move != lastMove) ++turns;
    lastMove = move;
    strip = next[0].source.x;
    light = next[4].x;
  }
  // The light's range is 33 pixels from end to end, so 240 steps leave room for seven turns from
  // any start.
  EXPECT_GE(turns, 6) << "240 steps bounce off both ends several times";
  AdvanceFrameClock(29);
  EXPECT_EQ(anims()[0].source.x, strip);
}

}  // namespace
