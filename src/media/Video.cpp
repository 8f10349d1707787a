#include "media/Video.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <png.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BRIXAR_AVX2 1
#endif

#include "app/Globals.h"
#include "app/Platform.h"
#include "media/GlPresenter.h"
#include "media/MyString.h"
#include "media/ResourcePack.h"

const char* const ImageFiles[ImageSlotCount] = {
    "energyhole.png",
    "monster_patrol.png",
    "monster_copter.png",
    "monster_eye.png",
    "monster_blackhole.png",
    "monster_fighter.png",
    "monster_hand.png",
    "monster_stone1.png",
    "monster_stone2.png",
    "monster_turbine.png",
    "monster_ufo.png",
    "monster_wreckage1.png",
    "monster_wreckage2.png",
    "balls.png",
    "vector.png",
    "fb.png",
    "bullets.png",
    "exploision.png",
    "bricks.png",
    "bricksmovbullets.png",
    "bonuses.png",
    "bonuses_small.png",
    "bonuses_aura.png",
    "gamebganims.png",
    "gamewall.png",
    "paddle.png",
    "mainmenubg.jpg",
    "mainmenubg2.jpg",
    "mainmenuicons.png",
    "cursor.png",
    "transp.png",
    "tutorial_dlg.png",
    "sinusstring.png",
};

SurfacePtr Images[ImageSlotCount];
SDL_Surface* ScreenSurface = nullptr;

const int VideoDepths[VideoDepthCount] = {32, 24, 16, 15, 8};

SetVideoModeFn SetVideoModeHook = SDL_SetVideoMode;
DrawSpriteObserver DrawSpriteHook = nullptr;
void (*ImagesLoadedHook)() = nullptr;
void (*ImagesFreedHook)() = nullptr;
bool FrameCaching = true;

namespace {

constexpr int ScreenW = 640;
constexpr int ScreenH = 480;

CGlPresenter GlPresenter;

// The desktop size as SDL saw it before our first mode was set (afterwards
// it reports the mode).
int desktopW = 0;
int desktopH = 0;
// The window scale we put into the environment ourselves; a user's own
// setting is never touched.
bool ownWindowScaling = false;

const char* YesNo(bool b) { return b ? "yes" : "no"; }

void SetDefaultEnv(const char* name, const char* value) { setenv(name, value, 0); }

// The switches of the software path (see PrepareVideoEnvironment).
void SetSoftwarePathEnvironment()
{
  SetDefaultEnv("SDL12COMPAT_OPENGL_SCALING", "0");
  SetDefaultEnv("SDL_RENDER_DRIVER", "software");
  SetDefaultEnv("SDL_FRAMEBUFFER_ACCELERATION", "0");
}

// OpenGL was found to render in software (see OpenGlUnavailable).
bool openGlSoftware = false;
SDL_Surface* windowIcon = nullptr;

void NoteDesktopSize()
{
  if (desktopW > 0) return;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info && info->current_w > 0 && info->current_h > 0) {
    desktopW = info->current_w;
    desktopH = info->current_h;
  }
}

void ChooseWindowScale()
{
  if (!ownWindowScaling) return;
  int scale = Fullscreen ? 1 : WindowScaleFor(desktopW, desktopH);
  if (WindowScaleChoice > 0 && WindowScaleChoice < scale) scale = WindowScaleChoice;
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(scale).c_str(), 1);
}


// ---------------------------------------------------------------- drawing
// Almost every image is 32-bit with per-pixel alpha and the screen is 32-bit
// without; such a sprite is blended here, with the very arithmetic of the
// library's own blitter (checked once against it, bit for bit), instead of
// going through two layers of blit set-up for every letter and dot. Any
// other pair of formats, or a library that blends differently, is left to
// SDL_BlitSurface.

bool IsFrameFormat(const SDL_PixelFormat* f)
{
  return f->BitsPerPixel == 32 && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
         f->Bmask == 0x000000FF && f->Amask == 0;
}

bool IsSpriteFormat(const SDL_PixelFormat* f)
{
  return f->BitsPerPixel == 32 && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
         f->Bmask == 0x000000FF && f->Amask == 0xFF000000;
}

// One pixel: transparent leaves the screen, opaque replaces it (top byte
// and all), anything between weighs both sides by alpha / 256 and
// (255 - alpha) / 256, each rounded down, the top byte blending 255 in.
inline Uint32 BlendPixel(Uint32 s, Uint32 d)
{
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const Uint32 n = 255 - a;
  const Uint32 top = ((255 * a) >> 8) + (((d >> 24) * n) >> 8);
  const Uint32 r = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * n) >> 8);
  const Uint32 g = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * n) >> 8);
  const Uint32 b = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * n) >> 8);
  return (top << 24) | (r << 16) | (g << 8) | b;
}

void BlendRowSse2(Uint32* d, const Uint32* s, int n)
{
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alpha = _mm_and_si128(vs, alphaBits);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i solid = _mm_cmpeq_epi32(alpha, alphaBits);
    const int clearMask = _mm_movemask_epi8(clear);
    if (clearMask == 0xFFFF) continue;
    if (_mm_movemask_epi8(solid) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), vs);
      continue;
    }
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i sLo = _mm_unpacklo_epi8(vs, zero), sHi = _mm_unpackhi_epi8(vs, zero);
    const __m128i dLo = _mm_unpacklo_epi8(vd, zero), dHi = _mm_unpackhi_epi8(vd, zero);
    const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    sLo = _mm_or_si128(sLo, alphaLanes);
    sHi = _mm_or_si128(sHi, alphaLanes);
    const __m128i rLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo)), 8));
    const __m128i rHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi)), 8));
    const __m128i mixed = _mm_packus_epi16(rLo, rHi);
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, vd), _mm_andnot_si128(clear, mixed));
    const __m128i out = _mm_or_si128(_mm_and_si128(solid, vs), _mm_andnot_si128(solid, kept));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
}

#if defined(BRIXAR_AVX2)
// Eight pixels at a time where the processor has AVX2: the same arithmetic
// in twice the width (each 128-bit half of the register as the SSE2 loop).
__attribute__((target("avx2"))) void BlendRowAvx2(Uint32* d, const Uint32* s, int n)
{
  int i = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 8 <= n; i += 8) {
    const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i alpha = _mm256_and_si256(vs, alphaBits);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    const __m256i solid = _mm256_cmpeq_epi32(alpha, alphaBits);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    if (_mm256_movemask_epi8(solid) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), vs);
      continue;
    }
    const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i sLo = _mm256_unpacklo_epi8(vs, zero), sHi = _mm256_unpackhi_epi8(vs, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(vd, zero), dHi = _mm256_unpackhi_epi8(vd, zero);
    const __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
    sLo = _mm256_or_si256(sLo, alphaLanes);
    sHi = _mm256_or_si256(sHi, alphaLanes);
    const __m256i rLo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLo, aLo), 8),
                                         _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, aLo)), 8));
    const __m256i rHi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHi, aHi), 8),
                                         _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, aHi)), 8));
    const __m256i mixed = _mm256_packus_epi16(rLo, rHi);
    const __m256i kept = _mm256_or_si256(_mm256_and_si256(clear, vd), _mm256_andnot_si256(clear, mixed));
    const __m256i out = _mm256_or_si256(_mm256_and_si256(solid, vs), _mm256_andnot_si256(solid, kept));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  BlendRowSse2(d + i, s + i, n - i);
}

bool DetectAvx2()
{
  __builtin_cpu_init();  // may run before the run-time library's own start-up
  return __builtin_cpu_supports("avx2");
}
const bool hasAvx2 = DetectAvx2();
#endif

void BlendRow(Uint32* d, const Uint32* s, int n)
{
#if defined(BRIXAR_AVX2)
  if (hasAvx2 && n >= 8) {
    BlendRowAvx2(d, s, n);
    return;
  }
#endif
  BlendRowSse2(d, s, n);
}

