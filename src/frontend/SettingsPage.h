// The grid the two settings pages (the options and the comforts) share: each
// row is a label over its value, set between a left and a right arrow, with
// the buttons in one row below. The comforts page stands where the options
// have theirs, so moving from one to the other nothing jumps.
#pragma once

#include "media/MyString.h"

namespace SettingsPage {

// The menu strip's icons the pages use.
constexpr int ConfirmIcon = 6;
constexpr int BackIcon = 7;
constexpr int LeftArrowIcon = 8;
constexpr int RightArrowIcon = 9;

constexpr int FirstRowY = 100;
constexpr int RowStep = 50;
constexpr int LeftArrowX = 203;
constexpr int RightArrowX = 360;
constexpr int ButtonRowY = 360;

// A text centred across the screen.
inline void Centred(CMyString& font, int y, const char* text) { font.DrawText(0, y, text, AlignCentre); }

}  // namespace SettingsPage
