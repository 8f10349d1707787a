// Cutting glyph sheets and laying out text with CMyString.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "media/MyString.h"

namespace {

struct RectCase {
  int x, w;
};

// Every pixel size a sheet can come in is cut the same way.
class GlyphScanByDepth : public ::testing::TestWithParam<int> {};

TEST_P(GlyphScanByDepth, MarkerRunsBecomeGlyphsInSetOrder)
{
  CMyString font;
  // Two marker columns before the first glyph, one between the others.
  SurfacePtr sheet = MakeGlyphSheet({3, 1, 4}, 9, GetParam(), 2, 2);
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(font.LoadFontFromSurface(std::move(sheet), 6, 1, "XYZ"));

  const std::vector<RectCase> expected = {{2, 3}, {7, 1}, {10, 4}};
  ASSERT_EQ(font.glyphCount, 4u);  // three glyphs and the space
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(font.glyphs[i].x, expected[i].x);
    EXPECT_EQ(font.glyphs[i].y, 1);
    EXPECT_EQ(font.glyphs[i].w, expected[i].w);
    EXPECT_EQ(font.glyphs[i].h, 8);
  }
  EXPECT_EQ(font.lineHeight, 8);
  EXPECT_EQ(font.glyphIndex['X'], 0);
  EXPECT_EQ(font.glyphIndex['Y'], 1);
  EXPECT_EQ(font.glyphIndex['Z'], 2);
  // The space glyph comes last: its own width, nothing to draw.
  EXPECT_EQ(font.glyphIndex[' '], 3);
  EXPECT_EQ(font.glyphs[3].w, 6);
  EXPECT_EQ(font.glyphs[3].h, 0);
  // Anything the set does not hold is measured and drawn as the first glyph.
  EXPECT_EQ(font.glyphIndex['q'], 0);
  EXPECT_EQ(font.glyphIndex[0xE9], 0);
  EXPECT_EQ(font.GlyphWidth(font.glyphIndex['q']), 3);
}

INSTANTIATE_TEST_SUITE_P(PixelSizes, GlyphScanByDepth, ::testing::Values(8, 16, 24, 32));

TEST(GlyphScan, GraveAccentFallsToGlyphZeroInSetAOnly)
{
  // One 1-pixel glyph per printable character, the wider first glyph marks glyph 0.
  std::vector<int> widths(94, 1);
  widths[0] = 2;
  CMyString setA, setB;
  ASSERT_TRUE(setA.LoadFontFromSurface(MakeGlyphSheet(widths, 5, 32), 5, -1, CharSetA));
  ASSERT_TRUE(setB.LoadFontFromSurface(MakeGlyphSheet(widths, 5, 32), 5, 1, CharSetB));
  ASSERT_EQ(std::strlen(CharSetA), 93u);
  ASSERT_EQ(std::strlen(CharSetB), 94u);

  EXPECT_EQ(setA.glyphIndex['`'], 0);
  EXPECT_EQ(setA.GlyphWidth(setA.glyphIndex['`']), setA.GlyphWidth(setA.glyphIndex['!']));
  EXPECT_EQ(setA.glyphIndex['_'], '_' - 33);
  EXPECT_EQ(setA.glyphIndex['a'], 'a' - 34);  // one behind: no grave accent before it
  EXPECT_EQ(setA.glyphIndex['~'], 92);
  // 94 glyphs on the sheet, 93 characters: the extra one is cut but unreachable.
  EXPECT_EQ(setA.glyphCount, 95u);
  EXPECT_EQ(setA.glyphIndex[' '], 94);

  EXPECT_EQ(setB.glyphIndex['`'], '`' - 33);
  EXPECT_EQ(setB.glyphIndex['a'], 'a' - 33);
  EXPECT_EQ(setB.glyphIndex['~'], 93);
}