Uint32 ProbeRandom(Uint32& state)
{
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Blends a test card both ways, with every alpha value and spans of every
// short width, and compares every byte.
bool BlendMatchesLibrary()
{
  constexpr int W = 67, H = 24;
  SurfacePtr card(SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000));
  SurfacePtr screen(SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
  if (!card || !screen || SDL_MUSTLOCK(card.get()) || SDL_MUSTLOCK(screen.get())) return false;
  SDL_SetAlpha(card.get(), SDL_SRCALPHA, 255);
  Uint32 state = 0x2545F491u;
  std::vector<Uint32> expected(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y) {
    Uint32* c = reinterpret_cast<Uint32*>(static_cast<Uint8*>(card->pixels) + y * card->pitch);
    Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
    for (int x = 0; x < W; ++x) {
      Uint32 v = ProbeRandom(state);
      const int i = y * W + x;
      if (i < 256) v = (v & 0x00FFFFFFu) | (static_cast<Uint32>(i) << 24);
      else if (i % 5 == 0) v |= 0xFF000000u;
      else if (i % 5 == 1) v &= 0x00FFFFFFu;
      c[x] = v;
      d[x] = ProbeRandom(state);
      expected[i] = d[x];
    }
  }
  // Spans of width 1 to 9 at odd places, then the whole card.
  std::vector<SDL_Rect> spans;
  for (int w = 1; w <= 9; ++w) spans.push_back({static_cast<Sint16>(3 * w), static_cast<Sint16>(w), static_cast<Uint16>(w), 2});
  spans.push_back({0, 0, W, H});
  for (const SDL_Rect& span : spans) {
    SDL_Rect src = span, dst = {span.x, span.y, 0, 0};
    SDL_BlitSurface(card.get(), &src, screen.get(), &dst);
    for (int y = span.y; y < span.y + span.h; ++y) {
      const Uint32* c = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(card->pixels) + y * card->pitch);
      BlendRow(&expected[static_cast<size_t>(y) * W + span.x], c + span.x, span.w);
    }
  }
  for (int y = 0; y < H; ++y) {
    const Uint32* d = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
    if (std::memcmp(d, &expected[static_cast<size_t>(y) * W], W * sizeof(Uint32)) != 0) return false;
  }
  return true;
}

int blendVerdict = -1;  // -1 not yet asked

bool OwnBlendingAllowed()
{
  if (blendVerdict < 0) blendVerdict = BlendMatchesLibrary() ? 1 : 0;
  return blendVerdict == 1;
}

// Pictures without a single pixel below full alpha (the JPEG backdrops):
// their blits are plain row copies, which is what the blend does with them.
// Noted and looked up on the main thread only; every entry is checked
// against the surface it names.
struct OpaquePicture {
  SDL_Surface* surface;
  void* pixels;
  int w, h, pitch;
};
// Pictures held in other files' globals may be freed at exit after this
// list is gone; it says so, and is then left alone.
struct OpaquePictureList : std::vector<OpaquePicture> {
  ~OpaquePictureList() { gone = true; }
  static inline bool gone = false;
};
OpaquePictureList opaquePictures;
const std::thread::id mainThread = std::this_thread::get_id();

