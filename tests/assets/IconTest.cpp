// The desktop icons: one emblem per hicolor size, exactly that size, round on
// a transparent canvas, filling it without being cut by its edges, the bright
// Z on the dark disc; and the generator writes the same bytes every time.
#include "TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string IconRoot = BRIXAR_BINARY_DIR "/icons/";

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Image = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The PNG as 32-bit RGBA (R in the lowest byte), or null.
Image LoadRgba(const std::string& path)
{
  Image raw(IMG_Load(path.c_str()));
  if (!raw) return nullptr;
  Image probe(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                   0xFF000000));
  return Image(SDL_ConvertSurface(raw.get(), probe->format, SDL_SWSURFACE));
}

const uint8_t* Pixel(const SDL_Surface* s, int x, int y)
{
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}
int Alpha(const SDL_Surface* s, int x, int y) { return Pixel(s, x, y)[3]; }
int Luma(const SDL_Surface* s, int x, int y)
{
  const uint8_t* p = Pixel(s, x, y);
  return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
}

std::string PngPath(int n)
{
  return IconRoot + "hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/brixar.png";
}

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

TEST(DesktopIcons, EverySizeIsTheRoundEmblemFillingItsCanvas)
{
  for (int n : kSizes) {
    SCOPED_TRACE(n);
    Image icon = LoadRgba(PngPath(n));
    ASSERT_TRUE(icon) << IMG_GetError();
    ASSERT_EQ(icon->w, n);
    ASSERT_EQ(icon->h, n);

    // Round: the corners show the desktop behind, the middle is solid.
    for (int x : {0, n - 1})
      for (int y : {0, n - 1}) EXPECT_EQ(Alpha(icon.get(), x, y), 0) << x << "," << y;
    EXPECT_EQ(Alpha(icon.get(), n / 2, n / 2), 255);

    // Solid out to most of the disc in all four directions from the middle,
    // so the emblem neither shrinks nor sits off centre.
    const int reach = static_cast<int>(std::floor(0.37 * n)) - 1;
    for (int d = 0; d <= reach; ++d) {
      EXPECT_GE(Alpha(icon.get(), n / 2 + d, n / 2), 200) << "right " << d;
      EXPECT_GE(Alpha(icon.get(), n / 2 - 1 - d, n / 2), 200) << "left " << d;
      EXPECT_GE(Alpha(icon.get(), n / 2, n / 2 + d), 200) << "down " << d;
      EXPECT_GE(Alpha(icon.get(), n / 2, n / 2 - 1 - d), 200) << "up " << d;
    }
    // Round and whole: nothing solid lies outside the circle the canvas
    // holds, which an emblem drawn too large and cut by the edges would show.
    int outside = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (Alpha(icon.get(), x, y) >= 128 &&
            std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) > n / 2.0 + 0.5)
          ++outside;
    EXPECT_EQ(outside, 0);

    // The bright Z crosses the middle; the disc beside its diagonal is dark.
    EXPECT_GE(Luma(icon.get(), n / 2, n / 2), 120);
    int darkest = 255;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (Alpha(icon.get(), x, y) == 255 && Luma(icon.get(), x, y) < darkest)
          darkest = Luma(icon.get(), x, y);
    EXPECT_LT(darkest, 40);
  }
}

TEST(DesktopIcons, GeneratorIsDeterministic)
{
  const std::string tool = BRIXAR_BINARY_DIR "/tools/assetgen/brixar-gen-icons";
  ASSERT_TRUE(fs::exists(tool));
  const std::string a = MakeTempDir("icons-a"), b = MakeTempDir("icons-b");
  ASSERT_EQ(std::system((tool + " " + a).c_str()), 0);
  ASSERT_EQ(std::system((tool + " " + b).c_str()), 0);
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(a))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), a).string());
  // Every PNG size, and the SVG when cairo writes SVG.
  EXPECT_GE(files.size(), std::size(kSizes));
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(fs::exists(b + f));
    EXPECT_TRUE(ReadWholeFile(a + f) == ReadWholeFile(b + f));
  }
  fs::remove_all(a);
  fs::remove_all(b);
}

}  // namespace
