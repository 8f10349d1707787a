// Bitmap fonts: a glyph sheet whose top row marks the glyph columns.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

#include "media/Video.h"

enum TextAlign : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignJustify = 3 };

// One glyph as DrawText/DrawParagraph placed it (screen position, glyph index).
struct PlacedGlyph {
  int x;
  int y;
  int glyph;
};

// Character sets in sheet order.
extern const char* const CharSetA;    // 33..126 without the grave accent
extern const char* const CharSetB;    // 33..126
extern const char* const CharSetBig;  // "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?-%,._:"

class CMyString {
public:
  CMyString();
  virtual ~CMyString();

  bool LoadFont(const char* sheetFile, int spaceWidth, int letterSpacing, const char* charSet);
  // Builds the glyph table from an already loaded sheet (takes ownership).
  bool LoadFontFromSurface(SurfacePtr sheet, int spaceWidth, int letterSpacing, const char* charSet);
  void FreeFont();

  void SetTextBox(int x, int y, int w, int h);
  void DrawText(int x, int y, const char* text, int mode);
  void DrawNumber(int value, int x, int y, int mode);
  void DrawParagraph(int x, int y, const char* text);

  int LineWidth(const char* text) const;
  int WordWidth(const char* text, int& count) const;
  int GlyphWidth(int i) const;

  // The x where DrawText would start the line at the beginning of text.
  double LineStartX(int x, const char* text, int mode);

  SurfacePtr sheet;
  std::vector<SDL_Rect> glyphs;
  uint32_t glyphCount = 0;
  int32_t glyphIndex[256] = {};
  int32_t lineHeight = 0;
  int32_t letterSpacing = 0;
  SDL_Rect textBox = {0, 0, 640, 480};
  double justifyGap = 0.0;
  // When set, every glyph drawn is also appended here (layout checks).
  std::vector<PlacedGlyph>* placedGlyphs = nullptr;

private:
  void DrawGlyph(int x, int y, int glyph);
};

extern CMyString FontSmall;
extern CMyString FontBig;
extern CMyString FontSmall2;
extern CMyString FontTutorial;

// The glyph sheets of the four fonts, in the order LoadFonts loads them.
constexpr int FontCount = 4;
extern const char* const FontFiles[FontCount];

// Loads the four global fonts (called by SetupVideo) and frees them.
// When set, DrawText and DrawParagraph tell it every text they are asked to
// draw, loaded font or not; tests read what a screen says this way. Unset in
// the game.
using DrawTextObserver = void (*)(const CMyString& font, int x, int y, const char* text);
extern DrawTextObserver DrawTextHook;

void LoadFonts();
void FreeFonts();