bool AllOpaque(const SDL_Surface* s)
{
  if (!IsSpriteFormat(s->format) || SDL_MUSTLOCK(s) || !s->pixels) return false;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

void NoteOpaque(SDL_Surface* s)
{
  opaquePictures.push_back({s, s->pixels, s->w, s->h, s->pitch});
}

bool IsOpaque(const SDL_Surface* s)
{
  for (const OpaquePicture& p : opaquePictures)
    if (p.surface == s) return p.pixels == s->pixels && p.w == s->w && p.h == s->h && p.pitch == s->pitch;
  return false;
}

// ---------------------------------------------------------------- what a frame touched
// Which tiles of the screen the draws of a frame touched, after its first
// draw when that one covered the whole screen with an opaque picture (the
// backdrop, or a clear to black). Two frames that open with the same cover
// differ only in tiles one of them touched afterwards: the second puts its
// backdrop back only where the first drew over it, and the presenter only
// compares those tiles. Anything the record cannot follow (the first draw is
// something else, a picture was freed, a new screen) makes the next frame
// draw and compare everything.
//
// Each touched tile also keeps a signature of the draws that touched it, in
// their order (which picture, which part of it, where). Pictures never
// change once loaded, so a tile drawn by the very same draws over the same
// cover as in the last frame holds the very same pixels, and the presenter
// need not look at it: most of a level's bricks, the wall and the menus'
// buttons are such tiles.
struct DrawnFrame {
  // The tiles touched, one mask of tile columns per band of tile rows.
  std::vector<DamageBand> bands;
  // Per tile (band * DamageColumns + column): the signature of its draws.
  std::vector<uint64_t> signatures;
  bool everyRow = false;
  bool hasCover = false;
  // The frame's draws are held back until it is presented (see HeldDraw).
  bool held = false;
  const SDL_Surface* cover = nullptr;  // nullptr with hasCover: cleared to black
  const void* coverPixels = nullptr;
  const void* screenPixels = nullptr;
  int draws = 0;

  void Reset(int height)
  {
    bands.assign(static_cast<size_t>(std::max(height, 0) + DamageTile - 1) / DamageTile, 0);
    signatures.assign(bands.size() * DamageColumns, 0);
    everyRow = false;
    hasCover = false;
    held = false;
    cover = nullptr;
    coverPixels = nullptr;
    screenPixels = nullptr;
    draws = 0;
  }
  // Marks the tiles under the rectangle (already inside the screen) and
  // adds the draw to their signatures.
  void Touch(int x, int y, int w, int h, uint64_t draw)
  {
    const int c0 = x / DamageTile, c1 = (x + w - 1) / DamageTile;
    if (c1 >= DamageColumns) {
      everyRow = true;
      return;
    }
    const DamageBand columns = (c1 - c0 == DamageColumns - 1 ? ~DamageBand(0)
                                                             : ((DamageBand(1) << (c1 - c0 + 1)) - 1))
                               << c0;
    const int b1 = std::min((y + h - 1) / DamageTile, static_cast<int>(bands.size()) - 1);
    for (int b = y / DamageTile; b <= b1; ++b) {
      bands[b] |= columns;
      uint64_t* sig = &signatures[static_cast<size_t>(b) * DamageColumns];
      for (int c = c0; c <= c1; ++c) sig[c] = Scramble(sig[c] ^ draw);
    }
  }

  // A 64-bit mix (splitmix64's finaliser): every input bit reaches every
  // output bit, so draws in another order or place sign differently.
  static uint64_t Scramble(uint64_t v)
  {
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
  }
};

// What one draw was: the picture (and its pixels and settings), the part of
// it and the place on the screen, all folded into one number.
uint64_t DrawSignature(const SDL_Surface* image, std::initializer_list<int> where)
{
  // Each value folded in by a multiply (64-bit FNV's prime), the whole
  // scrambled once at the end.
  constexpr uint64_t Prime = 0x100000001B3ull;
  uint64_t h = reinterpret_cast<uintptr_t>(image) * Prime;
  if (image) {
    h = (h ^ reinterpret_cast<uintptr_t>(image->pixels)) * Prime;
    h = (h ^ image->flags ^ (static_cast<uint64_t>(image->format->alpha) << 32)) * Prime;
    h = (h ^ image->format->colorkey) * Prime;
  }
  for (int v : where) h = (h ^ static_cast<uint32_t>(v)) * Prime;
  return DrawnFrame::Scramble(h);
}
DrawnFrame thisFrame, lastFrame;
bool framesComparable = false;
std::vector<DamageBand> candidateBands;

// While the window presenter shows the frames, a frame that opens with a
// cover holds its draws back until it is presented: then only the tiles
// whose draws differ from the last frame's get their cover back and are
// drawn again, each draw cut to them (a blend touches each pixel on its
// own, so a part drawn alone comes out as drawing all of it would). In a
// level most bricks, the wall and the panel are drawn where and as they
// were, and those tiles cost nothing. Anything that needs the screen's
// pixels before the present (a screenshot, a picture about to be freed, a
// draw this cannot hold) has the held draws made at once.
struct HeldDraw {
  const SDL_Surface* image;
  int sx, sy, x, y, w, h;
  bool opaque;
};
std::vector<HeldDraw> heldDraws;
bool holdFrames = false;  // the window presenter is attached

void ForgetFrames()
{
  framesComparable = false;
}

size_t BandCount() { return static_cast<size_t>(ScreenSurface->h + DamageTile - 1) / DamageTile; }

void DropHeldDraws()
{
  heldDraws.clear();
  thisFrame.held = false;
}

// Whether the coming draw is a frame's first and covers the whole screen
// with an opaque picture from its top-left corner.
bool IsCover(const SDL_Surface* image, bool fromCorner, int x, int y, int w, int h)
{
  return thisFrame.draws == 0 && image && fromCorner && x == 0 && y == 0 && w == ScreenSurface->w &&
         h == ScreenSurface->h && IsOpaque(image);
}

bool SameCoverAsLastFrame(const SDL_Surface* image);

// The tiles whose pixels may differ from the last presented frame's: those
// either frame drew on, less those both drew by the very same draws over
// the same cover. False when the last frame cannot tell (then all may).
bool ChangedTiles(std::vector<DamageBand>& changed)
{
  const bool same = ScreenSurface && thisFrame.hasCover && !thisFrame.everyRow && thisFrame.bands.size() == BandCount() &&
                    SameCoverAsLastFrame(thisFrame.cover);
  if (!same) return false;
  changed.resize(thisFrame.bands.size());
  for (size_t b = 0; b < changed.size(); ++b) {
    DamageBand candidates = thisFrame.bands[b] | lastFrame.bands[b];
    DamageBand both = thisFrame.bands[b] & lastFrame.bands[b];
    const uint64_t* now = &thisFrame.signatures[b * DamageColumns];
    const uint64_t* before = &lastFrame.signatures[b * DamageColumns];
    while (both) {
      const int c = __builtin_ctzll(both);
      both &= both - 1;
      if (now[c] == before[c]) candidates &= ~(DamageBand(1) << c);
    }
    changed[b] = candidates;
  }
  return true;
}

// Calls f(x0, x1) for each run of marked tiles of mask, in pixels, cut to
// [lo, hi).
template <typename F> void ForEachRun(DamageBand mask, int lo, int hi, F f)
{
  while (mask) {
    const int first = __builtin_ctzll(mask);
    DamageBand rest = ~(mask >> first);
    const int length = rest ? __builtin_ctzll(rest) : DamageColumns - first;
    mask = length + first >= DamageColumns ? 0 : mask & (~DamageBand(0) << (first + length));
    const int x0 = std::max(lo, first * DamageTile), x1 = std::min(hi, (first + length) * DamageTile);
    if (x0 < x1) f(x0, x1);
  }
}

// Makes the held draws of the frame: the changed tiles get their cover back
// and every held draw is made within them.
void MakeHeldDraws()
{
  if (!thisFrame.held) return;
  thisFrame.held = false;
  SDL_Surface* screen = ScreenSurface;
  if (!screen) {
    heldDraws.clear();
    return;
  }
  static std::vector<DamageBand> changed;
  if (!ChangedTiles(changed)) {
    changed.assign(thisFrame.bands.size(), ~DamageBand(0));
  }
  const int width = screen->w, height = screen->h;
  Uint8* pixels = static_cast<Uint8*>(screen->pixels);
  const SDL_Surface* cover = thisFrame.cover;
  for (size_t band = 0; band < changed.size(); ++band) {
    const int r0 = static_cast<int>(band) * DamageTile, r1 = std::min(r0 + DamageTile, height);
    ForEachRun(changed[band], 0, width, [&](int x0, int x1) {
      for (int r = r0; r < r1; ++r) {
        Uint8* to = pixels + static_cast<size_t>(r) * screen->pitch + x0 * 4;
        if (cover)
          std::memcpy(to, static_cast<const Uint8*>(cover->pixels) + static_cast<size_t>(r) * cover->pitch + x0 * 4,
                      static_cast<size_t>(x1 - x0) * 4);
        else
          std::memset(to, 0, static_cast<size_t>(x1 - x0) * 4);
      }
    });
  }
  for (const HeldDraw& d : heldDraws) {
    const int b1 = (d.y + d.h - 1) / DamageTile;
    for (int band = d.y / DamageTile; band <= b1; ++band) {
      const int r0 = std::max(d.y, band * DamageTile), r1 = std::min(d.y + d.h, (band + 1) * DamageTile);
      ForEachRun(changed[band], d.x, d.x + d.w, [&](int x0, int x1) {
        const Uint8* from = static_cast<const Uint8*>(d.image->pixels) + static_cast<size_t>(d.sy + r0 - d.y) * d.image->pitch +
                            (d.sx + x0 - d.x) * 4;
        Uint8* to = pixels + static_cast<size_t>(r0) * screen->pitch + x0 * 4;
        for (int r = r0; r < r1; ++r, from += d.image->pitch, to += screen->pitch) {
          if (d.opaque)
            std::memcpy(to, from, static_cast<size_t>(x1 - x0) * 4);
          else
            BlendRow(reinterpret_cast<Uint32*>(to), reinterpret_cast<const Uint32*>(from), x1 - x0);
        }
      });
    }
  }
  heldDraws.clear();
}

// One draw of the frame: the screen rectangle it wrote (after clipping) and
// the draw's signature.
void NoteDraw(const SDL_Surface* image, bool fromCorner, int x, int y, int w, int h, uint64_t draw)
{
  if (!ScreenSurface || w <= 0 || h <= 0) return;
  if (thisFrame.bands.size() != BandCount()) thisFrame.Reset(ScreenSurface->h);
  if (IsCover(image, fromCorner, x, y, w, h)) {
    thisFrame.hasCover = true;
    thisFrame.cover = image;
    thisFrame.coverPixels = image->pixels;
    thisFrame.screenPixels = ScreenSurface->pixels;
  } else {
    thisFrame.Touch(x, y, w, h, draw);
  }
  ++thisFrame.draws;
}

// A clear of the screen; true when it is held (a frame's first, while
// frames are held), so that the caller fills nothing now.
bool NoteClear()
{
  if (!ScreenSurface) return false;
  if (thisFrame.bands.size() != BandCount()) thisFrame.Reset(ScreenSurface->h);
  if (thisFrame.draws++ == 0) {
    thisFrame.hasCover = true;
    thisFrame.screenPixels = ScreenSurface->pixels;
    thisFrame.held = holdFrames && FrameCaching && ScreenSurface->w <= DamageTile * DamageColumns;
    return thisFrame.held;
  }
  MakeHeldDraws();
  thisFrame.everyRow = true;
  return false;
}

// The last presented frame opened with this same cover, so the screen
// still shows it wherever that frame drew nothing on top.
bool SameCoverAsLastFrame(const SDL_Surface* image)
{
  return FrameCaching && framesComparable && lastFrame.hasCover && !lastFrame.everyRow && lastFrame.cover == image &&
         lastFrame.coverPixels == (image ? image->pixels : nullptr) && lastFrame.screenPixels == ScreenSurface->pixels &&
         lastFrame.bands.size() == BandCount() && ScreenSurface->w <= DamageTile * DamageColumns;
}

// The tiles the presenter has to look at, or nullptr for all of them; moves
// on to the next frame.
unsigned presentCount = 0, advancedAt = 0;

const DamageBand* TilesToCompare()
{
  advancedAt = presentCount;
  const int height = ScreenSurface ? ScreenSurface->h : 0;
  MakeHeldDraws();
  // Tiles drawn by the same draws in both frames are as they were.
  const DamageBand* result = ChangedTiles(candidateBands) ? candidateBands.data() : nullptr;
  std::swap(thisFrame, lastFrame);
  thisFrame.Reset(height);
  framesComparable = true;
  return result;
}

// Draws a sprite as SDL_BlitSurface would, clipping the same way; false when
// the pair of formats is not one this knows, and nothing was drawn.
bool BlendSprite(SDL_Surface* image, const SDL_Rect* source, int dstX, int dstY)
{
  SDL_Surface* screen = ScreenSurface;
  if (!IsSpriteFormat(image->format) || !IsFrameFormat(screen->format)) return false;
  if ((image->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) != SDL_SRCALPHA) return false;
  if (SDL_MUSTLOCK(image) || SDL_MUSTLOCK(screen) || !image->pixels || !screen->pixels) return false;
  if (!OwnBlendingAllowed()) return false;

  int sx = 0, sy = 0, w = image->w, h = image->h;
  if (source) {
    sx = source->x;
    w = source->w;
    if (sx < 0) {
      w += sx;
      dstX -= sx;
      sx = 0;
    }
    w = std::min(w, image->w - sx);
    sy = source->y;
    h = source->h;
    if (sy < 0) {
      h += sy;
      dstY -= sy;
      sy = 0;
    }
    h = std::min(h, image->h - sy);
  }
  const SDL_Rect& clip = screen->clip_rect;
  int d = clip.x - dstX;
  if (d > 0) {
    w -= d;
    dstX += d;
    sx += d;
  }
  d = dstX + w - clip.x - clip.w;
  if (d > 0) w -= d;
  d = clip.y - dstY;
  if (d > 0) {
    h -= d;
    dstY += d;
    sy += d;
  }
  d = dstY + h - clip.y - clip.h;
  if (d > 0) h -= d;
  if (w <= 0 || h <= 0) return true;
  const bool fromCorner = sx == 0 && sy == 0;
  const uint64_t draw = DrawSignature(image, {sx, sy, dstX, dstY, w, h});
  const bool cover = IsCover(image, fromCorner, dstX, dstY, w, h);
  if (cover && holdFrames && FrameCaching && screen->w <= DamageTile * DamageColumns) {
    NoteDraw(image, fromCorner, dstX, dstY, w, h, draw);
    thisFrame.held = true;
    return true;
  }
  if (thisFrame.held) {
    NoteDraw(image, fromCorner, dstX, dstY, w, h, draw);
    heldDraws.push_back({image, sx, sy, dstX, dstY, w, h, IsOpaque(image)});
    return true;
  }
  if (cover && SameCoverAsLastFrame(image)) {
    // The backdrop of the last frame again: only where that frame drew on
    // top of it does it need putting back.
    for (size_t band = 0; band < lastFrame.bands.size(); ++band) {
      const DamageBand mask = lastFrame.bands[band];
      const int r0 = static_cast<int>(band) * DamageTile, r1 = std::min(r0 + DamageTile, h);
      int tile = 0;
      while (mask && tile < DamageColumns) {
        if (!((mask >> tile) & 1)) {
          ++tile;
          continue;
        }
        int end = tile + 1;
        while (end < DamageColumns && ((mask >> end) & 1)) ++end;
        const int x0 = tile * DamageTile, x1 = std::min(end * DamageTile, w);
        for (int r = r0; x0 < x1 && r < r1; ++r)
          std::memcpy(static_cast<Uint8*>(screen->pixels) + static_cast<size_t>(r) * screen->pitch + x0 * 4,
                      static_cast<const Uint8*>(image->pixels) + static_cast<size_t>(r) * image->pitch + x0 * 4,
                      static_cast<size_t>(x1 - x0) * 4);
        tile = end;
      }
    }
    NoteDraw(image, fromCorner, dstX, dstY, w, h, draw);
    return true;
  }
  NoteDraw(image, fromCorner, dstX, dstY, w, h, draw);

  const Uint8* from = static_cast<const Uint8*>(image->pixels) + sy * image->pitch + sx * 4;
  Uint8* to = static_cast<Uint8*>(screen->pixels) + dstY * screen->pitch + dstX * 4;
  if (IsOpaque(image)) {
    for (int row = 0; row < h; ++row, from += image->pitch, to += screen->pitch)
      std::memcpy(to, from, static_cast<size_t>(w) * 4);
    return true;
  }
  for (int row = 0; row < h; ++row, from += image->pitch, to += screen->pitch)
    BlendRow(reinterpret_cast<Uint32*>(to), reinterpret_cast<const Uint32*>(from), w);
  return true;
}

void LogVideoInfo()
{
  char driver[64] = "";
  if (!SDL_VideoDriverName(driver, sizeof(driver))) driver[0] = '\0';
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  SDL_VideoInfo none = {};
  if (!info) info = &none;
  printf("  driver name: %s\n", driver);
  printf("  hardware surfaces: %s\n", YesNo(info->hw_available));
  printf("  window manager available: %s\n", YesNo(info->wm_available));
  printf("  hardware to hardware blits accelerated: %s\n", YesNo(info->blit_hw));
  printf("  hardware to hardware colorkey blits accelerated: %s\n", YesNo(info->blit_hw_CC));
  printf("  hardware to hardware alpha blits: %s\n", YesNo(info->blit_hw_A));
  printf("  software to hardware blits: %s\n", YesNo(info->blit_sw));
  printf("  software to hardware colorkey blits: %s\n", YesNo(info->blit_sw_CC));
  printf("  software to hardware alpha blits: %s\n", YesNo(info->blit_sw_A));
  printf("  color fills accelerated: %s\n", YesNo(info->blit_fill));
  printf("  total video memory: %d Kb\n", static_cast<int>(info->video_mem));
}


// ---------------------------------------------------------------- decoding
// PNG pictures of 8-bit RGB or RGBA are decoded by libpng straight into the
// display's alpha format (its byte order, alpha 255 where the file has
// none); everything else goes through SDL_image and the display conversion.
// Either way a picture comes out exactly as SDL_DisplayFormatAlpha would
// have made it.

SDL_Surface* NewSpriteSurface(int w, int h)
{
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  if (s) SDL_SetAlpha(s, SDL_SRCALPHA, 255);
  return s;
}

// Whether the display's alpha format is the one the direct decoding makes.
// Asked once per video mode, on the main thread.
bool directDecoding = false;

bool DisplayAlphaIsSpriteFormat()
{
  if (GlPresenter.IsOpen()) return true;  // its conversion is to this format
  if (!ScreenSurface) return false;
  SurfacePtr one(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0));
  if (!one) return false;
  SurfacePtr converted(SDL_DisplayFormatAlpha(one.get()));
  return converted && IsSpriteFormat(converted->format);
}

