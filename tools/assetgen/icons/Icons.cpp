// The desktop icons: the game's emblem (the dark disc, the segmented ring and
// the metal Z of the intro, at rest with the Z facing front) as the hicolor
// PNGs a desktop asks for, and as SVG when cairo can write it. They are not
// pack members: they are installed for the menus and launchers.
//
// Everything is drawn with vector operations only (no blurred masks), so the
// PNGs and the SVG show the same picture. Below 32 pixels the emblem drops
// its halo and inner ring and gets a bolder Z, which would otherwise melt into
// the ring.
//
// argv[1] = the folder that receives hicolor/<N>x<N>/apps/brixar.png and
// hicolor/scalable/apps/brixar.svg.
#include "common/AssetIO.h"
#include "common/Drawing.h"

#include <cairo.h>
#if CAIRO_HAS_SVG_SURFACE
#include <cairo-svg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace assetgen;

const Rgb kCyan = {0.30, 0.85, 1.0};
const Rgb kViolet = {0.55, 0.3, 1.0};

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The Z in a unit box (-1..1). `bar` is the thickness of its top and bottom
// bars and `reach` how far past the middle each edge of the diagonal runs
// along the bars; the intro's Z is (0.24, 0.18), a smaller reach gives a
// thicker diagonal.
void ZPath(cairo_t* cr, double bar, double reach)
{
  const double e = 0.62, inner = e - bar;
  cairo_move_to(cr, -e, -e);
  cairo_line_to(cr, e, -e);
  cairo_line_to(cr, e, -inner + 0.02);
  cairo_line_to(cr, -reach, inner);
  cairo_line_to(cr, e, inner);
  cairo_line_to(cr, e, e);
  cairo_line_to(cr, -e, e);
  cairo_line_to(cr, -e, inner - 0.02);
  cairo_line_to(cr, reach, -inner);
  cairo_line_to(cr, -e, -inner);
  cairo_close_path(cr);
}

// The emblem filling an n x n canvas.
void DrawEmblem(cairo_t* cr, double n)
{
  const bool small = n < 32;
  const double c = n / 2;
  const double R = n * (small ? 0.42 : 0.38);
  const double ringWidth = small ? std::max(1.6, R * 0.2) : R * 0.136;

  if (!small) {
    // The violet halo the intro's ring glows with, ending at the canvas edge.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, R * 0.9, c, c, n / 2);
    AddStop(halo, 0, kViolet, 0.85);
    AddStop(halo, 0.35, kViolet, 0.4);
    AddStop(halo, 1, kViolet, 0);
    cairo_set_source(cr, halo);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, c, c, n / 2, 0, 2 * M_PI);
    cairo_fill(cr);
  }

  cairo_save(cr);
  cairo_translate(cr, c, c);
  // The dark disc reaches under the ring so no halo shows between them.
  cairo_arc(cr, 0, 0, R + ringWidth * 0.3, 0, 2 * M_PI);
  cairo_pattern_t* disc = cairo_pattern_create_radial(0, -R * 0.3, R * 0.1, 0, 0, R);
  cairo_pattern_add_color_stop_rgb(disc, 0, 0.12, 0.16, 0.38);
  cairo_pattern_add_color_stop_rgb(disc, 1, 0.03, 0.04, 0.12);
  cairo_set_source(cr, disc);
  cairo_pattern_destroy(disc);
  cairo_fill(cr);

  // Eight ring segments, lit as in the intro's first frame.
  cairo_set_line_width(cr, ringWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  const int segments = 8;
  for (int k = 0; k < segments; ++k) {
    const double a0 = k * 2 * M_PI / segments;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, R, a0, a0 + 2 * M_PI / segments * 0.72);
    const double lit = 0.5 + 0.5 * std::cos(a0);
    cairo_set_source_rgba(cr, 0.3 + 0.7 * lit * kCyan.r, 0.4 + 0.6 * lit * kCyan.g, 1.0, 1.0);
    cairo_stroke(cr);
  }
  if (!small) {
    cairo_arc(cr, 0, 0, R * 0.84, 0, 2 * M_PI);
    cairo_set_line_width(cr, std::max(0.8, R * 0.027));
    SetColour(cr, kCyan, 0.5);
    cairo_stroke(cr);
  }

  // The Z, front face bright metal.
  const double zs = R * (small ? 0.86 : 0.78);
  cairo_save(cr);
  cairo_scale(cr, zs, zs);
  if (small)
    ZPath(cr, 0.34, 0.04);
  else
    ZPath(cr, 0.24, 0.18);
  cairo_restore(cr);
  cairo_pattern_t* metal = cairo_pattern_create_linear(0, -zs, 0, zs);
  cairo_pattern_add_color_stop_rgb(metal, 0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(metal, 0.5, 0.35, 0.55, 0.85);
  cairo_pattern_add_color_stop_rgb(metal, 1, 0.7, 0.85, 1.0);
  cairo_set_source(cr, metal);
  cairo_pattern_destroy(metal);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, small ? 0.7 : std::max(0.8, R * 0.034));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_source_rgba(cr, 0.8, 1.0, 1.0, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void WritePngIcon(const std::string& root, int n)
{
  Surface s = NewSurface(n, n);
  Context c = NewContext(s);
  DrawEmblem(c.get(), n);
  const std::string size = std::to_string(n) + "x" + std::to_string(n);
  WritePng(root + "hicolor/" + size + "/apps/brixar.png", s.get());
}

#if CAIRO_HAS_SVG_SURFACE
bool WriteSvgIcon(const std::string& root)
{
  const std::string dir = root + "hicolor/scalable/apps/";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::string path = dir + "brixar.svg";
  // Drawn on the 256 pixel grid, the largest PNG's.
  cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), 256, 256);
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 15, 10)
  cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
#endif
  cairo_t* cr = cairo_create(svg);
  DrawEmblem(cr, 256);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(svg);
  const bool written = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(svg);
  if (!drawn || !written) std::fprintf(stderr, "brixar-gen-icons: cannot write %s\n", path.c_str());
  return drawn && written;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  std::string root = argv[1];
  if (!root.empty() && root.back() != '/') root += '/';
  for (int n : kSizes) WritePngIcon(root, n);
#if CAIRO_HAS_SVG_SURFACE
  if (!WriteSvgIcon(root)) return 1;
#endif
  return 0;
}
