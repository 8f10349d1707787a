// The window presenter: where the frame lands, how it is scaled, and that a
// window kept up to date row by row always shows exactly the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/WindowPresenter.h"

namespace {

constexpr int FrameW = 640;
constexpr int FrameH = 480;

TEST(WindowPresenter, PictureLandsWhereTheRendererPutsIt)
{
  struct Case {
    int w, h;
    FitRect fit;
  } const cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},       // the 2x window
      {1920, 1080, {240, 0, 1440, 1080}},   // full screen: bars left and right
      {1366, 768, {171, 0, 1024, 768}},
      {800, 800, {0, 100, 800, 600}},       // bars above and below
      {800, 600, {0, 0, 800, 600}},         // same aspect, uneven scale
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const FitRect r = LogicalViewport(c.w, c.h, FrameW, FrameH);
    EXPECT_EQ(r.x, c.fit.x);
    EXPECT_EQ(r.y, c.fit.y);
    EXPECT_EQ(r.w, c.fit.w);
    EXPECT_EQ(r.h, c.fit.h);
  }
}

// A frame of random colours with random top bytes (the screen's unused byte
// holds whatever the blits left there).
struct Random {
  uint32_t state = 0x1234567u;
  uint32_t Next()
  {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// What the window must show for a frame: the picture sampled at the centre
// of each window pixel, black bars round it, the top byte 0xFF where the
// window keeps its alpha there.
std::vector<uint32_t> Expected(const std::vector<uint32_t>& frame, int winW, int winH, const FitRect& fit, bool opaqueByte)
{
  const uint32_t top = opaqueByte ? 0xFF000000u : 0u;
  std::vector<uint32_t> out(static_cast<size_t>(winW) * winH, top);
  const uint64_t stepX = (static_cast<uint64_t>(FrameW) << 16) / fit.w;
  const uint64_t stepY = (static_cast<uint64_t>(FrameH) << 16) / fit.h;
  for (int y = 0; y < fit.h; ++y) {
    const uint64_t sy = (stepY / 2 + stepY * y) >> 16;
    for (int x = 0; x < fit.w; ++x) {
      const uint64_t sx = (stepX / 2 + stepX * x) >> 16;
      out[static_cast<size_t>(fit.y + y) * winW + fit.x + x] = (frame[sy * FrameW + sx] & 0xFFFFFF) | top;
    }
  }
  return out;
}

// Frames that change a little each time: a moving band, a few boxes, one
// pixel at the far corner, now and then nothing at all.
TEST(WindowPresenter, WindowAlwaysShowsTheFrameAndTellsWhatChanged)
{
  struct Case {
    int w, h;
    bool opaqueByte;
  } const cases[] = {{640, 480, false}, {1280, 960, false}, {1920, 1080, false}, {800, 600, true}, {1366, 768, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const FitRect fit = LogicalViewport(c.w, c.h, FrameW, FrameH);
    const int pitch = c.w * 4 + 64;  // a pitch wider than the row
    std::vector<uint32_t> window(static_cast<size_t>(pitch / 4) * c.h, 0x5A5A5A5Au);
    WindowPixels target;
    target.pixels = window.data();
    target.pitch = pitch;
    target.w = c.w;
    target.h = c.h;
    target.opaqueByte = c.opaqueByte;
    CWindowPresenter presenter;
    ASSERT_TRUE(presenter.Attach(target, fit, FrameW, FrameH));

    Random rnd;
    std::vector<uint32_t> frame(static_cast<size_t>(FrameW) * FrameH);
    for (uint32_t& p : frame) p = rnd.Next();
    std::vector<uint32_t> before;
    auto windowRows = [&] {
      std::vector<uint32_t> packed(static_cast<size_t>(c.w) * c.h);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) packed[static_cast<size_t>(y) * c.w + x] = window[static_cast<size_t>(y) * (pitch / 4) + x];
      return packed;
    };
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(round);
      if (round > 0 && round % 7 != 0) {
        const int band = (round * 37) % (FrameH - 20);
        for (int y = band; y < band + 20; ++y)
          for (int x = 0; x < FrameW; ++x) frame[static_cast<size_t>(y) * FrameW + x] = rnd.Next();
        for (int b = 0; b < 3; ++b) {
          const int bx = static_cast<int>(rnd.Next() % (FrameW - 30)), by = static_cast<int>(rnd.Next() % (FrameH - 30));
          const int bw = 1 + static_cast<int>(rnd.Next() % 29), bh = 1 + static_cast<int>(rnd.Next() % 29);
          for (int y = by; y < by + bh; ++y)
            for (int x = bx; x < bx + bw; ++x) frame[static_cast<size_t>(y) * FrameW + x] = rnd.Next();
        }
        frame.back() ^= 0x00010000u;
      }
      // A change of the top byte alone shows nothing and need not be sent.
      frame[1000] ^= 0xFF000000u;
      if (round == 20) presenter.Invalidate();

      const std::vector<WindowRect>& rects = presenter.Present(frame.data(), FrameW * 4);
      const std::vector<uint32_t> shown = windowRows();
      ASSERT_EQ(shown, Expected(frame, c.w, c.h, fit, c.opaqueByte));
      if (round == 0 || round == 20) {
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].w, c.w);
        EXPECT_EQ(rects[0].h, c.h);
      } else if (round % 7 == 0) {
        EXPECT_TRUE(rects.empty());
      }
      if (!before.empty()) {
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x) {
            const size_t i = static_cast<size_t>(y) * c.w + x;
            if (shown[i] == before[i]) continue;
            bool inside = false;
            for (const WindowRect& r : rects) inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            ASSERT_TRUE(inside) << "changed pixel " << x << "," << y << " was not sent";
          }
      }
      before = shown;
    }
  }
}

