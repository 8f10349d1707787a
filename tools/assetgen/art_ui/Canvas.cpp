/*
 * Creates cairo surfaces and paints text, glows, metal and space textures onto them. Drawing goes
 * either through a cairo context, which obeys the caller's clip and transform, or straight into
 * pixel memory, as in the blur and nebula code, which ignores both and brackets its writes with
 * flush and mark-dirty calls. Random detail comes from generators seeded by the caller, so the
 * order of draws is part of the result. Text measuring and text paths depend on the face last
 * selected on the same context. Failure to get a surface or font ends the process.
 */
#include "Canvas.h"

#include "common/AssetIO.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace artui {

Surface NewSurface(int w, int h)
{
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  // Cairo reports failure through an error surface, not a null pointer, so the status has to be
  // queried. Exiting here means callers can use the result unchecked.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "art_ui: cannot create a %dx%d surface\n", w, h);
    std::exit(1);
  }
  return s;
}

// The context takes its own reference on the surface, so the pixels outlive the Surface handle if
// the context is still alive.
Context NewContext(const Surface& s) { return Context(cairo_create(s.get())); }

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
  // FreeType starts on the first request, and each face is opened once and then served from the
  // map. The map's reference is never released, so callers must not destroy the returned pointer.
  static FT_Library library = nullptr;
  static std::map<Face, cairo_font_face_t*> faces;
  auto found = faces.find(face);
  if (found != faces.end()) return found->second;
  if (!library && FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "art_ui: FreeType does not start\n");
    std::exit(1);
  }
  FT_Face ftFace = nullptr;
  if (FT_New_Face(library, FacePath(face), 0, &ftFace) != 0) {
    std::fprintf(stderr, "art_ui: cannot open font %s\n", FacePath(face));
    std::exit(1);
  }
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  faces[face] = cf;
  return cf;
}

}  // namespace

// Stays in effect on the context until replaced, so call it before TextAdvance or CentredTextPath.
// Crisp text snaps outlines and advances to whole pixels; otherwise both stay fractional, so
// spacing scales evenly with size.
void UseFace(cairo_t* cr, Face face, double pixelSize, bool crisp)
{
  cairo_set_font_face(cr, CairoFace(face));
  cairo_set_font_size(cr, pixelSize);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opt, crisp ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, crisp ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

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
  // Centres the visible ink, not the advance. With cx 100, bearing 2 and width 40 the origin goes
  // to 78, and the ink spans 80 to 120.
  cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2.0, baseline);
  cairo_text_path(cr, text);
}

