// The parts of the art_ui generator; each writes its pack members into the
// pack member folder given (ending in a slash).
#pragma once

#include "common/Drawing.h"

#include <string>

namespace artui {

// The pictures paint with the shared drawing kit.
using namespace assetgen;

void MakeFonts(const std::string& pakDir);
void MakeMenuArt(const std::string& pakDir);
void MakeBackgrounds(const std::string& pakDir);
void MakeIntro(const std::string& pakDir);

// The character sets of the glyph sheets, in sheet order.
extern const char* const kCharSetA;
extern const char* const kCharSetBig;
extern const char* const kCharSetB;

}  // namespace artui
