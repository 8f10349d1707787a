// Measures what one menu frame and one dimmed frame cost on the software
// path under the dummy driver, next to a bare SDL loop doing the same blits:
// the ratio shows how far the engine is from the floor SDL sets.
//
//   brixar-bench-frames [PACK] [FRAMES]
//
// PACK defaults to the build's res/brixar.pak; without it the images are
// generated surfaces of the same sizes.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "app/Input.h"
#include "frontend/MainMenu.h"
#include "media/ResourcePack.h"
#include "media/Video.h"

namespace {

constexpr int ButtonW = 248;
constexpr int ButtonH = 29;
constexpr int DotCount = 300;

double CpuMicros()
{
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double Median(std::vector<double>& times)
{
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// Median CPU times of one call of a and of b over `frames` calls each, after
// a warm-up. The two take turns, so a busy machine slows both alike.
std::pair<double, double> MedianMicros(int frames, const std::function<void(int)>& a,
                                       const std::function<void(int)>& b)
{
  for (int i = 0; i < 50; ++i) {
    a(i);
    b(i);
  }
  std::vector<double> timesA, timesB;
  timesA.reserve(frames);
  timesB.reserve(frames);
  for (int i = 0; i < frames; ++i) {
    double start = CpuMicros();
    a(i);
    double middle = CpuMicros();
    b(i);
    timesB.push_back(CpuMicros() - middle);
    timesA.push_back(middle - start);
  }
  return {Median(timesA), Median(timesB)};
}

SurfacePtr Generated(int w, int h, Uint8 alpha)
{
  SurfacePtr raw(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, w, h, 32, 0x00FF0000, 0x0000FF00,
                                      0x000000FF, 0xFF000000));
  SDL_FillRect(raw.get(), nullptr, SDL_MapRGBA(raw->format, 90, 140, 200, alpha));
  return ConvertToDisplayAlpha(raw.get());
}

// Where the scroller's dots stand in frame f: a few letters of 6x6 dots on a wave.
struct Dot {
  int x, y;
};
std::vector<Dot> DotPositions(int f)
{
  std::vector<Dot> dots;
  dots.reserve(DotCount);
  for (int i = 0; i < DotCount; ++i) {
    int x = (i * 7 - f * 2) % 700;
    if (x < 0) x += 700;
    dots.push_back({x - 30, 420 + static_cast<int>(20 * std::sin((x + f) * 0.03)) + (i % 5) * 7});
  }
  return dots;
}

}  // namespace

int main(int argc, char** argv)
{
  const char* pack = argc > 1 ? argv[1] : BRIXAR_BINARY_DIR "/res/brixar.pak";
  const int frames = argc > 2 ? std::max(1000, atoi(argv[2])) : 1000;

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  UseOpenGL = false;
  Fullscreen = false;
  DepthIndex = 0;
  PrepareVideoEnvironment();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    printf("SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  int numKeys = 0;
  SDL_GetKeyState(&numKeys);
  CreateKeyArrays(numKeys);
  FillTrigTables();

  const bool fromPack = ResourcePack.Open(pack);
  SetupVideo();
  const char* const source = fromPack ? "images from the pack" : "generated images";
  // Whatever the pack lacks is stood in for by a surface of the same size.
  if (!Images[ImgMainMenuBg]) Images[ImgMainMenuBg] = Generated(640, 480, 255);
  if (!Images[ImgMainMenuIcons]) Images[ImgMainMenuIcons] = Generated(ButtonW * 2, ButtonH * 5, 255);
  if (!Images[ImgSinusString]) Images[ImgSinusString] = Generated(6, 6, 200);
  if (!Images[ImgCursor]) Images[ImgCursor] = Generated(24, 24, 220);
  if (!Images[ImgTransp]) Images[ImgTransp] = Generated(160, 120, 128);

  SDL_Surface* bg = Images[ImgMainMenuBg].get();
  SDL_Surface* icons = Images[ImgMainMenuIcons].get();
  SDL_Surface* dot = Images[ImgSinusString].get();
  SDL_Surface* cursor = Images[ImgCursor].get();
  SDL_Surface* tile = Images[ImgTransp].get();
  SDL_Rect button = {0, 0, ButtonW, ButtonH};
  SDL_Rect dotRect = {0, 0, 6, 6};
  std::vector<std::vector<Dot>> wave;
  for (int f = 0; f < 64; ++f) wave.push_back(DotPositions(f));

  // The engine: the game's own helpers, as the menu calls them.
  auto engineMenu = [&](int f) {
    DrawSprite(0, 0, bg, nullptr);
    for (int i = 0; i < 5; ++i) {
      button.y = static_cast<Sint16>(i * ButtonH);
      DrawSprite(TopMenuItemX, TopMenuItemY + i * TopMenuItemStep, icons, &button);
    }
    for (const Dot& d : wave[f % 64]) DrawSprite(d.x, d.y, dot, &dotRect);
    DrawSprite(300 + f % 40, 260, cursor, nullptr);
    PresentFrame();
  };
  auto engineDim = [&](int f) {
    DrawSprite(0, 0, bg, nullptr);
    DimScreen();
    DrawSprite(300 + f % 40, 260, cursor, nullptr);
    PresentFrame();
  };

  // The floor: plain SDL calls on the same surfaces at the same places.
  auto blit = [](SDL_Surface* s, SDL_Rect* src, int x, int y) {
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(s, src, ScreenSurface, &dst);
  };
  auto bareMenu = [&](int f) {
    blit(bg, nullptr, 0, 0);
    for (int i = 0; i < 5; ++i) {
      SDL_Rect src = {0, static_cast<Sint16>(i * ButtonH), ButtonW, ButtonH};
      blit(icons, &src, TopMenuItemX, TopMenuItemY + i * TopMenuItemStep);
    }
    for (const Dot& d : wave[f % 64]) {
      SDL_Rect src = dotRect;
      blit(dot, &src, d.x, d.y);
    }
    blit(cursor, nullptr, 300 + f % 40, 260);
    SDL_Flip(ScreenSurface);
  };
  auto bareDim = [&](int f) {
    blit(bg, nullptr, 0, 0);
    for (int y = 0; y < 480; y += 120)
      for (int x = 0; x < 640; x += 160) blit(tile, nullptr, x, y);
    blit(cursor, nullptr, 300 + f % 40, 260);
    SDL_Flip(ScreenSurface);
  };

  const auto [menu, menuFloor] = MedianMicros(frames, engineMenu, bareMenu);
  const auto [dim, dimFloor] = MedianMicros(frames, engineDim, bareDim);

  // The real top menu (widgets, fonts, scroller) for comparison; it has no floor.
  MouseX = 320;
  MouseY = 240;
  const double topMenu = MedianMicros(
                             frames,
                             [](int) {
                               MainMenu.MenuFrame();
                               PresentFrame();
                             },
                             [](int) {})
                             .first;

  printf("\nFrame cost, software path, dummy driver, %d x %d x %d, %s\n", ScreenSurface->w,
         ScreenSurface->h, ScreenSurface->format->BitsPerPixel, source);
  printf("median CPU time over %d frames    engine     bare SDL   ratio\n", frames);
  printf("menu frame (bg, 5 buttons, %d dots, pointer) %7.3f ms %7.3f ms %6.2f\n", DotCount,
         menu / 1000, menuFloor / 1000, menu / menuFloor);
  printf("dimmed frame (bg, 16 tiles, pointer)          %7.3f ms %7.3f ms %6.2f\n", dim / 1000,
         dimFloor / 1000, dim / dimFloor);
  printf("the game's own top menu (MenuFrame)           %7.3f ms\n", topMenu / 1000);

  FreeImages();
  FreeKeyArrays();
  SDL_Quit();
  return 0;
}
