// The software path's presenter: copies the frame into the window's pixels,
// scaled by nearest sampling, and only the rows and spans that changed since
// the last present (see media/WindowPresenter.h).
#include "media/WindowPresenter.h"

#include <algorithm>
#include <cstring>

#include "media/Simd.h"

namespace {

constexpr Uint32 ColourBits = 0x00FFFFFF;
// More separate rectangles than this are sent as their bounding box: each
// one is a request of its own to the display.
constexpr size_t MostRects = 24;

#if defined(BRIXAR_AVX2)
__attribute__((target("avx2"))) bool SameColoursAvx2(const Uint32* a, const Uint32* b, int n)
{
  const __m256i mask = _mm256_set1_epi32(static_cast<int>(ColourBits));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    if (!_mm256_testz_si256(_mm256_xor_si256(va, vb), mask)) return false;
  }
  for (; i < n; ++i)
    if ((a[i] ^ b[i]) & ColourBits) return false;
  return true;
}
#endif

// True when the first n pixels of a and b show the same colours (the top
// byte is not looked at).
bool SameColours(const Uint32* a, const Uint32* b, int n)
{
#if defined(BRIXAR_AVX2)
  if (hasAvx2) return SameColoursAvx2(a, b, n);
#endif
  int i = 0;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(static_cast<int>(ColourBits));
  for (; i + 4 <= n; i += 4) {
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i diff = _mm_and_si128(_mm_xor_si128(va, vb), mask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) != 0xFFFF) return false;
  }
#endif
  for (; i < n; ++i)
    if ((a[i] ^ b[i]) & ColourBits) return false;
  return true;
}

// The first and the last column where the rows differ; false when they do not.
bool ChangedSpan(const Uint32* a, const Uint32* b, int n, int& first, int& last)
{
  // Whole blocks first, from each end: most of a row stays as it was.
  constexpr int Block = 32;
  auto same = [a, b](int i) { return ((a[i] ^ b[i]) & ColourBits) == 0; };
  int lo = 0;
  while (lo < n) {
    const int len = std::min(Block, n - lo);
    if (!SameColours(a + lo, b + lo, len)) break;
    lo += len;
  }
  if (lo >= n) return false;
  while (same(lo)) ++lo;  // the block holds a difference, so this stops in it
  int hi = n;
  for (;;) {
    const int len = std::min(Block, hi - lo);
    if (!SameColours(a + hi - len, b + hi - len, len)) break;
    hi -= len;
  }
  --hi;
  while (same(hi)) --hi;
  first = lo;
  last = hi;
  return true;
}

// Which window column of [start, start + count) shows which frame column,
// sampled at the centre of each window pixel as the renderer's nearest
// stretch does; false when some frame column would not be shown.
bool BuildStarts(std::vector<int>& starts, int frameLen, int start, int count)
{
  starts.assign(static_cast<size_t>(frameLen) + 1, -1);
  const uint64_t step = (static_cast<uint64_t>(frameLen) << 16) / static_cast<uint64_t>(count);
  for (int k = 0; k < count; ++k) {
    const uint64_t source = (step / 2 + step * static_cast<uint64_t>(k)) >> 16;
    if (source >= static_cast<uint64_t>(frameLen)) return false;
    if (starts[source] < 0) starts[source] = start + k;
  }
  starts[frameLen] = start + count;
  for (int i = 0; i < frameLen; ++i)
    if (starts[i] < 0) return false;
  return true;
}

}  // namespace

CWindowPresenter::CWindowPresenter()
{
  rects.reserve(MostRects + 1);
}

CWindowPresenter::~CWindowPresenter() = default;

bool CWindowPresenter::Attach(const WindowPixels& target, const FitRect& fit, int w, int h)
{
  Detach();
  if (!target.pixels || w <= 0 || h <= 0 || fit.w < w || fit.h < h) return false;
  if (fit.x < 0 || fit.y < 0 || fit.x + fit.w > target.w || fit.y + fit.h > target.h) return false;
  if (!BuildStarts(columnStart, w, fit.x, fit.w) || !BuildStarts(rowStart, h, fit.y, fit.h)) return false;
  window = target;
  picture = fit;
  frameW = w;
  frameH = h;
  scaled = fit.w != w || fit.h != h;
  doubled = fit.w == 2 * w && fit.h == 2 * h;
  if (scaled) {
    shown.assign(static_cast<size_t>(w) * h, 0);
  } else {
    shown.clear();
    shown.shrink_to_fit();
  }
  wholeWindow = true;
  return true;
}

void CWindowPresenter::Detach()
{
  window = WindowPixels();
  shown.clear();
  shown.shrink_to_fit();
  rects.clear();
  wholeWindow = true;
}

namespace {

// The frame's colours with the window's top byte.
void CopyColours(Uint32* out, const Uint32* in, int n, Uint32 top)
{
  int i = 0;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(static_cast<int>(ColourBits)), high = _mm_set1_epi32(static_cast<int>(top));
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask), high));
#endif
  for (; i < n; ++i) out[i] = (in[i] & ColourBits) | top;
}

// The same, every pixel twice side by side.
void CopyColoursTwice(Uint32* out, const Uint32* in, int n, Uint32 top)
{
  int i = 0;
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(static_cast<int>(ColourBits)), high = _mm_set1_epi32(static_cast<int>(top));
  for (; i + 4 <= n; i += 4) {
    const __m128i v =
        _mm_or_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi32(v, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 4), _mm_unpackhi_epi32(v, v));
  }
