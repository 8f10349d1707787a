// Generator for the data asset group: the level pattern file and the tip
// scroller's font.
//
//   brixar-gen-data PAKDIR RESDIR SRCDIR   writes PAKDIR/patterns.bin and
//                                          PAKDIR/sinusstring.bin
//   brixar-gen-data --print patterns.bin   prints every record as a grid
//   brixar-gen-data --compose patterns.bin [COUNT [SHOWN [SHOWN.bin [OUT.txt]]]]
//                                          composes levels as the game does,
//                                          prints figures and samples (to
//                                          OUT.txt if given) and writes the
//                                          samples for --render
//   brixar-gen-data --render patterns.bin bricks.png sheet.png [--composed]
//                                          draws every record with the sprites
#include "ComposeReview.h"
#include "LevelGrid.h"
#include "LevelRules.h"
#include "LevelSheet.h"
#include "ScrollerFont.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

int Review(int argc, char** argv)
{
  std::vector<uint8_t> bytes;
  if (!ReadFile(argv[2], bytes)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  if (std::string(argv[1]) == "--render") {
    std::string error;
    const bool composed = argc > 5 && std::string(argv[5]) == "--composed";
    if (argc < 5 || !datagen::RenderLevelSheet(bytes, argv[3], argv[4], composed, error)) {
      std::fprintf(stderr, "%s\n",
                   argc < 5 ? "--render needs patterns.bin bricks.png sheet.png" : error.c_str());
      return 1;
    }
  } else if (std::string(argv[1]) == "--print") {
    std::fputs(datagen::FormatPatterns(bytes).c_str(), stdout);
  } else {
    const int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1000;
    const int shown = argc > 4 ? std::atoi(argv[4]) : 4;
    std::vector<uint8_t> shownRecords;
    const std::string review = datagen::ReviewComposedLevels(bytes, count, shown, shownRecords);
    if (argc > 6) {
      const std::vector<uint8_t> text(review.begin(), review.end());
      assetgen::WriteFileBytes(argv[6], text);
    } else {
      std::fputs(review.c_str(), stdout);
    }
    if (argc > 5)
      assetgen::WriteFileBytes(argv[5], shownRecords);
  }
  return 0;
}

// The first ten levels should each take more hits than the one before;
// records 4 and 9 fall on the bonus levels and are never played as such.
// Only a warning: the designer decides, and the tests hold the real set to it.
void WarnOfFlatRamp(const std::string& folder, const std::vector<uint8_t>& patterns)
{
  int previous = -1, previousLevel = 0;
  for (int n = 0; n < 10; ++n) {
    if (n == 4 || n == 9)
      continue;
    datagen::LevelLayout layout;
    std::copy_n(patterns.begin() + long(n) * datagen::GridBytes, datagen::GridBytes,
                layout.cells.begin());
    const int hits = datagen::MeasureLayout(layout).hits;
    if (previous >= 0 && hits <= previous)
      std::fprintf(stderr,
                   "%s/level%02d.txt: warning: %d hits to clear, no more than the %d of "
                   "level%02d.txt\n",
                   folder.c_str(), n + 1, hits, previous, previousLevel);
    previous = hits;
    previousLevel = n + 1;
  }
}

// Records are levels/level01.txt, level02.txt, ... in this order, with no
// number missing; the first ten are the first ten levels of a game.
bool BuildPatterns(const std::string& srcDir, std::vector<uint8_t>& patterns)
{
  patterns.clear();
  const std::string folder = srcDir + "/levels";
  std::vector<int> numbers;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 11 && name.compare(0, 5, "level") == 0 && std::isdigit(uint8_t(name[5])) &&
        std::isdigit(uint8_t(name[6])) && name.compare(7, 4, ".txt") == 0)
      numbers.push_back((name[5] - '0') * 10 + (name[6] - '0'));
  }
  if (failure) {
    std::fprintf(stderr, "%s: %s\n", folder.c_str(), failure.message().c_str());
    return false;
  }
  std::sort(numbers.begin(), numbers.end());
  bool ok = true;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] != int(i) + 1) {
      std::fprintf(stderr, "%s: level%02zu.txt is missing\n", folder.c_str(), i + 1);
      return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.txt", numbers[i]);
    const std::string path = folder + name;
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
  if (ok && patterns.size() < 10 * size_t(datagen::GridBytes)) {
    std::fprintf(stderr, "%s: the game needs at least ten levels, found %zu\n", folder.c_str(),
                 patterns.size() / datagen::GridBytes);
    ok = false;
  }
  if (ok)
    WarnOfFlatRamp(folder, patterns);
  return ok;
}

bool BuildFont(std::vector<uint8_t>& font)
{
  for (const char* path : ConsoleFonts) {
    std::string error;
    if (datagen::BuildScrollerFont(path, font, error))
      return true;
    std::fprintf(stderr, "%s: %s\n", path, error.c_str());
  }
  std::fprintf(stderr, "no usable 8x8 console font (install console-setup-linux)\n");
  return false;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc >= 3 && (std::string(argv[1]) == "--print" || std::string(argv[1]) == "--compose" ||
                    std::string(argv[1]) == "--render"))
    return Review(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s PAKDIR RESDIR SRCDIR\n       %s --print patterns.bin\n"
                 "       %s --compose patterns.bin [COUNT [SHOWN [SHOWN.bin [OUT.txt]]]]\n"
                 "       %s --render patterns.bin bricks.png sheet.png [--composed]\n",
                 argv[0], argv[0], argv[0], argv[0]);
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
