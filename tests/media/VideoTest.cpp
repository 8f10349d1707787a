// The video mode fallback, image loading and the sprite helpers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "media/GlPresenter.h"
#include "media/ResourcePack.h"

namespace {

// A mode call that fails for some depths and otherwise opens a real dummy
// window; it records every request.
std::vector<int> requestedDepths;
// Grows in step with requestedDepths: entry i of both vectors comes from the same mode call.
std::vector<Uint32> requestedFlags;
// Depths the fake refuses. A test fills this after SetUp, which empties it.
std::set<int> failingDepths;

// Notes the request before deciding on it, so refused calls show up in the record too. The error
// text set here is what the failure log in FiveFailuresAreLoggedAndEndTheProcess is compared with.
SDL_Surface* FakeSetVideoMode(int w, int h, int bpp, Uint32 flags)
{
  requestedDepths.push_back(bpp);
  requestedFlags.push_back(flags);
  if (failingDepths.count(bpp)) {
    SDL_SetError("fake failure");
    return nullptr;
  }
  // Only the real call loses the hardware and double-buffer bits. The record above keeps them, so
  // tests can compare the exact flags asked for, while the full-screen and OpenGL bits still reach
  // SDL.
  return SDL_SetVideoMode(w, h, bpp, flags & ~(SDL_HWSURFACE | SDL_DOUBLEBUF));
}

// Routes mode requests through the fake by way of SetVideoModeHook, with an empty record for each
// test, and puts back the three global settings that the tests change.
class VideoModes : public ::testing::Test {
protected:
  void SetUp() override
  {
    requestedDepths.clear();
    requestedFlags.clear();
    failingDepths.clear();
    SetVideoModeHook = FakeSetVideoMode;
    savedDepth = DepthIndex;
    savedFullscreen = Fullscreen;
    savedOpenGl = UseOpenGL;
  }

  void TearDown() override
  {
    SetVideoModeHook = SDL_SetVideoMode;
    DepthIndex = savedDepth;
    Fullscreen = savedFullscreen;
    UseOpenGL = savedOpenGl;
    // Leave the shared 32-bit screen for the other tests.
    ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
  }

