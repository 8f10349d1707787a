// Our own sprite blending, SSE2 and (where the processor has it) AVX2, its
// one check against the library's own blitter, and the record of pictures
// that are opaque all over (see media/SpriteBlend.h).
#include "media/SpriteBlend.h"

#include <cstring>
#include <thread>
#include <vector>

#include "media/Simd.h"
#include "media/Video.h"

namespace {

// One pixel: transparent leaves the screen, opaque replaces it (top byte
// and all), anything between weighs both sides by alpha / 256 and
// (255 - alpha) / 256, each rounded down, the top byte blending 255 in.
inline Uint32 BlendPixel(Uint32 s, Uint32 d)
{
  // With alpha 128, a channel of 200 over 100 gives (200 * 128 >> 8) + (100 * 127 >> 8) = 100 + 49
  // = 149.
  const Uint32 a = s >> 24;
  // Both ends need their own case: the formula rounds down twice, so alpha 255 would turn 200 into
  // 199, and alpha 0 would darken the screen pixel the same way.
  if (a == 0) return d;
  if (a == 255) return s;
  const Uint32 n = 255 - a;
  const Uint32 top = ((255 * a) >> 8) + (((d >> 24) * n) >> 8);
  const Uint32 r = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * n) >> 8);
  const Uint32 g = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * n) >> 8);
  const Uint32 b = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * n) >> 8);
  return (top << 24) | (r << 16) | (g << 8) | b;
}

// Takes any n and any pixel alignment (the loads and stores are the unaligned kind). Without SSE2
// the whole row goes through BlendPixel, with the same result.
void BlendRowSse2(Uint32* d, const Uint32* s, int n)
{
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  // Marks the alpha word of each of the two widened pixels. OR-ing 255 into it makes the top byte
  // blend as 255 * alpha, like `top` in BlendPixel.
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alpha = _mm_and_si128(vs, alphaBits);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i solid = _mm_cmpeq_epi32(alpha, alphaBits);
    const int clearMask = _mm_movemask_epi8(clear);
    // Four transparent pixels: the screen is neither read nor written.
    if (clearMask == 0xFFFF) continue;
    if (_mm_movemask_epi8(solid) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), vs);
      continue;
    }
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i sLo = _mm_unpacklo_epi8(vs, zero), sHi = _mm_unpackhi_epi8(vs, zero);
    const __m128i dLo = _mm_unpacklo_epi8(vd, zero), dHi = _mm_unpackhi_epi8(vd, zero);
    // Copies each pixel's alpha word over all four of its channels. This has to come before the OR
    // below, which overwrites the alpha word with 255.
    const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    sLo = _mm_or_si128(sLo, alphaLanes);
    sHi = _mm_or_si128(sHi, alphaLanes);
    // A product is at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, hence the
    // logical shift. The two halves add up to at most 254, so the pack further down never
    // saturates.
    const __m128i rLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo)), 8));
    const __m128i rHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi)), 8));
    const __m128i mixed = _mm_packus_epi16(rLo, rHi);
    // In a group of mixed pixels, those with alpha 0 take the screen's value back and those with
    // alpha 255 the sprite's, matching the early returns of BlendPixel.
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, vd), _mm_andnot_si128(clear, mixed));
    const __m128i out = _mm_or_si128(_mm_and_si128(solid, vs), _mm_andnot_si128(solid, kept));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
#endif
  // The last one to three pixels.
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
    // All 32 mask bits set read as the int -1.
    if (_mm256_movemask_epi8(clear) == -1) continue;
    if (_mm256_movemask_epi8(solid) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), vs);
      continue;
    }
    const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // Unpacking and packing both stay within their 128-bit half, so the pixels come out in their
    // old order and no permute is needed.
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
  // Up to seven pixels are left: of a row of 15, eight are done here, four by the SSE2 loop and
  // three one by one.
  BlendRowSse2(d + i, s + i, n - i);
}
#endif

void BlendRow(Uint32* d, const Uint32* s, int n)
{
#if defined(BRIXAR_AVX2)
  // The AVX2 code may run only where the processor supports it; a row under eight pixels would not
  // fill one of its steps.
  if (hasAvx2 && n >= 8) {
    BlendRowAvx2(d, s, n);
    return;
  }
#endif
  BlendRowSse2(d, s, n);
}

}  // namespace

// Does no clipping, locking or format check; the rectangle must already lie within both surfaces.
// The pitches are in bytes, so the pointers advance as bytes and are cast for each row.
void BlendRows(Uint8* to, int toPitch, const Uint8* from, int fromPitch, int w, int h)
{
  for (int row = 0; row < h; ++row, from += fromPitch, to += toPitch)
    BlendRow(reinterpret_cast<Uint32*>(to), reinterpret_cast<const Uint32*>(from), w);
}

