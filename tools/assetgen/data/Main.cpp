// Generator for the data asset group: the level pattern file and the tip
// scroller's font.
//
//   brixar-gen-data PAKDIR RESDIR SRCDIR   writes PAKDIR/patterns.bin and
//                                          PAKDIR/sinusstring.bin
//   brixar-gen-data --print patterns.bin   prints every record as a grid
#include "LevelGrid.h"
#include "LevelRules.h"
#include "ScrollerFont.h"

#include "common/AssetIO.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 8 x 8 console fonts with every ASCII glyph, in order of preference.
const char* const ConsoleFonts[] = {
  "/usr/share/consolefonts/Lat15-VGA8.psf.gz",
  "/usr/share/consolefonts/Lat2-VGA8.psf.gz",
  "/usr/share/consolefonts/Uni2-VGA8.psf.gz",
};

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int PrintPatterns(const char* path)
{
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  std::fputs(datagen::FormatPatterns(bytes).c_str(), stdout);
  return 0;
}

// Records are levels/level01.txt, level02.txt, ... in this order; the first
// ten are the first ten levels of a game.
bool BuildPatterns(const std::string& srcDir, std::vector<uint8_t>& patterns)
{
  patterns.clear();
  bool ok = true;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.txt", n);
    const std::string path = srcDir + "/" + name;
    if (!std::ifstream(path))
      break;
    datagen::LevelLayout layout;
    std::string error;
    if (!datagen::ParseLevelFile(path, layout, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ok = false;
      continue;
    }
    for (const std::string& problem : datagen::CheckLayout(layout)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
      ok = false;
    }
    patterns.insert(patterns.end(), layout.cells.begin(), layout.cells.end());
  }
  if (patterns.size() < 10 * size_t(datagen::GridBytes)) {
    std::fprintf(stderr, "%s/levels: the game needs at least ten levels, found %zu\n",
                 srcDir.c_str(), patterns.size() / datagen::GridBytes);
    ok = false;
  }
  return ok;
}

bool BuildFont(std::vector<uint8_t>& font)
{
  for (const char* path : ConsoleFonts) {
    std::vector<uint8_t> psf;
    if (!ReadFile(path, psf))
      continue;
    std::string error;
    if (datagen::BuildScrollerFont(psf, font, error))
      return true;
    std::fprintf(stderr, "%s: %s\n", path, error.c_str());
  }
  std::fprintf(stderr, "no usable 8x8 console font (install console-setup-linux)\n");
  return false;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::string(argv[1]) == "--print")
    return PrintPatterns(argv[2]);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PAKDIR RESDIR SRCDIR\n       %s --print patterns.bin\n",
                 argv[0], argv[0]);
    return 2;
  }
  const std::string pakDir = argv[1];
  const std::string srcDir = argv[3];

  std::vector<uint8_t> patterns, font;
  if (!BuildPatterns(srcDir, patterns) || !BuildFont(font))
    return 1;
  assetgen::WriteFileBytes(pakDir + "/patterns.bin", patterns);
  assetgen::WriteFileBytes(pakDir + "/sinusstring.bin", font);
  std::printf("patterns.bin: %zu levels; sinusstring.bin: %zu bytes\n",
              patterns.size() / datagen::GridBytes, font.size());
  return 0;
}