TEST(GlyphScan, OddSheetsStayInsideTheImage)
{
  struct Case {
    const char* what;
    std::vector<int> widths;
    int gap, tail;
    std::vector<RectCase> rects;  // the glyphs cut, before the space
    std::vector<int> indexOfABCD;
  };
  const Case cases[] = {
      // Fewer glyphs than the set: C and D stay on glyph 0.
      {"fewer glyphs", {2, 2}, 1, 1, {{1, 2}, {4, 2}}, {0, 1, 0, 0}},
      // A glyph running into the last column ends one column short of it.
      {"glyph at the right edge", {2, 3}, 1, 0, {{1, 2}, {4, 2}}, {0, 1, 0, 0}},
      // No marker at all: one glyph over the row, minus the last column.
      {"no marker row", {7}, 0, 0, {{0, 6}}, {0, 0, 0, 0}},
      {"one column", {1}, 0, 0, {{0, 0}}, {0, 0, 0, 0}},
      // No glyph at all: the space glyph is all there is.
      {"only markers", {}, 0, 4, {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMyString font;
    ASSERT_TRUE(font.LoadFontFromSurface(MakeGlyphSheet(c.widths, 4, 32, c.gap, c.tail), 5, 0, "ABCD"));
    ASSERT_EQ(font.glyphCount, c.rects.size() + 1);
    for (size_t i = 0; i < c.rects.size(); ++i) {
      EXPECT_EQ(font.glyphs[i].x, c.rects[i].x);
      EXPECT_EQ(font.glyphs[i].w, c.rects[i].w);
      EXPECT_LE(font.glyphs[i].x + font.glyphs[i].w, font.sheet->w);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(font.glyphIndex['A' + i], c.indexOfABCD[i]) << i;
    EXPECT_EQ(font.glyphIndex[' '], static_cast<int>(c.rects.size()));
    EXPECT_EQ(font.GlyphWidth(static_cast<int>(font.glyphCount)), 0);
    EXPECT_EQ(font.GlyphWidth(-1), 0);
  }
}

// A font of three glyphs: a = 2, b = 5, c = 7 pixels, space 4, spacing 1,
// lines 10 pixels apart, in the box (100, 50, 200, 100).
class TextLayout : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(font.LoadFontFromSurface(MakeGlyphSheet({2, 5, 7}, 11, 32), 4, 1, "abc"));
    font.SetTextBox(100, 50, 200, 100);
    font.placedGlyphs = &placed;
  }

  std::vector<PlacedGlyph> Draw(int x, int y, const char* text, int mode)
  {
    placed.clear();
    font.DrawText(x, y, text, mode);
    return placed;
  }

  std::vector<PlacedGlyph> Paragraph(const char* text)
  {
    placed.clear();
    font.DrawParagraph(0, 0, text);
    return placed;
  }

  CMyString font;
  std::vector<PlacedGlyph> placed;
};

TEST_F(TextLayout, Measuring)
{
  int n = -1;
  EXPECT_EQ(font.LineWidth("ab"), 3 + 6);
  EXPECT_EQ(font.LineWidth("a b"), 3 + 5 + 6);
  // The terminating line break counts as a character of glyph 0's width.
  EXPECT_EQ(font.LineWidth("ab\nccc"), 3 + 6 + 3);
  EXPECT_EQ(font.LineWidth("\n"), 3);
  EXPECT_EQ(font.LineWidth(""), 0);
  EXPECT_EQ(font.WordWidth("bc a", n), 6 + 8);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(font.WordWidth("ab\nc", n), 9);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(font.WordWidth(" a", n), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(TextLayout, AlignmentStarts)
{
  const std::string wide(30, 'c');  // 240 pixels, wider than the box
  const std::string wideOdd = wide + "a";  // 243: the half-overhang truncates toward zero
  struct Case {
    const char* what;
    int x;
    std::string text;
    int mode;
    int startX;
  } const cases[] = {
      {"left", 10, "ab", AlignLeft, 110},
      {"right margin", 5, "ab", AlignRight, 100 + 200 - 5 - 9},
      {"centre", 0, "ab", AlignCentre, 100 + (200 - 9) / 2},
      {"centre ignores x", 40, "ab", AlignCentre, 195},
      {"centre wider than box", 0, wide, AlignCentre, 80},
      {"centre wider, odd", 0, wideOdd, AlignCentre, 79},
      {"justify", 7, "a b", AlignJustify, 107},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto glyphs = Draw(c.x, 3, c.text.c_str(), c.mode);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().x, c.startX);
    EXPECT_EQ(glyphs.front().y, 53);
    EXPECT_DOUBLE_EQ(font.LineStartX(c.x, c.text.c_str(), c.mode), c.startX);
  }
  // Right-aligned with x = 5: the last glyph ends 5 pixels (plus the trailing
  // spacing) from the box's right edge.
  auto right = Draw(5, 0, "ab", AlignRight);
  ASSERT_EQ(right.size(), 2u);
  EXPECT_EQ(right.back().x + 5 + 1, 300 - 5);
}

TEST_F(TextLayout, LinesAndJustification)
{
  // Each line is centred on its own; the first counts its line break.
  auto centred = Draw(0, 0, "ab\nc", AlignCentre);
  ASSERT_EQ(centred.size(), 3u);
  EXPECT_EQ(centred[0].x, 100 + (200 - 12) / 2);
  EXPECT_EQ(centred[0].y, 50);
  EXPECT_EQ(centred[2].x, 100 + (200 - 8) / 2);
  EXPECT_EQ(centred[2].y, 60);

  // Justified: the spaces share what the glyphs leave of the box width,
  // (200 - 9) / 2 = 95.5 each, positions truncated.
  auto justified = Draw(0, 0, "a a a", AlignJustify);
  ASSERT_EQ(justified.size(), 3u);
  EXPECT_EQ(justified[0].x, 100);
  EXPECT_EQ(justified[1].x, 198);
  EXPECT_EQ(justified[2].x, 297);

  // In the other modes a space is a glyph that draws nothing.
  auto left = Draw(0, 0, "a b", AlignLeft);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[1].glyph, static_cast<int>(font.glyphIndex[' ']));
  EXPECT_EQ(left[2].x, 100 + 3 + 5);
}

TEST_F(TextLayout, ParagraphBreaksAndStretchesAllButTheLastLine)
{
  font.SetTextBox(0, 0, 40, 100);
  // Words: aa = 6, bb = 12, cc = 16 pixels.
  auto glyphs = Paragraph("aa bb cc aa\nbb aa");
  const int a = 0, b = 1, c = 2;
  const std::vector<PlacedGlyph> expected = {
      // Stretched to the box: (40 - 34) / 2 = 3 per gap.
      {0, 0, a}, {3, 0, a}, {9, 0, b}, {15, 0, b}, {24, 0, c}, {32, 0, c},
      // Ends at a line break: gaps are added until the width is used up.
      {0, 10, a}, {3, 10, a},
      // The last line keeps plain spaces.
      {0, 20, b}, {6, 20, b}, {16, 20, a}, {19, 20, a},
  };
  ASSERT_EQ(glyphs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(glyphs[i].x, expected[i].x);
    EXPECT_EQ(glyphs[i].y, expected[i].y);
    EXPECT_EQ(glyphs[i].glyph, expected[i].glyph);
  }
}

// The fit counts the words and one space fewer than the gaps between them
// (W + w + E); a line whose count reaches the box width exactly is already
// full, so its last word goes down to the next line.
TEST_F(TextLayout, ParagraphWrapsALineThatExactlyFillsTheBox)
{
  struct Case {
    const char* text;
    int boxW;
    int lastRow;  // the row of the last word's glyphs
  };
  const Case cases[] = {
      {"aa bb", 18, 10},     // 6 + 12: exactly the box
      {"aa bb", 19, 0},      // a pixel to spare
      {"aa bb cc", 38, 10},  // 6 + 12 + 16 + 4
      {"aa bb cc", 39, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.boxW));
    font.SetTextBox(0, 0, c.boxW, 100);
    auto glyphs = Paragraph(c.text);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().y, 0);
    EXPECT_EQ(glyphs.back().y, c.lastRow);
    EXPECT_EQ(glyphs[glyphs.size() - 2].y, c.lastRow);
  }
}

