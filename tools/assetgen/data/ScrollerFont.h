// The scroller's 8 x 8 dot-matrix font, taken from a console font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int ScrollerGlyphs = 128;
constexpr int ScrollerFontSize = ScrollerGlyphs * 8;

// Builds the 1024-byte font (8 rows per character code 0..127, top row first,
// bit 7 the leftmost dot) from a PSF1 console font with 8-pixel-high glyphs,
// gzip-compressed or not. Printable ASCII codes 33..126 get the glyph that the
// font's Unicode table maps them to (or the glyph of the same index when the
// font has no table); control codes, space and 127 stay blank.
bool BuildScrollerFont(const std::vector<uint8_t>& psfFile, std::vector<uint8_t>& font,
                       std::string& error);

}  // namespace datagen