  int savedDepth = 0;
  bool savedFullscreen = false;
  bool savedOpenGl = false;
};

// Indices 0 to 4 stand for 32, 24, 16, 15 and 8 bits. A refused depth moves on to the next index,
// wrapping from 4 to 0, and DepthIndex ends on the depth that opened. For example, start 1 with
// 24, 16 and 15 refused asks four times and stops at index 4.
TEST_F(VideoModes, DepthFallbackOrder)
{
  struct Case {
    int startIndex;
    std::set<int> failing;
    // The whole sequence of requests, with the one that succeeded last.
    std::vector<int> tried;
    int finalIndex;
  } const cases[] = {
      {0, {}, {32}, 0},
      {7, {}, {16}, 2},                  // taken modulo 5
      {-1, {}, {8}, 4},                  // negative starts at the last depth
      {4, {8}, {8, 32}, 0},              // wraps around after 8 bits
      {3, {15}, {15, 8}, 4},             // the dummy driver refuses 15 for real
      {1, {24, 16, 15}, {24, 16, 15, 8}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startIndex);
    // The record only grows, so it is emptied for each case; otherwise the requests of earlier
    // cases would be compared as well.
    requestedDepths.clear();
    failingDepths = c.failing;
    DepthIndex = c.startIndex;
    SDL_Surface* s = OpenVideoMode(SDL_HWSURFACE | SDL_DOUBLEBUF);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(requestedDepths, c.tried);
    EXPECT_EQ(DepthIndex, c.finalIndex);
  }
}

TEST_F(VideoModes, FiveFailuresAreLoggedAndEndTheProcess)
{
  failingDepths = {32, 24, 16, 15, 8};
  // Starting in the middle shows that the search wraps and still asks for each depth just once:
  // 16, 15, 8, then 32 and 24, after which it gives up with null.
  DepthIndex = 2;
  SDL_Surface* s = nullptr;
  const std::string log = CaptureOutput([&] { s = OpenVideoMode(0); });
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(requestedDepths, (std::vector<int>{16, 15, 8, 32, 24}));
  EXPECT_EQ(log,
            "Couldn't set 640 x 480 x 16 bpx video mode: fake failure.\n"
            "Couldn't set 640 x 480 x 15 bpx video mode: fake failure.\n"
            "Couldn't set 640 x 480 x 8 bpx video mode: fake failure.\n"
            "Couldn't set 640 x 480 x 32 bpx video mode: fake failure.\n"
            "Couldn't set 640 x 480 x 24 bpx video mode: fake failure.\n");

  // The block runs in a child process, so its exit does not end the test run. The exit(0) is
  // reached only if SetupVideo returns, and then the test fails because code 1 is expected. The
  // depths refused above are still refused here.
  EXPECT_EXIT(
      {
        SetupVideo();
        exit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(VideoModes, SetupVideoLogsFlagsModeAndDriver)
{
  Fullscreen = false;
  UseOpenGL = false;
  // 7 modulo 5 is 2, the 16-bit entry. The log must name the depth that was opened, and the
  // reduced index must be written back.
  DepthIndex = 7;
  const std::string log = CaptureOutput([] { SetupVideo(); });
  // A search backwards from position 0 can match only at the very start, so this checks that the
  // log begins with the text.
  EXPECT_EQ(log.rfind("Requested video flags:\n  glSDL: no\n  Fullscreen: no\n"
                      "Video mode 640 x 480 x 16 bpx created.\n  driver name: dummy\n"
                      "  hardware surfaces: no\n",
                      0),
            0u)
      << log;
  // The amount of memory depends on the machine, so only the label before it and the unit after it
  // are checked.
  const size_t memory = log.find("  color fills accelerated: no\n  total video memory: ");
  ASSERT_NE(memory, std::string::npos) << log;
  EXPECT_NE(log.find(" Kb\n", memory), std::string::npos);
  ASSERT_EQ(requestedFlags.size(), 1u);
  // Equality also proves that neither the full-screen nor the OpenGL bit was asked for.
  EXPECT_EQ(requestedFlags[0], Uint32(SDL_HWSURFACE | SDL_DOUBLEBUF));
  EXPECT_EQ(ScreenSurface->format->BitsPerPixel, 16);
  EXPECT_EQ(DepthIndex, 2);
  // SDL_QUERY reports the cursor state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  char* title = nullptr;
  SDL_WM_GetCaption(&title, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title, "Brikon: Zentra");
  FreeImages();

  // Full screen adds its flag; OpenGL cannot be had under the dummy driver,
  // which is said once and the software path is used.
  Fullscreen = true;
  UseOpenGL = true;
  requestedFlags.clear();
  const std::string glLog = CaptureOutput([] { SetupVideo(); });
  EXPECT_NE(glLog.find("  glSDL: yes\n  Fullscreen: yes\n"), std::string::npos);
  EXPECT_NE(glLog.find("OpenGL presentation unavailable ("), std::string::npos) << glLog;
  EXPECT_FALSE(OpenGlActive());
  // The first request is the OpenGL attempt, the second the software one that replaces it. The
  // second must keep the full-screen bit and drop the OpenGL one.
  ASSERT_EQ(requestedFlags.size(), 2u);
  EXPECT_TRUE(requestedFlags[0] & SDL_OPENGL);
  EXPECT_EQ(requestedFlags[1], Uint32(SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_FULLSCREEN));
  ASSERT_NE(ScreenSurface, nullptr);
  FreeImages();
}

TEST_F(VideoModes, EveryResetReloadsTheImages)
{
  const ScratchDir dir("reset");
  // The member is named .png but holds BMP bytes, and it must load all the same: the contents
  // decide the format. Its 160 x 120 pixels cover the 640 x 480 screen in 4 x 4 tiles.
  const std::string pack = WriteTestPack(dir.path, {{"transp.png", MakeBmpBytes(160, 120, 200, 100, 50)}});
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  UseOpenGL = false;
  Fullscreen = false;
  DepthIndex = 0;
  CaptureOutput([] { SetupVideo(); });
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Four flips from windowed give full, windowed, full, windowed, so the last request recorded
    // must lack the full-screen bit.
    Fullscreen = !Fullscreen;
    std::string log = CaptureOutput([] { ResetVideo(); });
    EXPECT_NE(log.find("Opening 'transp.png' resource... done.\n"), std::string::npos);
    ASSERT_TRUE(Images[ImgTransp]);
    EXPECT_FALSE(Images[ImgBalls]);  // not in this pack: the slot stays empty
    EXPECT_EQ(Images[ImgTransp]->format->BitsPerPixel, 32);
    ClearScreen();
    DimScreen();
    SDL_LockSurface(ScreenSurface);
    // The pitch counts bytes, so the row offset is added before the cast and the column is indexed
    // after it. This is the last pixel of the screen, reached only if the tiling goes all the way.
    // Reading it as a Uint32 needs the 32-bit mode chosen by DepthIndex 0.
    Uint32 corner = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(ScreenSurface->pixels) + 479 * ScreenSurface->pitch)[639];
    SDL_UnlockSurface(ScreenSurface);
    Uint8 r, g, b;
    SDL_GetRGB(corner, ScreenSurface->format, &r, &g, &b);
    // The tile is opaque, so its colour must replace the cleared black exactly, with no blending
    // tolerance.
    EXPECT_EQ(r, 200);
    EXPECT_EQ(b, 50);
  }
  EXPECT_EQ(requestedFlags.back() & SDL_FULLSCREEN, 0u);
  FreeImages();
  EXPECT_FALSE(Images[ImgTransp]);
  // ResourcePack is shared by the tests, and the file it refers to goes away with the scratch
  // folder, so its listing and path are emptied here.
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// The scale is a whole number, at least 1, even for an unknown 0 x 0 desktop. On 1920 x 1080 a
// factor of 2 gives 1280 x 960, which fits. On 2560 x 1440 a factor of 3 would be exactly 1440
// high and leave no room, so the answer stays 2.
TEST(Presenter, WindowScaleLeavesRoomOnTheDesktop)
{
  struct Case {
    int w, h, scale;
  } const cases[] = {{1920, 1080, 2}, {1366, 768, 1}, {2560, 1440, 2}, {3840, 2160, 4},
                     {1024, 768, 1}, {640, 480, 1}, {0, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(WindowScaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// The tighter side sets the size and the rest is split evenly. For 1920 x 1080 the height decides:
// 1080 x 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 = 240 on each side. For 800 x 800 the width
// decides: 600 high, with 100 above and below. A target with no width gives an empty rectangle.
TEST(Presenter, PictureFitsWithItsAspect)
{
  struct Case {
    int dstW, dstH;
    FitRect fit;
  } const cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {800, 800, {0, 100, 800, 600}},      // bars above and below
      {1366, 768, {171, 0, 1024, 768}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dstW);
    FitRect r = FitPicture(640, 480, c.dstW, c.dstH);
    EXPECT_EQ(r.x, c.fit.x);
    EXPECT_EQ(r.y, c.fit.y);
    EXPECT_EQ(r.w, c.fit.w);
    EXPECT_EQ(r.h, c.fit.h);
  }
}

// A pack with a good image, a broken one and nothing else.
TEST(Images, LoadImageFromThePack)
{
  const ScratchDir dir("images");
  const std::string pack =
      WriteTestPack(dir.path, {{"red.bmp", MakeBmpBytes(3, 2, 255, 0, 0)}, {"broken.png", "not an image"}});
  ASSERT_TRUE(CaptureOutput([&] { ResourcePack.Open(pack.c_str()); }).size() > 0);
  ASSERT_TRUE(ResourcePack.IsOpen());

  SurfacePtr red;
  const std::string goodLog = CaptureOutput([&] { red = LoadImage("red.bmp"); });
  ASSERT_TRUE(red);
  EXPECT_EQ(goodLog, "Opening 'red.bmp' resource... done.\n");
  EXPECT_EQ(red->w, 3);
  EXPECT_EQ(red->format->BitsPerPixel, 32);
  // A non-zero alpha mask shows that the loaded image has an alpha channel even though its source
  // is fully opaque.
  EXPECT_NE(red->format->Amask, 0u);  // per-pixel alpha, fully opaque here
  Uint8 r, g, b, a;
  SDL_GetRGBA(*static_cast<Uint32*>(red->pixels), red->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(a, 255);

  SurfacePtr broken;
  const std::string badLog = CaptureOutput([&] { broken = LoadImage("broken.png"); });
  EXPECT_FALSE(broken);
  // Only the beginning is compared; the wording of the error after the dashes is left open.
  EXPECT_EQ(badLog.rfind("Opening 'broken.png' resource...  --", 0), 0u) << badLog;

  SurfacePtr missing;
  const std::string missingLog = CaptureOutput([&] { missing = LoadImage("nothing.png"); });
  EXPECT_FALSE(missing);
  // A missing member also gives a null image, but without the dashes that report a decoding error.
  EXPECT_EQ(missingLog.find("--"), std::string::npos);
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// The colour at (x, y) of the screen, whatever its depth.
SDL_Color ScreenColour(int x, int y)
{
  // Joins the pixel's bytes lowest first, the little-endian layout, so one loop serves 1 to 4
  // bytes per pixel: 0x34, 0x12 become 0x1234. On an 8-bit screen the value is a palette index,
  // which SDL_GetRGB looks up. Callers hold the surface lock.
  const SDL_PixelFormat* f = ScreenSurface->format;
  const Uint8* p = static_cast<const Uint8*>(ScreenSurface->pixels) + y * ScreenSurface->pitch +
                   x * f->BytesPerPixel;
  Uint32 v = 0;
  for (int i = 0; i < f->BytesPerPixel; ++i) v |= static_cast<Uint32>(p[i]) << (8 * i);
  SDL_Color c = {};
  SDL_GetRGB(v, ScreenSurface->format, &c.r, &c.g, &c.b);
  return c;
}

// An opaque image, decoded as a JPEG backdrop is (24 bits, no alpha), shows
// at every depth the screen can have, and only where it is drawn. Its corner
// pixel is black: an 8-bit screen once took that one colour for the whole
// image.
TEST(Images, OpaqueImageShowsAtEveryDepth)
{
  SurfacePtr decoded(SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0));
  SDL_FillRect(decoded.get(), nullptr, SDL_MapRGB(decoded->format, 200, 120, 40));
  SDL_Rect corner = {0, 0, 1, 1};
  SDL_FillRect(decoded.get(), &corner, 0);
  for (int bpp : {32, 24, 16, 8}) {
    SCOPED_TRACE(bpp);
    ScreenSurface = SDL_SetVideoMode(640, 480, bpp, SDL_SWSURFACE);
    ASSERT_NE(ScreenSurface, nullptr) << SDL_GetError();
    ASSERT_EQ(ScreenSurface->format->BitsPerPixel, bpp);
    // Converted afresh from the same 24-bit source after each mode change, so every depth goes
    // through its own conversion.
    SurfacePtr image = ConvertToDisplayAlpha(decoded.get());
    ASSERT_TRUE(image);
    ClearScreen();
    DrawSprite(100, 50, image.get(), nullptr);
    SDL_LockSurface(ScreenSurface);
    // The image covers columns 100 to 163 and rows 50 to 97. These points are the neighbour of the
    // black corner, the last pixel and one inside. The comparisons are loose because 16-bit and
    // 8-bit screens round the colour 200, 120, 40.
    for (auto [x, y] : {std::pair{101, 50}, {163, 97}, {130, 70}}) {
      const SDL_Color c = ScreenColour(x, y);
      EXPECT_GT(c.r, c.b) << x << "," << y;
      EXPECT_GT(c.r, 100) << x << "," << y;
    }
    // The black corner itself, then the first pixels beyond the left, right and bottom edges,
    // which must still be as cleared.
    for (auto [x, y] : {std::pair{100, 50}, {99, 50}, {164, 97}, {100, 98}}) {
      const SDL_Color c = ScreenColour(x, y);
      EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }
    SDL_UnlockSurface(ScreenSurface);
  }
  // PixelAt, used by the sprite tests, reads four bytes per pixel and needs this depth back.
  ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
}

// Works on a 32-bit screen only, with the surface locked by the caller. The mask drops the top
// byte, which carries no colour, so results compare directly with 0xRRGGBB values.
Uint32 PixelAt(int x, int y)
{
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ScreenSurface->pixels) +
                                         y * ScreenSurface->pitch)[x] &
         0xFFFFFF;
}

SurfacePtr MakeSprite(int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
  SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, w, h, 32, 0x00FF0000, 0x0000FF00,
                                    0x000000FF, 0xFF000000));
  // The fill stores the alpha value in the pixels instead of blending with it; it takes effect
  // when the sprite is drawn.
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, r, g, b, a));
  return s;
}

TEST(Sprites, DrawSpriteBlendsClipsAndNarrows)
{
  ClearScreen();
  SurfacePtr opaque = MakeSprite(20, 20, 0, 255, 0, 255);
  SurfacePtr half = MakeSprite(4, 4, 255, 0, 0, 128);

  DrawSprite(10, 10, nullptr, nullptr);  // an empty slot draws nothing
  SDL_Rect part;
  MakeRect(part, 5, 5, 2, 3);
  DrawSprite(630, 470, opaque.get(), nullptr);    // clipped at the corner
  DrawSprite(-15, 100, opaque.get(), nullptr);    // clipped at the left
  // SDL_Rect holds x in 16 bits, so 65736 wraps to 200. The 2 x 3 part then covers columns 200 to
  // 201 and rows 200 to 202, which is why (201, 202) is green below while (202, 202) and (201,
  // 203) stay black.
  DrawSprite(65536 + 200, 200, opaque.get(), &part);  // x narrows to 200
  DrawSprite(300, 300, half.get(), nullptr);

  SDL_LockSurface(ScreenSurface);
  EXPECT_EQ(PixelAt(10, 10), 0u);
  EXPECT_EQ(PixelAt(639, 479), 0x00FF00u);
  EXPECT_EQ(PixelAt(629, 470), 0u);
  // A 20-pixel sprite placed at -15 leaves columns 0 to 4 visible, so column 5 is the first
  // untouched one.
  EXPECT_EQ(PixelAt(4, 100), 0x00FF00u);
  EXPECT_EQ(PixelAt(5, 100), 0u);
  EXPECT_EQ(PixelAt(201, 202), 0x00FF00u);
  EXPECT_EQ(PixelAt(202, 202), 0u);
  EXPECT_EQ(PixelAt(201, 203), 0u);
  const Uint32 blended = PixelAt(301, 301);
  // Red 255 at alpha 128 over black gives about 128; the margin of 2 allows for rounding in the
  // blend.
  EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 2);
  EXPECT_EQ(blended & 0xFFFF, 0u);
  SDL_UnlockSurface(ScreenSurface);
}

