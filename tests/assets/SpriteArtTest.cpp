// The playfield sprite sheets in the built pack: present, decodable, large
// enough for the game's source rectangles, and laid out the way the game cuts
// them (bricks fill their cells, balls sit centred, the hand's grip is open
// where it carries a ball). Also: the generator gives the same bytes twice.
#include "TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string PakDir = BRIXAR_BINARY_DIR "/assets/pak/";
const std::string Generator = BRIXAR_BINARY_DIR "/tools/assetgen/brixar-gen-art-sprites";

struct Pixel {
  int r, g, b, a;
};

// A decoded sheet in plain RGBA, whatever pixel format SDL_image produced.
class Sheet {
public:
  explicit Sheet(const std::string& member)
  {
    SDL_Surface* s = IMG_Load((PakDir + member).c_str());
    if (!s) return;
    w = s->w;
    h = s->h;
    pixels.resize(static_cast<size_t>(w) * h);
    SDL_LockSurface(s);
    int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
        Uint32 v = 0;
        std::memcpy(&v, p, bpp);
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        pixels[static_cast<size_t>(y) * w + x] = {r, g, b, a};
      }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  bool Ok() const { return w > 0; }
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }

  // Pixels of a cell with alpha of at least `minAlpha`.
  int Count(int x0, int y0, int cw, int ch, int minAlpha = 128) const
  {
    int n = 0;
    for (int y = y0; y < y0 + ch; ++y)
      for (int x = x0; x < x0 + cw; ++x) n += At(x, y).a >= minAlpha;
    return n;
  }
  // Sum of absolute channel differences between two cells.
  long Difference(int ax, int ay, int bx, int by, int cw, int ch) const
  {
    long d = 0;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        Pixel p = At(ax + x, ay + y), q = At(bx + x, by + y);
        d += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
      }
    return d;
  }

  int w = 0, h = 0;

private:
  std::vector<Pixel> pixels;
};

const Sheet& Load(const std::string& member)
{
  static std::map<std::string, std::unique_ptr<Sheet>> cache;
  auto& slot = cache[member];
  if (!slot) slot = std::make_unique<Sheet>(member);
  return *slot;
}

struct Member {
  const char* name;
  int w, h;
};

const Member Members[] = {
    {"bricks.png", 200, 390},         {"exploision.png", 220, 369},
    {"balls.png", 400, 384},          {"fb.png", 36, 72},
    {"vector.png", 20, 4},            {"bullets.png", 540, 60},
    {"bricksmovbullets.png", 100, 40}, {"bonuses.png", 540, 540},
    {"bonuses_small.png", 360, 360},  {"bonuses_aura.png", 120, 60},
    {"paddle.png", 78, 480},          {"monster_patrol.png", 640, 48},
    {"monster_copter.png", 320, 48},  {"monster_eye.png", 960, 32},
    {"monster_blackhole.png", 320, 48}, {"monster_fighter.png", 640, 48},
    {"monster_hand.png", 1920, 48},   {"monster_stone1.png", 960, 24},
    {"monster_stone2.png", 960, 24},  {"monster_turbine.png", 640, 32},
    {"monster_ufo.png", 640, 48},     {"monster_wreckage1.png", 640, 48},
    {"monster_wreckage2.png", 1920, 48},
};

TEST(SpriteArt, EveryMemberDecodesAtLeastAtItsSize)
{
  for (const Member& m : Members) {
    SCOPED_TRACE(m.name);
    const Sheet& s = Load(m.name);
    ASSERT_TRUE(s.Ok()) << IMG_GetError();
    EXPECT_GE(s.w, m.w);
    EXPECT_GE(s.h, m.h);
  }
}

// Source rectangle of a brick kind in bricks.png, as the brick field cuts it.
void BrickCell(int kind, int frame, int& x, int& y)
{
  x = ((kind - 1) % 10) * 20;
  if (kind <= 40)
    y = ((kind - 1) / 10) * 30;
  else if (kind <= 50)
    y = (4 + frame) * 30;
  else
    y = ((kind - 1) / 10) * 30 + 120;
}

