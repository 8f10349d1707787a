// The intro: a 16-frame spinning emblem, its frame, the small "powered by SDL"
// badge, and the window icon (the same emblem at 32 x 32).
#include "ArtUi.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cmath>

namespace artui {

namespace {

const Rgb kCyan = {0.30, 0.85, 1.0};
const Rgb kViolet = {0.55, 0.3, 1.0};

// The Z of the emblem as a polygon in a unit box (-1..1), bevelled corners.
void ZPath(cairo_t* cr)
{
  cairo_move_to(cr, -0.62, -0.62);
  cairo_line_to(cr, 0.62, -0.62);
  cairo_line_to(cr, 0.62, -0.36);
  cairo_line_to(cr, -0.18, 0.38);
  cairo_line_to(cr, 0.62, 0.38);
  cairo_line_to(cr, 0.62, 0.62);
  cairo_line_to(cr, -0.62, 0.62);
  cairo_line_to(cr, -0.62, 0.36);
  cairo_line_to(cr, 0.18, -0.38);
  cairo_line_to(cr, -0.62, -0.38);
  cairo_close_path(cr);
}

// Blurs a glow mask in place and fades it to nothing towards a circle of
// radius `reach` around the mask's centre, so the glow ends inside its frame
// instead of being cut off by the frame's edges.
void SoftenGlowMask(cairo_surface_t* mask, int radius, double reach)
{
  Blur(mask, radius);
  cairo_surface_flush(mask);
  const int w = cairo_image_surface_get_width(mask);
  const int h = cairo_image_surface_get_height(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const double fade = 6.0;  // width of the fade-out band in pixels
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);
      double k = std::clamp((reach - d) / fade, 0.0, 1.0);
      k = k * k * (3 - 2 * k);
      unsigned char* p = data + y * stride + x * 4;
      for (int c = 0; c < 4; ++c) p[c] = static_cast<unsigned char>(p[c] * k + 0.5);
    }
  cairo_surface_mark_dirty(mask);
}

// One emblem of size px centred at (cx, cy): a segmented ring turning in its
// plane and a metal Z spinning about its vertical axis. With a glow frame
// size, a violet glow around the ring fades out inside a frame of that size.
void Emblem(cairo_t* cr, double cx, double cy, double size, double t, int glowFrame)
{
  const double R = size * 0.44;
  const double spin = std::cos(t * 2 * M_PI);  // horizontal scale of the Z
  const double pulse = 0.5 + 0.5 * std::cos(t * 4 * M_PI);
  if (glowFrame > 0) {
    Surface mask = NewSurface(glowFrame, glowFrame);
    {
      Context m = NewContext(mask);
      cairo_arc(m.get(), glowFrame / 2.0, glowFrame / 2.0, R, 0, 2 * M_PI);
      cairo_set_line_width(m.get(), size * 0.11);
      cairo_set_source_rgb(m.get(), 1, 1, 1);
      cairo_stroke(m.get());
    }
    SoftenGlowMask(mask.get(), static_cast<int>(size / 24) + 1, glowFrame / 2.0 - 1.0);
    cairo_save(cr);
    cairo_set_source_rgba(cr, kViolet.r, kViolet.g, kViolet.b, 0.7 + 0.3 * pulse);
    cairo_mask_surface(cr, mask.get(), cx - glowFrame / 2.0, cy - glowFrame / 2.0);
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Dark disc.
  cairo_arc(cr, 0, 0, R, 0, 2 * M_PI);
  cairo_pattern_t* d = cairo_pattern_create_radial(0, -R * 0.3, R * 0.1, 0, 0, R);
  cairo_pattern_add_color_stop_rgb(d, 0, 0.12, 0.16, 0.38);
  cairo_pattern_add_color_stop_rgb(d, 1, 0.03, 0.04, 0.12);
  cairo_set_source(cr, d);
  cairo_fill(cr);
  cairo_pattern_destroy(d);
  // Ring segments, turning by a quarter segment per frame.
  cairo_set_line_width(cr, size * 0.06);
  const int segments = 8;
  for (int k = 0; k < segments; ++k) {
    double a0 = (k + t * 2) * 2 * M_PI / segments;
    cairo_arc(cr, 0, 0, R, a0, a0 + 2 * M_PI / segments * 0.72);
    double lit = 0.5 + 0.5 * std::cos(a0 - t * 6 * M_PI);
    cairo_set_source_rgba(cr, 0.3 + 0.7 * lit * kCyan.r, 0.4 + 0.6 * lit * kCyan.g, 1.0, 1.0);
    cairo_stroke(cr);
  }
  cairo_arc(cr, 0, 0, R * 0.84, 0, 2 * M_PI);
  cairo_set_line_width(cr, std::max(0.8, size * 0.012));
  cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.5);
  cairo_stroke(cr);
  // The Z: front face bright metal, back face darker violet.
  const double zs = R * 0.78;
  cairo_save(cr);
  cairo_scale(cr, zs * (std::fabs(spin) < 0.08 ? (spin < 0 ? -0.08 : 0.08) : spin), zs);
  ZPath(cr);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -zs, 0, zs);
  if (spin >= 0) {
    const double shine = 0.6 + 0.4 * spin;
    cairo_pattern_add_color_stop_rgb(g, 0, shine, shine, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.35 * shine, 0.55 * shine, 0.85 * shine);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.7 * shine, 0.85 * shine, 1.0 * shine);
  } else {
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.35, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.25, 0.12, 0.5);
  }
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, std::max(0.8, size * 0.015));
  cairo_set_source_rgba(cr, 0.8, 1.0, 1.0, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void MakeIntroFrames(const std::string& pakDir)
{
  Surface sheet = NewSurface(256, 256);
  Context c = NewContext(sheet);
  for (int f = 0; f < 16; ++f) {
    const double ox = 64 * (f % 4), oy = 64 * (f / 4);
    cairo_save(c.get());
    cairo_rectangle(c.get(), ox, oy, 64, 64);
    cairo_clip(c.get());
    // The emblem leaves a margin for its glow inside the 64 px frame.
    const double size = 52;
    Emblem(c.get(), ox + 32, oy + 32, size, f / 16.0, 64);
    // Spark orbiting just outside the ring.
    const double a = f / 16.0 * 2 * M_PI;
    const double orbit = size * 0.44 + 1.5;
    const double sx = ox + 32 + orbit * std::cos(a), sy = oy + 32 + orbit * std::sin(a);
    cairo_pattern_t* p = cairo_pattern_create_radial(sx, sy, 0, sx, sy, 4);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, kCyan.r, kCyan.g, kCyan.b, 0);
    cairo_set_source(c.get(), p);
    cairo_paint(c.get());
    cairo_pattern_destroy(p);
    cairo_restore(c.get());
  }
  assetgen::WritePng(pakDir + "intro.png", sheet.get());
}