TEST(Sprites, DimScreenCoversTheScreenWithTheTile)
{
  ClearScreen();
  DimScreen();  // no tile loaded: nothing happens
  SDL_LockSurface(ScreenSurface);
  EXPECT_EQ(PixelAt(0, 0), 0u);
  SDL_UnlockSurface(ScreenSurface);

  Images[ImgTransp] = MakeSprite(160, 120, 255, 255, 255, 128);
  DimScreen();
  SDL_LockSurface(ScreenSurface);
  // The points lie at the screen's corners and on both sides of the first tile's far corner, (159,
  // 119) and (160, 120). A gap would read 0, and tiles that overlap would blend twice and read
  // about 191 instead of 128.
  const std::pair<int, int> points[] = {{0, 0}, {159, 119}, {160, 120}, {639, 0}, {0, 479}, {639, 479}, {333, 250}};
  for (auto [x, y] : points) {
    SCOPED_TRACE(x * 1000 + y);
    EXPECT_NEAR(static_cast<int>(PixelAt(x, y) & 0xFF), 128, 2);
  }
  SDL_UnlockSurface(ScreenSurface);
  // The slot is shared with other tests, and the check above that nothing is drawn without a tile
  // relies on it being empty.
  Images[ImgTransp].reset();
}

}  // namespace