TEST_F(TextLayout, ParagraphGivesAnOverwideWordALineOfItsOwn)
{
  font.SetTextBox(0, 0, 30, 100);
  auto glyphs = Paragraph("aa cccccccccc aa");  // the c word is 80 pixels
  ASSERT_EQ(glyphs.size(), 14u);
  EXPECT_EQ(glyphs[0].y, 0);
  for (int i = 2; i < 12; ++i) {
    EXPECT_EQ(glyphs[i].y, 10);
    EXPECT_EQ(glyphs[i].x, (i - 2) * 8);
  }
  EXPECT_EQ(glyphs[12].y, 20);

  // Even a box of no width finishes, one word a line.
  font.SetTextBox(0, 0, 0, 100);
  auto narrow = Paragraph("ab c\n\nb");
  ASSERT_EQ(narrow.size(), 4u);
  EXPECT_EQ(narrow[2].y, 10);
  EXPECT_GT(narrow[3].y, narrow[2].y);
}

TEST_F(TextLayout, NothingDrawsWithoutASheet)
{
  EXPECT_TRUE(Draw(0, 0, nullptr, AlignLeft).empty());
  EXPECT_TRUE(Paragraph("").empty());
  font.FreeFont();
  EXPECT_TRUE(Draw(0, 0, "abc", AlignLeft).empty());
  EXPECT_TRUE(Paragraph("abc").empty());
  // The glyph table stays for measuring until the next load.
  EXPECT_EQ(font.LineWidth("ab"), 9);

  CMyString missing;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(missing.LoadFont("no_such_font.png", 5, 0, "abc"));
  testing::internal::GetCapturedStdout();
  missing.placedGlyphs = &placed;
  placed.clear();
  missing.DrawText(0, 0, "abc", AlignCentre);
  missing.DrawNumber(42, 0, 0, AlignLeft);
  EXPECT_TRUE(placed.empty());
}