TEST(SpriteArt, EveryBrickFillsItsCellWithRoundedCorners)
{
  const Sheet& s = Load("bricks.png");
  ASSERT_TRUE(s.Ok());
  for (int kind = 1; kind <= 90; ++kind)
    for (int frame = 0; frame < (kind >= 41 && kind <= 50 ? 5 : 1); ++frame) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " frame " + std::to_string(frame));
      int x, y;
      BrickCell(kind, frame, x, y);
      // a solid body, drawn into its own cell rather than shifted across two
      EXPECT_GT(s.Count(x, y, 20, 30, 250), 20 * 30 * 8 / 10);
      for (int cx : {x, x + 19})
        for (int cy : {y, y + 29}) EXPECT_LT(s.At(cx, cy).a, 160) << cx << "," << cy;
      for (int cx = x + 2; cx < x + 18; ++cx) {
        EXPECT_EQ(s.At(cx, y + 1).a, 255);
        EXPECT_EQ(s.At(cx, y + 28).a, 255);
      }
    }
}

TEST(SpriteArt, BrickKindsLookDifferentAndAnimatedOnesMove)
{
  const Sheet& s = Load("bricks.png");
  ASSERT_TRUE(s.Ok());
  // Every one of the 90 kinds (first frame) differs clearly from every other.
  const long clearly = 20 * 30 * 8;  // an average of 8 levels per pixel
  for (int a = 1; a <= 90; ++a)
    for (int b = a + 1; b <= 90; ++b) {
      int ax, ay, bx, by;
      BrickCell(a, 0, ax, ay);
      BrickCell(b, 0, bx, by);
      EXPECT_GT(s.Difference(ax, ay, bx, by, 20, 30), clearly) << a << " vs " << b;
    }
  for (int kind = 41; kind <= 50; ++kind)
    for (int f = 1; f < 5; ++f) {
      int ax, ay, bx, by;
      BrickCell(kind, f - 1, ax, ay);
      BrickCell(kind, f, bx, by);
      EXPECT_GT(s.Difference(ax, ay, bx, by, 20, 30), 20 * 30) << kind << " frame " << f;
    }
}

TEST(SpriteArt, MultiHitBricksKeepTheColourTheyStepDownTo)
{
  const Sheet& s = Load("bricks.png");
  ASSERT_TRUE(s.Ok());
  for (int col = 0; col < 10; ++col) {
    // a patch of plain face left of the marks and above the armour plates
    Pixel plain = s.At(col * 20 + 4, 12);
    for (int row : {9, 10, 11}) {
      Pixel armoured = s.At(col * 20 + 4, row * 30 + 12);
      EXPECT_LE(std::abs(plain.r - armoured.r) + std::abs(plain.g - armoured.g) +
                    std::abs(plain.b - armoured.b),
                12)
          << "column " << col << " row " << row;
    }
  }
  // ... and the armour shows: each extra hit adds visible plate.
  for (int col = 0; col < 10; ++col) {
    long d1 = s.Difference(col * 20, 0, col * 20, 270, 20, 30);
    long d2 = s.Difference(col * 20, 0, col * 20, 300, 20, 30);
    long d3 = s.Difference(col * 20, 0, col * 20, 330, 20, 30);
    EXPECT_LT(d1, d2) << col;
    EXPECT_LT(d2, d3) << col;
  }
}

TEST(SpriteArt, TheBonusBrickIsRedInEveryFrame)
{
  const Sheet& s = Load("bricks.png");
  ASSERT_TRUE(s.Ok());
  for (int f = 0; f < 5; ++f) {
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x) {
        Pixel p = s.At(140 + x, (4 + f) * 30 + y);
        r += p.r;
        g += p.g;
        b += p.b;
      }
    // clearly red, not pink or orange
    EXPECT_GT(r * 10, 16 * g) << f;
    EXPECT_GT(r * 10, 16 * b) << f;
  }
}