namespace {

// The software path switches sdl12-compat's GL presentation off, but never
// overrides what the user set, and OpenGL mode keeps the default.
TEST(VideoEnvironment, SoftwareSwitchesOnlyWhereUnset)
{
  const char* const names[] = {"SDL12COMPAT_OPENGL_SCALING", "SDL_RENDER_DRIVER",
                               "SDL_FRAMEBUFFER_ACCELERATION", "SDL12COMPAT_SCALE_METHOD"};
  // Holds copies of the variables that were set at the start, since the pointers from getenv may
  // not survive later changes. Those that were unset are not listed and so end up unset again.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names)
    if (const char* v = getenv(n)) saved.emplace_back(n, v);
  const bool savedOpenGl = UseOpenGL;
  auto clear = [&] {
    for (const char* n : names) unsetenv(n);
  };
  // The marker text tells an unset variable from one set to an empty string.
  auto value = [](const char* n) { return std::string(getenv(n) ? getenv(n) : "(unset)"); };

  clear();
  UseOpenGL = false;
  // Stands for a choice made by the user. It must come through unchanged while the unset names
  // around it are filled in.
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  PrepareVideoEnvironment();
  EXPECT_EQ(value("SDL12COMPAT_OPENGL_SCALING"), "0");
  EXPECT_EQ(value("SDL_FRAMEBUFFER_ACCELERATION"), "0");
  EXPECT_EQ(value("SDL_RENDER_DRIVER"), "opengl");
  EXPECT_EQ(value("SDL12COMPAT_SCALE_METHOD"), "nearest");

  clear();
  UseOpenGL = true;
  PrepareVideoEnvironment();
  EXPECT_EQ(value("SDL12COMPAT_OPENGL_SCALING"), "(unset)");
  EXPECT_EQ(value("SDL_RENDER_DRIVER"), "(unset)");
  EXPECT_EQ(value("SDL_FRAMEBUFFER_ACCELERATION"), "(unset)");

  // Clearing first removes whatever the calls above added; restoring alone would leave variables
  // that were not set before the test.
  clear();
  for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  UseOpenGL = savedOpenGl;
}

}  // namespace

