// The built pack's images: every member the game loads is there, decodes and
// is large enough for the frames the game cuts from it; the placements the
// game relies on (pointer tip, icon transparency, pop-up corners, seamless
// strips, a dark playfield) hold; the art generator is deterministic.
#include "ArtPixels.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace arttest;

namespace {

struct Member {
  const char* name;
  int minW, minH;
};

// Every image member with the smallest size that holds all its frames.
const Member kMembers[] = {
    {"bricks.png", 200, 390},        {"exploision.png", 220, 369},
    {"balls.png", 400, 384},         {"fb.png", 36, 72},
    {"vector.png", 20, 4},           {"bullets.png", 540, 60},
    {"bricksmovbullets.png", 100, 40}, {"bonuses.png", 540, 540},
    {"bonuses_small.png", 360, 360}, {"bonuses_aura.png", 120, 60},
    {"paddle.png", 78, 480},         {"gamewall.png", 400, 350},
    {"energyhole.png", 80, 160},     {"monster_patrol.png", 640, 48},
    {"monster_copter.png", 320, 48}, {"monster_eye.png", 960, 32},
    {"monster_blackhole.png", 320, 48}, {"monster_fighter.png", 640, 48},
    {"monster_hand.png", 1920, 48},  {"monster_stone1.png", 960, 24},
    {"monster_stone2.png", 960, 24}, {"monster_turbine.png", 640, 32},
    {"monster_ufo.png", 640, 48},    {"monster_wreckage1.png", 640, 48},
    {"monster_wreckage2.png", 1920, 48}, {"gamebg0.jpg", 640, 480},
    {"gamebg1.jpg", 640, 480},       {"gamebg2.jpg", 640, 480},
    {"gamebg3.jpg", 640, 480},       {"gamebg4.jpg", 640, 480},
    {"gamebg5.jpg", 640, 480},       {"gamebganims.png", 672, 24},
    {"editorbg.jpg", 640, 480},
    {"mainmenubg.jpg", 640, 480},    {"mainmenubg2.jpg", 640, 480},
    {"mainmenuicons.png", 496, 377}, {"cursor.png", 9, 1},
    {"transp.png", 160, 120},        {"tutorial_dlg.png", 512, 396},
    {"sinusstring.png", 6, 12},      {"intro.png", 256, 256},
    {"intro2.png", 80, 80},          {"sdl_minibox.png", 1, 1},
    {"icon.bmp", 32, 32},            {"font_small.png", 1, 2},
    {"font_small2.png", 1, 2},       {"font_big.png", 1, 2},
    {"font_tutorial.png", 1, 2},
};

TEST(UiArt, EveryMemberDecodesAndHoldsItsFrames)
{
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    Image img = Decode(m.name);
    ASSERT_TRUE(img) << IMG_GetError();
    EXPECT_GE(img->w, m.minW);
    EXPECT_GE(img->h, m.minH);
  }
  // The badge must stay inside the screen corner it is drawn in (547, 431).
  Image badge = Decode("sdl_minibox.png");
  ASSERT_TRUE(badge);
  EXPECT_LE(badge->w, 93);
  EXPECT_LE(badge->h, 49);
  Image icon = Decode("icon.bmp");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->w, 32);
  EXPECT_EQ(icon->h, 32);
}

// The game draws the pointer at (mouse x - 8, mouse y): the tip must be the
// topmost visible pixel and sit at column 8.
TEST(UiArt, PointerTipIsAtColumnEightOfTheTopRow)
{
  Image cur = DecodeRgba("cursor.png");
  ASSERT_TRUE(cur);
  int topRow = -1;
  for (int y = 0; y < cur->h && topRow < 0; ++y)
    for (int x = 0; x < cur->w; ++x)
      if (PixelAt(cur.get(), x, y).a > 128) {
        topRow = y;
        break;
      }
  EXPECT_EQ(topRow, 0);
  EXPECT_GT(PixelAt(cur.get(), 8, 0).a, 128);
  for (int x = 0; x < cur->w; ++x)
    if (x < 7 || x > 9) {
      EXPECT_LT(PixelAt(cur.get(), x, 0).a, 128) << "x " << x;
    }
}

