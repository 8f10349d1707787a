// Small fixtures for the media tests: generated glyph sheets, a pack written
// on the fly, and a captured standard output.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "media/Video.h"

// A glyph sheet of the given depth (8, 16, 24 or 32 bits): row 0 is magenta
// between glyphs and white over them, the rows below are white. Each glyph
// is preceded by `gap` marker columns; `tail` marker columns end the row.
SurfacePtr MakeGlyphSheet(const std::vector<int>& widths, int height, int bpp, int gap = 1,
                          int tail = 1);

// A fresh temporary folder, removed with everything in it at the end of scope.
struct ScratchDir {
  explicit ScratchDir(const std::string& tag);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;  // ends with '/'
};

// Writes a pack holding the given members and returns its path.
std::string WriteTestPack(const std::string& dir,
                          const std::vector<std::pair<std::string, std::string>>& members);

// The bytes of a BMP file of a w x h image filled with one colour.
std::string MakeBmpBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b);

// The bytes of a short silent stereo 16-bit WAV file.
std::string MakeWavBytes(int frames);

// Runs f with standard output captured and returns what it printed.
template <typename F> std::string CaptureOutput(F f);

#include <gtest/gtest.h>
template <typename F> std::string CaptureOutput(F f)
{
  fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}