TEST_F(TextLayout, NumbersAndScreenEdges)
{
  ASSERT_TRUE(font.LoadFontFromSurface(MakeGlyphSheet({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 11, 32), 4, 0,
                                       "-0123456789"));
  font.placedGlyphs = &placed;
  placed.clear();
  font.DrawNumber(-305, 0, 0, AlignLeft);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].glyph, 0);
  EXPECT_EQ(placed[1].glyph, 4);
  EXPECT_EQ(placed[2].glyph, 1);
  EXPECT_EQ(placed[3].glyph, 6);

  // A line far longer than the screen, and one starting off it, are clipped by
  // the blit; the white glyphs reach the last column and nothing else breaks.
  SDL_FillRect(ScreenSurface, nullptr, 0);
  font.SetTextBox(0, 0, 640, 480);
  const std::string longLine(1000, '8');
  font.DrawText(600, 100, longLine.c_str(), AlignLeft);
  font.DrawText(-5000, 300, longLine.c_str(), AlignLeft);
  SDL_LockSurface(ScreenSurface);
  const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ScreenSurface->pixels) +
                                                      101 * ScreenSurface->pitch);
  EXPECT_NE(row[638] & 0xFFFFFF, 0u);
  EXPECT_EQ(row[599] & 0xFFFFFF, 0u);
  SDL_UnlockSurface(ScreenSurface);
}

// A line wider than the blit's 16-bit positions would wrap its far glyphs back
// onto the screen; drawing stops at the right edge, measuring does not.
TEST_F(TextLayout, OverwideLinesStopAtTheRightEdge)
{
  font.SetTextBox(0, 0, 640, 480);
  const std::string wide(10000, 'c');  // 80000 pixels
  EXPECT_EQ(font.LineWidth(wide.c_str()), 80000);
  const std::string text = wide + "\na";
  for (int mode : {AlignLeft, AlignJustify}) {
    SCOPED_TRACE(mode);
    auto glyphs = Draw(0, 0, text.c_str(), mode);
    ASSERT_EQ(glyphs.size(), 81u);  // 80 glyphs reach the edge, then the next line
    EXPECT_EQ(glyphs[79].x, 632);
    EXPECT_EQ(glyphs[80].y, 10);
  }
  auto paragraph = Paragraph((wide + " a").c_str());
  ASSERT_EQ(paragraph.size(), 81u);
  EXPECT_EQ(paragraph[79].x, 632);
  EXPECT_EQ(paragraph[80].y, 10);
  // Glyphs wholly left of the screen are stepped over: 65436 would come
  // back at x = 100; the one glyph reaching over the left edge is drawn.
  auto left = Draw(-65436, 0, "ccc", AlignLeft);
  EXPECT_TRUE(left.empty());
  auto over = Draw(-12, 0, "ccc", AlignLeft);
  ASSERT_EQ(over.size(), 2u);
  EXPECT_EQ(over[0].x, -4);
  placed.clear();
  font.DrawParagraph(-65436, 0, "ccc");
  EXPECT_TRUE(placed.empty());

  // On the screen: nothing comes back round at the left of the line's row.
  SDL_FillRect(ScreenSurface, nullptr, 0);
  font.placedGlyphs = nullptr;
  font.DrawText(700, 100, wide.c_str(), AlignLeft);
  font.DrawParagraph(700, 200, wide.c_str());
  SDL_LockSurface(ScreenSurface);
  for (int y : {101, 201}) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ScreenSurface->pixels) +
                                                        y * ScreenSurface->pitch);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(row[x] & 0xFFFFFF, 0u) << x << "," << y;
  }
  SDL_UnlockSurface(ScreenSurface);
}

}  // namespace
