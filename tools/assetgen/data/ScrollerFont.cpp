#include "ScrollerFont.h"

#include "Gunzip.h"

namespace datagen {

bool BuildScrollerFont(const std::vector<uint8_t>& psfFile, std::vector<uint8_t>& font,
                       std::string& error)
{
  std::vector<uint8_t> psf;
  if (psfFile.size() >= 2 && psfFile[0] == 0x1F && psfFile[1] == 0x8B) {
    if (!Gunzip(psfFile, psf, error))
      return false;
  } else {
    psf = psfFile;
  }
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04)
    return error = "not a PSF1 font", false;
  const int mode = psf[2];
  const int height = psf[3];
  if (height != 8)
    return error = "glyphs are " + std::to_string(height) + " pixels high, not 8", false;
  const size_t glyphCount = (mode & 0x01) ? 512 : 256;
  const size_t tableStart = 4 + glyphCount * height;
  if (psf.size() < tableStart)
    return error = "font file is truncated", false;

  // Which glyph draws each ASCII code point.
  std::vector<int> glyphOf(ScrollerGlyphs, -1);
  if (mode & 0x02) {
    size_t pos = tableStart;
    bool inSequence = false;
    for (size_t glyph = 0; glyph < glyphCount && pos + 1 < psf.size(); pos += 2) {
      const unsigned u = psf[pos] | psf[pos + 1] << 8;
      if (u == 0xFFFF) {
        ++glyph;
        inSequence = false;
      } else if (u == 0xFFFE) {
        inSequence = true;  // combining sequences are of no use here
      } else if (!inSequence && u < unsigned(ScrollerGlyphs) && glyphOf[u] < 0) {
        glyphOf[u] = int(glyph);
      }
    }
  } else {
    for (int c = 0; c < ScrollerGlyphs; ++c)
      glyphOf[c] = c;
  }

  font.assign(ScrollerFontSize, 0);
  for (int c = 33; c < 127; ++c) {
    if (glyphOf[c] < 0)
      return error = "the font has no glyph for '" + std::string(1, char(c)) + "'", false;
    const uint8_t* rows = &psf[4 + size_t(glyphOf[c]) * height];
    for (int r = 0; r < 8; ++r)
      font[size_t(c) * 8 + r] = rows[r];
  }
  return true;
}

}  // namespace datagen
