// The game's own drawing and decoding against SDL's: the same bytes on the
// screen for every sprite placement, the same pictures from every kind of
// file, the same log whether pictures are decoded one after the other or
// side by side, and a backdrop that is only put back where it was drawn over.
#include <gtest/gtest.h>
#include <png.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "MediaTestSupport.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "media/Intro.h"
#include "media/MyString.h"
#include "media/ResourcePack.h"

namespace {

struct Random {
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed) {}
  uint32_t Next()
  {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

SurfacePtr NewSurface(int w, int h, Uint32 amask)
{
  return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, amask));
}

Uint32* Row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

void FillRandom(SDL_Surface* s, Random& rnd)
{
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) Row(s, y)[x] = rnd.Next();
}

// Every byte of both surfaces, top bytes included.
bool SameBytes(SDL_Surface* a, SDL_Surface* b)
{
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(Row(a, y), Row(b, y), static_cast<size_t>(a->w) * 4) != 0) return false;
  return true;
}

// A screen-sized surface in the screen's format holding what the screen holds.
SurfacePtr CopyOfScreen()
{
  SurfacePtr copy = NewSurface(ScreenSurface->w, ScreenSurface->h, 0);
  for (int y = 0; y < ScreenSurface->h; ++y) std::memcpy(Row(copy.get(), y), Row(ScreenSurface, y), ScreenSurface->w * 4);
  return copy;
}

// The same draw as DrawSprite makes, by SDL_BlitSurface onto another surface.
void ReferenceDraw(SDL_Surface* onto, int x, int y, SDL_Surface* image, const SDL_Rect* source)
{
  SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  if (source) {
    SDL_Rect src = *source;
    SDL_BlitSurface(image, &src, onto, &dst);
  } else {
    SDL_BlitSurface(image, nullptr, onto, &dst);
  }
}

// A 67 x 45 sprite with every alpha value, whole runs of transparent and of
// opaque pixels, and random colours.
SurfacePtr TestSprite(Random& rnd)
{
  SurfacePtr s = NewSurface(67, 45, 0xFF000000);
  SDL_SetAlpha(s.get(), SDL_SRCALPHA, 255);
  FillRandom(s.get(), rnd);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32& p = Row(s.get(), y)[x];
      const int i = y * s->w + x;
      if (i < 256) p = (p & 0xFFFFFF) | (static_cast<Uint32>(i) << 24);
      else if (y % 9 == 1) p &= 0xFFFFFF;
      else if (y % 9 == 2) p |= 0xFF000000;
    }
  return s;
}

