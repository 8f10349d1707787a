#include "media/MyString.h"

#include <cstdio>

const char* const CharSetA =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "abcdefghijklmnopqrstuvwxyz{|}~";
const char* const CharSetB =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";
const char* const CharSetBig = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?-%,._:";

namespace {

// The first column right of the screen.
constexpr double ScreenRightEdge = 640.0;

// Reads one pixel of a locked surface as its raw value.
Uint32 SheetPixel(const SDL_Surface* s, int x, int y)
{
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
  case 1:
    return *p;
  case 2:
    return *reinterpret_cast<const Uint16*>(p);
  case 3:
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return (p[0] << 16) | (p[1] << 8) | p[2];
    return p[0] | (p[1] << 8) | (p[2] << 16);
  case 4:
    return *reinterpret_cast<const Uint32*>(p);
  default:
    fprintf(stderr, "SoFontGetPixel: Unsupported pixel format!\n");
    return 0;
  }
}

}  // namespace

CMyString::CMyString() { glyphs.reserve(128); }

CMyString::~CMyString() = default;

bool CMyString::LoadFont(const char* sheetFile, int spaceWidth, int letterSpacing,
                         const char* charSet)
{
  this->letterSpacing = letterSpacing;
  SurfacePtr loaded = LoadImage(sheetFile);
  if (!loaded) {
    // Without a sheet the font has no glyphs and draws nothing.
    sheet.reset();
    glyphs.clear();
    glyphCount = 0;
    for (int32_t& g : glyphIndex) g = 0;
    return false;
  }
  return LoadFontFromSurface(std::move(loaded), spaceWidth, letterSpacing, charSet);
}

bool CMyString::LoadFontFromSurface(SurfacePtr newSheet, int spaceWidth, int letterSpacing,
                                    const char* charSet)
{
  this->letterSpacing = letterSpacing;
  sheet = std::move(newSheet);
  glyphs.clear();
  glyphCount = 0;
  for (int32_t& g : glyphIndex) g = 0;
  if (!sheet) return false;

  SDL_Surface* s = sheet.get();
  lineHeight = s->h - 1;
  if (!charSet) charSet = "";
  const char* nextChar = charSet;

  if (s->w > 0 && s->h > 0 && SDL_LockSurface(s) == 0) {
    const Uint32 marker = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    const int last = s->w - 1;
    int x = 0;
    while (x <= last) {
      if (SheetPixel(s, x, 0) != marker) {
        int start = x;
        // A glyph reaching the last column ends one short of it, as the
        // sheets have always been cut.
        while (SheetPixel(s, x, 0) != marker && x < last) ++x;
        SDL_Rect r;
        MakeRect(r, start, 1, x - start, lineHeight);
        glyphs.push_back(r);
        // Extra glyphs beyond the set are kept but no character reaches them.
        if (*nextChar) glyphIndex[static_cast<unsigned char>(*nextChar++)] = static_cast<int32_t>(glyphs.size() - 1);
      }
      ++x;
    }
    SDL_UnlockSurface(s);
  }

  SDL_Rect space;
  MakeRect(space, 0, 0, spaceWidth, 0);
  glyphs.push_back(space);
  glyphIndex[static_cast<unsigned char>(' ')] = static_cast<int32_t>(glyphs.size() - 1);
  glyphCount = static_cast<uint32_t>(glyphs.size());
  return true;
}

void CMyString::FreeFont() { sheet.reset(); }

void CMyString::SetTextBox(int x, int y, int w, int h) { MakeRect(textBox, x, y, w, h); }

int CMyString::GlyphWidth(int i) const
{
  if (i < 0 || static_cast<uint32_t>(i) >= glyphCount) return 0;
  return glyphs[i].w;
}

int CMyString::LineWidth(const char* text) const
{
  if (!text) return 0;
  int width = 0;
  int count = 0;
  for (const char* p = text;; ++p) {
    if (*p == '\0') break;
    width += GlyphWidth(glyphIndex[static_cast<unsigned char>(*p)]);
    ++count;
    // The line break that ends the line is measured too (as glyph 0).
    if (*p == '\n') break;
  }
  return width + letterSpacing * count;
}

int CMyString::WordWidth(const char* text, int& count) const
{
  count = 0;
  if (!text) return 0;
  int width = 0;
  for (const char* p = text; *p && *p != ' ' && *p != '\n'; ++p) {
    width += GlyphWidth(glyphIndex[static_cast<unsigned char>(*p)]);
    ++count;
  }
  return width + letterSpacing * count;
}

double CMyString::LineStartX(int x, const char* text, int mode)
{
  switch (mode) {
  case AlignRight:
    return textBox.x + textBox.w - x - LineWidth(text);
  case AlignCentre:
    return textBox.x + (textBox.w - LineWidth(text)) / 2;
  case AlignJustify: {
    int width = 0;
    int count = 0;
    int spaces = 0;
    for (const char* p = text;; ++p) {
      if (*p == '\0') break;
      if (*p == ' ') {
        ++spaces;
        continue;
      }
      width += GlyphWidth(glyphIndex[static_cast<unsigned char>(*p)]);
      ++count;
      if (*p == '\n') break;
    }
    width += letterSpacing * count;
    justifyGap = spaces > 0 ? static_cast<double>(textBox.w - width) / spaces : 0.0;
    return x + textBox.x;
  }
  default:
    return x + textBox.x;
  }
}