// Where each window column and row of a 1920 x 1080 full screen takes its
// frame pixel from, as the renderer itself showed it under a virtual X
// server: the first window column (row) of a run and the frame column
// (row) it shows.
TEST(WindowPresenter, FullScreenSamplesTheFrameAsTheRendererDid)
{
  const FitRect fit = LogicalViewport(1920, 1080, FrameW, FrameH);
  CWindowPresenter presenter;
  std::vector<uint32_t> window(1920 * 1080);
  WindowPixels target;
  target.pixels = window.data();
  target.pitch = 1920 * 4;
  target.w = 1920;
  target.h = 1080;
  ASSERT_TRUE(presenter.Attach(target, fit, FrameW, FrameH));
  const std::pair<int, int> columns[] = {{240, 0}, {242, 1}, {245, 2}, {247, 3}, {249, 4}, {251, 5},
                                         {254, 6}, {256, 7}, {263, 10}, {1678, 639}, {1680, 640}};
  for (auto [windowColumn, frameColumn] : columns) EXPECT_EQ(presenter.columnStart[frameColumn], windowColumn);
  const std::pair<int, int> rows[] = {{0, 0}, {2, 1}, {5, 2}, {7, 3}, {14, 6}, {18, 8}, {1078, 479}, {1080, 480}};
  for (auto [windowRow, frameRow] : rows) EXPECT_EQ(presenter.rowStart[frameRow], windowRow);
}

TEST(WindowPresenter, RefusesWhatItCannotShow)
{
  std::vector<uint32_t> window(1280 * 960);
  WindowPixels target;
  target.pixels = window.data();
  target.pitch = 1280 * 4;
  target.w = 1280;
  target.h = 960;
  CWindowPresenter presenter;
  EXPECT_FALSE(presenter.Attach(target, {0, 0, 320, 240}, FrameW, FrameH));   // would shrink
  EXPECT_FALSE(presenter.Attach(target, {700, 0, 640, 480}, FrameW, FrameH)); // past the edge
  WindowPixels none;
  EXPECT_FALSE(presenter.Attach(none, {0, 0, 640, 480}, FrameW, FrameH));
  EXPECT_FALSE(presenter.Attached());
  std::vector<uint32_t> frame(static_cast<size_t>(FrameW) * FrameH, 0x123456);
  EXPECT_TRUE(presenter.Present(frame.data(), FrameW * 4).empty());
}

}  // namespace