TEST(SpriteArt, BallsAreRoundAndCentredInEveryFrame)
{
  const Sheet& s = Load("balls.png");
  ASSERT_TRUE(s.Ok());
  const int diameters[5] = {12, 20, 24, 32, 40};
  const int rows[5] = {0, 12, 32, 56, 88};
  for (int mode = 0; mode < 3; ++mode)
    for (int size = 0; size < 5; ++size)
      for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " size " + std::to_string(size) +
                     " frame " + std::to_string(f));
        int d = diameters[size], x0 = d * f, y0 = 128 * mode + rows[size];
        double sum = 0, sx = 0, sy = 0;
        int left = d, right = -1, top = d, bottom = -1;
        for (int y = 0; y < d; ++y)
          for (int x = 0; x < d; ++x) {
            int a = s.At(x0 + x, y0 + y).a;
            sum += a;
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
            if (a >= 128) {
              left = std::min(left, x);
              right = std::max(right, x);
              top = std::min(top, y);
              bottom = std::max(bottom, y);
            }
          }
        ASSERT_GT(sum, 0);
        EXPECT_NEAR(sx / sum, d / 2.0, 0.6);
        EXPECT_NEAR(sy / sum, d / 2.0, 0.6);
        // as wide as tall, filling most of the cell: round, not cut off
        EXPECT_GE(right - left + 1, d - 4);
        EXPECT_NEAR(right - left, bottom - top, 1);
        EXPECT_LT(s.At(x0, y0).a, 40);
        EXPECT_LT(s.At(x0 + d - 1, y0 + d - 1).a, 40);
      }
}

TEST(SpriteArt, CapsuleFramesAreFilledAndKindsDiffer)
{
  for (auto [name, cell] : {std::pair<const char*, int>{"bonuses.png", 36}, {"bonuses_small.png", 24}}) {
    SCOPED_TRACE(name);
    const Sheet& s = Load(name);
    ASSERT_TRUE(s.Ok());
    for (int k = 0; k < 15; ++k) {
      for (int f = 0; f < 15; ++f)
        EXPECT_GT(s.Count(cell * f, cell * k, cell, cell), cell * cell / 3) << k << "/" << f;
      // a frame of animation
      EXPECT_GT(s.Difference(0, cell * k, cell * 7, cell * k, cell, cell), cell * cell) << k;
      for (int j = 0; j < k; ++j)
        EXPECT_GT(s.Difference(0, cell * k, 0, cell * j, cell, cell), cell * cell * 8)
            << k << " vs " << j;
    }
  }
  // The halos are translucent rings, clear where the capsule sits.
  const Sheet& aura = Load("bonuses_aura.png");
  ASSERT_TRUE(aura.Ok());
  for (int x0 : {0, 60}) {
    EXPECT_EQ(aura.At(x0 + 30, 30).a, 0);
    EXPECT_EQ(aura.Count(x0, 0, 60, 60, 250), 0);
    EXPECT_GT(aura.Count(x0, 0, 60, 60, 40), 300);
  }
}

// Highest alpha on the outermost ring of pixels of a cell.
int EdgeAlpha(const Sheet& s, int x0, int y0, int w, int h)
{
  int m = 0;
  for (int x = x0; x < x0 + w; ++x) m = std::max({m, s.At(x, y0).a, s.At(x, y0 + h - 1).a});
  for (int y = y0; y < y0 + h; ++y) m = std::max({m, s.At(x0, y).a, s.At(x0 + w - 1, y).a});
  return m;
}

