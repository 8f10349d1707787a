// The four glyph sheets, cut by the game's own glyph scanner: each yields
// exactly its character set, at the height its screens leave for it, with no
// spacing baked into the glyph columns.
#include "ArtPixels.h"

#include "media/MyString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace arttest;

namespace {

struct Sheet {
  const char* member;
  const char* charSet;
  int minLine, maxLine;  // the line height the game gets (sheet height - 1)
  bool tightEdges;       // no near-blank column inside the outline (see below)
};

const Sheet kSheets[] = {
    {"font_small.png", CharSetA, 10, 13, false},
    {"font_small2.png", CharSetA, 10, 13, false},
    {"font_big.png", CharSetBig, 20, 26, true},
    // Seven lines fill the hint pop-up's 110-pixel text area; the message
    // strip is 20 pixels tall.
    {"font_tutorial.png", CharSetB, 12, 14, true},
};

TEST(FontSheet, ScannerFindsExactlyTheCharacterSet)
{
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.member);
    Image raw = Decode(s.member);
    ASSERT_TRUE(raw) << IMG_GetError();
    const int sheetW = raw->w;
    CMyString font;
    ASSERT_TRUE(font.LoadFontFromSurface(SurfacePtr(raw.release()), 5, 0, s.charSet));
    // One glyph per character, then the space glyph the loader appends.
    ASSERT_EQ(font.glyphs.size(), std::strlen(s.charSet) + 1);
    EXPECT_GE(font.lineHeight, s.minLine);
    EXPECT_LE(font.lineHeight, s.maxLine);
    for (size_t i = 0; i + 1 < font.glyphs.size(); ++i) {
      EXPECT_GE(font.glyphs[i].w, 2) << "glyph " << s.charSet[i];
      EXPECT_LE(font.glyphs[i].x + font.glyphs[i].w, sheetW);
    }
    // Each character maps to its own glyph, in set order.
    for (size_t i = 0; i < std::strlen(s.charSet); ++i)
      EXPECT_EQ(font.glyphIndex[static_cast<unsigned char>(s.charSet[i])], static_cast<int>(i));
  }
}

// Letter spacing is the game's business: the outermost columns of every glyph
// must carry ink (its outline), so no blank columns pad the glyph.
TEST(FontSheet, GlyphColumnsHoldNoBlankPadding)
{
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.member);
    Image rgba = DecodeRgba(s.member);
    ASSERT_TRUE(rgba);
    CMyString font;
    ASSERT_TRUE(font.LoadFontFromSurface(SurfacePtr(Decode(s.member).release()), 5, 0, s.charSet));
    auto columnInk = [&](int x) {
      int n = 0;
      for (int y = 1; y < rgba->h; ++y) n += PixelAt(rgba.get(), x, y).a > 8;
      return n;
    };
    for (size_t i = 0; i + 1 < font.glyphs.size(); ++i) {
      const SDL_Rect& g = font.glyphs[i];
      EXPECT_GT(columnInk(g.x), 0) << "left edge of " << s.charSet[i];
      EXPECT_GT(columnInk(g.x + g.w - 1), 0) << "right edge of " << s.charSet[i];
    }
  }
}

// Headings and hint texts have no kerning, so their glyphs are cut tight: the
// column just inside the outline on either side carries real fill (at least
// 0.6 pixels' worth of light ink), never a near-blank sliver of antialiasing
// that would leave a gap beside round and open letters ("OP", "AV").
TEST(FontSheet, TightSheetsCarryFillNextToTheirOutline)
{
  for (const Sheet& s : kSheets) {
    if (!s.tightEdges) continue;
    SCOPED_TRACE(s.member);
    Image rgba = DecodeRgba(s.member);
    ASSERT_TRUE(rgba);
    CMyString font;
    ASSERT_TRUE(font.LoadFontFromSurface(SurfacePtr(Decode(s.member).release()), 5, 0, s.charSet));
    auto lightInk = [&](int x) {
      double sum = 0;
      for (int y = 1; y < rgba->h; ++y) {
        Rgba p = PixelAt(rgba.get(), x, y);
        sum += p.a / 255.0 * (3 * p.r + 6 * p.g + p.b) / 2550.0;
      }
      return sum;
    };
    for (size_t i = 0; i + 1 < font.glyphs.size(); ++i) {
      const SDL_Rect& g = font.glyphs[i];
      ASSERT_GE(g.w, 3) << s.charSet[i];
      EXPECT_GE(lightInk(g.x + 1), 0.6) << "left of " << s.charSet[i];
      EXPECT_GE(lightInk(g.x + g.w - 2), 0.6) << "right of " << s.charSet[i];
    }
  }
}

// The small fonts are read over busy backdrops: the outline must be dark and
// the fill light, so the glyph band holds both.
TEST(FontSheet, GlyphsCarryALightFillAndADarkOutline)
{
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.member);
    Image rgba = DecodeRgba(s.member);
    ASSERT_TRUE(rgba);
    int light = 0, dark = 0;
    for (int y = 1; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x) {
        Rgba p = PixelAt(rgba.get(), x, y);
        if (p.a < 200) continue;
        const int luma = (3 * p.r + 6 * p.g + p.b) / 10;
        light += luma > 170;
        dark += luma < 40;
      }
    EXPECT_GT(light, 200);
    EXPECT_GT(dark, 200);
  }
}

}  // namespace
