/*
 * Provides the shared drawing kit on top of cairo: colours, surfaces, paths, metal and glow fills,
 * and lettering. The path helpers mostly just add to the context's current path and leave filling
 * or stroking to the caller, while the fill helpers paint at once. Colours pass through SetColour
 * or AddStop, which clamp them, so the arithmetic before may run past 1. Random grain comes from a
 * seeded AssetRandom, so the same seed draws the same picture. For text, UseFace must set the font
 * before the measuring and path functions are called.
 */
#include "Drawing.h"

#include "AssetIO.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace assetgen {

// ---------------------------------------------------------------- colours

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// t is not limited: 0 gives a, 1 gives b, and values outside that range run past them.
Rgb Mix(Rgb a, Rgb b, double t)
{
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
// May exceed 1, as with the 1.25 in PanelMetal; the clamp comes when the colour is set.
Rgb Scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

void SetColour(cairo_t* cr, Rgb c, double alpha)
{
  cairo_set_source_rgba(cr, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(alpha));
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha)
{
  cairo_pattern_add_color_stop_rgba(p, offset, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b),
                                    Clamp01(alpha));
}

// Takes over the caller's reference to the gradient. The context keeps its own after
// cairo_set_source, so the caller must neither destroy the gradient nor go on using it.
void SetGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<ColourStop> stops)
{
  for (const ColourStop& stop : stops) AddStop(gradient, stop.offset, stop.colour, stop.alpha);
  cairo_set_source(cr, gradient);
  cairo_pattern_destroy(gradient);
}

// ---------------------------------------------------------------- surfaces

Surface NewSurface(int w, int h)
{
  // cairo hands out image surfaces cleared to transparent black.
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  // cairo returns a surface in an error state rather than null, so the status is what has to be
  // tested.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: cannot create a %dx%d surface\n", w, h);
    std::exit(1);
  }
  return s;
}

Context NewContext(const Surface& s) { return Context(cairo_create(s.get())); }

// Members are initialised in the order the class declares them, not the order written here;
// surface must stay declared before context, which is made from it.
CCanvas::CCanvas(int w, int h)
    : width(w), height(h), surface(NewSurface(w, h)), context(NewContext(surface))
{
}

CCanvas::~CCanvas() = default;

void CCanvas::SavePng(const std::string& path) const { WritePng(path, surface.get()); }

// Until the destructor runs, drawing is cut to the cell and (0, 0) is its top left corner. The
// clip is set before the translation because x and y are in the caller's coordinates. Path already
// open on the context would join the clip, so start with an empty one. Cells on one context must
// end in reverse order of creation, since save and restore form a stack.
CCell::CCell(cairo_t* c, double x, double y, double w, double h) : cr(c)
{
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
}

CCell::~CCell() { cairo_restore(cr); }

// ---------------------------------------------------------------- paths

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // Larger radii would make the corners overlap: a 100 by 20 box asked for 15 gets 10.
  r = std::min(r, std::min(w, h) / 2);
  // Without this, cairo would draw a line from the current point to the first arc. The straight
  // sides need no calls, because each arc is joined to the end of the one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// xy holds x, y pairs and the first is read unconditionally, so at least one point is needed.