// ---------------------------------------------------------------- the real window

#include <SDL.h>
#include <dlfcn.h>

#include "MediaTestSupport.h"
#include "app/Globals.h"
#include "media/ResourcePack.h"

namespace {

// The window's pixels as SDL 2 holds them behind the compatibility layer.
struct Sdl2SurfaceHead {
  Uint32 flags;
  void* format;
  int w, h, pitch;
  void* pixels;
};

const Sdl2SurfaceHead* WindowSurface()
{
  auto getWindow = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!getWindow || !library) return nullptr;
  auto getSurface = reinterpret_cast<Sdl2SurfaceHead* (*)(void*)>(dlsym(library, "SDL_GetWindowSurface"));
  void* window = getWindow();
  return getSurface && window ? getSurface(window) : nullptr;
}

// Every window pixel shows the screen pixel under it (scale 1 or 2).
bool WindowShowsScreen()
{
  const Sdl2SurfaceHead* w = WindowSurface();
  if (!w) return false;
  const int scale = w->w / ScreenSurface->w;
  for (int y = 0; y < w->h; ++y)
    for (int x = 0; x < w->w; ++x) {
      const Uint32 shown = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(w->pixels) + y * w->pitch)[x];
      const Uint32 drawn = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ScreenSurface->pixels) +
                                                           (y / scale) * ScreenSurface->pitch)[x / scale];
      if ((shown ^ drawn) & 0xFFFFFF) return false;
    }
  return true;
}

// What the screen must hold: the same draws made by SDL one after the other.
struct ReferenceFrame {
  SurfacePtr screen;
  ReferenceFrame()
      : screen(SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0))
  {
  }
  void Draw(int x, int y, SDL_Surface* image, const SDL_Rect* source = nullptr)
  {
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_Rect src = source ? *source : SDL_Rect{0, 0, static_cast<Uint16>(image->w), static_cast<Uint16>(image->h)};
    SDL_BlitSurface(image, &src, screen.get(), &dst);
  }
  void Clear() { SDL_FillRect(screen.get(), nullptr, 0); }
  // The game's screen holds exactly these pixels (the unused top byte aside).
  bool Matches() const
  {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const Uint32 want = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch)[x];
        const Uint32 have =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ScreenSurface->pixels) + y * ScreenSurface->pitch)[x];
        if ((want ^ have) & 0xFFFFFF) return false;
      }
    return true;
  }
};