void CMyString::DrawGlyph(int x, int y, int glyph)
{
  if (placedGlyphs) placedGlyphs->push_back({x, y, glyph});
  DrawSprite(x, y, sheet.get(), &glyphs[glyph]);
}

void CMyString::DrawText(int x, int y, const char* text, int mode)
{
  if (DrawTextHook && text) DrawTextHook(*this, x, y, text);
  if (!text || !sheet || glyphCount == 0) return;
  int row = y + textBox.y;
  double cx = LineStartX(x, text, mode);
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      row += lineHeight;
      cx = LineStartX(x, p + 1, mode);
      continue;
    }
    if (mode == AlignJustify && *p == ' ') {
      cx += justifyGap;
      continue;
    }
    if (cx >= ScreenRightEdge) {
      // The rest of this line is off the screen; far enough out, a position
      // would wrap round through the blit's 16 bits and land back on it.
      while (p[1] && p[1] != '\n') ++p;
      continue;
    }
    int g = glyphIndex[static_cast<unsigned char>(*p)];
    if (static_cast<uint32_t>(g) >= glyphCount) g = 0;
    // A glyph wholly left of the screen is only stepped over (the same
    // wrap-round far out on the left).
    if (cx + GlyphWidth(g) > 0) DrawGlyph(static_cast<int>(cx), row, g);
    cx += GlyphWidth(g) + letterSpacing;
  }
}

void CMyString::DrawNumber(int value, int x, int y, int mode)
{
  char buffer[16];
  snprintf(buffer, sizeof(buffer), "%d", value);
  DrawText(x, y, buffer, mode);
}

void CMyString::DrawParagraph(int x, int y, const char* text)
{
  if (DrawTextHook && text) DrawTextHook(*this, x, y, text);
  if (!text || !*text || !sheet || glyphCount == 0) return;
  int row = y + textBox.y;
  const int spaceW = GlyphWidth(glyphIndex[static_cast<unsigned char>(' ')]);
  const int boxW = textBox.w;
  const char* p = text;

  while (true) {
    // Fit as many words as the box takes.
    const char* lineStart = p;
    int wordsW = 0;
    int gaps = -1;
    int glyphsInLine = 0;
    int extra = -spaceW;
    while (true) {
      int n = 0;
      int w = WordWidth(p, n);
      if (wordsW + w + extra >= boxW) {
        // A word wider than the box gets a line of its own rather than
        // never fitting anywhere.
        if (gaps < 0 && n > 0) {
          gaps = 0;
          glyphsInLine = n;
          wordsW = w;
          p += n;
          while (*p == ' ') ++p;
        }
        break;
      }
      // An empty word (a line break) only adds gaps; without a positive space
      // width they would never fill the line.
      if (n == 0 && spaceW <= 0) break;
      gaps += 1;
      glyphsInLine += n;
      wordsW += w;
      p += n;
      extra += spaceW;
      while (*p == ' ') ++p;
      if (*p == '\0') break;
    }
    const bool lastLine = (*p == '\0');
    justifyGap = gaps > 0 ? static_cast<double>(boxW - wordsW) / gaps : spaceW;

    double cx = x + textBox.x;
    int drawn = 0;
    for (const char* q = lineStart; drawn < glyphsInLine && *q; ++q) {
      if (*q == ' ') {
        cx += lastLine ? spaceW : justifyGap;
        continue;
      }
      // Past the right edge of the screen the line is done (see DrawText).
      if (cx >= ScreenRightEdge) break;
      int g = glyphIndex[static_cast<unsigned char>(*q)];
      if (static_cast<uint32_t>(g) >= glyphCount) g = 0;
      if (cx + GlyphWidth(g) > 0) DrawGlyph(static_cast<int>(cx), row, g);
      cx += GlyphWidth(g) + letterSpacing;
      ++drawn;
    }

    row += lineHeight;
    if (*p == '\n') ++p;
    while (*p == ' ') ++p;
    if (*p == '\0') return;
  }
}

DrawTextObserver DrawTextHook = nullptr;

const char* const FontFiles[FontCount] = {"font_small.png", "font_big.png", "font_small2.png",
                                           "font_tutorial.png"};

void LoadFonts()
{
  FontSmall.LoadFont(FontFiles[0], 5, -1, CharSetA);
  FontBig.LoadFont(FontFiles[1], 16, 0, CharSetBig);
  FontSmall2.LoadFont(FontFiles[2], 5, -1, CharSetA);
  FontTutorial.LoadFont(FontFiles[3], 5, 1, CharSetB);
}

void FreeFonts()
{
  FontTutorial.FreeFont();
  FontSmall2.FreeFont();
  FontBig.FreeFont();
  FontSmall.FreeFont();
}