void Polyline(cairo_t* cr, const double* xy, int points)
{
  cairo_move_to(cr, xy[0], xy[1]);
  for (int i = 1; i < points; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
}

// Each segment takes four numbers, x0 y0 x1 y1, and begins with its own move, so segments are not
// joined.
void Segments(cairo_t* cr, const double* xy, int count)
{
  for (int i = 0; i < count; ++i) Polyline(cr, xy + 4 * i, 2);
}

void Polygon(cairo_t* cr, const double* xy, int points)
{
  Polyline(cr, xy, points);
  cairo_close_path(cr);
}

namespace {

// Adds the points of a closed outline of n corners, corner i at angle(i) and radius(i).
template <typename AngleFn, typename RadiusFn>
void RadialOutline(cairo_t* cr, double cx, double cy, int n, AngleFn angle, RadiusFn radius)
{
  for (int i = 0; i < n; ++i) {
    double a = angle(i), r = radius(i);
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace

void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int n,
              double turn)
{
  // Outer and inner corners alternate, so n = 5 gives 10 corners 36 degrees apart. Taking off a
  // quarter turn puts the first tip at the top.
  RadialOutline(
      cr, cx, cy, 2 * n, [&](int i) { return turn + i * M_PI / n - M_PI / 2; },
      [&](int i) { return (i % 2) ? rInner : rOuter; });
}

void HexagonPath(cairo_t* cr, double cx, double cy, double r, double turn)
{
  // With turn 0 the first corner points right, so the top and bottom sides are flat.
  RadialOutline(
      cr, cx, cy, 6, [&](int i) { return turn + i * M_PI / 3; }, [&](int) { return r; });
}

void SpiralPath(cairo_t* cr, double cx, double cy, double r, double turn, double turns)
{
  // Drops whatever path was open, unlike the other outline helpers.
  cairo_new_path(cr);
  // The number of steps is fixed, so more turns mean coarser curves: 2 turns give 18 degrees a
  // step. The radius grows evenly from 0.12 r to r.
  for (int i = 0; i <= 40; ++i) {
    double s = i / 40.0;
    double a = turn + s * turns * 2 * M_PI;
    double rr = r * (0.12 + 0.88 * s);
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double head,
           double width)
{
  double dx = x1 - x0, dy = y1 - y0;
  double len = std::sqrt(dx * dx + dy * dy);
  // With no length there is no direction, and the divisions below would be by zero.
  if (len <= 0) return;
  dx /= len;
  dy /= len;
  double nx = -dy, ny = dx;
  double bx = x1 - dx * head, by = y1 - dy * head;
  double hw = width / 2, hh = head * 0.75;
  // Goes up one side, round the head and back down the other. From (0, 0) to (10, 0) with head 4
  // and width 2, the shaft ends at x = 6 with y = 1 and -1, the head's corners are at y = 3 and
  // -3, and the tip is at (10, 0).
  double pts[] = {x0 + nx * hw, y0 + ny * hw, bx + nx * hw, by + ny * hw,
                  bx + nx * hh, by + ny * hh, x1,           y1,
                  bx - nx * hh, by - ny * hh, bx - nx * hw, by - ny * hw,
                  x0 - nx * hw, y0 - ny * hw};
  Polygon(cr, pts, 7);
}

// ---------------------------------------------------------------- fills

void Sphere(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha)
{
  // The small inner circle is shifted up and left for the highlight. It lies about 0.53 r off
  // centre, so it stays inside the outer circle and the gradient covers the whole disc.
  cairo_pattern_t* p =
      cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
  AddStop(p, 0, Lighter(base, 0.85), alpha);
  AddStop(p, 0.35, base, alpha);
  AddStop(p, 0.85, Darker(base, 0.55), alpha);
  AddStop(p, 1, Darker(base, 0.75), alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

MetalLook PlateMetal(Rgb base)
{
  return {{Lighter(base, 0.45), base, Darker(base, 0.15), Darker(base, 0.45)},
          0.4,
          MetalGrain::RowStreaks};
}

MetalLook PanelMetal(Rgb tint)
{
  return {{Scaled(tint, 1.25),
           Scaled(tint, 0.8),
           {tint.r * 0.6, tint.g * 0.6, tint.b * 0.62},
           {tint.r * 0.9, tint.g * 0.9, tint.b * 0.95}},
          0.0,
          MetalGrain::Scratches};
}

namespace {

// One faint streak along every pixel row, its ends ragged.
void RowStreaks(cairo_t* cr, double x, double y, double w, double h, unsigned seed)
{
  AssetRandom rnd(seed);
  cairo_set_line_width(cr, 0.6);
  // The half pixel centres each line on a pixel row when y is whole.
  for (double yy = y + 0.5; yy < y + h; yy += 1.0) {
    double v = rnd.Range(-1, 1);
    // One random number does two jobs: its sign picks white or black, its size the strength, up to
    // 0.12.
    SetColour(cr, v > 0 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, std::fabs(v) * 0.12);
    // Each end may fall short by up to 30 percent of the width, so the middle 40 percent is always
    // covered.
    cairo_move_to(cr, x + rnd.Range(0, w * 0.3), yy);
    cairo_line_to(cr, x + w - rnd.Range(0, w * 0.3), yy);
    cairo_stroke(cr);
  }
}

// Short horizontal scratches of random brightness, about one per 40 pixels.
void Scratches(cairo_t* cr, double x, double y, double w, double h, unsigned seed)
{
  AssetRandom rnd(seed);
  cairo_set_line_width(cr, 1.0);
  // A 100 by 40 area gets 100 + 8 strokes; the 8 keeps small areas from staying bare.
  const int strokes = static_cast<int>(w * h / 40) + 8;
  for (int i = 0; i < strokes; ++i) {
    // Starting up to 20 pixels early lets scratches run in from the left edge; the clip set by
    // BrushedMetal trims what sticks out.
    double sx = x + rnd.Range(-20, w), sy = std::floor(y + rnd.Range(0, h)) + 0.5;
    double len = rnd.Range(8, 60);
    double v = rnd.Unit() < 0.5 ? 1.0 : 0.0;
    cairo_set_source_rgba(cr, v, v, v, rnd.Range(0.03, 0.10));
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + len, sy);
    cairo_stroke(cr);
  }
}

}  // namespace

// Paints inside the context's current path, which the caller must have set. The rectangle only
// places the gradient and the grain. The path is used up on return, as cairo_restore does not
// bring it back.
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, const MetalLook& look,
                  unsigned seed)
{
  cairo_save(cr);
  // Keeps the path so the fill below can use it; the clip then holds the grain to the same shape.
  cairo_clip_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * look.slant, y + h);
  // The two middle shades sit close together, which makes a sharp change of tone halfway down.
  const double offsets[4] = {0, 0.45, 0.55, 1};
  for (int i = 0; i < 4; ++i) AddStop(p, offsets[i], look.shades[i]);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  if (look.grain == MetalGrain::RowStreaks)
    RowStreaks(cr, x, y, w, h, seed);
  else
    Scratches(cr, x, y, w, h, seed);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- bevels

void Bevel(cairo_t* cr, double left, double top, double right, double bottom, double reach,
           double lightAlpha, double shadowAlpha)
{
  cairo_set_line_width(cr, 1);
  SetColour(cr, {1, 1, 1}, lightAlpha);
  // reach lengthens the free ends past the corners; 0.5 makes a one pixel line cover the corner
  // pixel. The shadow is drawn second and so lies on top where the two meet.
  cairo_move_to(cr, left, bottom + reach);
  cairo_line_to(cr, left, top);
  cairo_line_to(cr, right + reach, top);
  cairo_stroke(cr);
  SetColour(cr, {0, 0, 0}, shadowAlpha);
  cairo_move_to(cr, right, top - reach);
  cairo_line_to(cr, right, bottom);
  cairo_line_to(cr, left - reach, bottom);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- glows

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha)
{
  if (r <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddStop(p, 0, c, alpha);
  AddStop(p, 0.35, c, alpha * 0.55);
  AddStop(p, 1, c, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A running box average over rows, then columns, repeated for each pass; more passes give a softer
// falloff. It needs an image surface with four bytes a pixel. Averaging premultiplied values keeps
// colour from clear pixels out of the result.
void Blur(cairo_surface_t* s, int radius, int passes)
{
  if (radius < 1) return;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<int> line(std::max(w, h) * 4);
  // The divisor stays the same at the borders, so pixels outside count as clear and the picture
  // fades towards its edges.
  const int window = 2 * radius + 1;
  auto pass = [&](int count, int length, auto pixelAt) {
    for (int i = 0; i < count; ++i) {
      // Results are written in place, so the sums must read from this untouched copy.
      for (int k = 0; k < length; ++k)
        for (int c = 0; c < 4; ++c) line[k * 4 + c] = pixelAt(i, k)[c];
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int k = -radius; k <= radius; ++k)
          if (k >= 0 && k < length) sum += line[k * 4 + c];
        for (int k = 0; k < length; ++k) {
          pixelAt(i, k)[c] = static_cast<unsigned char>(sum / window);
          // Slides the window one step instead of adding it up anew, so the cost does not grow
          // with the radius. With radius 1, the values 0 0 9 0 0 become 0 3 3 3 0.
          int out = k - radius, in = k + radius + 1;
          if (out >= 0) sum -= line[out * 4 + c];
          if (in < length) sum += line[in * 4 + c];
        }
      }
    }
  };
  for (int p = 0; p < passes; ++p) {
    pass(h, w, [&](int y, int x) { return data + y * stride + x * 4; });
    pass(w, h, [&](int x, int y) { return data + y * stride + x * 4; });
  }
  cairo_surface_mark_dirty(s);
}

void PaintGlow(cairo_t* cr, cairo_surface_t* mask, Rgb c, double alpha, int radius)
{
  const int w = cairo_image_surface_get_width(mask);
  const int h = cairo_image_surface_get_height(mask);
  Surface copy = NewSurface(w, h);
  {
    // The inner block ends this context before Blur works on the pixels directly.
    Context k = NewContext(copy);
    cairo_set_source_surface(k.get(), mask, 0, 0);
    cairo_paint(k.get());
  }
  Blur(copy.get(), radius);
  cairo_save(cr);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
  // The copy serves as a mask, so just its alpha counts and the mask's own colours are lost.
  // Blurring a copy leaves the caller's surface as it was.
  cairo_mask_surface(cr, copy.get(), 0, 0);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- lettering

namespace {

const char* FacePath(Face face)
{
  switch (face) {
  case Face::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  case Face::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  case Face::SansCondBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
  case Face::JuraBold: return "/usr/share/fonts/opentype/jura/Jura-Bold.otf";
  case Face::JuraSemiBold: return "/usr/share/fonts/opentype/jura/Jura-SemiBold.otf";
  case Face::JuraMedium: return "/usr/share/fonts/opentype/jura/Jura-Medium.otf";
  }
  return "";
}

// FreeType faces live for the whole run of the generator; cairo keeps
// references to them in its font caches.
cairo_font_face_t* CairoFace(Face face)
{
  static FT_Library library = nullptr;
  // Each face is opened on first use and then shared, so later calls cost one lookup.
  static std::map<Face, cairo_font_face_t*> faces;
  auto found = faces.find(face);
  if (found != faces.end()) return found->second;
  if (!library && FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "assetgen: FreeType does not start\n");
    std::exit(1);
  }
  FT_Face ftFace = nullptr;
  if (FT_New_Face(library, FacePath(face), 0, &ftFace) != 0) {
    std::fprintf(stderr, "assetgen: cannot open font %s\n", FacePath(face));
    std::exit(1);
  }
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  faces[face] = cf;
  return cf;
}

}  // namespace

void UseFace(cairo_t* cr, Face face, double pixelSize, bool crisp)
{
  cairo_set_font_face(cr, CairoFace(face));
  cairo_set_font_size(cr, pixelSize);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  // Crisp text is fitted to the pixel grid in shape and spacing; otherwise outlines keep their
  // true form and advances may be fractional.
  cairo_font_options_set_hint_style(opt, crisp ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, crisp ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

// The advance is the distance to the next text's start, so it counts trailing spaces, which the
// ink width leaves out.
double TextAdvance(cairo_t* cr, const char* text)
{
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  return ext.x_advance;
}

void CentredTextPath(cairo_t* cr, const char* text, double cx, double baseline)
{
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // Centres the ink, not the advance. For cx 100, a bearing of 2 and a width of 40, the pen starts
  // at 78 and the ink runs from 80 to 120.
  cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2.0, baseline);
  cairo_text_path(cr, text);
}

}  // namespace assetgen
