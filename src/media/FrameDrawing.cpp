// Every draw of a frame goes through here: DrawSprite and ClearScreen, our own
// blit of a sprite where the formats allow it (media/SpriteBlend.h does the
// pixels), the record of which tiles of the screen the frame drew on, and
// the draws held back until the frame is presented.
//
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
#include "media/FrameDrawing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "media/SpriteBlend.h"
#include "media/Video.h"

namespace {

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

// Pictures held in other files' globals may be freed at exit after the
// record above is gone; it says so, and ForgetSurface then leaves it alone.
struct RecordEnd {
  ~RecordEnd() { gone = true; }
  static inline bool gone = false;
} recordEnd;

size_t BandCount() { return static_cast<size_t>(ScreenSurface->h + DamageTile - 1) / DamageTile; }

}  // namespace

void ForgetFrames()
{
  framesComparable = false;
}

void DropHeldDraws()
{
  heldDraws.clear();
  thisFrame.held = false;
}

void SetFramesHeld(bool held) { holdFrames = held; }

namespace {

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

}  // namespace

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
        if (!d.opaque) {
          BlendRows(to, screen->pitch, from, d.image->pitch, x1 - x0, r1 - r0);
          return;
        }
        for (int r = r0; r < r1; ++r, from += d.image->pitch, to += screen->pitch)
          std::memcpy(to, from, static_cast<size_t>(x1 - x0) * 4);
      });
    }
  }
  heldDraws.clear();
}

namespace {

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

unsigned presentCount = 0, advancedAt = 0;

}  // namespace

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

void BeginPresent()
{
  ++presentCount;
  MakeHeldDraws();
}

void EndPresent()
{
  // Every present moves the record of drawn frames on by one.
  if (advancedAt != presentCount) TilesToCompare();
}

namespace {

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
  BlendRows(to, screen->pitch, from, image->pitch, w, h);
  return true;
}

}  // namespace

void ForgetSurface(SDL_Surface* s)
{
  if (!MayForgetPictures() || RecordEnd::gone) return;
  // A held draw of it is made while it is still there.
  MakeHeldDraws();
  ForgetOpaque(s);
  // A later picture may come at the same address.
  ForgetFrames();
}

void FinishDrawing() { MakeHeldDraws(); }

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

void ClearScreen()
{
  if (!ScreenSurface) return;
  if (NoteClear()) return;
  SDL_FillRect(ScreenSurface, nullptr, SDL_MapRGB(ScreenSurface->format, 0, 0, 0));
}
