// balls.png (normal, fire and shadow balls in five sizes, ten frames each),
// fb.png (the trail sparks) and vector.png (the magnet's aiming dots).
#include "Sheets.h"

#include <cmath>

namespace sprites {

namespace {

const int Diameters[5] = {12, 20, 24, 32, 40};
// Running sums of Diameters (12 + 20 = 32, and so on); the last row ends at 88 + 40 = 128, the
// height DrawBalls gives each mode.
const int RowOffsets[5] = {0, 12, 32, 56, 88};
const int Frames = 10;

// The clip outlives this call, so callers wrap it in cairo_save and cairo_restore.
void Clip(cairo_t* cr, double cx, double cy, double r)
{
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
}

// A chrome ball with two glowing meridians that turn with the frame.
void NormalBall(cairo_t* cr, double d, int frame)
{
  // The 0.6 margin keeps the dark rim, drawn at r + 0.5, inside the d by d square.
  double c = d / 2, r = d / 2 - 0.6;
  cairo_arc(cr, c, c, r + 0.5, 0, 2 * M_PI);
  SetColour(cr, {0.05, 0.08, 0.15}, 0.9);
  cairo_fill(cr);
  Sphere(cr, c, c, r, {0.62, 0.72, 0.88});
  cairo_save(cr);
  Clip(cr, c, c, r);
  double phase = 2 * M_PI * frame / Frames;
  // The floor matters only for the smallest ball, where 12 / 18 would give 0.67.
  cairo_set_line_width(cr, std::max(0.8, d / 18));
  for (int k = 0; k < 4; ++k) {
    // Half of phase is enough: by frame 5 it has added a quarter turn, which maps the four
    // meridians onto each other.
    double a = phase / 2 + k * M_PI / 2;  // four meridians: period of a quarter turn
    double s = std::sin(a);
    // A negative cosine puts the meridian on the far side, hidden by the ball.
    if (std::cos(a) < 0) continue;
    cairo_save(cr);
    // The ellipse's width follows |sin(a)|; the 0.05 floor matters because cairo rejects a scale
    // of zero.
    cairo_translate(cr, c, c);
    // the front half of one meridian: a half ellipse on the side it turns towards
    cairo_scale(cr, std::max(0.05, std::fabs(s)), 1);
    if (s >= 0)
      cairo_arc(cr, 0, 0, r, -M_PI / 2, M_PI / 2);
    else
      cairo_arc(cr, 0, 0, r, M_PI / 2, 1.5 * M_PI);
    // Restoring drops the scale but keeps the path, so the line is stroked at an even width
    // instead of being squashed.
    cairo_restore(cr);
    SetColour(cr, {0.35, 0.95, 1.0}, 0.35 + 0.45 * std::cos(a));
    cairo_stroke(cr);
  }
  // equator band
  cairo_save(cr);
  cairo_translate(cr, c, c);
  cairo_scale(cr, 1, 0.28);
  // With y pointing down, 0 to pi is the lower half, the side of the equator facing the viewer.
  cairo_arc(cr, 0, 0, r, 0, M_PI);
  cairo_restore(cr);
  SetColour(cr, {0.3, 0.9, 1.0}, 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  // specular highlight, fixed to the light
  Glow(cr, c - r * 0.35, c - r * 0.4, r * 0.55, {1, 1, 1}, 0.9);
}

// Flame outline radius at angle a for frame f; loops over the ten frames.
double FlameRadius(double a, int frame, double r)
{
  double t = 2 * M_PI * frame / Frames;
  // Whole multiples of t make frame 10 equal frame 0. The weights sum to 1, so n stays within
  // -1..1 and the radius between 0.8 r and r.
  double n = 0.5 * std::sin(5 * a + t) + 0.3 * std::sin(8 * a - 2 * t) + 0.2 * std::sin(3 * a + 3 * t);
  return r * (0.9 + 0.1 * n);
}

void FireBall(cairo_t* cr, double d, int frame)
{
  double c = d / 2, r = d / 2 - 0.5;
  // a faint ragged corona of flame round a round, solid core
  cairo_new_path(cr);
  for (int i = 0; i <= 72; ++i) {
    double a = 2 * M_PI * i / 72;
    // r + 0.5 is d / 2, so the highest flames just reach the cell's edge.
    double rr = FlameRadius(a, frame, r + 0.5);
    if (i == 0)
      cairo_move_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
    else
      cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
  }
  cairo_close_path(cr);
  SetColour(cr, {1, 0.4, 0.05}, 0.4);
  cairo_fill(cr);
  double core = r - 0.8;
  cairo_arc(cr, c, c, core, 0, 2 * M_PI);
  // The inner centre sits up and left of the outer one, which shifts the hot spot and makes the
  // disc look round.
  cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.15, c - r * 0.2, 0, c, c, core);
  AddStop(p, 0, {1, 1, 0.9});
  AddStop(p, 0.3, {1, 0.9, 0.35});
  AddStop(p, 0.7, {1, 0.5, 0.08});
  AddStop(p, 1, {0.85, 0.18, 0.02});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // licks of hotter flame circling inside the core
  cairo_save(cr);
  // The dark glows below are centred on the core's edge; the clip keeps their outer halves off the
  // corona.
  Clip(cr, c, c, core);
  double t = 2 * M_PI * frame / Frames;
  for (int k = 0; k < 3; ++k) {
    double a = t + k * 2 * M_PI / 3;
    Glow(cr, c + r * 0.45 * std::cos(a), c + r * 0.45 * std::sin(a), r * 0.45, {1, 1, 0.6},
         0.55);
  }
  for (int k = 0; k < 5; ++k) {
    double a = -t * 0.5 + k * 2 * M_PI / 5;
    Glow(cr, c + core * std::cos(a), c + core * std::sin(a), r * 0.35, {0.8, 0.1, 0.0}, 0.5);
  }
  cairo_restore(cr);
}

// A see-through dark orb with violet wisps that swirl round it.
void ShadowBall(cairo_t* cr, double d, int frame)
{
  double c = d / 2, r = d / 2 - 0.6;
  cairo_arc(cr, c, c, r + 0.5, 0, 2 * M_PI);
  SetColour(cr, {0.75, 0.45, 1.0}, 0.5);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
  AddStop(p, 0, {0.02, 0.0, 0.06}, 0.85);
  AddStop(p, 0.7, {0.18, 0.06, 0.30}, 0.7);
  AddStop(p, 1, {0.50, 0.25, 0.75}, 0.8);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  Clip(cr, c, c, r);
  double t = 2 * M_PI * frame / Frames;
  // As in NormalBall, only the 12-pixel ball falls back to the minimum width.
  cairo_set_line_width(cr, std::max(0.9, d / 14));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 3; ++k) {
    double a = t + k * 2 * M_PI / 3;
    // Without a fresh path, cairo_arc would join its start to any current point with a straight
    // line.
    cairo_new_path(cr);
    // The arcs lie at 0.35, 0.53 and 0.71 of r, each about 92 degrees long, and grow fainter
    // outwards.
    cairo_arc(cr, c, c, r * (0.35 + 0.18 * k), a, a + 1.6);
    SetColour(cr, {0.85, 0.65, 1.0}, 0.75 - 0.15 * k);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  Glow(cr, c - r * 0.35, c - r * 0.4, r * 0.4, {0.9, 0.8, 1}, 0.45);
}

void DrawBalls(const std::string& pakDir)
{
  CCanvas sheet(400, 384);
  cairo_t* cr = sheet.Cr();
  for (int mode = 0; mode < 3; ++mode)
    for (int s = 0; s < 5; ++s)
      for (int f = 0; f < Frames; ++f) {
        int d = Diameters[s];
        // Frames run across and sizes down within a mode's block: mode 1, size 2, frame 3 lands at
        // x = 72, y = 128 + 32 = 160. The largest size fills the 400-pixel width.
        CCell cell(cr, d * f, 128 * mode + RowOffsets[s], d, d);
        if (mode == 0) NormalBall(cr, d, f);
        if (mode == 1) FireBall(cr, d, f);
        if (mode == 2) ShadowBall(cr, d, f);
      }
  SaveSheet(sheet, pakDir + "balls.png");
}

void DrawSparks(const std::string& pakDir)
{
  CCanvas sheet(36, 72);
  cairo_t* cr = sheet.Cr();
  const Rgb inner[3] = {{0.85, 1, 1}, {1, 1, 0.6}, {0.95, 0.8, 1}};
  const Rgb outer[3] = {{0.2, 0.6, 1}, {1, 0.35, 0.05}, {0.5, 0.2, 0.8}};
  for (int mode = 0; mode < 3; ++mode)
    for (int f = 0; f < 6; ++f) {
      CCell cell(cr, 12 * mode, 12 * f, 12, 12);
      // Falls from 1 to 1/6 over the six frames, so the last spark is still faintly visible.
      double fade = 1 - f / 6.0;
      Glow(cr, 6, 6, 5.8 * (0.55 + 0.45 * fade), outer[mode], 0.8 * fade);
      Glow(cr, 6, 6, 3.2 * fade + 0.6, inner[mode], fade);
      // Only the first three frames carry a star; its points shrink from 4.5 to 3 while it turns
      // 0.4 radians a frame.
      if (f < 3) {
        StarPath(cr, 6, 6, 4.5 * fade, 0.8, 4, f * 0.4);
        SetColour(cr, inner[mode], 0.8 * fade);
        cairo_fill(cr);
      }
    }
  SaveSheet(sheet, pakDir + "fb.png");
}

void DrawAimDots(const std::string& pakDir)
{
  CCanvas sheet(20, 4);
  cairo_t* cr = sheet.Cr();
  for (int k = 0; k < 5; ++k) {
    CCell cell(cr, 4 * k, 0, 4, 4);
    // Runs from 1 down to 0.36, so each dot is dimmer than the one before and its core shrinks
    // from radius 1.3 to about 0.85.
    double v = 1 - k * 0.16;
    cairo_arc(cr, 2, 2, 1.9, 0, 2 * M_PI);
    SetColour(cr, {0.1, 0.5, 0.9}, 0.6 * v);
    cairo_fill(cr);
    cairo_arc(cr, 2, 2, 0.6 + 0.7 * v, 0, 2 * M_PI);
    SetColour(cr, Mix({0.4, 0.8, 1}, {1, 1, 1}, v));
    cairo_fill(cr);
  }
  SaveSheet(sheet, pakDir + "vector.png");
}

}  // namespace

// File names are appended directly to pakDir, so it must end with a separator. The three sheets
// are independent and can be drawn in any order.
void DrawBallSheets(const std::string& pakDir)
{
  DrawBalls(pakDir);
  DrawSparks(pakDir);
  DrawAimDots(pakDir);
}

}  // namespace sprites
