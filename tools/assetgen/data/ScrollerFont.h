// The scroller's 8 x 8 dot-matrix font, taken from a console font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int ScrollerGlyphs = 128;
constexpr int ScrollerFontSize = ScrollerGlyphs * 8;

// Reads a whole console font file, gzip-compressed or not. False, with the
// reason in error, when the file cannot be opened or its compressed data is
// damaged or cut short.
bool ReadConsoleFont(const std::string& path, std::vector<uint8_t>& psf, std::string& error);

// Builds the 1024-byte font (8 rows per character code 0..127, top row first,
// bit 7 the leftmost dot) from a PSF1 console font file with 8-pixel-high
// glyphs. Printable ASCII codes 33..126 get the glyph that the font's Unicode
// table maps them to (or the glyph of the same index when the font has no
// table); control codes, space and 127 stay blank.
bool BuildScrollerFont(const std::string& path, std::vector<uint8_t>& font, std::string& error);

}  // namespace datagen