TEST(OwnDrawing, EveryPlacementGivesSdlsBytes)
{
  ASSERT_TRUE(OwnDrawingActive()) << "this SDL blends differently; the game draws through SDL_BlitSurface";
  Random rnd(99);
  SurfacePtr sprite = TestSprite(rnd);
  struct Case {
    int x, y;
    bool part;
    SDL_Rect source;
  } const cases[] = {
      {100, 100, false, {}},
      {-20, -7, false, {}},                  // off the top-left corner
      {600, 450, false, {}},                 // off the bottom-right corner
      {639, 479, false, {}},                 // one pixel left
      {640, 100, false, {}},                 // wholly off to the right
      {-67, 10, false, {}},                  // wholly off to the left
      {65536 + 200, 200, false, {}},         // narrowed to 16 bits
      {30, 40, true, {5, 3, 20, 11}},
      {30, 40, true, {-4, -6, 20, 11}},      // a source reaching out of the image
      {30, 40, true, {50, 30, 40, 40}},      // past its right and bottom edges
      {30, 40, true, {70, 0, 5, 5}},         // wholly outside it
      {30, 40, true, {3, 3, 0, 9}},          // empty
      {-3, 470, true, {10, 10, 30, 30}},
      {1, 1, true, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    FillRandom(ScreenSurface, rnd);
    SurfacePtr expected = CopyOfScreen();
    DrawSprite(c.x, c.y, sprite.get(), c.part ? &c.source : nullptr);
    ReferenceDraw(expected.get(), c.x, c.y, sprite.get(), c.part ? &c.source : nullptr);
    EXPECT_TRUE(SameBytes(ScreenSurface, expected.get()));
  }

  // A clip rectangle on the screen is honoured like SDL honours it.
  SDL_Rect clip = {50, 60, 40, 30};
  SDL_SetClipRect(ScreenSurface, &clip);
  FillRandom(ScreenSurface, rnd);
  SurfacePtr expected = CopyOfScreen();
  SDL_SetClipRect(expected.get(), &clip);
  DrawSprite(30, 40, sprite.get(), nullptr);
  ReferenceDraw(expected.get(), 30, 40, sprite.get(), nullptr);
  SDL_SetClipRect(ScreenSurface, nullptr);
  EXPECT_TRUE(SameBytes(ScreenSurface, expected.get()));
}

// Sprites the own loop does not know (no blending asked for, a colour key)
// still come out as SDL draws them.
TEST(OwnDrawing, OtherSpritesAreLeftToSdl)
{
  Random rnd(5);
  SurfacePtr plain = TestSprite(rnd);
  SDL_SetAlpha(plain.get(), 0, 255);
  SurfacePtr keyed(SDL_CreateRGBSurface(SDL_SWSURFACE, 30, 20, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
  FillRandom(keyed.get(), rnd);
  Row(keyed.get(), 3)[3] = 0x00123456;
  SDL_SetColorKey(keyed.get(), SDL_SRCCOLORKEY, 0x00123456);
  for (SDL_Surface* s : {plain.get(), keyed.get()}) {
    FillRandom(ScreenSurface, rnd);
    SurfacePtr expected = CopyOfScreen();
    DrawSprite(17, 23, s, nullptr);
    ReferenceDraw(expected.get(), 17, 23, s, nullptr);
    EXPECT_TRUE(SameBytes(ScreenSurface, expected.get()));
  }
}

// ---------------------------------------------------------------- decoding

struct PngMemory {
  std::string bytes;
};

void WritePngBytes(png_structp png, png_bytep data, png_size_t n)
{
  static_cast<PngMemory*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), n);
}
void FlushPng(png_structp) {}

// A w x h PNG of the given colour type and depth, every pixel from rnd,
// with a transparent colour (tRNS) when asked.
std::string MakePng(int w, int h, int colourType, int depth, bool interlaced, bool transparentColour, Random& rnd)
{
  PngMemory out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, WritePngBytes, FlushPng);
  png_set_IHDR(png, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9), 77};
    png_set_PLTE(png, info, palette, 16);
  }
  if (transparentColour) {
    png_color_16 key = {};
    key.red = 10;
    key.green = 20;
    key.blue = 30;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = colourType == PNG_COLOR_TYPE_RGBA ? 4 : colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
  const size_t rowBytes = static_cast<size_t>(w) * channels * depth / 8;
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
  for (auto& row : rows)
    for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<png_byte>(rnd.Next() & (colourType == PNG_COLOR_TYPE_PALETTE ? 15 : 255));
  if (transparentColour && colourType == PNG_COLOR_TYPE_RGB) rows[1][0] = 10, rows[1][1] = 20, rows[1][2] = 30;
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.bytes;
}

// What the game made of a picture before it decoded any itself: SDL_image,
// then the display conversion; and the log line that came with it.
SurfacePtr SdlDecode(const std::string& bytes, std::string& error)
{
  SDL_RWops* rw = SDL_RWFromMem(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
  SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) {
    error = IMG_GetError();
    return nullptr;
  }
  return ConvertToDisplayAlpha(decoded.get());
}

void ExpectSamePicture(SDL_Surface* got, SDL_Surface* want)
{
  ASSERT_NE(got, nullptr);
  ASSERT_NE(want, nullptr);
  ASSERT_EQ(got->w, want->w);
  ASSERT_EQ(got->h, want->h);
  EXPECT_EQ(got->format->BitsPerPixel, want->format->BitsPerPixel);
  EXPECT_EQ(got->format->Rmask, want->format->Rmask);
  EXPECT_EQ(got->format->Amask, want->format->Amask);
  EXPECT_EQ(got->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY), want->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY));
  EXPECT_TRUE(SameBytes(got, want));
}