// Each pass averages along rows, then along columns, which equals a square box at far lower cost.
// A running sum keeps the work per pixel independent of the radius. All four channels are treated
// alike, so premultiplied colour never exceeds alpha.
void Blur(cairo_surface_t* s, int radius, int passes)
{
  if (radius < 1) return;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<int> line(std::max(w, h) * 4);
  const int window = 2 * radius + 1;
  // Works on a copy of the row or column, because the running sum must later subtract original
  // values that the output has already overwritten.
  auto pass = [&](int count, int length, auto pixelAt) {
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < length; ++k)
        for (int c = 0; c < 4; ++c) line[k * 4 + c] = pixelAt(i, k)[c];
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        // Pixels beyond the edge count as zero while the divisor stays the full window, so edges
        // fade. With radius 1, a line of 90, 90, 90 becomes 60, 90, 60.
        for (int k = -radius; k <= radius; ++k)
          if (k >= 0 && k < length) sum += line[k * 4 + c];
        for (int k = 0; k < length; ++k) {
          pixelAt(i, k)[c] = static_cast<unsigned char>(sum / window);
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

void PaintGlow(cairo_t* cr, cairo_surface_t* mask, double r, double g, double b, double a,
               int radius)
{
  const int w = cairo_image_surface_get_width(mask);
  const int h = cairo_image_surface_get_height(mask);
  // Blurring a copy leaves the caller's mask unchanged. The copy has the mask's size, so glow
  // spreading past its borders is cut off; leave a margin of empty pixels around the shape.
  Surface copy = NewSurface(w, h);
  {
    Context c = NewContext(copy);
    cairo_set_source_surface(c.get(), mask, 0, 0);
    cairo_paint(c.get());
  }
  Blur(copy.get(), radius);
  cairo_save(cr);
  cairo_set_source_rgba(cr, r, g, b, a);
  // Only the alpha of the blurred copy matters here; the colour comes from the source set above.
  cairo_mask_surface(cr, copy.get(), 0, 0);
  cairo_restore(cr);
}

Noise::Noise(unsigned seed) : lattice(256 * 256)
{
  assetgen::AssetRandom rnd(seed);
  for (float& v : lattice) v = static_cast<float>(rnd.Unit());
}

double Noise::At(double x, double y) const
{
  const double fx = std::floor(x), fy = std::floor(y);
  // Masking wraps the lattice every 256 units, for negative input too: x = -0.25 floors to -1,
  // giving column 255, neighbour 0 and tx 0.75.
  const int ix = static_cast<int>(fx) & 255, iy = static_cast<int>(fy) & 255;
  const int jx = (ix + 1) & 255, jy = (iy + 1) & 255;
  double tx = x - fx, ty = y - fy;
  // Smoothstep flattens the slope at lattice points, so cell borders show no creases. For example,
  // 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice[iy * 256 + ix], b = lattice[iy * 256 + jx];
  const double c = lattice[jy * 256 + ix], d = lattice[jy * 256 + jx];
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Noise::Fbm(double x, double y, int octaves) const
{
  double sum = 0, amp = 0.5, norm = 0, f = 1;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is shifted so the lattice seams do not line up.
    sum += amp * At(x * f + 17.3 * i, y * f + 31.7 * i);
    norm += amp;
    amp *= 0.5;
    f *= 2.03;
  }
  // Dividing by the summed weights (0.875 for three octaves) keeps the result in the lattice's own
  // range. At least one octave is required, since zero would divide 0 by 0.
  return sum / norm;
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
  // Starting a new sub-path stops cairo from joining an earlier current point to the first arc.
  // The straight sides are the lines cairo adds between arcs, so r must not exceed half the
  // shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, unsigned seed,
                  double tintR, double tintG, double tintB)
{
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0.0, tintR * 1.25, tintG * 1.25, tintB * 1.25);
  cairo_pattern_add_color_stop_rgb(g, 0.45, tintR * 0.8, tintG * 0.8, tintB * 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0.55, tintR * 0.6, tintG * 0.6, tintB * 0.62);
  cairo_pattern_add_color_stop_rgb(g, 1.0, tintR * 0.9, tintG * 0.9, tintB * 0.95);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Grain: short horizontal scratches of random brightness.
  assetgen::AssetRandom rnd(seed);
  cairo_set_line_width(cr, 1.0);
  // Scratch count follows area: 200 by 40 gives 200 + 8 = 208.
  const int strokes = static_cast<int>(w * h / 40) + 8;
  for (int i = 0; i < strokes; ++i) {
    // The half-pixel offset centres a one-pixel line on a pixel row. Scratches may start left of x
    // and run past the right edge, so the caller must clip if that matters.
    double sx = x + rnd.Range(-20, w), sy = std::floor(y + rnd.Range(0, h)) + 0.5;
    double len = rnd.Range(8, 60);
    double v = rnd.Unit() < 0.5 ? 1.0 : 0.0;
    cairo_set_source_rgba(cr, v, v, v, rnd.Range(0.03, 0.10));
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + len, sy);
    cairo_stroke(cr);
  }
}