TEST(SpriteArt, AnimationFramesHaveContentAndAreNotCutOff)
{
  struct Strip {
    const char* name;
    int x, y, w, h, frames, dx, dy;
  };
  const Strip strips[] = {
      {"fb.png", 0, 0, 12, 12, 6, 0, 12},        {"fb.png", 24, 0, 12, 12, 6, 0, 12},
      {"bullets.png", 0, 0, 54, 20, 10, 54, 0},
      {"bullets.png", 0, 20, 54, 20, 10, 54, 0}, {"bricksmovbullets.png", 0, 0, 20, 20, 5, 20, 0},
      {"bricksmovbullets.png", 0, 20, 20, 20, 5, 20, 0},
      {"exploision.png", 40, 0, 45, 41, 8, 0, 41}, {"exploision.png", 85, 0, 45, 41, 8, 0, 41},
      {"exploision.png", 130, 0, 45, 41, 8, 0, 41}, {"exploision.png", 175, 0, 45, 41, 8, 0, 41},
      {"paddle.png", 48, 0, 30, 30, 3, 0, 30},
      {"bonuses.png", 0, 0, 36, 36, 15, 36, 0},     {"bonuses.png", 0, 72, 36, 36, 15, 36, 0},
      {"monster_patrol.png", 0, 0, 64, 48, 10, 64, 0}, {"monster_copter.png", 0, 0, 64, 48, 5, 64, 0},
      {"monster_eye.png", 0, 0, 32, 32, 30, 32, 0}, {"monster_blackhole.png", 0, 0, 64, 48, 5, 64, 0},
      {"monster_fighter.png", 0, 0, 64, 48, 10, 64, 0}, {"monster_hand.png", 0, 0, 64, 48, 30, 64, 0},
      {"monster_stone1.png", 0, 0, 32, 24, 30, 32, 0}, {"monster_stone2.png", 0, 0, 32, 24, 30, 32, 0},
      {"monster_turbine.png", 0, 0, 32, 32, 20, 32, 0}, {"monster_ufo.png", 0, 0, 64, 48, 10, 64, 0},
      {"monster_wreckage1.png", 0, 0, 64, 48, 10, 64, 0},
      {"monster_wreckage2.png", 0, 0, 64, 48, 30, 64, 0},
  };
  const Sheet& dots = Load("vector.png");
  ASSERT_TRUE(dots.Ok());
  for (int k = 0; k < 5; ++k) EXPECT_GT(dots.Count(4 * k, 0, 4, 4, 128), 0) << k;
  for (const Strip& st : strips) {
    const Sheet& s = Load(st.name);
    ASSERT_TRUE(s.Ok()) << st.name;
    for (int f = 0; f < st.frames; ++f) {
      int x = st.x + st.dx * f, y = st.y + st.dy * f;
      EXPECT_GT(s.Count(x, y, st.w, st.h, 16), 2) << st.name << " at " << x << "," << y;
      // nothing solid runs into the cell's edge, where the game's cut would show
      EXPECT_LT(EdgeAlpha(s, x, y, st.w, st.h), 64) << st.name << " at " << x << "," << y;
    }
  }
}

// Light given off by a cell: alpha-weighted brightness, summed.
double Light(const Sheet& s, int x0, int y0, int w, int h)
{
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      Pixel p = s.At(x, y);
      sum += p.a / 255.0 * (p.r + p.g + p.b) / (3 * 255.0);
    }
  return sum;
}

// Each explosion opens big and bright, then dies away frame by frame to a
// faint last wisp - never flaring up again.
TEST(SpriteArt, ExplosionsBurstAtOnceAndFadeSmoothly)
{
  const Sheet& s = Load("exploision.png");
  ASSERT_TRUE(s.Ok());
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int x0 = 40 + 45 * k;
    double light[9];
    for (int f = 0; f < 9; ++f) light[f] = Light(s, x0, 41 * f, 45, 41);
    EXPECT_GT(s.Count(x0, 0, 45, 41, 96), 45 * 41 / 5);
    EXPECT_GT(light[0], 150);
    for (int f = 1; f < 9; ++f) EXPECT_LT(light[f], light[f - 1] * 1.02) << f;
    EXPECT_LT(light[8], light[0] * 0.2);
    EXPECT_GT(s.Count(x0, 41 * 8, 45, 41, 8), 20);
  }
}

