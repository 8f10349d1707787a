#include <gtest/gtest.h>

#include <vector>

#include "app/Input.h"
#include "frontend/MenuWidgets.h"
#include "media/Sound.h"

namespace {

std::vector<int> playedSounds;

int RecordSound(int id, int loops)
{
  EXPECT_EQ(loops, 0);
  playedSounds.push_back(id);
  return -1;
}

class MenuButtonTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    playedSounds.clear();
    MenuButtonSound = RecordSound;
    lastHoverIcon = -1;
  }
  void TearDown() override { MenuButtonSound = PlaySound; }

  static bool HoverAt(int mouseX, int mouseY, int x, int y, int icon)
  {
    MouseX = mouseX;
    MouseY = mouseY;
    return MenuButton(x, y, icon);
  }
};

TEST_F(MenuButtonTest, HotAreaIsStrictAndOnly24PixelsTall)
{
  struct Case {
    int mouseX, mouseY, icon;
    bool hovered;
  };
  // Button at (196, 235): a wide face is 248 across, a small one 124, an arrow 77.
  const Case cases[] = {
      {196, 240, 0, false}, {197, 240, 0, true},  {443, 240, 0, true},  {444, 240, 0, false},
      {300, 235, 0, false}, {300, 236, 0, true},  {300, 258, 0, true},  {300, 259, 0, false},
      {300, 262, 0, false},  // still on the 29-pixel face, below the hot area
      {319, 240, 6, true},  {320, 240, 6, false}, {272, 240, 8, true},  {273, 240, 8, false},
      {300, 240, 5, false},  // the unused icon has no face to point at
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoverAt(c.mouseX, c.mouseY, 196, 235, c.icon), c.hovered)
        << "pointer (" << c.mouseX << ", " << c.mouseY << ") icon " << c.icon;
  }
}

TEST_F(MenuButtonTest, HoverSoundOncePerNewIcon)
{
  struct Move {
    int mouseX, mouseY;
    size_t soundsSoFar;
  };
  // The five top-menu items, stacked 29 pixels apart.
  const Move moves[] = {
      {300, 240, 1},  // onto item 0
      {310, 245, 1},  // moving on the same button
      {300, 50, 1},   // off into empty space
      {300, 240, 1},  // back onto item 0: it was the last one hovered
      {300, 270, 2},  // on to item 1
      {300, 240, 3},  // and back to item 0
  };
  for (const Move& m : moves) {
    MouseX = m.mouseX;
    MouseY = m.mouseY;
    for (int i = 0; i < 5; ++i) MenuButton(196, 235 + 29 * i, i);
    EXPECT_EQ(playedSounds.size(), m.soundsSoFar) << "pointer at (" << m.mouseX << ", " << m.mouseY << ")";
  }
  for (int id : playedSounds) EXPECT_EQ(id, SndOver);
  EXPECT_EQ(lastHoverIcon, 0);
}

TEST_F(MenuButtonTest, NeighboursWithTheSameIconStaySilent)
{
  // Two small confirm buttons side by side, as a dialog row has them.
  EXPECT_TRUE(HoverAt(150, 410, 100, 400, 6));
  EXPECT_FALSE(HoverAt(150, 410, 230, 400, 6));
  EXPECT_FALSE(HoverAt(300, 410, 100, 400, 6));
  EXPECT_TRUE(HoverAt(300, 410, 230, 400, 6));
  EXPECT_EQ(playedSounds.size(), 1u);
  EXPECT_TRUE(HoverAt(300, 410, 230, 400, 7));  // a different face in the same place
  EXPECT_EQ(playedSounds.size(), 2u);
}

TEST(BrickIconTest, SourceRectangles)
{
  struct Case {
    int kind, phase;
    bool forward;
    int x, y;
  };
  const Case cases[] = {
      {1, 3, false, 0, 0},     {10, 0, true, 180, 0},   {40, 0, true, 180, 90},
      {41, 0, true, 0, 120},   {41, 1, true, 0, 150},   {41, 4, true, 0, 240},
      {41, 0, false, 0, 240},  {41, 1, false, 0, 210},  {41, 4, false, 0, 120},
      {45, 3, false, 80, 150}, {49, 2, true, 160, 180}, {50, 1, true, 180, 150},
      {50, 1, false, 180, 150},  // kind 50 ignores the direction
      {50, 4, false, 180, 240}, {51, 0, false, 0, 270}, {90, 2, true, 180, 360},
  };
  for (const Case& c : cases) {
    menuBrickPhase = c.phase;
    menuBrickForward = c.forward;
    SDL_Rect r{};
    ASSERT_TRUE(BrickIconRect(c.kind, r)) << "kind " << c.kind;
    EXPECT_EQ(r.x, c.x) << "kind " << c.kind << " phase " << c.phase << " forward " << c.forward;
    EXPECT_EQ(r.y, c.y) << "kind " << c.kind << " phase " << c.phase << " forward " << c.forward;
    EXPECT_EQ(r.w, 20);
    EXPECT_EQ(r.h, 30);
  }
  SDL_Rect r{};
  EXPECT_FALSE(BrickIconRect(0, r));
  EXPECT_FALSE(BrickIconRect(91, r));
  EXPECT_FALSE(BrickIconRect(-3, r));
}

TEST(BrickIconTest, AnimationRunsThereAndBackExceptKind50)
{
  menuBrickPhase = 0;
  menuBrickForward = true;
  menuBrickLastStep = 1000;

  // A step needs more than 100 ms.
  StepMenuBrickAnimation(1100);
  EXPECT_EQ(menuBrickPhase, 0);

  const int rows41[] = {4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 4, 5};
  const int rows50[] = {4, 5, 6, 7, 8, 4, 5, 6, 7, 8, 4, 5};
  uint32_t now = 1000;
  for (int step = 0; step < 12; ++step) {
    SDL_Rect r41{}, r50{};
    BrickIconRect(41, r41);
    BrickIconRect(50, r50);
    EXPECT_EQ(r41.y / 30, rows41[step]) << "step " << step;
    EXPECT_EQ(r50.y / 30, rows50[step]) << "step " << step;
    now += 101;
    StepMenuBrickAnimation(now);
  }
}

}  // namespace
