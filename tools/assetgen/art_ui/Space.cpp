/*
 * Paints from seeded random numbers: a 256 x 256 lattice of values is blended into smooth noise,
 * octaves of that noise are summed, and the sums are shaped into gas, dust and colour. The nebula
 * is written straight into the surface's pixels, while the stars are drawn through a cairo
 * context.
 */
#include "Space.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artui {

Noise::Noise(unsigned seed) : lattice(256 * 256)
{
  assetgen::AssetRandom rnd(seed);
  for (float& v : lattice) v = static_cast<float>(rnd.Unit());
}

double Noise::At(double x, double y) const
{
  // Masking with 255 wraps the lattice, so the noise repeats every 256 units and negative
  // coordinates stay in range: -0.5 floors to -1, which becomes 255.
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx) & 255, iy = static_cast<int>(fy) & 255;
  const int jx = (ix + 1) & 255, jy = (iy + 1) & 255;
  double tx = x - fx, ty = y - fy;
  // Smoothstep flattens the slope at each lattice point, which hides the cell edges.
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
  // Dividing by the summed weights (0.9375 for four octaves) keeps the lattice's range; octaves
  // must be at least 1.
  return sum / norm;
}

void StarField(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed,
               double brightness)
{
  assetgen::AssetRandom rnd(seed);
  for (int i = 0; i < count; ++i) {
    double sx = x + rnd.Range(0, w), sy = y + rnd.Range(0, h);
    double b = rnd.Unit();
    // Cubing makes most stars faint: 0.5 becomes 0.125. The order of the random draws fixes the
    // picture, so an added draw changes the stars after it.
    b = b * b * b;
    double tint = rnd.Unit();
    double r = 0.75 + 0.25 * tint, g = 0.8 + 0.15 * rnd.Unit(), bl = 1.0 - 0.2 * tint;
    double size = 0.4 + 1.1 * b;
    cairo_set_source_rgba(cr, r, g, bl, (0.35 + 0.65 * b) * brightness);
    cairo_arc(cr, sx, sy, size, 0, 2 * M_PI);
    cairo_fill(cr);
    if (b > 0.8 && brightness > 0.7) {
      // A few bright stars get a soft cross-shaped glint.
      cairo_set_line_width(cr, 0.8);
      // The fade radius is at most 9, the arm length, so the glint vanishes before its ends.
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
  // Cairo must finish pending drawing before the pixels are touched directly, and be told of the
  // change afterwards.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  Noise warp(st.seed * 7 + 1), gasA(st.seed * 7 + 2), gasB(st.seed * 7 + 3), dust(st.seed * 7 + 4);
  const double k = 1.0 / st.scale;
  for (int y = std::max(0, y0); y < std::min(sh, y0 + h); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = std::max(0, x0); x < std::min(sw, x0 + w); ++x) {
      // Noise follows surface coordinates, not the rectangle's corner, so adjoining rectangles of
      // one style match.
      const double u = x * k, v = y * k;
      // Domain warping gives the gas its folded, wispy shapes.
      const double wx = warp.Fbm(u, v, 4) - 0.5, wy = warp.Fbm(u + 5.2, v + 1.3, 4) - 0.5;
      double a = gasA.Fbm(u + 2.2 * wx, v + 2.2 * wy, 5);
      double b = gasB.Fbm(u * 1.3 - 1.6 * wy, v * 1.3 + 1.6 * wx, 5);
      double d = dust.Fbm(u * 2.1 + wx, v * 2.1 + wy, 4);
      a = std::pow(std::clamp((a - 0.38) / 0.42, 0.0, 1.0), 1.8);
      b = std::pow(std::clamp((b - 0.42) / 0.4, 0.0, 1.0), 2.2);
      // Dust at 0.7 or above leaves a quarter of the gas light; the base colour is not dimmed.
      const double lane = 1.0 - 0.75 * std::clamp((d - 0.5) / 0.2, 0.0, 1.0);
      double r = st.base.r + (st.gasA.r * a + st.gasB.r * b) * lane;
      double g = st.base.g + (st.gasA.g * a + st.gasB.g * b) * lane;
      double bl = st.base.b + (st.gasA.b * a + st.gasB.b * b) * lane;
      // Bright cores turn towards white.
      const double core = std::clamp(a * b * 1.5, 0.0, 1.0);
      r += core * 0.35;
      g += core * 0.3;
      bl += core * 0.35;
      auto c = [gain](double vv) {
        return static_cast<uint32_t>(std::clamp(vv * gain, 0.0, 1.0) * 255.0 + 0.5);
      };
      // With full alpha, premultiplied and plain colour are the same.
      row[x] = 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(bl);
    }
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace artui