TEST(SpriteArt, PaddleBodiesFillTheirLengthAndAttachmentsStayInTheirCells)
{
  const Sheet& s = Load("paddle.png");
  ASSERT_TRUE(s.Ok());
  for (int top : {0, 140})
    for (int size = 0; size < 4; ++size) {
      int h = 50 + 30 * size;
      SCOPED_TRACE("top " + std::to_string(top) + " size " + std::to_string(size));
      // opaque down the middle from end to end, transparent just past the end
      EXPECT_EQ(s.At(12 * size + 6, top + 2).a, 255);
      EXPECT_EQ(s.At(12 * size + 6, top + h - 3).a, 255);
      if (h < 140) {
        EXPECT_EQ(s.Count(12 * size, top + h, 12, 140 - h, 1), 0);
      }
    }
  // weapons and the ice block have content and are not cut at their cell edges
  struct Part {
    int x, y, w, h;
  };
  for (Part p : {Part{0, 280, 21, 50}, Part{0, 330, 36, 50}, Part{0, 380, 32, 50}, Part{0, 430, 36, 50}}) {
    SCOPED_TRACE(std::to_string(p.y));
    EXPECT_GT(s.Count(p.x, p.y, p.w, p.h), 60);
    EXPECT_EQ(s.Count(p.x, p.y, p.w, 1, 200), 0);
    EXPECT_EQ(s.Count(p.x, p.y + p.h - 1, p.w, 1, 200), 0);
  }
}

TEST(SpriteArt, LaserBeamIsUniformAlongItsLength)
{
  const Sheet& s = Load("bullets.png");
  ASSERT_TRUE(s.Ok());
  // Cut at any length from the left, the beam runs through the hit band (y 9..11);
  // its left end is the flare where it strikes.
  EXPECT_GT(s.Count(0, 40, 4, 20, 128), 8);
  for (int x = 4; x < 540; ++x) {
    EXPECT_EQ(s.At(x, 49).a, 255) << x;
    EXPECT_EQ(s.At(x, 50).a, 255) << x;
    EXPECT_LT(s.At(x, 40).a, 30) << x;
    EXPECT_LT(s.At(x, 59).a, 30) << x;
  }
  Pixel a = s.At(100, 49), b = s.At(539, 49);
  EXPECT_EQ(a.r + a.g + a.b, b.r + b.g + b.b);
}

TEST(SpriteArt, TheCarryingHandLeavesRoomForItsBall)
{
  const Sheet& s = Load("monster_hand.png");
  ASSERT_TRUE(s.Ok());
  const int x0 = 4 * 64;  // the carrying frame; the ball's centre is at (26, 33)
  EXPECT_EQ(s.Count(x0 + 22, 29, 9, 9, 1), 0);
  // claws close round it on both sides
  EXPECT_GT(s.Count(x0 + 10, 26, 8, 14), 4);
  EXPECT_GT(s.Count(x0 + 35, 26, 8, 14), 4);
}

TEST(SpriteArt, GeneratorIsDeterministic)
{
  std::string a = MakeTempDir("sprites-a"), b = MakeTempDir("sprites-b");
  for (const std::string& dir : {a, b}) {
    std::string cmd = "'" + Generator + "' '" + dir + "' '" + dir + "/res' '" + dir + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  for (const Member& m : Members) {
    SCOPED_TRACE(m.name);
    std::string first = ReadWholeFile(a + "/" + m.name);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == ReadWholeFile(b + "/" + m.name));
    // and it is the same picture the build packed
    EXPECT_TRUE(first == ReadWholeFile(PakDir + m.name));
  }
  std::filesystem::remove_all(a);
  std::filesystem::remove_all(b);
}

}  // namespace