// Black is the icon's transparent colour: the corners outside the emblem are
// pure black, the emblem itself never is.
TEST(UiArt, IconUsesPureBlackOnlyOutsideTheEmblem)
{
  Image icon = DecodeRgba("icon.bmp");
  ASSERT_TRUE(icon);
  auto black = [&](int x, int y) {
    Rgba p = PixelAt(icon.get(), x, y);
    return p.r == 0 && p.g == 0 && p.b == 0;
  };
  for (int c : {0, 31}) {
    EXPECT_TRUE(black(c, 0));
    EXPECT_TRUE(black(c, 31));
  }
  int solid = 0;
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) solid += black(x, y) ? 0 : 1;
  EXPECT_EQ(solid, 16 * 16);
}

// The dimming tile is cut into panels and highlights of any size, so every
// pixel must be the same translucent dark.
TEST(UiArt, DimmingTileIsUniformTranslucentDark)
{
  Image t = DecodeRgba("transp.png");
  ASSERT_TRUE(t);
  const Rgba first = PixelAt(t.get(), 0, 0);
  EXPECT_GT(first.a, 60);
  EXPECT_LT(first.a, 230);
  EXPECT_LT(first.r + first.g + first.b, 3 * 60);
  int differing = 0;
  for (int y = 0; y < t->h; ++y)
    for (int x = 0; x < t->w; ++x) {
      Rgba p = PixelAt(t.get(), x, y);
      differing += (p.r != first.r || p.g != first.g || p.b != first.b || p.a != first.a);
    }
  EXPECT_EQ(differing, 0);
}

// Count of clearly visible pixels in a rectangle.
int Visible(const SDL_Surface* s, int x0, int y0, int w, int h)
{
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += PixelAt(s, x, y).a > 100;
  return n;
}

TEST(UiArt, ButtonFacesAreWhereTheMenuCutsThem)
{
  Image icons = DecodeRgba("mainmenuicons.png");
  ASSERT_TRUE(icons);
  struct Face {
    int x, y, w;
  };
  const Face used[] = {{0, 0, 248},   {0, 29, 248},   {0, 58, 248},  {0, 87, 248},
                       {0, 116, 248}, {0, 174, 124},  {124, 174, 124}, {0, 203, 77},
                       {124, 203, 77}, {0, 232, 248}, {0, 261, 248}, {0, 319, 248},
                       {0, 348, 248}};
  for (const Face& f : used) {
    SCOPED_TRACE(testing::Message() << "face at " << f.x << "," << f.y);
    // Both faces are mostly solid and the highlighted one differs.
    EXPECT_GT(Visible(icons.get(), f.x, f.y, f.w, 29), f.w * 29 / 2);
    EXPECT_GT(Visible(icons.get(), f.x + 248, f.y, f.w, 29), f.w * 29 / 2);
    int changed = 0;
    for (int y = f.y; y < f.y + 29; ++y)
      for (int x = f.x; x < f.x + f.w; ++x) {
        Rgba a = PixelAt(icons.get(), x, y), b = PixelAt(icons.get(), x + 248, y);
        changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
      }
    EXPECT_GT(changed, f.w * 29 / 10);
  }
  // Icons 5 and 12 are unused and stay empty.
  EXPECT_EQ(Visible(icons.get(), 0, 145, 496, 29), 0);
  EXPECT_EQ(Visible(icons.get(), 0, 290, 496, 29), 0);
}

// Each hint pop-up points from its own corner towards the object; a swapped
// variant would point away from it.
TEST(UiArt, HintPopUpsPointFromTheirCorners)
{
  Image dlg = DecodeRgba("tutorial_dlg.png");
  ASSERT_TRUE(dlg);
  struct Variant {
    int x, y;
    bool pointerLeft, pointerBottom;
  };
  const Variant variants[] = {
      {0, 0, true, true}, {256, 0, false, true}, {0, 188, true, false}, {256, 188, false, false}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(testing::Message() << "variant at " << v.x << "," << v.y);
    auto corner = [&](bool left, bool bottom) {
      return Visible(dlg.get(), v.x + (left ? 0 : 250), v.y + (bottom ? 182 : 0), 6, 6);
    };
    EXPECT_GT(corner(v.pointerLeft, v.pointerBottom), 0);
    EXPECT_EQ(corner(!v.pointerLeft, v.pointerBottom), 0);
    EXPECT_EQ(corner(v.pointerLeft, !v.pointerBottom), 0);
    EXPECT_EQ(corner(!v.pointerLeft, !v.pointerBottom), 0);
    // The text area is solid panel.
    const int textTop = v.y + (v.pointerBottom ? 20 : 46);
    EXPECT_EQ(Visible(dlg.get(), v.x + 20, textTop, 216, 110), 216 * 110);
  }
  // The controls strip: tick, label, close button, and the hovered pair.
  EXPECT_GT(Visible(dlg.get(), 0, 376, 12, 20), 0);
  for (int hovered = 0; hovered < 2; ++hovered) {
    EXPECT_GT(Visible(dlg.get(), 115 + 256 * hovered, 376, 100, 20), 0);
    EXPECT_GT(Visible(dlg.get(), 220 + 256 * hovered, 376, 25, 20), 0);
  }
}