#endif
  for (; i < n; ++i) out[2 * i] = out[2 * i + 1] = (in[i] & ColourBits) | top;
}

}  // namespace

void CWindowPresenter::CopySpan(const Uint32* frameRow, int y, int x0, int x1)
{
  const Uint32 top = window.opaqueByte ? 0xFF000000u : 0u;
  auto windowRow = [this](int row) {
    return reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(window.pixels) + static_cast<size_t>(row) * window.pitch);
  };
  if (!scaled) {
    CopyColours(windowRow(picture.y + y) + picture.x + x0, frameRow + x0, x1 - x0, top);
    return;
  }
  Uint32* record = &shown[static_cast<size_t>(y) * frameW];
  CopyColours(record + x0, frameRow + x0, x1 - x0, top);
  // The first window row of this frame row, then copies of it below.
  const int c0 = columnStart[x0];
  Uint32* first = windowRow(rowStart[y]);
  if (doubled) {
    CopyColoursTwice(first + c0, record + x0, x1 - x0, top);
  } else {
    for (int x = x0; x < x1; ++x)
      for (int c = columnStart[x]; c < columnStart[x + 1]; ++c) first[c] = record[x];
  }
  const size_t bytes = static_cast<size_t>(columnStart[x1] - c0) * sizeof(Uint32);
  for (int r = rowStart[y] + 1; r < rowStart[y + 1]; ++r) std::memcpy(windowRow(r) + c0, first + c0, bytes);
}

void CWindowPresenter::AddRect(int x0, int x1, int y0, int y1)
{
  WindowRect r = {columnStart[x0], rowStart[y0], columnStart[x1] - columnStart[x0], rowStart[y1] - rowStart[y0]};
  if (rects.size() < MostRects) {
    rects.push_back(r);
    return;
  }
  // Too many pieces: one box round them all.
  WindowRect& box = rects.back();
  const int left = std::min(box.x, r.x), top = std::min(box.y, r.y);
  const int right = std::max(box.x + box.w, r.x + r.w), bottom = std::max(box.y + box.h, r.y + r.h);
  box = {left, top, right - left, bottom - top};
}

const std::vector<WindowRect>& CWindowPresenter::Present(const Uint32* frame, int framePitch, const DamageBand* bands)
{
  rects.clear();
  if (!window.pixels || !frame) return rects;
  auto frameRow = [frame, framePitch](int y) {
    return reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(frame) + static_cast<size_t>(y) * framePitch);
  };

  if (wholeWindow) {
    wholeWindow = false;
    // The bars round the picture are black, as the renderer clears them.
    const Uint32 black = window.opaqueByte ? 0xFF000000u : 0u;
    for (int r = 0; r < window.h; ++r) {
      Uint32* row = reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(window.pixels) + static_cast<size_t>(r) * window.pitch);
      if (r < picture.y || r >= picture.y + picture.h) {
        std::fill(row, row + window.w, black);
      } else {
        std::fill(row, row + picture.x, black);
        std::fill(row + picture.x + picture.w, row + window.w, black);
      }
    }
    for (int y = 0; y < frameH; ++y) CopySpan(frameRow(y), y, 0, frameW);
    rects.push_back({0, 0, window.w, window.h});
    return rects;
  }

  // Rows that changed are gathered into boxes over runs of changed rows.
  int openX0 = 0, openX1 = 0, openY0 = -1;
  for (int y = 0; y < frameH; ++y) {
    const Uint32* row = frameRow(y);
    const Uint32* before = scaled ? &shown[static_cast<size_t>(y) * frameW]
                                  : reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(window.pixels) +
                                                                    static_cast<size_t>(picture.y + y) * window.pitch) +
                                        picture.x;
    // Within the marked tiles only, each run of them on its own.
    int first = frameW, last = -1;
    auto look = [&](int x0, int x1) {
      int a = 0, b = 0;
      if (x0 >= x1 || !ChangedSpan(row + x0, before + x0, x1 - x0, a, b)) return;
      CopySpan(row, y, x0 + a, x0 + b + 1);
      first = std::min(first, x0 + a);
      last = std::max(last, x0 + b);
    };
    if (!bands) {
      look(0, frameW);
    } else {
      const DamageBand mask = bands[y / DamageTile];
      int tile = 0;
      while (tile < DamageColumns && tile * DamageTile < frameW) {
        if (!((mask >> tile) & 1)) {
          ++tile;
          continue;
        }
        int end = tile + 1;
        while (end < DamageColumns && ((mask >> end) & 1)) ++end;
        look(tile * DamageTile, std::min(end * DamageTile, frameW));
        tile = end;
      }
    }
    if (last < 0) {
      if (openY0 >= 0) AddRect(openX0, openX1, openY0, y);
      openY0 = -1;
      continue;
    }
    if (openY0 < 0) {
      openY0 = y;
      openX0 = first;
      openX1 = last + 1;
    } else {
      openX0 = std::min(openX0, first);
      openX1 = std::max(openX1, last + 1);
    }
  }
  if (openY0 >= 0) AddRect(openX0, openX1, openY0, frameH);
  return rects;
}