TEST(Decoding, EveryKindOfFileComesOutAsSdlMadeIt)
{
  Random rnd(17);
  std::string truncated = MakePng(40, 30, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd);
  truncated.resize(truncated.size() / 2);
  std::string badCrc = MakePng(12, 9, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd);
  badCrc[40] ^= 0x55;  // inside the picture data
  const std::vector<std::pair<std::string, std::string>> files = {
      {"rgba.png", MakePng(61, 37, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd)},
      {"rgb.png", MakePng(33, 20, PNG_COLOR_TYPE_RGB, 8, false, false, rnd)},
      {"interlaced.png", MakePng(29, 31, PNG_COLOR_TYPE_RGBA, 8, true, false, rnd)},
      {"keyed.png", MakePng(16, 8, PNG_COLOR_TYPE_RGB, 8, false, true, rnd)},
      {"palette.png", MakePng(20, 10, PNG_COLOR_TYPE_PALETTE, 8, false, false, rnd)},
      {"grey.png", MakePng(20, 10, PNG_COLOR_TYPE_GRAY, 8, false, false, rnd)},
      {"deep.png", MakePng(15, 7, PNG_COLOR_TYPE_RGBA, 16, false, false, rnd)},
      {"truncated.png", truncated},
      {"badcrc.png", badCrc},
      {"bitmap.bmp", MakeBmpBytes(9, 5, 200, 100, 50)},
      {"nothing.png", "not a picture"},
  };
  const ScratchDir dir("decode");
  const std::string pack = WriteTestPack(dir.path, files);
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::string error;
    SurfacePtr want = SdlDecode(bytes, error);
    SurfacePtr got;
    const std::string log = CaptureOutput([&] { got = LoadImage(name.c_str()); });
    if (!want) {
      EXPECT_FALSE(got);
      EXPECT_EQ(log, "Opening '" + name + "' resource...  --" + error + "\n");
      continue;
    }
    EXPECT_EQ(log, "Opening '" + name + "' resource... done.\n");
    ExpectSamePicture(got.get(), want.get());
  }
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// Every picture of the game's own pack.
TEST(Decoding, ThePacksPicturesComeOutAsSdlMadeThem)
{
  const std::string pack = std::string(BRIXAR_BINARY_DIR) + "/res/brixar.pak";
  if (!CaptureOutput([&] { ResourcePack.Open(pack.c_str()); }).size() || !ResourcePack.IsOpen())
    GTEST_SKIP() << "no pack at " << pack;
  int pictures = 0;
  const std::vector<PackEntry> entries = ResourcePack.directory;
  for (const PackEntry& e : entries) {
    const std::string name = e.name;
    if (name.size() < 4 || (name.compare(name.size() - 4, 4, ".png") != 0 && name.compare(name.size() - 4, 4, ".jpg") != 0))
      continue;
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ResourcePack.ReadMemberQuietly(name.c_str(), bytes), CResourcePack::MemberRead::Ok);
    std::string error;
    SurfacePtr want = SdlDecode(std::string(bytes.begin(), bytes.end()), error);
    SurfacePtr got;
    CaptureOutput([&] { got = LoadImage(name.c_str()); });
    ExpectSamePicture(got.get(), want.get());
    ++pictures;
  }
  EXPECT_GT(pictures, 40);
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// The pack's reports, the same whether read at once or quietly and told later.
TEST(Decoding, QuietReadsTellTheSameStory)
{
  const ScratchDir dir("quiet");
  const std::string pack = WriteTestPack(dir.path, {{"a.bin", "abc"}, {"empty.bin", ""}});
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
  for (int open = 0; open < 2; ++open) {
    if (open) CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
    for (const char* name : {"a.bin", "empty.bin", "A.bin", "missing.bin"}) {
      SCOPED_TRACE(name);
      uint32_t size = 0;
      uint8_t* buffer = nullptr;
      const std::string direct = CaptureOutput([&] { buffer = ResourcePack.ReadMember(name, size); });
      std::vector<uint8_t> bytes;
      CResourcePack::MemberRead outcome = CResourcePack::MemberRead::Ok;
      const std::string quiet = CaptureOutput([&] { outcome = ResourcePack.ReadMemberQuietly(name, bytes); });
      EXPECT_EQ(quiet, "");
      const std::string told = CaptureOutput([&] { CResourcePack::PrintMemberRead(name, outcome); });
      EXPECT_EQ(told, direct);
      EXPECT_EQ(outcome == CResourcePack::MemberRead::Ok, buffer != nullptr);
      if (buffer) {
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(reinterpret_cast<char*>(buffer), size));
      }
      CResourcePack::ReleaseMember(buffer);
    }
  }
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// SetupVideo decodes its pictures side by side; its log is line for line
// what loading them one after the other prints, the failures included.
TEST(Decoding, PicturesDecodedTogetherLogInTheirOrder)
{
  Random rnd(3);
  std::string cut = MakePng(50, 40, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd);
  cut.resize(cut.size() - 30);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"font_big.png", MakePng(80, 9, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd)},
      {"balls.png", MakePng(200, 120, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd)},
      {"bricks.png", cut},
      {"mainmenubg.jpg", "not a picture"},
      {"transp.png", MakeBmpBytes(160, 120, 1, 2, 3)},
      {"cursor.png", MakePng(26, 28, PNG_COLOR_TYPE_RGB, 8, true, false, rnd)},
  };
  const ScratchDir dir("batch");
  const std::string pack = WriteTestPack(dir.path, files);
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  const bool savedFullscreen = Fullscreen, savedOpenGl = UseOpenGL;
  Fullscreen = false;
  UseOpenGL = false;
  DepthIndex = 0;

  const std::string together = CaptureOutput([] { SetupVideo(); });
  std::vector<SurfacePtr> batch;
  for (int i = 0; i < ImageSlotCount; ++i) batch.push_back(std::move(Images[i]));
  FreeImages();

  std::string oneByOne;
  std::vector<SurfacePtr> single;
  oneByOne += CaptureOutput([] { LoadFonts(); });
  for (int i = 0; i < ImageSlotCount; ++i) oneByOne += CaptureOutput([&] { single.push_back(LoadImage(ImageFiles[i])); });
  FreeFonts();

  const size_t start = together.find("Opening 'font_small.png'");
  ASSERT_NE(start, std::string::npos) << together;
  EXPECT_EQ(together.substr(start), oneByOne);
  for (int i = 0; i < ImageSlotCount; ++i) {
    SCOPED_TRACE(ImageFiles[i]);
    ASSERT_EQ(static_cast<bool>(batch[i]), static_cast<bool>(single[i]));
    if (batch[i]) ExpectSamePicture(batch[i].get(), single[i].get());
  }
  Fullscreen = savedFullscreen;
  UseOpenGL = savedOpenGl;
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
  ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
}