void MetalFrame(cairo_t* cr, double x, double y, double w, double h, double t, unsigned seed,
                double nr, double ng, double nb)
{
  cairo_save(cr);
  // Under the even-odd rule the inner rectangle becomes a hole, so grain and bevels stay on the
  // ring. A path already pending on the context would join this clip.
  cairo_rectangle(cr, x, y, w, h);
  cairo_rectangle(cr, x + t, y + t, w - 2 * t, h - 2 * t);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  BrushedMetal(cr, x, y, w, h, seed);
  cairo_set_line_width(cr, 1.0);
  // Outer bevel: light top-left, dark bottom-right.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_move_to(cr, x + 0.5, y + h);
  cairo_line_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + w, y + 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_move_to(cr, x + w - 0.5, y);
  cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
  cairo_line_to(cr, x, y + h - 0.5);
  cairo_stroke(cr);
  // Inner bevel the other way round, then the neon seam.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  // With x = 0 and t = 10 this dark line covers 8 to 9 and the neon seam 9 to 10, right up to the
  // opening.
  cairo_rectangle(cr, x + t - 1.5, y + t - 1.5, w - 2 * t + 3, h - 2 * t + 3);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, nr, ng, nb, 0.9);
  cairo_rectangle(cr, x + t - 0.5, y + t - 0.5, w - 2 * t + 1, h - 2 * t + 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void StarField(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed,
               double brightness)
{
  assetgen::AssetRandom rnd(seed);
  for (int i = 0; i < count; ++i) {
    double sx = x + rnd.Range(0, w), sy = y + rnd.Range(0, h);
    double b = rnd.Unit();
    // Cubing makes most stars faint: 0.5 drops to 0.125, while 0.9 stays at 0.729.
    b = b * b * b;
    double tint = rnd.Unit();
    double r = 0.75 + 0.25 * tint, g = 0.8 + 0.15 * rnd.Unit(), bl = 1.0 - 0.2 * tint;
    double size = 0.4 + 1.1 * b;
    cairo_set_source_rgba(cr, r, g, bl, (0.35 + 0.65 * b) * brightness);
    cairo_arc(cr, sx, sy, size, 0, 2 * M_PI);
    cairo_fill(cr);
    // The glint makes no random draws, so changing brightness never moves the stars.
    if (b > 0.8 && brightness > 0.7) {
      // A few bright stars get a soft cross-shaped glint.
      cairo_set_line_width(cr, 0.8);
      // The gradient radius is at most 9, so the glint has faded out by the ends of its arms.
      cairo_pattern_t* p = cairo_pattern_create_radial(sx, sy, 0, sx, sy, 4 + 5 * b);
      cairo_pattern_add_color_stop_rgba(p, 0, r, g, bl, 0.7 * brightness);
      cairo_pattern_add_color_stop_rgba(p, 1, r, g, bl, 0.0);
      cairo_set_source(cr, p);
      cairo_move_to(cr, sx - 9, sy);
      cairo_line_to(cr, sx + 9, sy);
      cairo_move_to(cr, sx, sy - 9);
      cairo_line_to(cr, sx, sy + 9);
      cairo_stroke(cr);
      cairo_pattern_destroy(p);
    }
  }
}


void PaintNebula(cairo_surface_t* s, int x0, int y0, int w, int h, const NebulaStyle& st,
                 double gain)
{
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  // Multiplying by 7 keeps neighbouring styles from sharing noise: seed 1 uses 8 to 11, seed 2
  // uses 15 to 18.
  Noise warp(st.seed * 7 + 1), gasA(st.seed * 7 + 2), gasB(st.seed * 7 + 3), dust(st.seed * 7 + 4);
  const double k = 1.0 / st.scale;
  for (int y = std::max(0, y0); y < std::min(sh, y0 + h); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = std::max(0, x0); x < std::min(sw, x0 + w); ++x) {
      // Sampling uses surface coordinates, not offsets from x0 and y0, so adjacent rectangles
      // painted separately with the same style and gain join without a seam.
      const double u = x * k, v = y * k;
      // Domain warping gives the gas its folded, wispy shapes.
      const double wx = warp.Fbm(u, v, 4) - 0.5, wy = warp.Fbm(u + 5.2, v + 1.3, 4) - 0.5;
      double a = gasA.Fbm(u + 2.2 * wx, v + 2.2 * wy, 5);
      double b = gasB.Fbm(u * 1.3 - 1.6 * wy, v * 1.3 + 1.6 * wx, 5);
      double d = dust.Fbm(u * 2.1 + wx, v * 2.1 + wy, 4);
      // Noise up to 0.38 leaves empty space and 0.80 or more is full gas. A value of 0.59 maps to
      // 0.5, which the power lowers to about 0.29.
      a = std::pow(std::clamp((a - 0.38) / 0.42, 0.0, 1.0), 1.8);
      b = std::pow(std::clamp((b - 0.42) / 0.4, 0.0, 1.0), 2.2);
      // Dust above 0.5 dims the gas, down to a quarter at 0.7, but leaves the base colour alone.
      const double lane = 1.0 - 0.75 * std::clamp((d - 0.5) / 0.2, 0.0, 1.0);
      double r = st.base.r + (st.gasA.r * a + st.gasB.r * b) * lane;
      double g = st.base.g + (st.gasA.g * a + st.gasB.g * b) * lane;
      double bl = st.base.b + (st.gasA.b * a + st.gasB.b * b) * lane;
      // Bright cores turn towards white.
      const double core = std::clamp(a * b * 1.5, 0.0, 1.0);
      r += core * 0.35;
      g += core * 0.3;
      bl += core * 0.35;
      // Clamping before the conversion makes overbright values saturate instead of spilling into
      // the neighbouring channel's bits.
      auto c = [gain](double vv) {
        return static_cast<uint32_t>(std::clamp(vv * gain, 0.0, 1.0) * 255.0 + 0.5);
      };
      // Full alpha makes premultiplied and plain colour identical, so no scaling is needed.
      row[x] = 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(bl);
    }
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace artui