Uint32 BigEndian32(const uint8_t* p)
{
  return (static_cast<Uint32>(p[0]) << 24) | (static_cast<Uint32>(p[1]) << 16) | (static_cast<Uint32>(p[2]) << 8) | p[3];
}

// Colour type 6 (RGBA) or 2 (RGB without a transparent colour), 8 bits.
bool PlainTrueColourPng(const std::vector<uint8_t>& bytes, int& w, int& h, bool& hasAlpha)
{
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  const Uint32 width = BigEndian32(&bytes[16]), height = BigEndian32(&bytes[20]);
  const int depth = bytes[24], colour = bytes[25];
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || depth != 8) return false;
  if (colour != 6 && colour != 2) return false;
  if (colour == 2) {
    // A transparent colour makes SDL_image key it out; leave that file to it.
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
      const Uint32 length = BigEndian32(&bytes[at]);
      const uint8_t* type = &bytes[at + 4];
      if (std::memcmp(type, "tRNS", 4) == 0) return false;
      if (std::memcmp(type, "IDAT", 4) == 0) break;
      if (length > bytes.size() - at - 8) return false;
      at += 12 + static_cast<size_t>(length);
    }
  }
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  hasAlpha = colour == 6;
  return true;
}

struct PngReader {
  const std::vector<uint8_t>* bytes;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count)
{
  PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (r->bytes->size() - r->at < count) png_error(png, "truncated");
  std::memcpy(out, r->bytes->data() + r->at, count);
  r->at += count;
}