namespace {

// The presenter on a real (software) OpenGL context: the offscreen driver
// has one where the dummy driver has none.
class OpenGlPresenter : public ::testing::Test {
protected:
  void SetUp() override
  {
    // SDL picks its video driver when the subsystem starts, so it is shut down before the variable
    // changes. That also ends the shared screen, which TearDown opens again. TearDown runs even
    // when the test is skipped here, so the dummy driver comes back in either case.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen driver: " << SDL_GetError();
  }

  void TearDown() override
  {
    // Closed while the video subsystem that its window belongs to is still running.
    presenter.Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
  }

  // Left half red, right half blue, one green pixel in the top-left corner.
  void PaintFrame()
  {
    SDL_Surface* f = presenter.Frame();
    SDL_Rect left = {0, 0, 320, 480}, right = {320, 0, 320, 480}, corner = {0, 0, 1, 1};
    SDL_FillRect(f, &left, SDL_MapRGB(f->format, 255, 0, 0));
    SDL_FillRect(f, &right, SDL_MapRGB(f->format, 0, 0, 255));
    // Painted last, over the red half. One odd pixel at the top left reveals a picture drawn
    // upside down or mirrored, which the two halves alone could not show in full.
    SDL_FillRect(f, &corner, SDL_MapRGB(f->format, 0, 255, 0));
  }

