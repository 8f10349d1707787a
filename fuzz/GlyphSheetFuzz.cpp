// The glyph-sheet scan: a decoded sheet of any size and depth becomes a
// font, whose glyphs must all lie on the sheet, and text set with it.
//
// Input: width (2 bytes), height (1 byte), depth choice, space width,
// letter spacing, character set, then the pixels row by row (missing ones
// are zero). The sheets the game draws are 32-bit; the scan takes any depth.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "media/MyString.h"

namespace {

constexpr size_t HeaderSize = 7;

SDL_Surface* MakeSheet(const uint8_t* data, size_t size)
{
  const int width = 1 + (data[0] | data[1] << 8) % 1024;
  const int height = 1 + data[2] % 48;
  static const int depths[] = {8, 16, 24, 32};
  const int depth = depths[data[3] % 4];
  SDL_Surface* sheet = depth == 32
                           ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00,
                                                  0x000000FF, 0xFF000000)
                           : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, 0, 0, 0, 0);
  if (!sheet) return nullptr;
  const uint8_t* pixels = data + HeaderSize;
  size_t left = size - HeaderSize;
  const size_t rowBytes = static_cast<size_t>(width) * sheet->format->BytesPerPixel;
  for (int y = 0; y < height && left > 0; ++y) {
    const size_t n = left < rowBytes ? left : rowBytes;
    std::memcpy(static_cast<uint8_t*>(sheet->pixels) + y * sheet->pitch, pixels, n);
    pixels += n;
    left -= n;
  }
  return sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzFolder();
  if (size < HeaderSize) return 0;
  SDL_Surface* sheet = MakeSheet(data, size);
  if (!sheet) return 0;
  const int sheetWidth = sheet->w, sheetHeight = sheet->h;
  const int spaceWidth = data[4] % 32;
  const int spacing = static_cast<int>(data[5] % 5) - 2;
  const char* const sets[] = {CharSetA, CharSetB, CharSetBig};
  const char* charSet = sets[data[6] % 3];

  static CMyString font;
  FUZZ_CHECK(font.LoadFontFromSurface(SurfacePtr(sheet), spaceWidth, spacing, charSet));
  FUZZ_CHECK(font.glyphCount == font.glyphs.size() && font.glyphCount >= 1);
  for (size_t i = 0; i + 1 < font.glyphs.size(); ++i) {
    const SDL_Rect& r = font.glyphs[i];
    FUZZ_CHECK(r.x >= 0 && r.x + r.w <= sheetWidth);
    FUZZ_CHECK(r.y == 1 && r.h == sheetHeight - 1);
  }
  for (int32_t g : font.glyphIndex) FUZZ_CHECK(g >= 0 && static_cast<uint32_t>(g) < font.glyphCount);

  // Set text with it: every character, then the input itself as text.
  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  // The input's tail as text too, but not the whole of a large sheet: the
  // layout costs per character, and a few hundred reach every path.
  const size_t tail = size - HeaderSize < 400 ? size - HeaderSize : 400;
  text.append(reinterpret_cast<const char*>(data + size - tail), tail);
  std::string line = text;
  for (char& ch : line)
    if (ch == '\0') ch = ' ';
  std::vector<PlacedGlyph> placed;
  font.placedGlyphs = &placed;
  font.SetTextBox(0, 0, 640, 480);
  for (int mode : {AlignLeft, AlignRight, AlignCentre, AlignJustify})
    font.DrawText(10, 10, line.c_str(), mode);
  font.SetTextBox(20, 20, 1 + data[4] * 2, 200);
  font.DrawParagraph(0, 0, line.c_str());
  font.DrawNumber(static_cast<int>(size) - 0x40000000, 0, 0, AlignRight);
  int count = 0;
  font.WordWidth(line.c_str(), count);
  font.LineWidth(line.c_str());
  for (const PlacedGlyph& g : placed) FUZZ_CHECK(g.glyph >= 0 && static_cast<uint32_t>(g.glyph) < font.glyphCount);
  font.placedGlyphs = nullptr;
  font.FreeFont();
  return 0;
}
