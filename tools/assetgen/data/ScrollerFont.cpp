#include "ScrollerFont.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace datagen {

bool ReadConsoleFont(const std::string& path, std::vector<uint8_t>& psf, std::string& error)
{
  psf.clear();
  errno = 0;
  // gzread passes a file that is not compressed through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = std::string("cannot open the font file (") +
            (errno ? std::strerror(errno) : "out of memory") + ")";
    return false;
  }
  uint8_t chunk[16384];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) psf.insert(psf.end(), chunk, chunk + got);
  // A stream cut short only shows in the error state, after the data it held.
  const int readErrno = errno;
  int status = Z_OK;
  std::string message = gzerror(file, &status);
  gzclose(file);
  if (got >= 0 && status == Z_OK)
    return true;
  psf.clear();
  if (status == Z_ERRNO) {
    error = std::string("cannot read the font file (") + std::strerror(readErrno) + ")";
  } else {
    // zlib puts the path in front of its message; the caller names the file.
    const std::string prefix = path + ": ";
    if (message.compare(0, prefix.size(), prefix) == 0)
      message.erase(0, prefix.size());
    error = "damaged compressed font file (" + message + ")";
  }
  return false;
}

bool BuildScrollerFont(const std::string& path, std::vector<uint8_t>& font, std::string& error)
{
  std::vector<uint8_t> psf;
  if (!ReadConsoleFont(path, psf, error))
    return false;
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
