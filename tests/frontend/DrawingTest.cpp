// What the widgets put on the screen, read back pixel by pixel: every source
// image here is a map whose colour tells which of its pixels landed where.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/Input.h"
#include "frontend/MenuWidgets.h"
#include "media/Intro.h"
#include "media/SinusString.h"
#include "media/Sound.h"
#include "media/Video.h"

namespace {

// Each test paints a sheet with CoordinateImage, lets a drawing routine copy part of it to
// ScreenSurface, and asks SourceAt which sheet pixel arrived at chosen screen positions. Two
// opposite corners pin down a sprite's offset and size, while a position just outside must still
// read Untouched. The screen and the Images slots are globals, so the fixture clears the screen
// before a test and drops the sheets after it.
struct Point {
  int x, y;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }

const Point Untouched{-1, -1};

// An opaque image whose pixel (x, y) is coloured by its own coordinates.
SurfacePtr CoordinateImage(int w, int h)
{
  SurfacePtr image(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, w, h, 32, 0x00FF0000, 0x0000FF00,
                                        0x000000FF, 0xFF000000));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
    for (int x = 0; x < w; ++x) {
      // Blue holds what red and green cannot: bits 0-3 take x above 255, bits 4-6 take y above
      // 255, and bit 7 marks a drawn pixel, because (0, 0) would otherwise look like the cleared
      // screen. This works for x below 4096 and y below 2048. Pixel (372, 174) becomes red 116,
      // green 174, blue 0x81, and SourceAt gets back 116 + 256 = 372.
      uint32_t high = static_cast<uint32_t>(0x80 | (x >> 8) | ((y >> 8) << 4));
      row[x] = 0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) | high;
    }
  }
  return image;
}

// The source pixel shown at a screen position, or Untouched for the cleared screen.
Point SourceAt(int x, int y)
{
  SDL_LockSurface(ScreenSurface);
  uint8_t* at = static_cast<uint8_t*>(ScreenSurface->pixels) + y * ScreenSurface->pitch +
                x * ScreenSurface->format->BytesPerPixel;
  uint32_t pixel = *reinterpret_cast<uint32_t*>(at);
  SDL_UnlockSurface(ScreenSurface);
  uint8_t r, g, b;
  SDL_GetRGB(pixel, ScreenSurface->format, &r, &g, &b);
  if (!(b & 0x80)) return Untouched;
  return {r | ((b & 0x0F) << 8), g | (((b >> 4) & 0x07) << 8)};
}

class DrawingTest : public ::testing::Test {
protected:
  void SetUp() override { SDL_FillRect(ScreenSurface, nullptr, 0); }
  void TearDown() override
  {
    Images[ImgMainMenuIcons].reset();
    Images[ImgBricks].reset();
    Images[ImgSinusString].reset();
  }
};

int Silent(int, int) { return -1; }

TEST_F(DrawingTest, ButtonFaceAndItsHighlight)
{
  Images[ImgMainMenuIcons] = CoordinateImage(496, 377);
  MenuButtonSound = Silent;
  MouseX = 0;
  MouseY = 0;
  MenuButton(100, 50, 7);
  // The face is 124 by 29 pixels, so its last pixel is at (100 + 123, 50 + 28). The highlighted
  // face lies 248 pixels further right on the sheet: 124 becomes 372.
  EXPECT_EQ(SourceAt(100, 50), (Point{124, 174}));
  EXPECT_EQ(SourceAt(223, 78), (Point{247, 202}));
  EXPECT_EQ(SourceAt(224, 50), Untouched);
  EXPECT_EQ(SourceAt(100, 79), Untouched);

  MouseX = 150;
  MouseY = 60;
  MenuButton(100, 50, 7);
  EXPECT_EQ(SourceAt(100, 50), (Point{372, 174}));
  EXPECT_EQ(SourceAt(223, 78), (Point{495, 202}));
  MenuButtonSound = PlaySound;
}

TEST_F(DrawingTest, BrickIcon)
{
  Images[ImgBricks] = CoordinateImage(200, 390);
  DrawBrickIcon(300, 300, 0);
  EXPECT_EQ(SourceAt(300, 300), Untouched);
  DrawBrickIcon(300, 300, 57);
  EXPECT_EQ(SourceAt(300, 300), (Point{120, 270}));
  EXPECT_EQ(SourceAt(319, 329), (Point{139, 299}));
  EXPECT_EQ(SourceAt(320, 300), Untouched);
}

TEST_F(DrawingTest, IntroFramesComeFromTheSheetRowByRow)
{
  introState = IntroState{};
  introState.loaded = true;  // no pack here: give it the sheet directly
  introState.frames = CoordinateImage(256, 256);
  for (int f : {0, 3, 5, 14}) {
    introState.frameIndex = f;
    introState.lastStep = 5000;
    RunIntroAt(5000);  // no step: the frame stays
    // Four 64-pixel frames fill a sheet row, so frame 5 is column 1, row 1 and starts at (64, 64).
    EXPECT_EQ(SourceAt(288, 195), (Point{64 * (f % 4), 64 * (f / 4)})) << "frame " << f;
    EXPECT_EQ(SourceAt(351, 258), (Point{64 * (f % 4) + 63, 64 * (f / 4) + 63})) << "frame " << f;
    EXPECT_EQ(SourceAt(352, 195), Untouched);
  }
  introState = IntroState{};
}

TEST_F(DrawingTest, ScrollerDotOverItsShadow)
{
  Images[ImgSinusString] = CoordinateImage(6, 12);
  CSinusString s;
  s.font.assign(1024, 0);
  s.font['A' * 8] = 0x80;  // one dot, top left
  s.fontLoaded = true;
  s.SetScrollText("A", 100, 200);
  // Without a wave the dot stays exactly at the y given above, so fixed positions can be checked.
  s.amplitude = 0;
  s.DrawAndAdvance();
  EXPECT_EQ(SourceAt(100, 200), (Point{0, 0}));
  EXPECT_EQ(SourceAt(102, 202), (Point{2, 2})) << "the dot covers its shadow";
  // The sheet's upper 6 by 6 pixels are the dot and the lower ones its shadow: this is shadow
  // pixel (5, 5), six rows down.
  EXPECT_EQ(SourceAt(107, 207), (Point{5, 11})) << "the shadow lies 2 pixels down and right";
  EXPECT_EQ(SourceAt(108, 208), Untouched);
}

}  // namespace