void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

// libpng's part on its own, so that no C++ object lives across its jump.
bool ReadPngRows(const std::vector<uint8_t>* bytes, png_bytep* rows, png_uint_32 w, png_uint_32 h, bool hasAlpha)
{
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngReader reader = {bytes, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadPngBytes);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h) png_error(png, "size");
  // Blue, green, red, alpha in memory: the display's 32-bit alpha format.
  png_set_bgr(png);
  if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "row");
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Decodes a plain PNG into a new surface; nullptr when this could not (the
// caller then leaves the file to SDL_image, which says why).
SDL_Surface* DecodePngDirectly(const std::vector<uint8_t>& bytes)
{
  int w = 0, h = 0;
  bool hasAlpha = false;
  if (!PlainTrueColourPng(bytes, w, h, hasAlpha)) return nullptr;
  SurfacePtr surface(NewSpriteSurface(w, h));
  if (!surface || SDL_MUSTLOCK(surface.get())) return nullptr;
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  if (!ReadPngRows(&bytes, rows.data(), static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), hasAlpha)) return nullptr;
  return surface.release();
}

// A 24-bit RGB or 32-bit RGBA picture (the byte orders SDL_image gives)
// turned into the display's alpha format; nullptr for any other layout.
SDL_Surface* RepackDecoded(SDL_Surface* decoded)
{
  const SDL_PixelFormat* f = decoded->format;
  const bool rgb = f->BytesPerPixel == 3 && f->Rmask == 0x0000FF && f->Gmask == 0x00FF00 && f->Bmask == 0xFF0000;
  const bool rgba = f->BytesPerPixel == 4 && f->Rmask == 0x000000FF && f->Gmask == 0x0000FF00 &&
                    f->Bmask == 0x00FF0000 && f->Amask == 0xFF000000;
  if ((!rgb && !rgba) || (decoded->flags & SDL_SRCCOLORKEY) || SDL_MUSTLOCK(decoded)) return nullptr;
  SurfacePtr out(NewSpriteSurface(decoded->w, decoded->h));
  if (!out || SDL_MUSTLOCK(out.get())) return nullptr;
  for (int y = 0; y < decoded->h; ++y) {
    const Uint8* in = static_cast<const Uint8*>(decoded->pixels) + static_cast<size_t>(y) * decoded->pitch;
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch);
    for (int x = 0; x < decoded->w; ++x, in += f->BytesPerPixel) {
      const Uint32 a = rgba ? in[3] : 0xFFu;
      to[x] = (a << 24) | (static_cast<Uint32>(in[0]) << 16) | (static_cast<Uint32>(in[1]) << 8) | in[2];
    }
  }
  return out.release();
}

// What became of one picture: the surface, or the text LoadImage prints.
struct DecodedImage {
  CResourcePack::MemberRead read = CResourcePack::MemberRead::NotFound;
  SurfacePtr image;
  bool opaque = false;  // every pixel of image at full alpha
  SurfacePtr decoded;   // left for the display conversion on the main thread
  std::string error;    // the decoder's or the conversion's error text
};

// The part of loading a picture that may run on any thread: the pack read,
// and the decoding where it does not need the display.
void DecodeMember(const char* name, DecodedImage& out)
{
  std::vector<uint8_t> bytes;
  out.read = ResourcePack.ReadMemberQuietly(name, bytes);
  if (out.read != CResourcePack::MemberRead::Ok) return;
  if (directDecoding) {
    out.image.reset(DecodePngDirectly(bytes));
    if (out.image) {
      out.opaque = AllOpaque(out.image.get());
      return;
    }
  }
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) {
    out.error = IMG_GetError();
    return;
  }
  if (directDecoding) out.image.reset(RepackDecoded(decoded.get()));
  if (out.image) out.opaque = AllOpaque(out.image.get());
  else out.decoded = std::move(decoded);
}

// The main thread's end of loading a picture: the display conversion where
// it is still to do, and the rest of the log line.
SurfacePtr FinishImage(const char* name, DecodedImage& d)
{
  CResourcePack::PrintMemberRead(name, d.read);
  if (d.read != CResourcePack::MemberRead::Ok) return nullptr;
  if (!d.image && d.decoded) {
    d.image = ConvertToDisplayAlpha(d.decoded.get());
    d.decoded.reset();
    if (!d.image) d.error = SDL_GetError();
    d.opaque = d.image && AllOpaque(d.image.get());
  }
  if (!d.image) {
    printf("  --%s\n", d.error.c_str());
    return nullptr;
  }
  if (d.opaque) NoteOpaque(d.image.get());
  printf(" done.\n");
  return std::move(d.image);
}

// ---------------------------------------------------------------- loading ahead
// SetupVideo knows every picture it is about to load; they are decoded side
// by side on worker threads while the main thread takes them in their order
// and prints their lines as if one had been loaded after the other. The
// intro's three pictures come first on the first set-up: its opening
// picture goes up at once, and the intro itself asks for them a little
// later, after the sounds (their log lines are printed then, as always).

const char* const IntroImageFiles[] = {"intro.png", "intro2.png", "sdl_minibox.png"};
bool introAhead = false;

class CImageBatch {
public:
  virtual ~CImageBatch() { Finish(); }

  // Decodes the pictures of urgent first, then those of names.
  void Start(const std::vector<const char*>& names, const std::vector<const char*>& urgent)
  {
    Finish();
    jobs.clear();
    jobs.reserve(urgent.size() + names.size());
    for (const std::vector<const char*>* list : {&urgent, &names})
      for (const char* n : *list) {
        jobs.push_back(std::make_unique<Job>());
        jobs.back()->name = n;
      }
    // After the urgent ones the largest members first, so that the last job
    // to end is a short one.
    order.clear();
    for (size_t i = 0; i < jobs.size(); ++i) order.push_back(i);
    std::vector<uint32_t> sizes(jobs.size(), 0);
    for (size_t i = urgent.size(); i < jobs.size(); ++i)
      for (const PackEntry& e : ResourcePack.directory)
        if (std::strcmp(e.name, jobs[i]->name.c_str()) == 0) {
          sizes[i] = e.size;
          break;
        }
    std::stable_sort(order.begin() + static_cast<long>(urgent.size()), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    next = 0;
    // A few helpers beside the main thread: more only fight over the memory
    // the pictures are decoded into (measured: 4 threads finish first).
    unsigned cores = std::thread::hardware_concurrency();
    unsigned workers = std::min<unsigned>(cores > 1 ? cores - 1 : 0, 3);
    workers = std::min<unsigned>(workers, static_cast<unsigned>(jobs.size()));
    // SDL's own threads: the library keeps a little state per thread that
    // calls it (its error text), and frees it only for threads it started.
    for (unsigned i = 0; i < workers; ++i)
      if (SDL_Thread* t = SDL_CreateThread(RunWorker, this)) threads.push_back(t);
  }

  // The picture of that name, decoded (waiting for it, or decoding it here);
  // false when the batch does not hold it (any more).
  bool Take(const char* name, DecodedImage& out)
  {
    Job* job = Wait(name);
    if (!job) return false;
    job->taken = true;
    out = std::move(job->result);
    return true;
  }

  // A look at the picture of that name (decoded, or nullptr), which stays
  // in the batch for the one who takes it.
  SDL_Surface* Peek(const char* name)
  {
    Job* job = Wait(name);
    return job ? job->result.image.get() : nullptr;
  }

  // Waits for the workers and drops whatever was not taken.
  void Finish()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      next = order.size();
    }
    for (SDL_Thread* t : threads) SDL_WaitThread(t, nullptr);
    threads.clear();
    jobs.clear();
    order.clear();
    next = 0;
  }