// 80 x 80 frame; the emblem frames are drawn at (8, 8) inside it.
void MakeIntroFrame(const std::string& pakDir)
{
  Surface s = NewSurface(80, 80);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  RoundRect(cr, 6, 6, 68, 68, 4);
  cairo_set_source_rgb(cr, 0.02, 0.025, 0.06);
  cairo_fill(cr);
  cairo_save(cr);
  RoundRect(cr, 0, 0, 80, 80, 8);
  RoundRect(cr, 6, 6, 68, 68, 4);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 80, 80);
  BrushedMetal(cr, 0, 0, 80, 80, PanelMetal(), 5);
  cairo_restore(cr);
  RoundRect(cr, 0.5, 0.5, 79, 79, 8);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_stroke(cr);
  RoundRect(cr, 6.5, 6.5, 67, 67, 4);
  cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.9);
  cairo_stroke(cr);
  for (double x : {3.0, 77.0})
    for (double y : {3.0, 77.0}) {
      cairo_arc(cr, x, y, 1.4, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
      cairo_fill(cr);
    }
  assetgen::WritePng(pakDir + "intro2.png", s.get());
}

// The small badge in the corner of the intro: our own lettering of the
// library's name on a metal tag.
void MakeBadge(const std::string& pakDir)
{
  const int w = 90, h = 46;
  Surface s = NewSurface(w, h);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  cairo_save(cr);
  RoundRect(cr, 1, 1, w - 2, h - 2, 6);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  BrushedMetal(cr, 0, 0, w, h, PanelMetal({0.35, 0.38, 0.48}), 6);
  cairo_restore(cr);
  RoundRect(cr, 1.5, 1.5, w - 3, h - 3, 6);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.7);
  cairo_stroke(cr);
  UseFace(cr, Face::SansBold, 9, true);
  CentredTextPath(cr, "powered by", w / 2.0, 13);
  cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
  cairo_fill(cr);
  Surface mask = NewSurface(w, h);
  {
    Context m = NewContext(mask);
    UseFace(m.get(), Face::JuraBold, 25);
    CentredTextPath(m.get(), "SDL", w / 2.0, 38);
    cairo_set_source_rgb(m.get(), 1, 1, 1);
    cairo_fill(m.get());
  }
  PaintGlow(cr, mask.get(), kCyan, 0.9, 2);
  UseFace(cr, Face::JuraBold, 25);
  CentredTextPath(cr, "SDL", w / 2.0, 38);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgb(cr, 0.02, 0.04, 0.12);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.9, 1.0, 1.0);
  cairo_fill(cr);
  assetgen::WritePng(pakDir + "sdl_minibox.png", s.get());
}

// Window icon: the emblem over pure black, which the game makes transparent.
void MakeIcon(const std::string& pakDir)
{
  Surface s = NewSurface(32, 32);
  Context c = NewContext(s);
  cairo_set_source_rgb(c.get(), 0, 0, 0);
  cairo_paint(c.get());
  Emblem(c.get(), 16, 16, 34, 0.0, 0);
  // Keep the emblem's darkest pixels off pure black so they stay visible.
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint32_t* p = reinterpret_cast<uint32_t*>(data + y * stride) + x;
      const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
      if (dx * dx + dy * dy < 14.5 * 14.5 && (*p & 0xFFFFFFu) == 0) *p = 0xFF010104u;
    }
  cairo_surface_mark_dirty(s.get());
  assetgen::WriteBmp24(pakDir + "icon.bmp", s.get());
}

}  // namespace

void MakeIntro(const std::string& pakDir)
{
  MakeIntroFrames(pakDir);
  MakeIntroFrame(pakDir);
  MakeBadge(pakDir);
  MakeIcon(pakDir);
}

}  // namespace artui
