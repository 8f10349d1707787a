// The tip scroller's font: 8 bytes per character code 0..127, top row first,
// bit 7 the leftmost dot.
#include "TestSupport.h"

#include "frontend/MainMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

const std::string FontPath = BRIXAR_BINARY_DIR "/assets/pak/sinusstring.bin";

struct Glyph {
  uint8_t rows[8];

  bool Blank() const
  {
    for (uint8_t r : rows)
      if (r)
        return false;
    return true;
  }
  int FirstLitRow() const
  {
    for (int r = 0; r < 8; ++r)
      if (rows[r])
        return r;
    return -1;
  }
  int LastLitRow() const
  {
    for (int r = 7; r >= 0; --r)
      if (rows[r])
        return r;
    return -1;
  }
  // Lit dots in rows [r0, r1) and columns [c0, c1); column 0 is bit 7.
  int Dots(int r0, int r1, int c0, int c1) const
  {
    int n = 0;
    for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c)
        n += (rows[r] >> (7 - c)) & 1;
    return n;
  }
};

Glyph GlyphOf(const std::string& font, char ch)
{
  Glyph g{};
  for (int r = 0; r < 8; ++r)
    g.rows[r] = uint8_t(font[size_t(uint8_t(ch)) * 8 + size_t(r)]);
  return g;
}

class ScrollerFont : public ::testing::Test {
protected:
  void SetUp() override
  {
    font = ReadWholeFile(FontPath);
    ASSERT_EQ(font.size(), 1024u) << FontPath;
  }
  std::string font;
};

TEST_F(ScrollerFont, EveryCharacterOfTheTipTextHasItsOwnGlyph)
{
  const std::string tips = MenuTipText;
  std::set<char> used(tips.begin(), tips.end());
  ASSERT_GT(used.size(), 30u);
  std::set<std::string> shapes;
  for (char ch : used) {
    ASSERT_LT(uint8_t(ch), 128) << "code " << int(uint8_t(ch)) << " is outside the font";
    const Glyph g = GlyphOf(font, ch);
    if (ch == ' ') {
      EXPECT_TRUE(g.Blank());
      continue;
    }
    EXPECT_FALSE(g.Blank()) << "no glyph for '" << ch << "'";
    // Two characters drawn alike would mean glyphs were taken from the wrong places.
    EXPECT_TRUE(shapes.insert(std::string(reinterpret_cast<const char*>(g.rows), 8)).second)
        << "'" << ch << "' looks like another character";
  }
}

TEST_F(ScrollerFont, GlyphsStandUprightAndReadLeftToRight)
{
  // A full stop sits low and a dash in the middle.
  const Glyph stop = GlyphOf(font, '.');
  EXPECT_GE(stop.FirstLitRow(), 4);
  const Glyph dash = GlyphOf(font, '-');
  EXPECT_GE(dash.FirstLitRow(), 2);
  EXPECT_LE(dash.LastLitRow(), 5);

  // T, P and F carry their weight at the top; L, E, F, P and K have their
  // stem on the left. A glyph turned over or mirrored fails one of these.
  for (char ch : {'T', 'P', 'F'}) {
    const Glyph g = GlyphOf(font, ch);
    EXPECT_GT(g.Dots(0, 4, 0, 8), g.Dots(4, 8, 0, 8)) << ch << " is upside down";
  }
  for (char ch : {'L', 'E', 'F', 'P', 'K'}) {
    const Glyph g = GlyphOf(font, ch);
    EXPECT_GT(g.Dots(0, 8, 0, 4), g.Dots(0, 8, 4, 8)) << ch << " is mirrored";
  }
}

TEST_F(ScrollerFont, ControlCodesAreBlank)
{
  for (int c : {0, 9, 10, 31, 127})
    EXPECT_TRUE(GlyphOf(font, char(c)).Blank()) << "code " << c;
}

}  // namespace