private:
  struct Job {
    std::string name;
    DecodedImage result;
    bool done = false;
    bool taken = false;
  };

  // The job of that name not yet taken, once it is done (helping with the
  // queue meanwhile); nullptr when the batch has none.
  Job* Wait(const char* name)
  {
    Job* job = nullptr;
    for (auto& j : jobs)
      if (!j->taken && j->name == name) {
        job = j.get();
        break;
      }
    if (!job) return nullptr;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (job->done) return job;
        if (next >= order.size()) {
          finished.wait(lock, [job] { return job->done; });
          return job;
        }
      }
      RunOne();
    }
  }

  bool RunOne()
  {
    Job* job = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (next >= order.size()) return false;
      job = jobs[order[next++]].get();
    }
    DecodedImage result;
    DecodeMember(job->name.c_str(), result);
    {
      std::lock_guard<std::mutex> lock(mutex);
      job->result = std::move(result);
      job->done = true;
    }
    finished.notify_all();
    return true;
  }

  static int RunWorker(void* batch)
  {
    while (static_cast<CImageBatch*>(batch)->RunOne()) {
    }
    return 0;
  }

  std::vector<std::unique_ptr<Job>> jobs;
  std::vector<size_t> order;
  size_t next = 0;
  std::vector<SDL_Thread*> threads;
  std::mutex mutex;
  std::condition_variable finished;
};

CImageBatch ImageBatch;

// ---------------------------------------------------------------- presenting
// sdl12-compat turns every flip, even of a few rows, into a whole frame: a
// copy into its texture, a clear and a copy of that texture into the window
// (stretched, when the window is scaled), and the window sent to the
// display. The game's frame goes into the window's pixels here instead,
// only the rows that changed, scaled by the same nearest sampling, and only
// those rows are sent. The window belongs to SDL 2 behind the compatibility
// layer, reached through the layer's own SDL12COMPAT_GetWindow; without it
// (a real SDL 1.2), without the software renderer, or with a window the
// frame would have to shrink into, the flip stays as it was.

// The parts of SDL 2's records that are read here (their layout is fixed by
// SDL 2's stable ABI).
struct Sdl2Format {
  Uint32 format;
  void* palette;
  Uint8 bitsPerPixel, bytesPerPixel, padding[2];
  Uint32 rmask, gmask, bmask, amask;
};
struct Sdl2Surface {
  Uint32 flags;
  Sdl2Format* format;
  int w, h, pitch;
  void* pixels;
};
struct Sdl2Rect {
  int x, y, w, h;
};
struct Sdl2RendererInfo {
  const char* name;
  Uint32 flags, formatCount, formats[16];
  int maxW, maxH;
};
constexpr Uint32 Sdl2WindowEvent = 0x200;
constexpr Uint32 Sdl2RenderTargetsReset = 0x2000;
constexpr Uint32 Sdl2RenderDeviceReset = 0x2001;

struct Sdl2Window {
  bool looked = false;
  void* (*getWindow)() = nullptr;
  Sdl2Surface* (*getWindowSurface)(void*) = nullptr;
  int (*updateWindowSurfaceRects)(void*, const Sdl2Rect*, int) = nullptr;
  void* (*getRenderer)(void*) = nullptr;
  int (*getRendererInfo)(void*, Sdl2RendererInfo*) = nullptr;
  void (*addEventWatch)(int (*)(void*, void*), void*) = nullptr;
  void (*delEventWatch)(int (*)(void*, void*), void*) = nullptr;
  bool watching = false;

  bool Usable() const { return getWindowSurface && updateWindowSurfaceRects && getWindow; }
};

Sdl2Window Sdl2;
CWindowPresenter WindowPresenter;
// The window surface the presenter writes into, to notice a new one.
Sdl2Surface* presentedSurface = nullptr;
void* presentedPixels = nullptr;
std::atomic<bool> windowDisturbed{false};
std::vector<Sdl2Rect> sentRects;

template <typename F> void Resolve(void* library, const char* name, F& f)
{
  f = reinterpret_cast<F>(dlsym(library, name));
}

void LookUpSdl2()
{
  if (Sdl2.looked) return;
  Sdl2.looked = true;
  Resolve(RTLD_DEFAULT, "SDL12COMPAT_GetWindow", Sdl2.getWindow);
  if (!Sdl2.getWindow) return;
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return;
  Resolve(library, "SDL_GetWindowSurface", Sdl2.getWindowSurface);
  // A tool preloaded in front of the library (the benchmarks' present
  // probe) is found first; without one the global scope has no such name.
  Resolve(RTLD_DEFAULT, "SDL_UpdateWindowSurfaceRects", Sdl2.updateWindowSurfaceRects);
  if (!Sdl2.updateWindowSurfaceRects) Resolve(library, "SDL_UpdateWindowSurfaceRects", Sdl2.updateWindowSurfaceRects);
  Resolve(library, "SDL_GetRenderer", Sdl2.getRenderer);
  Resolve(library, "SDL_GetRendererInfo", Sdl2.getRendererInfo);
  Resolve(library, "SDL_AddEventWatch", Sdl2.addEventWatch);
  Resolve(library, "SDL_DelEventWatch", Sdl2.delEventWatch);
  // The handle stays open: the library stays loaded for the whole run anyway.
}

// Any change to the window (shown, exposed, resized, moved between
// displays) may have cost it its picture.
int WatchWindow(void*, void* event)
{
  const Uint32 type = *static_cast<const Uint32*>(event);
  if (type == Sdl2WindowEvent || type == Sdl2RenderTargetsReset || type == Sdl2RenderDeviceReset)
    windowDisturbed = true;
  return 0;
}

void DetachWindow()
{
  holdFrames = false;
  WindowPresenter.Detach();
  presentedSurface = nullptr;
  presentedPixels = nullptr;
}