// Frames drawn as the game draws them and presented, in a 1x and in a 2x
// window: only the parts that changed are sent, and while frames go into
// the window their draws are held until the present and then made only in
// the tiles that changed. After each present the screen holds what SDL
// drawing it all gives, and the window shows the screen; so does the screen
// at a screenshot taken mid-frame, after a draw SDL has to make itself, a
// clear in mid-frame, and a picture freed before the present.
TEST(WindowPresenter, TheRealWindowShowsEveryFrame)
{
  const ScratchDir dir("window");
  const std::string pack = WriteTestPack(dir.path, {{"mainmenubg.jpg", MakeBmpBytes(640, 480, 30, 60, 90)},
                                                    {"cursor.png", MakeBmpBytes(26, 28, 250, 240, 10)}});
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  const bool savedFullscreen = Fullscreen, savedOpenGl = UseOpenGL;
  Fullscreen = false;
  UseOpenGL = false;
  DepthIndex = 0;
  // Scaled, the window is sampled nearest, as the game asks of the layer.
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
  for (const char* scale : {"1", "2"}) {
    SCOPED_TRACE(scale);
    setenv("SDL12COMPAT_WINDOW_SCALING", scale, 1);
    CaptureOutput([] { SetupVideo(); });
    if (!WindowPresentationActive() || !WindowSurface()) {
      FreeImages();
      GTEST_SKIP() << "no window presenter under this driver";
    }
    ASSERT_TRUE(Images[ImgMainMenuBg] && Images[ImgCursor]);
    SDL_Surface* backdrop = Images[ImgMainMenuBg].get();
    // Blended dots, and a colour-keyed block SDL draws by itself.
    SurfacePtr dot(SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 5, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000));
    SDL_FillRect(dot.get(), nullptr, SDL_MapRGBA(dot->format, 255, 0, 0, 140));
    SDL_SetAlpha(dot.get(), SDL_SRCALPHA, 255);
    SurfacePtr keyed(SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 12, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
    SDL_FillRect(keyed.get(), nullptr, SDL_MapRGB(keyed->format, 0, 200, 0));
    SDL_Rect hole = {5, 3, 6, 4};
    SDL_FillRect(keyed.get(), &hole, SDL_MapRGB(keyed->format, 255, 0, 255));
    SDL_SetColorKey(keyed.get(), SDL_SRCCOLORKEY, SDL_MapRGB(keyed->format, 255, 0, 255));
    ReferenceFrame reference;
    Random rnd;
    // A row of buttons that stay where they are, frame after frame.
    auto drawStill = [&](ReferenceFrame& ref) {
      for (int i = 0; i < 12; ++i) {
        DrawSprite(40 + 45 * i, 400, Images[ImgCursor].get(), nullptr);
        ref.Draw(40 + 45 * i, 400, Images[ImgCursor].get());
      }
    };
    for (int frame = 0; frame < 40; ++frame) {
      SCOPED_TRACE(frame);
      if (frame == 12 || frame == 13) {
        ClearScreen();  // frames that open otherwise
        reference.Clear();
      }
      DrawSprite(0, 0, backdrop, nullptr);
      reference.Draw(0, 0, backdrop);
      drawStill(reference);
      for (int i = 0; i < 1 + frame % 5; ++i) {
        const int x = static_cast<int>(rnd.Next() % 660) - 10, y = static_cast<int>(rnd.Next() % 500) - 10;
        DrawSprite(x, y, dot.get(), nullptr);
        reference.Draw(x, y, dot.get());
      }
      if (frame % 7 == 3) {
        FinishDrawing();  // a screenshot in mid-frame
        ASSERT_TRUE(reference.Matches());
      }
      if (frame % 9 == 4) {
        DrawSprite(100 + frame, 200, keyed.get(), nullptr);
        reference.Draw(100 + frame, 200, keyed.get());
      }
      if (frame == 16) {
        ClearScreen();
        reference.Clear();
      }
      if (frame == 21) {
        // A picture drawn and freed before the frame is presented.
        SurfacePtr brief(SDL_CreateRGBSurface(SDL_SWSURFACE, 30, 30, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000));
        SDL_FillRect(brief.get(), nullptr, SDL_MapRGBA(brief->format, 0, 0, 255, 200));
        SDL_SetAlpha(brief.get(), SDL_SRCALPHA, 255);
        DrawSprite(300, 100, brief.get(), nullptr);
        reference.Draw(300, 100, brief.get());
      }
      const int px = static_cast<int>(rnd.Next() % 640), py = static_cast<int>(rnd.Next() % 480);
      DrawSprite(px, py, Images[ImgCursor].get(), nullptr);
      reference.Draw(px, py, Images[ImgCursor].get());
      PresentFrame();
      ASSERT_TRUE(reference.Matches());
      ASSERT_TRUE(WindowShowsScreen());
    }
    FreeImages();
  }
  unsetenv("SDL12COMPAT_WINDOW_SCALING");
  Fullscreen = savedFullscreen;
  UseOpenGL = savedOpenGl;
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
  ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
}

}  // namespace
