// What the game's drawing code puts on the screen: a headless screen with the
// real pack's fonts and images, a log of every sprite blitted while a watch is
// held (BlitRecorder.h), and the text a font laid out read back as characters.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "media/MyString.h"
#include "media/ResourcePack.h"
#include "media/Video.h"
#include "BlitRecorder.h"

// A virtual clock far past every timestamp kept so far, so the next period
// check of any module timer fires.
inline void JumpClock()
{
  if (!IsScriptedPlatform()) StartScriptedPlatform();
  AdvanceFrameClock(1000000);
}

// Opens the dummy screen, the built pack and the fonts once for the whole
// program, and loads the named image slots that are still empty. False (with
// a test failure) when the screen or the pack is missing.
inline bool OpenGameScreen(std::initializer_list<int> slots)
{
  if (!ScreenSurface) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      ADD_FAILURE() << SDL_GetError();
      return false;
    }
    ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (!ScreenSurface) {
      ADD_FAILURE() << SDL_GetError();
      return false;
    }
  }
  if (!ResourcePack.IsOpen() && !ResourcePack.Open(BRIXAR_BINARY_DIR "/res/brixar.pak")) {
    ADD_FAILURE() << "the built pack is missing";
    return false;
  }
  if (!FontSmall.sheet || !FontBig.sheet) LoadFonts();
  for (int slot : slots)
    if (!Images[slot]) Images[slot] = LoadImage(ImageFiles[slot]);
  for (int slot : slots)
    if (!Images[slot]) {
      ADD_FAILURE() << ImageFiles[slot] << " did not load";
      return false;
    }
  return true;
}

// The characters of the glyphs a font placed with x in [fromX, toX), in order.
inline std::string PlacedText(const CMyString& font, const char* charSet,
                              const std::vector<PlacedGlyph>& placed, int fromX = 0,
                              int toX = 640)
{
  std::string text;
  const std::string chars = std::string(charSet) + " ";
  for (const PlacedGlyph& g : placed) {
    if (g.x < fromX || g.x >= toX) continue;
    char c = '?';
    for (char candidate : chars)
      if (font.glyphIndex[static_cast<unsigned char>(candidate)] == g.glyph) {
        c = candidate;
        break;
      }
    text += c;
  }
  return text;
}