  // The colour drawn at (x, y) counted from the top of the drawable.
  Uint32 ReadBack(int x, int y)
  {
    Uint8 rgba[4] = {};
    // OpenGL counts rows from the bottom, so y is turned round: in a window 480 high, row 0 from
    // the top is row 479 here.
    glReadPixels(x, presenter.window->h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0] << 16 | rgba[1] << 8 | rgba[2];
  }

  CGlPresenter presenter;
};

TEST_F(OpenGlPresenter, QuadShowsTheFrameWithBars)
{
  if (!presenter.Open(32, false, 0, 0)) GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
  ASSERT_EQ(presenter.Frame()->w, 640);
  PaintFrame();
  presenter.Draw();
  // These points take the drawable as 640 x 480, one screen pixel for each frame pixel. Columns
  // 319 and 320 sit on either side of the colour change.
  EXPECT_EQ(ReadBack(0, 0), 0x00FF00u);
  EXPECT_EQ(ReadBack(1, 0), 0xFF0000u);
  EXPECT_EQ(ReadBack(319, 240), 0xFF0000u);
  EXPECT_EQ(ReadBack(320, 240), 0x0000FFu);
  EXPECT_EQ(ReadBack(639, 479), 0x0000FFu);

  // A square full screen: the picture keeps 4:3 between black bars.
  if (!presenter.Open(32, true, 800, 800)) GTEST_SKIP() << "no full-screen context: " << SDL_GetError();
  ASSERT_EQ(presenter.window->w, 800);
  ASSERT_EQ(presenter.window->h, 800);
  PaintFrame();
  presenter.Draw();
  // The picture is 800 x 600, placed 100 rows down, so rows 0 to 99 and 700 to 799 are bars. Rows
  // 50 and 750 fall inside them and row 400 crosses the picture.
  EXPECT_EQ(ReadBack(400, 50), 0u);
  EXPECT_EQ(ReadBack(400, 750), 0u);
  EXPECT_EQ(ReadBack(100, 400), 0xFF0000u);
  EXPECT_EQ(ReadBack(700, 400), 0x0000FFu);
  // Stretched by 1.25 the pixels keep hard edges: no blend where red meets blue.
  for (int x = 390; x < 410; ++x) {
    // The colour change at frame column 320 lands on 320 x 1.25 = 400, in the middle of the range
    // tested. Smooth filtering would give mixed values there.
    const Uint32 c = ReadBack(x, 400);
    EXPECT_TRUE(c == 0xFF0000u || c == 0x0000FFu) << x << ": " << std::hex << c;
  }
}

TEST_F(OpenGlPresenter, SwapsThatDoNotWaitLeaveThePacingToTheClock)
{
  if (!presenter.Open(32, false, 0, 0)) GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
  // The context names its renderer; this one has no screen to wait for,
  // so even a granted swap interval does not pace the frames (its first
  // swap, which sets up the driver's pipeline, takes long all the same).
  EXPECT_FALSE(presenter.renderer.empty());
  for (int i = 0; i < 5; ++i) {
    presenter.Present();
    EXPECT_FALSE(presenter.swapWaited) << i << " (interval granted: " << presenter.swapInterval << ")";
  }
  presenter.swapInterval = true;  // as if granted and ignored
  presenter.Present();
  EXPECT_FALSE(presenter.swapWaited);
}

}  // namespace
