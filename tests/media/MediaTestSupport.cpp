/*
 * Supplies the media tests with a screen, scratch directories and fixtures generated in code. A
 * global environment opens the SDL screen before the tests run and shuts SDL down after them. The
 * builders return a glyph sheet as a surface, or BMP and WAV images as byte strings; the pack
 * writer masks the member strings it is given and stores them behind an encoded entry table.
 */
#include "MediaTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "app/Globals.h"
#include "media/PackFormat.h"

namespace {

// The test program's own screen under the dummy driver.
class MediaEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    // Must come before SDL_Init, which reads the variable when it picks a video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    ASSERT_NE(ScreenSurface, nullptr) << SDL_GetError();
  }

  void TearDown() override
  {
    // SDL_Quit frees the screen surface itself, so the pointer is only cleared here.
    ScreenSurface = nullptr;
    SDL_Quit();
  }
};

// Initialised before main, so the environment is registered before the tests run; googletest owns
// and deletes the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new MediaEnvironment);

// Does no bounds check or locking: the caller keeps x and y inside the surface and holds the lock.
void PutPixel(SDL_Surface* s, int x, int y, Uint32 v)
{
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
  case 1:
    *p = static_cast<Uint8>(v);
    break;
  case 2:
    *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(v);
    break;
  case 3:
    p[0] = static_cast<Uint8>(v);
    p[1] = static_cast<Uint8>(v >> 8);
    p[2] = static_cast<Uint8>(v >> 16);
    break;
  default:
    *reinterpret_cast<Uint32*>(p) = v;
  }
}

}  // namespace

ScratchDir::ScratchDir(const std::string& tag) : path(MakeTempDir(tag)) {}

ScratchDir::~ScratchDir()
{
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// Each glyph follows gap marker columns, and tail more end the sheet. Widths {3, 1, 4} with gap 2
// and tail 2 give 16 columns, with glyphs at x = 2, 7 and 10.
SurfacePtr MakeGlyphSheet(const std::vector<int>& widths, int height, int bpp, int gap, int tail)
{
  int w = tail;
  for (int gw : widths) w += gap + gw;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (bpp == 16) {
    r = 0xF800, g = 0x07E0, b = 0x001F;
  } else if (bpp == 24) {
    r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
  } else if (bpp == 32) {
    r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = 0xFF000000;
  }
  SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, w, height, bpp, r, g, b, a));
  if (!s) return s;
  if (bpp == 8) {
    SDL_Color colours[3] = {{0, 0, 0, 0}, {255, 0, 255, 0}, {255, 255, 255, 0}};
    SDL_SetColors(s.get(), colours, 0, 3);
  }
  const Uint32 marker = SDL_MapRGBA(s->format, 255, 0, 255, 255);
  const Uint32 ink = SDL_MapRGBA(s->format, 255, 255, 255, 255);
  SDL_LockSurface(s.get());
  // Row 0 starts as all marker; the loop below then inks each glyph's span in it.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < w; ++x) PutPixel(s.get(), x, y, y == 0 ? marker : ink);
  int x = 0;
  for (int gw : widths) {
    x += gap;
    for (int i = 0; i < gw; ++i) PutPixel(s.get(), x + i, 0, ink);
    x += gw;
  }
  SDL_UnlockSurface(s.get());
  return s;
}

std::string WriteTestPack(const std::string& dir,
                          const std::vector<std::pair<std::string, std::string>>& members)
{
  std::string bytes(PackHeaderSize + members.size() * PackEntrySize, '\0');
  uint8_t* head = reinterpret_cast<uint8_t*>(&bytes[0]);
  PutPackUint32(head, PackMagic);
  PutPackUint32(head + 4, static_cast<uint32_t>(members.size()));
  XorPackBytes(head + 4, 4);
  // Offsets count from the start of the file, so the first member begins right after the table.
  uint32_t offset = static_cast<uint32_t>(bytes.size());
  std::string data;
  for (size_t i = 0; i < members.size(); ++i) {
    PackEntry entry = {};
    snprintf(entry.name, sizeof(entry.name), "%s", members[i].first.c_str());
    entry.offset = offset;
    entry.size = static_cast<uint32_t>(members[i].second.size());
    EncodePackEntry(entry, reinterpret_cast<uint8_t*>(&bytes[PackHeaderSize + i * PackEntrySize]));
    std::string member = members[i].second;
    XorPackBytes(reinterpret_cast<uint8_t*>(&member[0]), member.size());
    data += member;
    offset += entry.size;
  }
  const std::string path = dir + "test.pak";
  WriteWholeFile(path, bytes + data);
  return path;
}

std::string MakeBmpBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
  SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, r, g, b));
  const ScratchDir dir("bmp");
  const std::string path = dir.path + "image.bmp";
  SDL_SaveBMP(s.get(), path.c_str());
  return ReadWholeFile(path);
}

std::string MakeWavBytes(int frames)
{
  std::string v;
  auto put32 = [&v](uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<char>(x >> (8 * i)));
  };
  auto put16 = [&v](uint32_t x) {
    for (int i = 0; i < 2; ++i) v.push_back(static_cast<char>(x >> (8 * i)));
  };
  v += "RIFF";
  // 36 is the header after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
  // header. Ten frames give 76.
  put32(36 + frames * 4);
  v += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(2);
  put32(44100);
  put32(44100 * 4);
  put16(4);
  put16(16);
  v += "data";
  put32(frames * 4);
  v.append(static_cast<size_t>(frames) * 4, '\0');
  return v;
}