// ---------------------------------------------------------------- the backdrop again

// Frames as the game draws them: a backdrop over the whole screen, sprites
// wandering over it, now and then a frame that starts otherwise. After every
// frame the screen holds exactly what drawing it all afresh gives.
TEST(Backdrop, PutBackOnlyWhereItWasDrawnOver)
{
  Random rnd(77);
  std::vector<uint8_t> backdropBytes;
  const ScratchDir dir("backdrop");
  const std::string pack = WriteTestPack(
      dir.path, {{"backdrop.png", MakePng(640, 480, PNG_COLOR_TYPE_RGB, 8, false, false, rnd)},
                 {"other.png", MakePng(640, 480, PNG_COLOR_TYPE_RGB, 8, false, false, rnd)}});
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  SurfacePtr backdrop, other;
  CaptureOutput([&] {
    backdrop = LoadImage("backdrop.png");
    other = LoadImage("other.png");
  });
  ASSERT_TRUE(backdrop && other);
  SurfacePtr sprite = TestSprite(rnd);
  SurfacePtr reference = NewSurface(640, 480, 0);

  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    // Most frames open with the backdrop; some clear first, or open with
    // another picture, or with the backdrop not at the corner.
    const int opening = frame % 11 == 5 ? 1 : frame % 13 == 7 ? 2 : frame % 17 == 3 ? 3 : 0;
    auto both = [&](int x, int y, SDL_Surface* s, const SDL_Rect* src) {
      DrawSprite(x, y, s, src);
      ReferenceDraw(reference.get(), x, y, s, src);
    };
    if (opening == 1) {
      ClearScreen();
      SDL_FillRect(reference.get(), nullptr, 0);
    }
    if (opening == 2) both(0, 0, other.get(), nullptr);
    if (opening == 3) both(3, 0, backdrop.get(), nullptr);
    both(0, 0, backdrop.get(), nullptr);
    const int count = 1 + rnd.Next() % 6;
    for (int i = 0; i < count; ++i) {
      const int x = static_cast<int>(rnd.Next() % 700) - 40, y = static_cast<int>(rnd.Next() % 540) - 40;
      SDL_Rect part = {static_cast<Sint16>(rnd.Next() % 30), static_cast<Sint16>(rnd.Next() % 20), 25, 19};
      both(x, y, sprite.get(), i % 2 ? &part : nullptr);
    }
    ASSERT_TRUE(SameBytes(ScreenSurface, reference.get()));
    PresentFrame();
  }
  backdrop.reset();
  other.reset();
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// ---------------------------------------------------------------- the first frame