// Points the presenter at the window's pixels; false when this window is
// one to flip as before.
bool AttachWindow()
{
  DetachWindow();
  if (GlPresenter.IsOpen() || !ScreenSurface || !IsFrameFormat(ScreenSurface->format)) return false;
  LookUpSdl2();
  if (!Sdl2.Usable()) return false;
  void* window = Sdl2.getWindow();
  if (!window) return false;
  if (Sdl2.getRenderer && Sdl2.getRendererInfo) {
    // Only the software renderer draws into these same pixels.
    void* renderer = Sdl2.getRenderer(window);
    Sdl2RendererInfo info = {};
    if (!renderer || Sdl2.getRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
      return false;
  }
  Sdl2Surface* surface = Sdl2.getWindowSurface(window);
  if (!surface || !surface->pixels || !surface->format) return false;
  const Sdl2Format* f = surface->format;
  if (f->bytesPerPixel != 4 || f->rmask != 0x00FF0000 || f->gmask != 0x0000FF00 || f->bmask != 0x000000FF) return false;
  if (f->amask != 0 && f->amask != 0xFF000000) return false;
  const FitRect picture = LogicalViewport(surface->w, surface->h, ScreenSurface->w, ScreenSurface->h);
  // A stretched picture is sampled nearest only when that is what the
  // compatibility layer was told to do.
  const bool stretched = picture.w != ScreenSurface->w || picture.h != ScreenSurface->h;
  const char* method = getenv("SDL12COMPAT_SCALE_METHOD");
  if (stretched && (!method || std::strcmp(method, "nearest") != 0)) return false;
  const char* logicalMode = getenv("SDL_RENDER_LOGICAL_SIZE_MODE");
  if (logicalMode && *logicalMode && std::strcmp(logicalMode, "letterbox") != 0 && std::strcmp(logicalMode, "0") != 0)
    return false;

  WindowPixels target;
  target.pixels = static_cast<Uint32*>(surface->pixels);
  target.pitch = surface->pitch;
  target.w = surface->w;
  target.h = surface->h;
  target.opaqueByte = f->amask != 0;
  if (!WindowPresenter.Attach(target, picture, ScreenSurface->w, ScreenSurface->h)) return false;
  presentedSurface = surface;
  presentedPixels = surface->pixels;
  holdFrames = true;
  if (Sdl2.addEventWatch && !Sdl2.watching) {
    Sdl2.addEventWatch(WatchWindow, nullptr);
    Sdl2.watching = true;
  }
  windowDisturbed = false;
  return true;
}

// Presents through the window's own pixels; false when the frame is to be
// flipped instead.
bool PresentIntoWindow()
{
  if (!WindowPresenter.Attached() || !ScreenSurface || SDL_MUSTLOCK(ScreenSurface)) return false;
  void* window = Sdl2.getWindow();
  Sdl2Surface* surface = window ? Sdl2.getWindowSurface(window) : nullptr;
  if (!surface) return false;
  if (surface != presentedSurface || surface->pixels != presentedPixels || surface->w != WindowPresenter.window.w ||
      surface->h != WindowPresenter.window.h) {
    // The window has new pixels (resized, or a mode change): start again.
    if (!AttachWindow()) return false;
  }
  if (windowDisturbed.exchange(false) || !FrameCaching) WindowPresenter.Invalidate();
  const std::vector<WindowRect>& rects =
      WindowPresenter.Present(static_cast<const Uint32*>(ScreenSurface->pixels), ScreenSurface->pitch, TilesToCompare());
  if (rects.empty()) return true;
  sentRects.clear();
  for (const WindowRect& r : rects) sentRects.push_back({r.x, r.y, r.w, r.h});
  Sdl2.updateWindowSurfaceRects(window, sentRects.data(), static_cast<int>(sentRects.size()));
  return true;
}

// The wall clock of the first presented frame, for the start-up figures,
// written where BRIXAR_FIRST_FRAME_MARK says.
void MarkFirstFrame()
{
  static bool marked = false;
  if (marked) return;
  marked = true;
  const char* path = getenv("BRIXAR_FIRST_FRAME_MARK");
  if (!path || !*path) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* f = fopen(path, "w")) {
    fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
    fclose(f);
  }
}

}  // namespace

int WindowScaleFor(int desktopW, int desktopH)
{
  // A window on a desktop much larger than the game gets the largest whole
  // scale that still leaves room for the desktop's panels and the frame, so
  // the pixels stay sharp and the game is not a postage stamp.
  int sx = (desktopW - 64) / ScreenW;
  int sy = (desktopH - 96) / ScreenH;
  int scale = sx < sy ? sx : sy;
  return scale < 1 ? 1 : scale;
}

int LargestWindowScale()
{
  NoteDesktopSize();
  return WindowScaleFor(desktopW, desktopH);
}

void PrepareVideoEnvironment()
{
  // sdl12-compat presents through OpenGL unless told otherwise; on a machine
  // without a GPU that loads a software GL with a thread per core just to
  // copy one small surface. The software path stays software all the way:
  // no GL scaling, the software renderer, and no GL probe behind the window
  // surface (SDL tries a GL context there to see whether it is accelerated).
  // Our own presenter needs that default presentation, so it is left alone
  // in OpenGL mode.
  if (!UseOpenGL) SetSoftwarePathEnvironment();
  // Scaled windows and full screen keep hard pixel edges (nearest, also at
  // a stretch that is no whole multiple, as our OpenGL presenter does); full
  // screen keeps the aspect (sdl12-compat letterboxes the picture).
  SetDefaultEnv("SDL12COMPAT_SCALE_METHOD", "nearest");
  ownWindowScaling = getenv("SDL12COMPAT_WINDOW_SCALING") == nullptr;
}

SDL_Surface* OpenVideoMode(Uint32 flags)
{
  if (DepthIndex < 0) DepthIndex = 4;
  for (int attempt = 0; attempt < VideoDepthCount; ++attempt) {
    DepthIndex %= VideoDepthCount;
    int bpp = VideoDepths[DepthIndex];
    SDL_Surface* surface = SetVideoModeHook(ScreenW, ScreenH, bpp, flags);
    if (surface) return surface;
    printf("Couldn't set %d x %d x %d bpx video mode: %s.\n", ScreenW, ScreenH, bpp,
           SDL_GetError());
    ++DepthIndex;
  }
  return nullptr;
}

bool OpenGlActive() { return GlPresenter.IsOpen(); }

bool OpenGlUnavailable() { return openGlSoftware; }

void SetOpenGlUnavailable(bool unavailable) { openGlSoftware = unavailable; }

bool PresentWaitedForRefresh() { return GlPresenter.IsOpen() && GlPresenter.swapWaited; }

void SetWindowIconImage(SDL_Surface* icon)
{
  windowIcon = icon;
  if (icon) SDL_WM_SetIcon(icon, nullptr);
}

namespace {

// The OpenGL window has shown that the renderer is a software one. Its
// context has loaded that renderer (a thread per core), and the window
// surface of the software path would sit on a GL context too unless the
// switches of the software path are in place before the video starts: so
// the video starts again, with those switches (a user's own settings of
// them still win).
constexpr int VideoRestartAttempts = 30;

void RestartVideoForSoftwarePath()
{
  DetachWindow();
  if (Sdl2.watching && Sdl2.delEventWatch) Sdl2.delEventWatch(WatchWindow, nullptr);
  Sdl2.watching = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SetSoftwarePathEnvironment();
  // A display with no other client may be starting over just now (a virtual
  // X server resets when its last client leaves, and refuses connections
  // until it is done): try again for a while.
  for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) < 0; ++attempt) {
    if (attempt == VideoRestartAttempts) {
      printf("Couldn't initialize SDL-video: %s\n", SDL_GetError());
      exit(-2);
    }
    SDL_Delay(100);
  }
  if (windowIcon) SDL_WM_SetIcon(windowIcon, nullptr);
  ChooseWindowScale();
}

}  // namespace