namespace {

// A xorshift generator: the same seed gives the same card on each run. The state must not start at
// zero, since it would stay there.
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
  // 67 is 8 * 8 + 3, so a full row runs the wide loop and also leaves a tail for the single-pixel
  // code.
  constexpr int W = 67, H = 24;
  SurfacePtr card(SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000));
  SurfacePtr screen(SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0));
  // If the card can't be built the answer is no, and the library keeps the blending.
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
      // The first 256 pixels carry each alpha once (pixel 70, at x 3 of row 1, has alpha 70).
      // After them one in five is opaque, one in five transparent, and the rest keep a random
      // alpha.
      if (i < 256) v = (v & 0x00FFFFFFu) | (static_cast<Uint32>(i) << 24);
      else if (i % 5 == 0) v |= 0xFF000000u;
      else if (i % 5 == 1) v &= 0x00FFFFFFu;
      c[x] = v;
      // The screen's unused top byte is random too, so its handling is compared as well.
      d[x] = ProbeRandom(state);
      expected[i] = d[x];
    }
  }
  // Spans of width 1 to 9 at odd places, then the whole card.
  std::vector<SDL_Rect> spans;
  // Widths 1 to 3 use only the single-pixel code, 4 to 7 add an SSE2 step, 8 and 9 reach AVX2
  // where present. Width 5 covers two rows from x 15, y 5.
  for (int w = 1; w <= 9; ++w) spans.push_back({static_cast<Sint16>(3 * w), static_cast<Sint16>(w), static_cast<Uint16>(w), 2});
  spans.push_back({0, 0, W, H});
  for (const SDL_Rect& span : spans) {
    SDL_Rect src = span, dst = {span.x, span.y, 0, 0};
    SDL_BlitSurface(card.get(), &src, screen.get(), &dst);
    for (int y = span.y; y < span.y + span.h; ++y) {
      const Uint32* c = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(card->pixels) + y * card->pitch);
      // Spans overlap and build on each other's results, so both sides must blend them in the same
      // order. Going through BlendRow tests the very variant this processor will use.
      BlendRow(&expected[static_cast<size_t>(y) * W + span.x], c + span.x, span.w);
    }
  }
  for (int y = 0; y < H; ++y) {
    const Uint32* d = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
    // Compared row by row, because the surface's pitch may be wider than the row.
    if (std::memcmp(d, &expected[static_cast<size_t>(y) * W], W * sizeof(Uint32)) != 0) return false;
  }
  return true;
}

int blendVerdict = -1;  // -1 not yet asked

}  // namespace

bool OwnBlendingAllowed()
{
  // The verdict is kept for the rest of the run, a failure to build the card included.
  if (blendVerdict < 0) blendVerdict = BlendMatchesLibrary() ? 1 : 0;
  return blendVerdict == 1;
}

namespace {

// What the surface looked like when noted. The list doesn't own the surface.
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

}  // namespace

// Needs a non-null surface. The format is tested first because the top byte is alpha only in the
// sprite format; the scan stops at the first pixel below 255.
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

// Doesn't look at the pixels itself; AllOpaque is the test for that.
void NoteOpaque(SDL_Surface* s)
{
  opaquePictures.push_back({s, s->pixels, s->w, s->h, s->pitch});
}

bool IsOpaque(const SDL_Surface* s)
{
  // A new surface may get the address of a freed one, so the pixel pointer, size and pitch must
  // match too. The pixel values are not read again.
  for (const OpaquePicture& p : opaquePictures)
    if (p.surface == s) return p.pixels == s->pixels && p.w == s->w && p.h == s->h && p.pitch == s->pitch;
  return false;
}
bool MayForgetPictures()
{
  // Workers only ever free their own decoding leftovers, never noted.
  return std::this_thread::get_id() == mainThread && !OpaquePictureList::gone;
}

void ForgetOpaque(const SDL_Surface* s)
{
  for (size_t i = 0; i < opaquePictures.size(); ++i)
    if (opaquePictures[i].surface == s) {
      // The order of the list has no meaning, so the last entry fills the gap. A surface that was
      // never noted changes nothing.
      opaquePictures[i] = opaquePictures.back();
      opaquePictures.pop_back();
      break;
    }
}

bool OwnDrawingActive()
{
  // The order matters: the format is read only when there is a screen, and the comparison with the
  // library runs only once a screen of the right format exists.
  return ScreenSurface && IsFrameFormat(ScreenSurface->format) && OwnBlendingAllowed();
}