// The picture SetupVideo puts up ahead of the rest is the intro's own first
// frame, byte for byte.
TEST(FirstFrame, OpeningPictureIsTheIntrosFirstFrame)
{
  Random rnd(11);
  const ScratchDir dir("opening");
  const std::string pack = WriteTestPack(dir.path, {{"intro.png", MakePng(256, 256, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd)},
                                                    {"intro2.png", MakePng(80, 80, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd)},
                                                    {"sdl_minibox.png", MakePng(90, 46, PNG_COLOR_TYPE_RGBA, 8, false, false, rnd)}});
  CaptureOutput([&] { ResourcePack.Open(pack.c_str()); });
  SurfacePtr frames, border, badge;
  CaptureOutput([&] {
    frames = LoadImage("intro.png");
    border = LoadImage("intro2.png");
    badge = LoadImage("sdl_minibox.png");
  });
  ASSERT_TRUE(frames && border && badge);
  FillRandom(ScreenSurface, rnd);
  DrawIntroOpening(frames.get(), border.get(), badge.get());
  SurfacePtr opening = CopyOfScreen();

  introState = IntroState();
  FillRandom(ScreenSurface, rnd);
  CaptureOutput([] { RunIntroAt(1000); });
  EXPECT_TRUE(SameBytes(ScreenSurface, opening.get()));
  introState = IntroState();
  ResourcePack.directory.clear();
  ResourcePack.path.clear();
}

// Asked through the environment, the game writes the wall clock of its first
// presented frame, and its log stays line for line what it was.
TEST(FirstFrame, MarkWrittenOnceAndTheLogUnchanged)
{
  const std::string game = std::string(BRIXAR_BINARY_DIR) + "/brixar";
  if (!std::ifstream(game).good()) GTEST_SKIP() << "no game at " << game;
  const ScratchDir dir("mark");
  WriteWholeFile(dir.path + "script.txt", "5 quit\n");
  auto run = [&](bool mark) {
    const std::string command = "cd '" BRIXAR_BINARY_DIR "' && HOME='" + dir.path + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                (mark ? "BRIXAR_FIRST_FRAME_MARK='" + dir.path + "mark' " : std::string()) + "'" + game +
                                "' -w --script '" + dir.path + "script.txt' > '" + dir.path + "out.txt' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadWholeFile(dir.path + "out.txt");
  };
  const std::string plain = run(false);
  timespec before;
  clock_gettime(CLOCK_REALTIME, &before);
  const std::string marked = run(true);
  timespec after;
  clock_gettime(CLOCK_REALTIME, &after);
  EXPECT_EQ(marked, plain);
  const std::string mark = ReadWholeFile(dir.path + "mark");
  ASSERT_FALSE(mark.empty());
  EXPECT_EQ(mark.find('\n'), mark.size() - 1);  // one line
  const long long us = std::atoll(mark.c_str());
  EXPECT_GE(us, static_cast<long long>(before.tv_sec) * 1000000 + before.tv_nsec / 1000);
  EXPECT_LE(us, static_cast<long long>(after.tv_sec) * 1000000 + after.tv_nsec / 1000);
}

}  // namespace