void SetupVideo()
{
  Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (Fullscreen) flags |= SDL_FULLSCREEN;

  printf("Requested video flags:\n");
  printf("  glSDL: %s\n", YesNo(UseOpenGL));
  printf("  Fullscreen: %s\n", YesNo(Fullscreen));

  NoteDesktopSize();
  // The old presenter's texture goes while its context still exists.
  GlPresenter.Close();
  DetachWindow();
  ForgetFrames();
  DropHeldDraws();
  ScreenSurface = nullptr;
  ChooseWindowScale();

  if (UseOpenGL && !openGlSoftware) {
    if (DepthIndex < 0) DepthIndex = 4;
    DepthIndex %= VideoDepthCount;
    if (GlPresenter.Open(VideoDepths[DepthIndex], Fullscreen, desktopW, desktopH)) {
      ScreenSurface = GlPresenter.Frame();
      if (IsSoftwareRenderer(GlPresenter.renderer.c_str())) {
        printf("OpenGL renders in software here (%s); using the software path.\n", GlPresenter.renderer.c_str());
        openGlSoftware = true;
        GlPresenter.Close();
        ScreenSurface = nullptr;
        RestartVideoForSoftwarePath();
      }
    } else {
      printf("OpenGL presentation unavailable (%s); using software drawing.\n", SDL_GetError());
    }
  }
  if (!ScreenSurface) {
    ScreenSurface = OpenVideoMode(flags);
    if (!ScreenSurface) exit(1);
  }

  printf("Video mode %d x %d x %d bpx created.\n", ScreenSurface->w, ScreenSurface->h,
         ScreenSurface->format->BitsPerPixel);
  LogVideoInfo();

  SDL_WM_SetCaption("Brikon: Zentra", "Brikon: Zentra");
  SDL_ShowCursor(SDL_DISABLE);
  AttachWindow();

  // Every picture of the table (and the fonts) is decoded side by side; the
  // loads below take them in their order.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  directDecoding = DisplayAlphaIsSpriteFormat();
  std::vector<const char*> ahead(FontFiles, FontFiles + FontCount);
  ahead.insert(ahead.end(), ImageFiles, ImageFiles + ImageSlotCount);
  std::vector<const char*> urgent;
  const bool opening = ScreenState == Intro && !introAhead;
  if (opening) {
    introAhead = true;
    urgent.assign(std::begin(IntroImageFiles), std::end(IntroImageFiles));
  }
  ImageBatch.Start(ahead, urgent);
  // The intro's first picture goes up as soon as its three pictures are
  // decoded, before the fonts, the other pictures, the sounds and the music
  // it has no need of; its first frame then draws the same again. A
  // scripted run starts on a black screen as it always has.
  if (opening && !IsScriptedPlatform()) {
    DrawIntroOpening(ImageBatch.Peek(IntroImageFiles[0]), ImageBatch.Peek(IntroImageFiles[1]),
                     ImageBatch.Peek(IntroImageFiles[2]));
    PresentFrame();
  }

  LoadFonts();
  for (int i = 0; i < ImageSlotCount; ++i) Images[i] = LoadImage(ImageFiles[i]);
  if (ImagesLoadedHook) ImagesLoadedHook();
}

void FreeImages()
{
  if (ImagesFreedHook) ImagesFreedHook();
  ImageBatch.Finish();
  for (SurfacePtr& image : Images) image.reset();
  FreeFonts();
}

void ResetVideo()
{
  FreeImages();
  SetupVideo();
}

void PresentFrame()
{
  const unsigned present = ++presentCount;
  MakeHeldDraws();
  if (GlPresenter.IsOpen()) {
    GlPresenter.Present();
  } else if (ScreenSurface && !PresentIntoWindow()) {
    SDL_Flip(ScreenSurface);
    // The compatibility layer drew the whole window itself this time.
    WindowPresenter.Invalidate();
  }
  // Every present moves the record of drawn frames on by one.
  if (advancedAt != present) TilesToCompare();
  MarkFirstFrame();
}

void ShutdownVideo()
{
  ImageBatch.Finish();
  if (Sdl2.watching && Sdl2.delEventWatch) Sdl2.delEventWatch(WatchWindow, nullptr);
  Sdl2.watching = false;
  DropHeldDraws();
  DetachWindow();
  bool hadPresenter = GlPresenter.IsOpen();
  GlPresenter.Close();
  if (hadPresenter) ScreenSurface = nullptr;
}

void ForgetSurface(SDL_Surface* s)
{
  // Workers only ever free their own decoding leftovers, never noted.
  if (std::this_thread::get_id() != mainThread || OpaquePictureList::gone) return;
  // A held draw of it is made while it is still there.
  MakeHeldDraws();
  for (size_t i = 0; i < opaquePictures.size(); ++i)
    if (opaquePictures[i].surface == s) {
      opaquePictures[i] = opaquePictures.back();
      opaquePictures.pop_back();
      break;
    }
  // A later picture may come at the same address.
  ForgetFrames();
}

void FinishDrawing() { MakeHeldDraws(); }

bool OwnDrawingActive()
{
  return ScreenSurface && IsFrameFormat(ScreenSurface->format) && OwnBlendingAllowed();
}

bool WindowPresentationActive() { return WindowPresenter.Attached(); }

SurfacePtr ConvertToDisplayAlpha(SDL_Surface* image)
{
  if (!image) return nullptr;
  if (!GlPresenter.IsOpen()) {
    // An opaque source (the JPEG backdrops) comes back without blending
    // switched on, and such a surface blits nothing onto an 8-bit screen;
    // every image is drawn blended, whatever the screen's depth.
    SurfacePtr converted(SDL_DisplayFormatAlpha(image));
    if (converted) SDL_SetAlpha(converted.get(), SDL_SRCALPHA, 255);
    return converted;
  }
  // The presenter's frame is XRGB8888; images become ARGB8888 like the
  // software path's display format, so blending is the same on both.
  SDL_PixelFormat format = {};
  format.BitsPerPixel = 32;
  format.BytesPerPixel = 4;
  format.Rmask = 0x00FF0000;
  format.Gmask = 0x0000FF00;
  format.Bmask = 0x000000FF;
  format.Amask = 0xFF000000;
  format.Rshift = 16;
  format.Gshift = 8;
  format.Bshift = 0;
  format.Ashift = 24;
  format.alpha = 255;
  SurfacePtr converted(SDL_ConvertSurface(image, &format, SDL_SRCALPHA));
  if (converted) SDL_SetAlpha(converted.get(), SDL_SRCALPHA, 255);
  return converted;
}

SurfacePtr LoadImage(const char* name)
{
  DecodedImage decoded;
  if (!ImageBatch.Take(name, decoded)) DecodeMember(name, decoded);
  return FinishImage(name, decoded);
}

void DrawSprite(int x, int y, SDL_Surface* image, const SDL_Rect* source)
{
  if (!image || !ScreenSurface) return;
  // Positions are narrowed to the rectangle's 16 bits, as the blit takes them.
  SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  if (DrawSpriteHook) DrawSpriteHook(dst.x, dst.y, image, source);
  if (BlendSprite(image, source, dst.x, dst.y)) return;
  const int askedX = dst.x, askedY = dst.y;
  // SDL draws this one now, over what the frame drew before it.
  MakeHeldDraws();
  if (source) {
    SDL_Rect src = *source;
    SDL_BlitSurface(image, &src, ScreenSurface, &dst);
  } else {
    SDL_BlitSurface(image, nullptr, ScreenSurface, &dst);
  }
  // The blit leaves the rectangle it wrote in dst; with the place asked for
  // and the part of the picture, that is what it drew.
  const uint64_t draw =
      source ? DrawSignature(image, {askedX, askedY, dst.x, dst.y, dst.w, dst.h, source->x, source->y, source->w, source->h})
             : DrawSignature(image, {askedX, askedY, dst.x, dst.y, dst.w, dst.h, -1});
  NoteDraw(image, !source && x == 0 && y == 0, dst.x, dst.y, dst.w, dst.h, draw);
}

void MakeRect(SDL_Rect& rect, int x, int y, int w, int h)
{
  rect.x = static_cast<Sint16>(x);
  rect.y = static_cast<Sint16>(y);
  rect.w = static_cast<Uint16>(w);
  rect.h = static_cast<Uint16>(h);
}

void DimScreen()
{
  SDL_Surface* tile = Images[ImgTransp].get();
  if (!tile) return;
  for (int y = 0; y < ScreenH; y += 120)
    for (int x = 0; x < ScreenW; x += 160) DrawSprite(x, y, tile, nullptr);
}

void DrawIntroOpening(SDL_Surface* frames, SDL_Surface* border, SDL_Surface* badge)
{
  ClearScreen();
  DrawSprite(280, 187, border, nullptr);
  SDL_Rect first;
  MakeRect(first, 0, 0, 64, 64);
  DrawSprite(288, 195, frames, &first);
  DrawSprite(547, 431, badge, nullptr);
}

void ClearScreen()
{
  if (!ScreenSurface) return;
  if (NoteClear()) return;
  SDL_FillRect(ScreenSurface, nullptr, SDL_MapRGB(ScreenSurface->format, 0, 0, 0));
}