// The frame animations are read through windows that slide and wrap: the
// upper strip repeats after 220 columns, the lower one after 660.
TEST(UiArt, FrameAnimationStripsWrapWithoutAJump)
{
  Image strip = DecodeRgba("gamebganims.png");
  ASSERT_TRUE(strip);
  auto sameColumns = [&](int a, int b, int y0, int h) {
    for (int y = y0; y < y0 + h; ++y) {
      Rgba p = PixelAt(strip.get(), a, y), q = PixelAt(strip.get(), b, y);
      if (std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8 ||
          std::abs(p.a - q.a) > 8)
        return false;
    }
    return true;
  };
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(sameColumns(k, 220 + k, 0, 14)) << "column " << k;
  for (int k = 0; k < 12; ++k) EXPECT_TRUE(sameColumns(k, 660 + k, 14, 10)) << "column " << k;
}

// The emblem's glow fades out inside each 64 x 64 frame: a glow cut off by
// the frame's edge would show as a hard line around the animation.
TEST(UiArt, IntroEmblemGlowStaysInsideItsFrames)
{
  Image sheet = DecodeRgba("intro.png");
  ASSERT_TRUE(sheet);
  for (int f = 0; f < 16; ++f) {
    const int ox = 64 * (f % 4), oy = 64 * (f / 4);
    int edge = 0, inside = 0;
    for (int i = 0; i < 64; ++i) {
      edge = std::max({edge, int(PixelAt(sheet.get(), ox + i, oy).a),
                       int(PixelAt(sheet.get(), ox + i, oy + 63).a),
                       int(PixelAt(sheet.get(), ox, oy + i).a),
                       int(PixelAt(sheet.get(), ox + 63, oy + i).a)});
      inside = std::max(inside, int(PixelAt(sheet.get(), ox + 32, oy + i).a));
    }
    EXPECT_LE(edge, 2) << "frame " << f;
    EXPECT_EQ(inside, 255) << "frame " << f;  // the emblem itself is there
  }
}

double MeanLuma(const SDL_Surface* s, int x0, int y0, int w, int h)
{
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      Rgba p = PixelAt(s, x, y);
      sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
    }
  return sum / (w * h);
}

// The playfield stays dark so bricks and balls stand out; the frame around it
// is brighter metal.
TEST(UiArt, LevelBackdropsKeepThePlayfieldDark)
{
  for (int i = 0; i <= 5; ++i) {
    const std::string name = "gamebg" + std::to_string(i) + ".jpg";
    SCOPED_TRACE(name);
    Image bg = DecodeRgba(name);
    ASSERT_TRUE(bg);
    const double field = MeanLuma(bg.get(), 44, 94, 592, 342);
    EXPECT_LT(field, 40.0);
    EXPECT_GT(MeanLuma(bg.get(), 0, 0, 640, 86), field + 20);
    EXPECT_GT(MeanLuma(bg.get(), 0, 444, 640, 36), field + 20);
  }
}

// Two runs of the generator into fresh folders write the same bytes.
TEST(UiArt, GeneratorIsDeterministic)
{
  namespace fs = std::filesystem;
  const std::string tool = BRIXAR_BINARY_DIR "/tools/assetgen/brixar-gen-art-ui";
  ASSERT_TRUE(fs::exists(tool));
  const std::string a = MakeTempDir("artui-a"), b = MakeTempDir("artui-b");
  const std::string src = BRIXAR_SOURCE_DIR "/tools/assetgen/art_ui";
  ASSERT_EQ(std::system((tool + " " + a + " " + a + " " + src).c_str()), 0);
  ASSERT_EQ(std::system((tool + " " + b + " " + b + " " + src).c_str()), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(a)) names.push_back(e.path().filename().string());
  EXPECT_GE(names.size(), 23u);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(fs::exists(b + n));
    EXPECT_TRUE(ReadWholeFile(a + n) == ReadWholeFile(b + n));
  }
  fs::remove_all(a);
  fs::remove_all(b);
}

}  // namespace
